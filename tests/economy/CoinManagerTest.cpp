/*
 * These tests check a persistent coin store from three sides: the counts it reports, the listener
 * calls it makes and the enciphered MessagePack file it leaves behind. A typical test places a
 * file or none, starts the manager, changes something through it, then restarts it to prove that
 * the change came back from disk and not from memory. The manager is one shared object, so file
 * contents have to be in place before it starts, and a pointer obtained before a restart is
 * replaced by the one the restart returns. Listeners are registered by address and are removed
 * before they go out of scope.
 */
#include "EconomyFixture.h"

#include "engine/testing/LogCapture.h"

#include <functional>
#include <limits>
#include <utility>

namespace {

using economytest::EconomyTest;
using nlohmann::json;

// Equality compares the delays exactly, so an expected delay must be the same float the call was
// given, such as 1.2f and not 1.2.
struct Heard {
    VirtualItemType item;
    float delay;
    bool operator==(const Heard&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; without it a
// mismatch would show as raw bytes.
std::ostream& operator<<(std::ostream& os, const Heard& h) {
    return os << "(" << int(h.item) << ", " << h.delay << ")";
}

/// Records each change with what the file held at that moment.
struct Recorder final : CoinListener {
    // Runs last, after the change has been recorded, so a callback that unregisters its own
    // recorder still leaves that call in heard.
    std::function<void()> onChange;
    std::vector<Heard> heard;
    std::vector<json> onDisk;
    std::string path;
    void onVirtualItemChanged(VirtualItemType item, float delay) override {
        heard.push_back({item, delay});
        // An empty path turns the disk snapshots off, which the tests need when no store file
        // exists or when only the calls matter. With a path set, onDisk and heard grow together
        // and share indexes.
        if (!path.empty()) {
            // Reading the file inside the callback is what proves the order of saving and telling.
            // A check made after the change returned would pass in either order.
            onDisk.push_back(economytest::decipherCoinFile(path));
        }
        if (onChange) {
            onChange();
        }
    }
};

class CoinManagerTest : public EconomyTest {
protected:
    // Replaces the store file without the manager's knowledge, so it takes effect only at the next
    // start: call it before the first shared() or before restartCoins().
    void writeStore(const json& doc) {
        economytest::writeBytes(coinFile(), economytest::encipher(json::to_msgpack(doc)));
    }
};

TEST_F(CoinManagerTest, NewPlayerHasDefaultsAndNoFileUntilTheFirstChange) {
    CoinManager* coins = CoinManager::shared();
    EXPECT_EQ(coins->getCount(kCoins), 50);
    EXPECT_EQ(coins->getCount(kRotate), 2);
    EXPECT_EQ(coins->getCount(kExchange), 0);
    EXPECT_EQ(coins->getCount(kBrickHint), 0);
    EXPECT_EQ(coins->getBankCoins(), 0);
    EXPECT_FALSE(std::filesystem::exists(coinFile()));

    // The first change writes the defaults of the other items too, not just the changed one. The
    // "exchange" key is there because it was changed; a cleared store, tested below, has no such
    // key although its count reads 0.
    coins->add(kExchange, 1, 0);
    EXPECT_EQ(
        economytest::decipherCoinFile(coinFile()),
        (json{{"coins", 50}, {"reward_key", 0}, {"rotate", 2}, {"brick_hint", 0}, {"piggyBank", 0}, {"exchange", 1}}));
}

TEST_F(CoinManagerTest, EveryChangeIsOnDiskBeforeAnyListenerHearsOfIt) {
    struct Case {
        const char* name;
        std::function<void(CoinManager*)> run;
        std::vector<Heard> heard;
        // Totals expected once run has finished. They are compared with the last file a listener
        // saw and again after a restart.
        int coins, rotate, bank;
    };
    const Case kCases[] = {
        {"add a prop", [](CoinManager* c) { c->add(kRotate, 1, 1.2f); }, {{kRotate, 1.2f}}, 50, 3, 0},
        {"use too many", [](CoinManager* c) { EXPECT_FALSE(c->use(kCoins, 60)); }, {}, 50, 2, 0},
        {"use all", [](CoinManager* c) { EXPECT_TRUE(c->use(kCoins, 50)); }, {{kCoins, 0.0f}}, 0, 2, 0},
        {"deposit", [](CoinManager* c) { c->depositCoin(40, 0.3f); }, {{kPiggyBank, 0.3f}}, 50, 2, 40},
        {"withdraw doubled",
         [](CoinManager* c) {
             c->depositCoin(40, 0);
             // Doubling pays 50 + 2 * 40 = 130. The coins are announced first with the caller's
             // delay, then the emptied bank with a delay of 0; the first expected entry belongs to
             // the deposit above.
             c->withdrawCoin(true, 0.7f);
         },
         {{kPiggyBank, 0.0f}, {kCoins, 0.7f}, {kPiggyBank, 0.0f}},
         130,
         2,
         0},
        {"withdraw plain",
         [](CoinManager* c) {
             c->depositCoin(40, 0);
             // Without doubling the same bank pays 50 + 40 = 90, and the listener calls are the
             // same as in the doubled case.
             c->withdrawCoin(false, 0.7f);
         },
         {{kPiggyBank, 0.0f}, {kCoins, 0.7f}, {kPiggyBank, 0.0f}},
         90,
         2,
         0},
        {"withdraw an empty bank", [](CoinManager* c) { c->withdrawCoin(true, 0.7f); }, {}, 50, 2, 0},
        // A damaged store: a bank beyond its bound reads as empty instead of doubling past the int range.
        {"withdraw a damaged bank",
         [](CoinManager* c) {
             engine::testing::LogCapture quiet;
             // setInt stores the value without the capacity limit that depositCoin applies, and
             // without telling listeners, so the expected list stays empty for the whole case.
             c->setInt("piggyBank", INT32_MAX);
             c->withdrawCoin(true, 0.7f);
             EXPECT_EQ(c->getBankCoins(), 0);
         },
         {},
         50,
         2,
         0},
        {"claim rewards",
         [](CoinManager* c) {
             // The caller passes no delay: the 0.5 in the expected calls comes from claimRewards
             // itself. Each reward is announced in list order, giving 50 + 200 coins and 2 + 3
             // rotates.
             c->claimRewards({{kCoins, 200, -1}, {kRotate, 3, -1}});
         },
         {{kCoins, 0.5f}, {kRotate, 0.5f}},
         250,
         5,
         0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Removed before the restart so that each case begins with the defaults of 50 coins, 2
        // rotates and an empty bank. Otherwise the totals of the case before would be loaded.
        std::filesystem::remove(coinFile());
        CoinManager* coins = restartCoins();
        Recorder recorder;
        recorder.path = coinFile();
        coins->addListener(&recorder);
        c.run(coins);
        // The manager was given the address of a local object, so it has to let go of it before
        // this iteration ends.
        coins->removeListener(&recorder);

        EXPECT_EQ(recorder.heard, c.heard);
        // The file was deleted at the top of the loop, so a listener told ahead of the first save
        // would have had no store to decipher.
        for (const json& seen : recorder.onDisk) {
            ASSERT_TRUE(seen.is_object()) << "a listener was told before the file was written";
        }
        // Cases that announce nothing have no snapshots, and their totals are checked only through
        // the restart below. Where there are several, only the last must hold the final totals, as
        // a withdrawal's first snapshot is taken during its deposit.
        if (!recorder.onDisk.empty()) {
            EXPECT_EQ(recorder.onDisk.back()["coins"], c.coins);
            EXPECT_EQ(recorder.onDisk.back()["rotate"], c.rotate);
            EXPECT_EQ(recorder.onDisk.back()["piggyBank"], c.bank);
        }
        CoinManager* again = restartCoins();
        EXPECT_EQ(again->getCount(kCoins), c.coins);
        EXPECT_EQ(again->getCount(kRotate), c.rotate);
        EXPECT_EQ(again->getBankCoins(), c.bank);
    }
}

TEST_F(CoinManagerTest, NotifyChangedTellsWithoutSaving) {
    CoinManager* coins = CoinManager::shared();
    Recorder recorder;
    coins->addListener(&recorder);
    // The recorder has no path here because there is no file to decipher, and the call must not
    // create one.
    coins->notifyChanged(kBrickHint, 2.0f);
    coins->removeListener(&recorder);
    EXPECT_EQ(recorder.heard, (std::vector<Heard>{{kBrickHint, 2.0f}}));
    EXPECT_FALSE(std::filesystem::exists(coinFile()));
}

TEST_F(CoinManagerTest, ARestartSeesEveryKindOfChange) {
    // "future_key" is a key these tests never touch through the manager. It has to survive the
    // rewrites that the changes below cause, so saving must carry over entries it does not use.
    writeStore({{"coins", 10}, {"future_key", "kept"}, {"piggyBank", 3}});
    CoinManager* coins = CoinManager::shared();
    EXPECT_EQ(coins->getCount(kCoins), 10);
    EXPECT_EQ(coins->getCount(kRotate), 2) << "absent keys take their defaults";
    coins->add(kRewardKey, 4, 0);
    coins->setInt("custom", -7);
    coins->depositCoin(5, 0);
    coins->onDailyCoinCollected();

    coins = restartCoins();
    EXPECT_EQ(coins->getCount(kRewardKey), 4);
    EXPECT_EQ(coins->getInt("custom"), -7);
    // The 3 coins in the file plus the 5 deposited: a deposit adds to the stored bank.
    EXPECT_EQ(coins->getBankCoins(), 8);
    EXPECT_FALSE(coins->isDailyCoinReady());
    EXPECT_EQ(economytest::decipherCoinFile(coinFile())["future_key"], "kept");
}

TEST_F(CoinManagerTest, CountsStayWithinZeroAndInt32Max) {
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* name;
        int start;
        std::function<bool(CoinManager*)> run;
        // What run must return. The cases that call a void method return true themselves, so for
        // them only the count says anything.
        bool result;
        int after;
    };
    const Case kCases[] = {
        {"overflow", kMax - 1,
         [](CoinManager* c) {
             // kMax - 1 + 5 lies past the int32 range, so the count stops at kMax and does not
             // wrap to a negative number.
             c->add(kCoins, 5, 0);
             return true;
         },
         true, kMax},
        {"twice the maximum", kMax,
         [](CoinManager* c) {
             c->add(kCoins, kMax, 0);
             return true;
         },
         true, kMax},
        {"below zero", 50,
         [](CoinManager* c) {
             // 50 - 100 would be -50. add takes negative amounts but stops at zero, whereas use
             // refuses a negative amount outright.
             c->add(kCoins, -100, 0);
             return true;
         },
         true, 0},
        {"minimum", 0,
         [](CoinManager* c) {
             // The lowest int has no positive counterpart, so code that negated the amount to test
             // it would itself overflow.
             c->add(kCoins, std::numeric_limits<int>::min(), 0);
             return true;
         },
         true, 0},
        {"negative use", 50, [](CoinManager* c) { return c->use(kCoins, -5); }, false, 50},
        {"use zero", 50, [](CoinManager* c) { return c->use(kCoins, 0); }, true, 50},
        {"negative reward", 50,
         [](CoinManager* c) {
             // A negative reward is dropped, not subtracted: handing it on to add would leave 20
             // coins instead of 50.
             c->claimRewards({{kCoins, -30, -1}});
             return true;
         },
         true, 50},
    };
    engine::testing::LogCapture quiet;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        writeStore({{"coins", c.start}});
        CoinManager* coins = restartCoins();
        EXPECT_EQ(c.run(coins), c.result);
        EXPECT_EQ(coins->getCount(kCoins), c.after);
        // The second restart shows that the file holds the limited value too, and not just the
        // running manager.
        EXPECT_EQ(restartCoins()->getCount(kCoins), c.after);
    }
}

TEST_F(CoinManagerTest, ItemsOutsideTheCountedOnesAreRefused) {
    engine::testing::LogCapture log;
    CoinManager* coins = CoinManager::shared();
    Recorder recorder;
    coins->addListener(&recorder);
    for (int raw : {5, 6, -1}) {
        SCOPED_TRACE(raw);
        const auto item = static_cast<VirtualItemType>(raw);
        coins->add(item, 10, 0);
        // Using zero of a counted item succeeds, as the test above shows, so a false here can only
        // come from the item being refused.
        EXPECT_FALSE(coins->use(item, 0));
        coins->claimRewards({{item, 10, -1}});
        EXPECT_EQ(coins->getCount(item), 0);
    }
    coins->removeListener(&recorder);
    EXPECT_TRUE(recorder.heard.empty());
    // The piggy bank has an item value of its own for listener calls, so the bank is checked as
    // well as the counts.
    EXPECT_EQ(coins->getBankCoins(), 0);
    EXPECT_TRUE(log.contains("is not counted"));
}

TEST_F(CoinManagerTest, ValuesThatAreNotIntegersReadSensibly) {
    // A value of the wrong kind is not the same as an absent key: text and null read as 0, not as
    // the default of 50 or 2. A fraction loses its decimals, 3.9 giving 3, and 1e12 is cut to the
    // int32 maximum.
    writeStore({{"coins", "lots"}, {"rotate", 3.9}, {"reward_key", 1e12}, {"brick_hint", nullptr}, {"piggyBank", -4}});
    CoinManager* coins = CoinManager::shared();
    EXPECT_EQ(coins->getCount(kCoins), 0);
    EXPECT_EQ(coins->getCount(kRotate), 3);
    EXPECT_EQ(coins->getCount(kRewardKey), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(coins->getCount(kBrickHint), 0);
    // The sum starts from the 0 that was read, so the text is replaced by 7 and not by 57.
    coins->add(kCoins, 7, 0);
    EXPECT_EQ(coins->getCount(kCoins), 7);
}

TEST_F(CoinManagerTest, AnUnreadableFileIsKeptAsideNotOverwritten) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The cases fail at different stages: some do not decipher to MessagePack, one has bytes left
    // over after a complete value, and the array parses well but is not an object. All of them
    // must end with the defaults and the bytes kept.
    const Case kCases[] = {
        {"not enciphered", std::string("\x85\xa5\x63oins\x32", 8)},
        {"another key", economytest::encipher(json::to_msgpack(json{{"coins", 900}}), "Another-key-0016")},
        {"enciphered, not MessagePack", economytest::encipher({0xc1, 0xc1, 0xc1})},
        {"MessagePack with trailing bytes", economytest::encipher({0x80, 0x01})},
        {"not an object", economytest::encipher(json::to_msgpack(json::array({1, 2})))},
        {"truncated", economytest::encipher(json::to_msgpack(json{{"coins", 900}})).substr(0, 9)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The kept-aside file of the case before must go too. If it stayed, the next one would be
        // stored as "data.corrupt.2" and the comparison below would read the wrong bytes.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            std::filesystem::remove(entry.path());
        }
        economytest::writeBytes(coinFile(), c.bytes);
        engine::testing::LogCapture log;
        CoinManager* coins = restartCoins();
        EXPECT_TRUE(log.contains("invalid data"));
        EXPECT_EQ(coins->getCount(kCoins), 50);
        EXPECT_EQ(coins->getCount(kRotate), 2);

        // Saving after the bad start must write a new file with 50 + 1 coins and leave the kept
        // bytes exactly as they were.
        coins->add(kCoins, 1, 0);
        EXPECT_EQ(economytest::readBytes(dir.file("data.corrupt")), c.bytes);
        EXPECT_EQ(economytest::decipherCoinFile(coinFile())["coins"], 51);
    }
}

TEST_F(CoinManagerTest, ASecondBadFileDoesNotReplaceTheFirstKeptAside) {
    engine::testing::LogCapture quiet;
    economytest::writeBytes(coinFile(), "first");
    restartCoins();
    economytest::writeBytes(coinFile(), "second");
    restartCoins();
    EXPECT_EQ(economytest::readBytes(dir.file("data.corrupt")), "first");
    EXPECT_EQ(economytest::readBytes(dir.file("data.corrupt.2")), "second");
}

TEST_F(CoinManagerTest, AFailedWriteIsLoggedAndTheCountStaysInMemory) {
    // A folder put in the file's place after the start (one found at the start is moved aside) makes every
    // replace fail.
    CoinManager* coins = CoinManager::shared();
    // Usually there is nothing to remove, since no change has been saved yet; remove then returns
    // false without throwing.
    std::filesystem::remove(dir.file("data"));
    // The inner folder makes "data" a directory that is not empty, which a rename of a file cannot
    // replace.
    std::filesystem::create_directories(dir.file("data/blocker"));
    engine::testing::LogCapture log;
    coins->add(kCoins, 25, 0);
    EXPECT_TRUE(log.contains("could not write"));
    EXPECT_EQ(coins->getCount(kCoins), 75);
}

TEST_F(CoinManagerTest, ThePiggyBankStaysWithinItsCapacity) {
    struct Case {
        const char* name;
        int start, deposit, after;
        bool full;
    };
    // The capacity is 100, and reaching it exactly counts as full. 95 + 10 stops at 100 and the 5
    // left over are lost, not paid out as coins; 10 - 20 stops at 0.
    const Case kCases[] = {
        {"crossing", 95, 10, 100, true},
        {"at capacity", 100, 5, 100, true},
        {"below", 10, 20, 30, false},
        {"negative", 10, -20, 0, false},
        {"huge", 0, std::numeric_limits<int>::max(), 100, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        writeStore({{"piggyBank", c.start}});
        CoinManager* coins = restartCoins();
        coins->depositCoin(c.deposit, 0);
        EXPECT_EQ(coins->getBankCoins(), c.after);
        EXPECT_EQ(coins->isPiggyBankFull(), c.full);
        EXPECT_EQ(coins->getCount(kCoins), 50) << "deposits never touch the coins";
    }
}

TEST_F(CoinManagerTest, TheDailyGiftIsReadyOncePerLocalDay) {
    using economytest::localTime;
    using economytest::setNow;
    CoinManager* coins = CoinManager::shared();
    EXPECT_TRUE(coins->isDailyCoinReady()) << "the first gift is always ready";

    // The clock is set first because onDailyCoinCollected stamps the gift with the current time.
    setNow(localTime(2024, 3, 10, 0, 5));
    coins->onDailyCoinCollected();
    struct Case {
        const char* name;
        // Elapsed hours do not matter. From 00:05, 23:30 is 23 h 25 min later and not ready, while
        // 00:01 the next day is 23 h 56 min later and ready. Another date makes the gift ready
        // even when it is earlier.
        std::time_t now;
        bool ready;
    };
    // 23:30 in Tokyo is already the next day in UTC: only the local date counts.
    const Case kCases[] = {
        {"same local day", localTime(2024, 3, 10, 23, 30), false},
        {"after local midnight", localTime(2024, 3, 11, 0, 1), true},
        {"clock set back a day", localTime(2024, 3, 9, 12), true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        setNow(c.now);
        EXPECT_EQ(restartCoins()->isDailyCoinReady(), c.ready);
    }
}

TEST_F(CoinManagerTest, TheDailyGiftTimeKeepsItsStoredFormPast2038) {
    using economytest::localTime;
    const std::time_t after2038 = localTime(2040, 6, 1, 9);
    economytest::setNow(after2038);
    CoinManager::shared()->onDailyCoinCollected();
    const json stored = economytest::decipherCoinFile(coinFile())["subCoinT"];
    ASSERT_TRUE(stored.is_number_integer());
    // Seconds since 1970 passed the int32 maximum in January 2038, yet the stored number must
    // still fit int32. The checks below then need that number to be read back as the right day in
    // 2040.
    EXPECT_GE(stored.get<int64_t>(), std::numeric_limits<int32_t>::min());
    EXPECT_LE(stored.get<int64_t>(), std::numeric_limits<int32_t>::max());

    EXPECT_FALSE(restartCoins()->isDailyCoinReady());
    // No restart this time: the running manager must notice the new day from the clock alone.
    economytest::setNow(localTime(2040, 6, 2, 9));
    EXPECT_TRUE(CoinManager::shared()->isDailyCoinReady());
}

TEST_F(CoinManagerTest, ClearDataLeavesExactlyANewPlayersStore) {
    CoinManager* coins = CoinManager::shared();
    coins->add(kCoins, 500, 0);
    coins->add(kExchange, 2, 0);
    coins->depositCoin(30, 0);
    coins->setInt("custom", 1);
    coins->onDailyCoinCollected();
    Recorder recorder;
    coins->addListener(&recorder);
    coins->clearData();
    coins->removeListener(&recorder);
    // clearData is silent, so whoever shows the counts has to refresh them without a listener
    // call.
    EXPECT_TRUE(recorder.heard.empty());
    // "custom", "exchange" and the stored gift time are gone, not set to zero, which is why the
    // gift is ready again after the restart.
    EXPECT_EQ(economytest::decipherCoinFile(coinFile()),
              (json{{"piggyBank", 0}, {"coins", 50}, {"reward_key", 0}, {"rotate", 2}, {"brick_hint", 0}}));
    EXPECT_TRUE(restartCoins()->isDailyCoinReady());
}

TEST_F(CoinManagerTest, ListenersAreToldInOrderOncePerRegistration) {
    CoinManager* coins = CoinManager::shared();
    std::vector<std::string> order;
    Recorder a, b;
    a.onChange = [&] { order.push_back("a"); };
    b.onChange = [&] { order.push_back("b"); };
    coins->addListener(&a);
    coins->addListener(&b);
    coins->addListener(&a);
    coins->add(kCoins, 1, 0);
    // Registering twice means being told twice, each time at the place of that registration.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a"}));

    order.clear();
    coins->removeListener(&a);
    coins->add(kCoins, 1, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"})) << "the first registration goes";
    coins->removeListener(&a);
    coins->removeListener(&b);
    // Removing a listener that is no longer registered does nothing.
    coins->removeListener(&b);
}

TEST_F(CoinManagerTest, AListenerMayRemoveItselfOrAnotherWhileBeingTold) {
    CoinManager* coins = CoinManager::shared();
    Recorder first, second;
    // This runs while the manager is still going through its listeners, so the removals change the
    // list in the middle of that pass.
    first.onChange = [&] {
        coins->removeListener(&first);
        coins->removeListener(&second);
    };
    // The order matters: first has to be told before second for its callback to remove second in
    // time.
    coins->addListener(&first);
    coins->addListener(&second);
    coins->add(kCoins, 1, 0);
    EXPECT_EQ(first.heard.size(), 1u);
    EXPECT_TRUE(second.heard.empty()) << "removed before its turn";
    coins->add(kCoins, 1, 0);
    EXPECT_EQ(first.heard.size(), 1u);
}

TEST_F(CoinManagerTest, TheStoreKeyIsFixedOnceTheStoreIsOpen) {
    engine::testing::LogCapture log;
    // Refused for the key itself, as this test has not opened the store yet. The key accepted
    // further down has 16 characters.
    EXPECT_FALSE(CoinManager::setStoreKey("short"));
    CoinManager::shared()->add(kCoins, 1, 0);
    EXPECT_FALSE(CoinManager::setStoreKey("Another-key-0016"));
    EXPECT_TRUE(log.contains("already open"));
    EXPECT_EQ(economytest::decipherCoinFile(coinFile())["coins"], 51);

    // The reset closes the store, after which a key can be set again, but only before the next
    // shared() opens it.
    CoinManager::resetForTesting();
    ASSERT_TRUE(CoinManager::setStoreKey("Another-key-0016"));
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 50) << "the old file does not open under another key";
}

} // namespace
