// Each store is rewritten in a loop by a forked child that is killed at a random moment; another child then
// opens the store as the next start of the game does. After every kill the store must load (nothing set
// aside), hold what the last reported save or the one after it wrote (never a mix), and never fall behind
// the last save the child reported complete. The stores write behind the caller; a child reports a save
// complete once it wrote it out (WriteBehind::flushAll), except where the loss itself is measured.
//
// The parent never opens a store, so it never starts the task pool: a forked child has only the thread that
// forked, so the IO queue must be born in the child.
#include "KillChild.h"

#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/TaskPool.h"
#include "engine/io/WriteBehind.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include "services/db/DbHelper.h"

#include "analytics/MTStatsImpl.h"
#include "analytics/detail/StatsBatch.h"
#include "classic/FillData.h"
#include "classic/LevelManager.h"
#include "classic/StateManager.h"
#include "economy/CoinManager.h"
#include "economy/DailyCheckInManagerBase.h"
#include "economy/DailyTaskManager.h"
#include "economy/SkinManager.h"
#include "economy/Task.h"
#include "economy/detail/SkinManagerTesting.h"
#include "shell/detail/SoundsTesting.h"
#include "social/AccountStore.h"
#include "social/detail/AccountStoreTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using reliability::inChild;
using reliability::KillResult;
using reliability::Report;

constexpr int kKills = 100;
// Counters start well above every store's default, so a store that was reset reads as behind.
constexpr int64_t kBase = 1000;
// 2024-03-13 12:00 UTC: the daily stores must not start a new day mid-run.
constexpr int64_t kNoonMs = 1710331200000;

class KillAtWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::timezone::set("UTC");
        engine::wallclock::setForTesting(kNoonMs);
        m_random.seed(63);
    }
    void TearDown() override { engine::wallclock::setForTesting(std::nullopt); }

    /// Nothing the store set aside, no temporary left that a later start could mistake for the store.
    void expectNothingSetAside() const {
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path())) {
            const std::string name = entry.path().filename().string();
            ASSERT_EQ(name.find(".corrupt"), std::string::npos) << name;
        }
    }

    /// Runs kKills rounds: kill a child running `loop`, then `load` (in this process) must give a value
    /// that the last reported save or the next one wrote. `start` is the value on disk before the first.
    void run(int64_t start, const std::function<void(const Report&)>& loop, const std::function<int64_t()>& load) {
        int64_t known = start;
        for (int kill = 0; kill < kKills; ++kill) {
            SCOPED_TRACE("kill " + std::to_string(kill));
            const KillResult result = reliability::killDuringSaves(m_random, loop);
            ASSERT_GT(result.reports, 0);
            const int64_t loaded = inChild(load);
            ASSERT_GE(loaded, result.lastReported) << "fell behind the last completed save";
            ASSERT_LE(loaded, result.lastReported + 1) << "holds a save that was never started";
            ASSERT_GE(loaded, known);
            ASSERT_NO_FATAL_FAILURE(expectNothingSetAside());
            known = loaded;
        }
    }

    engine::testing::LogCapture m_log;
    engine::testing::TempDir m_dir;
    std::mt19937 m_random;
};

TEST_F(KillAtWriteTest, SettingsKeepOneWholeFlush) {
    const std::string path = m_dir.file("keyvalue.bin");
    auto write = [&](engine::KeyValueStore& store, int64_t v) {
        store.setIntegerForKey("a", static_cast<int32_t>(v));
        store.setStringForKey("b", std::to_string(v) + std::string(static_cast<size_t>(v % 97), 'x'));
        store.setBoolForKey("c", v % 2 == 1);
        return store.flushToDisk();
    };
    inChild([&] {
        engine::KeyValueStore store(path);
        EXPECT_TRUE(write(store, kBase));
        return int64_t{0};
    });
    run(
        kBase,
        [&](const Report& report) {
            engine::KeyValueStore store(path);
            for (int64_t v = store.getIntegerForKey("a") + 1;; ++v) {
                if (write(store, v)) {
                    report(v);
                }
            }
        },
        [&] {
            // A write behind may land between the sets of one round: the file then holds the store of that
            // instant, "a" of this round and "b", "c" of this round or the one before, never out of order.
            engine::KeyValueStore store(path);
            const int64_t v = store.getIntegerForKey("a", -1);
            const std::string b = store.getStringForKey("b");
            const bool bNew = b == std::to_string(v) + std::string(static_cast<size_t>(v % 97), 'x');
            const int64_t w = v - 1;
            EXPECT_TRUE(bNew || b == std::to_string(w) + std::string(static_cast<size_t>(w % 97), 'x'))
                << "\"b\" is from no round around " << v;
            const bool cNew = store.getBoolForKey("c") == (v % 2 == 1);
            EXPECT_TRUE(!cNew || bNew || v == kBase) << "\"c\" is newer than \"b\": two writes mixed";
            return v;
        });
}

// The string carries its own value, so a torn or mixed file cannot pass for a whole one.
std::string settingFor(int64_t v) {
    return std::to_string(v) + std::string(static_cast<size_t>(v % 89), 'x');
}

int64_t loadSetting(const std::string& path) {
    engine::KeyValueStore store(path);
    const std::string text = store.getStringForKey("v");
    const int64_t v = text.empty() ? -1 : std::stoll(text);
    EXPECT_EQ(text, settingFor(v)) << "not one whole write";
    return v;
}

// Settings set without a flush, as the game does: what a kill loses is bounded in time.
TEST_F(KillAtWriteTest, SettingsWrittenBehindLoseOnlyTheLast250Ms) {
    constexpr double kBound = 0.25;
    constexpr int kBoundKills = 12;
    const std::string path = m_dir.file("keyvalue.bin");
    inChild([&] {
        engine::KeyValueStore store(path);
        store.setStringForKey("v", settingFor(kBase));
        return int64_t{0};
    });
    int64_t known = kBase;
    for (int kill = 0; kill < kBoundKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const KillResult result = reliability::killDuringSaves(
            m_random,
            [&](const Report& report) {
                engine::KeyValueStore store(path);
                for (int64_t v = std::stoll(store.getStringForKey("v")) + 1;; ++v) {
                    store.setStringForKey("v", settingFor(v));
                    report(v);
                    // A change a millisecond, busy: the reports must not fill the pipe and stall the child.
                    const double next = engine::steadyclock::now() + 0.001;
                    while (engine::steadyclock::now() < next) {
                    }
                }
            },
            800000, 300000);
        ASSERT_GT(result.reports, 0);
        const int64_t loaded = inChild([&] { return loadSetting(path); });
        ASSERT_GE(loaded, result.reportedBy(result.killedAt - kBound))
            << "lost a change older than the bound: the file holds the change of "
            << result.killedAt - result.timeOf(loaded) << " s before the kill";
        ASSERT_LE(loaded, result.lastReported + 1) << "holds a change that was never made";
        ASSERT_GE(loaded, known);
        ASSERT_NO_FATAL_FAILURE(expectNothingSetAside());
        known = loaded;
    }
}

// The write of the change never started (the IO queue is held): the file keeps the last whole store.
TEST_F(KillAtWriteTest, SettingsKilledBetweenSetAndWriteKeepThePreviousStore) {
    const std::string path = m_dir.file("keyvalue.bin");
    inChild([&] {
        engine::KeyValueStore store(path);
        store.setStringForKey("v", settingFor(kBase));
        return int64_t{0};
    });
    const KillResult result = reliability::killDuringSaves(m_random, [&](const Report& report) {
        engine::TaskPool::shared().enqueue(engine::TaskPool::Queue::IO, [] {
            for (;;) {
                ::pause();
            }
        });
        engine::KeyValueStore store(path);
        store.setStringForKey("v", settingFor(kBase + 1));
        report(kBase + 1);
        for (;;) {
            ::pause();
        }
    });
    ASSERT_EQ(result.reports, 1);
    EXPECT_EQ(inChild([&] { return loadSetting(path); }), kBase);
    expectNothingSetAside();
}

TEST_F(KillAtWriteTest, CoinStoreKeepsTheLastCompletedSave) {
    inChild([] {
        CoinManager::shared()->setInt("coins", static_cast<int>(kBase));
        return int64_t{0};
    });
    run(
        kBase,
        [](const Report& report) {
            CoinManager* coins = CoinManager::shared();
            for (int64_t v = coins->getCount(kCoins) + 1;; ++v) {
                coins->setInt("coins", static_cast<int>(v));
                if (engine::WriteBehind::flushAll()) {
                    report(v);
                }
            }
        },
        [] { return static_cast<int64_t>(CoinManager::shared()->getCount(kCoins)); });
}

TEST_F(KillAtWriteTest, DailyTasksKeepTheLastCompletedSave) {
    auto scoreTask = []() -> Task* {
        for (Task* task : DailyTaskManager::shared()->getTasks()) {
            if (task->data.kind == 1) {
                return task;
            }
        }
        return nullptr;
    };
    inChild([&] {
        Task* task = scoreTask();
        EXPECT_NE(task, nullptr) << "the day's set has no score task";
        if (task != nullptr) {
            DailyTaskManager::shared()->onGotScore(static_cast<int>(kBase) - task->progress);
        }
        return int64_t{0};
    });
    run(
        kBase,
        [&](const Report& report) {
            Task* task = scoreTask();
            for (;;) {
                DailyTaskManager::shared()->onGotScore(1);
                if (engine::WriteBehind::flushAll()) {
                    report(task->progress);
                }
            }
        },
        [&] {
            const Task* task = scoreTask();
            return task != nullptr ? static_cast<int64_t>(task->progress) : -1;
        });
}

class CheckIn final : public tessera::DailyCheckInManagerBase {
public:
    ~CheckIn() = default;
    /// The latest claimed day; 0 without claims.
    [[nodiscard]] int64_t latestDay() const {
        int64_t latest = 0;
        for (const auto& [day, claimed] : m_record.common) {
            latest = std::max<int64_t>(latest, claimed ? std::stoll(day) : 0);
        }
        return latest;
    }
};

TEST_F(KillAtWriteTest, CheckInRecordKeepsTheLastCompletedSave) {
    inChild([] {
        CheckIn checkIn;
        checkIn.claimRewards(static_cast<int>(kBase), CheckIn::kCommon);
        return int64_t{0};
    });
    run(
        kBase,
        [](const Report& report) {
            CheckIn checkIn;
            checkIn.loadRecords();
            for (int64_t day = checkIn.latestDay() + 1;; ++day) {
                // A claim and the trim after it are two saves; the claim is the one that counts.
                checkIn.claimRewards(static_cast<int>(day), CheckIn::kCommon);
                if (engine::WriteBehind::flushAll()) {
                    report(day);
                }
                checkIn.tidyUp();
            }
        },
        [] {
            CheckIn checkIn;
            checkIn.loadRecords();
            return checkIn.latestDay();
        });
}

TEST_F(KillAtWriteTest, SavedClassicGameKeepsTheLastCompletedSave) {
    auto save = [](int64_t v) {
        FillData board;
        board.fill(static_cast<int>(v % 100), static_cast<int>(v % 7));
        StateManager::shared()->saveGameState(board, {}, static_cast<int>(v), static_cast<int>(v));
    };
    // The first file is written by hand: the task pool must not start in this process.
    {
        SavedData first;
        first.curScore = static_cast<int>(kBase);
        first.shapeCount = static_cast<int>(kBase);
        const nlohmann::json j = first;
        const std::vector<uint8_t> bytes = nlohmann::json::to_msgpack(j);
        ASSERT_TRUE(
            engine::FileUtils::shared().writeDataToFile(engine::Data(bytes.data(), bytes.size()), m_dir.file("state")));
    }
    run(
        kBase,
        [&](const Report& report) {
            StateManager* state = StateManager::shared();
            state->loadData();
            for (int64_t v = state->getSavedData().curScore + 1;; ++v) {
                save(v);
                // The IO queue is first in, first out: the report runs once the write before it finished.
                std::promise<void> written;
                engine::TaskPool::shared().enqueue(engine::TaskPool::Queue::IO, [&] {
                    report(v);
                    written.set_value();
                });
                written.get_future().wait();
            }
        },
        [] {
            StateManager* state = StateManager::shared();
            state->loadData();
            const SavedData& saved = state->getSavedData();
            EXPECT_EQ(saved.shapeCount, saved.curScore) << "two saves mixed";
            return static_cast<int64_t>(saved.curScore);
        });
}

TEST_F(KillAtWriteTest, RecordsTransactionIsAllThereOrAllAbsent) {
    constexpr int kRowsPerSave = 3;
    auto countSaves = [] {
        DbHelper db;
        db.open("game.db");
        const int rows = db.queryInt("SELECT COUNT(*) FROM records");
        const int latest = db.queryInt("SELECT MAX(record) FROM records");
        EXPECT_EQ(rows, latest * kRowsPerSave) << "a transaction was split";
        return static_cast<int64_t>(latest);
    };
    {
        DbHelper db;
        db.open("game.db");
    }
    run(
        countSaves(),
        [](const Report& report) {
            DbHelper db;
            db.open("game.db");
            for (int64_t v = db.queryInt("SELECT MAX(record) FROM records") + 1;; ++v) {
                bool ok = db.execSql("BEGIN IMMEDIATE");
                for (int row = 0; row < kRowsPerSave; ++row) {
                    ok = db.execSql("INSERT INTO records (date, record) VALUES (?, ?)",
                                    std::to_string(v) + "-" + std::to_string(row), static_cast<int>(v)) &&
                         ok;
                }
                if (db.execSql("COMMIT") && ok) {
                    report(v);
                }
            }
        },
        countSaves);
}

// The parent reads "guid" as the store's load does (the store itself is never made here: it starts a
// downloader, whose threads a forked child would not have).
int64_t loadAccountId(const std::string& path) {
    const engine::Data bytes = engine::FileUtils::shared().getDataFromFile(path);
    const nlohmann::json value =
        nlohmann::json::from_msgpack(bytes.getBytes(), bytes.getBytes() + bytes.getSize(), true, false);
    if (value.is_discarded()) {
        ADD_FAILURE() << "the account file would be set aside";
        return -1;
    }
    AccountInfo info;
    from_json(value, info);
    EXPECT_EQ(info.token, "t" + std::to_string(info.id)) << "two saves mixed";
    EXPECT_EQ(info.name, std::string(static_cast<size_t>(info.id % 61), 'n')) << "two saves mixed";
    return info.id;
}

AccountInfo accountFor(int64_t v) {
    AccountInfo info;
    info.id = static_cast<int32_t>(v);
    info.token = "t" + std::to_string(v);
    info.name = std::string(static_cast<size_t>(v % 61), 'n');
    info.avatar = "res/avatar/img_portrait_1.png";
    return info;
}

TEST_F(KillAtWriteTest, AccountRecordKeepsTheLastCompletedSave) {
    {
        const std::vector<uint8_t> bytes = nlohmann::json::to_msgpack(nlohmann::json(accountFor(kBase)));
        ASSERT_TRUE(
            engine::FileUtils::shared().writeDataToFile(engine::Data(bytes.data(), bytes.size()), getAccountFile()));
    }
    run(
        kBase,
        [](const Report& report) {
            AccountStore* store = AccountStore::shared();
            for (int64_t v = store->getAccountId() + 1;; ++v) {
                setAccountRecordForTesting(accountFor(v));
                store->saveData();
                if (engine::WriteBehind::flushAll()) {
                    report(v);
                }
            }
        },
        [] { return loadAccountId(getAccountFile()); });
}

// The pending batch through the reporter itself (appends are saved at once; no token, so nothing is sent).
// A batch holds at most kMaxPendingEvents, so after each kill the parent starts a fresh one carrying the counter.
int64_t loadBatchCounter(const std::string& path, bool restart) {
    const engine::Data bytes = engine::FileUtils::shared().getDataFromFile(path);
    const auto batch = tessera::MTStatsImpl::decodeBatch(bytes.getBytes(), bytes.getSize());
    if (!batch || !batch->contains("events") || (*batch)["events"].empty()) {
        ADD_FAILURE() << "the batch would be set aside";
        return -1;
    }
    const nlohmann::json& events = (*batch)["events"];
    const int64_t first = events.front().value("seq", int64_t{-1});
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].value("seq", int64_t{-1}), first + static_cast<int64_t>(i)) << "two saves mixed";
    }
    const int64_t last = events.back().value("seq", int64_t{-1});
    if (restart && events.size() > 1) {
        nlohmann::json fresh = nlohmann::json::object();
        EXPECT_TRUE(tessera::detail::appendToBatch(fresh, {{"seq", last}}, "1", 0));
        EXPECT_TRUE(tessera::detail::writeBatchFile(path, fresh));
    }
    return last;
}

void writeFirstBatch(const std::string& path) {
    nlohmann::json batch = nlohmann::json::object();
    ASSERT_TRUE(tessera::detail::appendToBatch(batch, {{"seq", kBase}}, "1", 0));
    ASSERT_TRUE(tessera::detail::writeBatchFile(path, batch));
}

TEST_F(KillAtWriteTest, PendingEventBatchKeepsTheLastCompletedAppend) {
    const std::string path = m_dir.file("stats.dat");
    ASSERT_NO_FATAL_FAILURE(writeFirstBatch(path));
    run(
        kBase,
        [&](const Report& report) {
            tessera::MTStatsImpl* stats = tessera::MTStatsImpl::shared();
            const int64_t start = loadBatchCounter(path, false);
            // The parent left one event; a full batch ignores appends, so the child stops short of it.
            const int64_t end = start + static_cast<int64_t>(tessera::detail::kMaxPendingEvents) - 1;
            for (int64_t v = start + 1;; ++v) {
                if (v >= end) {
                    for (;;) {
                        ::pause();
                    }
                }
                stats->addEvent({{"seq", v}});
                // The IO queue is first in, first out: the report runs once the append's save finished.
                std::promise<void> saved;
                stats->performInOffThread([&] {
                    report(v);
                    saved.set_value();
                });
                saved.get_future().wait();
            }
        },
        [&] { return loadBatchCounter(path, true); });
}

// The reporting batch is written by the same atomic batch write when a batch is promoted; promotion needs a
// post, so the child rewrites it directly as the promotion does.
TEST_F(KillAtWriteTest, ReportingBatchKeepsTheLastCompletedWrite) {
    const std::string path = m_dir.file("statsRep.dat");
    ASSERT_NO_FATAL_FAILURE(writeFirstBatch(path));
    run(
        kBase,
        [&](const Report& report) {
            nlohmann::json batch = nlohmann::json::object();
            for (int64_t v = loadBatchCounter(path, false) + 1;; ++v) {
                if (batch.contains("events") && batch["events"].size() + 1 >= tessera::detail::kMaxPendingEvents) {
                    batch = nlohmann::json::object();
                }
                if (tessera::detail::appendToBatch(batch, {{"seq", v}}, "1", 0) &&
                    tessera::detail::writeBatchFile(path, batch)) {
                    report(v);
                }
            }
        },
        [&] { return loadBatchCounter(path, false); });
}

// Skins have no counter: the saves walk through unlock states. Skins 1 to 3 stay locked at level 1; a cycle
// unlocks them in order, then forgets them all. The value is the step of the cycle the file shows, made
// monotonic by the cycle count kept beside it in the test.
class SkinKillTest : public KillAtWriteTest {
protected:
    void SetUp() override {
        KillAtWriteTest::SetUp();
        m_oldSearchPaths = engine::FileUtils::shared().getSearchPaths();
        engine::FileUtils::shared().setSearchPaths({m_resources.path()});
        ASSERT_TRUE(engine::FileUtils::shared().createDirectory(m_resources.file("config")));
        ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile(
            R"([{"id": 0, "config": {"name": "plain"}}, {"id": 1, "config": {"unlockLevel": "50"}},
                {"id": 2, "config": {"unlockLevel": "50"}}, {"id": 3, "config": {"unlockLevel": "50"}}])",
            m_resources.file("config/skins.json")));
        resetSoundsForTesting();
        m_audio = engine::testing::AudioRecorder::install();
        resetSkinManagerForTesting();
    }
    void TearDown() override {
        resetSkinManagerForTesting();
        resetSoundsForTesting();
        engine::FileUtils::shared().setSearchPaths(m_oldSearchPaths);
        KillAtWriteTest::TearDown();
    }

    /// How many of skins 1, 2, 3 are unlocked, in order; -1 when the set is no step of the cycle. In a child:
    /// the level store saves when it opens.
    static int step() {
        LevelManager::shared()->curLevel = 1;
        SkinManager* skins = SkinManager::shared();
        int unlocked = 0;
        for (int id = 1; id <= 3; ++id) {
            if (skins->isLocked(skins->getSkinById(id))) {
                break;
            }
            ++unlocked;
        }
        for (int id = unlocked + 2; id <= 3; ++id) {
            if (!skins->isLocked(skins->getSkinById(id))) {
                return -1;
            }
        }
        return unlocked;
    }

    engine::testing::TempDir m_resources{false};
    std::vector<std::string> m_oldSearchPaths;
    std::shared_ptr<engine::testing::AudioRecorder> m_audio;
};

TEST_F(SkinKillTest, SkinsFileHoldsOneWholeStep) {
    // Step s shows s % 4 skins unlocked; the file only tells s % 4, so a child counts on from there.
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const KillResult result = reliability::killDuringSaves(m_random, [](const Report& report) {
            SkinManager* skins = SkinManager::shared();
            for (int64_t s = step() + 1;; ++s) {
                if (s % 4 == 0) {
                    skins->clearData();
                } else {
                    skins->unlockSkin(skins->getSkinById(static_cast<int>(s % 4)));
                }
                if (engine::WriteBehind::flushAll()) {
                    report(s);
                }
            }
        });
        ASSERT_GT(result.reports, 0);
        const int shown = static_cast<int>(inChild([] { return static_cast<int64_t>(step()); }));
        ASSERT_GE(shown, 0) << "the unlocked skins are no step of the cycle";
        const int64_t last = result.lastReported;
        ASSERT_TRUE(shown == last % 4 || shown == (last + 1) % 4)
            << "shows step " << shown << " after step " << last << " completed";
        ASSERT_NO_FATAL_FAILURE(expectNothingSetAside());
    }
}

} // namespace
