/*
 * These tests drive the check-in rules through a small subclass that supplies the reward
 * configuration and a lock switch. Progress lives in two places: the day count and the times in
 * Settings, and the claimed days in a plain MessagePack record file. The record is loaded when a
 * manager is constructed, so tests write it beforehand and construct a second manager to stand for
 * a restart. The count is read from Settings when needed and can be changed under a living
 * manager, but the computed gift box days are cached. The local clock is set before each check-in,
 * because dates decide whether it counts.
 */
#include "economy/DailyCheckInManagerBase.h"

#include "EconomyFixture.h"

#include "engine/io/WriteBehind.h"
#include "engine/testing/LogCapture.h"

namespace {

using economytest::localTime;
using economytest::setNow;
using nlohmann::json;
using tessera::DailyCheckInManagerBase;
using tessera::DailyCheckInRewards;

class TestCheckIn final : public DailyCheckInManagerBase {
public:
    TestCheckIn() = default;
    TestCheckIn(json rewards, json schedule) {
        // Assigned after the base constructor has run, so claims are loaded and trimmed while no
        // configuration is set yet.
        m_rewardsConfig = std::move(rewards);
        m_giftBoxSchedule = std::move(schedule);
    }
    bool isLocked() override { return locked; }
    using DailyCheckInManagerBase::getWeekStart;
    // Switched by the tests; while true, check-ins are ignored and the dialog is not due.
    bool locked = false;
};

/// Daily reward of day d has type d (one per day of a week), gift boxes by "day".
json weekRewards() {
    json common = json::array();
    for (int d = 1; d <= 7; ++d) {
        // Type d and count 10 * d let a test recognise a day's reward by either number.
        common.push_back({{"type", d}, {"items", {{{"type", 0}, {"count", 10 * d}}}}});
    }
    // The type is 100 plus the "day", so a result such as 103 names the entry that was picked.
    json boxes = json::array({{{"day", 0}, {"type", 100}}, {{"day", 3}, {"type", 103}}, {{"day", 9}, {"type", 109}}});
    return {{"common", common}, {"giftbox", boxes}};
}

class DailyCheckInTest : public economytest::EconomyTest {
protected:
    static void onDay(int day, int hour = 12) { setNow(localTime(2024, 3, day, hour)); }
    // Sets the count behind the manager's back, which lets a test jump to any day without that
    // many check-ins.
    static void setCount(int n) { Settings::set("maple.continueCheckInDays", n); }
    [[nodiscard]] std::string recordFile() const { return dir.file("dailyCheckInRecord"); }
    [[nodiscard]] json recordOnDisk() const {
        const std::string bytes = economytest::readBytes(recordFile());
        // The arguments ask for the whole input to be used and for no exceptions: a bad record
        // comes back as a discarded value and fails the comparison instead of ending the test.
        return json::from_msgpack(bytes, true, false);
    }
};

TEST_F(DailyCheckInTest, OneCheckInCountsPerLocalDay) {
    TestCheckIn manager;
    onDay(10, 1);
    manager.checkIn();
    EXPECT_EQ(manager.getCheckInDays(), 1);
    EXPECT_EQ(manager.getLastCheckInTime(), localTime(2024, 3, 10, 1));

    // 22 hours later but on the same date, so neither the count nor the stored time moves.
    onDay(10, 23);
    manager.checkIn();
    EXPECT_EQ(manager.getCheckInDays(), 1);
    EXPECT_EQ(manager.getLastCheckInTime(), localTime(2024, 3, 10, 1)) << "nothing changes on the same day";

    // Midnight already belongs to the new day. Two days were skipped, and the count still goes
    // from 1 to 2.
    onDay(13, 0);
    manager.checkIn();
    EXPECT_EQ(manager.getCheckInDays(), 2) << "missed days do not reset the count";

    manager.locked = true;
    onDay(14);
    manager.checkIn();
    EXPECT_EQ(manager.getCheckInDays(), 2);
}

TEST_F(DailyCheckInTest, ACompletedWeekWaitsForItsLastReward) {
    TestCheckIn manager(weekRewards(), json::object());
    for (int day = 1; day <= 7; ++day) {
        onDay(day);
        manager.checkIn();
        // Day 7 is left unclaimed on purpose; that one open reward is what holds the week back
        // below.
        if (day < 7) {
            manager.claimRewards(day, DailyCheckInManagerBase::kCommon);
        }
    }
    ASSERT_EQ(manager.getCheckInDays(), 7);
    onDay(8);
    manager.checkIn();
    EXPECT_EQ(manager.getCheckInDays(), 7);
    // The held-back check-in still records its time although the count stays at 7.
    EXPECT_EQ(manager.getLastCheckInTime(), localTime(2024, 3, 8, 12));
    EXPECT_EQ(manager.getWeekStart(), 0) << "a completed week stays current";

    manager.claimRewards(7, DailyCheckInManagerBase::kCommon);
    // A further day is needed: the 8th was used up by the held-back check-in, so claiming day 7
    // alone would not let the count move on that date.
    onDay(9);
    manager.checkIn();
    EXPECT_EQ(manager.getCheckInDays(), 8);
    EXPECT_EQ(manager.getWeekStart(), 7);
    EXPECT_FALSE(manager.hasRewardsClaimed(3, DailyCheckInManagerBase::kCommon)) << "the week's claims are forgotten";
    // Starting day 8 empties the claims of the finished week on disk as well as in memory.
    EXPECT_EQ(recordOnDisk()["common"], json::object());
}

TEST_F(DailyCheckInTest, ALastCheckInInTheFutureBlocksUntilItHasPassed) {
    TestCheckIn manager;
    setCount(3);
    Settings::set("maple.lastCheckInTime", int(localTime(2024, 3, 20, 12)));
    struct Case {
        const char* name;
        int day, hour, count;
    };
    // The last check-in is stored as noon on the 20th. The 15th is a different day but an earlier
    // one, so it does not count; 18:00 on the 20th is later but the same day; only the 21st raises
    // the count to 4.
    const Case kCases[] = {{"before", 15, 12, 3}, {"same day, later hour", 20, 18, 3}, {"next day", 21, 9, 4}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        onDay(c.day, c.hour);
        manager.checkIn();
        EXPECT_EQ(manager.getCheckInDays(), c.count);
    }
}

TEST_F(DailyCheckInTest, TheDialogIsDueOncePerDayAfterThatDaysCheckIn) {
    TestCheckIn manager;
    onDay(10);
    // A dialog that was never shown is due even without a check-in; on later days the check-in has
    // to come first.
    EXPECT_TRUE(manager.checkIfNeedShowDialog()) << "never shown";
    manager.checkIn();
    manager.updateLastShownTime();
    EXPECT_FALSE(manager.checkIfNeedShowDialog());

    onDay(11);
    EXPECT_FALSE(manager.checkIfNeedShowDialog()) << "not before today's check-in";
    manager.checkIn();
    EXPECT_TRUE(manager.checkIfNeedShowDialog());
    manager.locked = true;
    EXPECT_FALSE(manager.checkIfNeedShowDialog());
}

TEST_F(DailyCheckInTest, TheCurrentWeekAndItsClaimableDays) {
    struct Case {
        int count;
        // The number of days before the current week. A full week still belongs to itself: 7 gives
        // 0 and 14 gives 7, while 15 opens the next week at 14.
        int weekStart;
        std::vector<int> claimed;
        // Types repeat weekly, so day 8 shows as 1 and day 9 as 2. With count 9 and day 8 claimed,
        // only type 2 is left.
        std::vector<int> types;
    };
    const Case kCases[] = {
        {0, 0, {}, {}},     {1, 0, {}, {1}},  {7, 0, {2, 5}, {1, 3, 4, 6, 7}},
        {9, 7, {}, {1, 2}}, {9, 7, {8}, {2}}, {14, 7, {}, {1, 2, 3, 4, 5, 6, 7}},
        {15, 14, {}, {1}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.count);
        (void)engine::WriteBehind::flushAll();
        // Deleted only after the flush above; a write still pending from the manager of the case
        // before could otherwise bring its claims back.
        std::filesystem::remove(recordFile());
        TestCheckIn manager(weekRewards(), json::object());
        setCount(c.count);
        for (int day : c.claimed) {
            manager.claimRewards(day, DailyCheckInManagerBase::kCommon);
        }
        EXPECT_EQ(manager.getWeekStart(), c.weekStart);
        std::vector<int> types;
        for (const DailyCheckInRewards& r : manager.getAvailableRewards()) {
            types.push_back(r.type);
        }
        EXPECT_EQ(types, c.types);
    }
}

TEST_F(DailyCheckInTest, DailyRewardsCycleThroughTheCommonList) {
    TestCheckIn manager(weekRewards(), json::object());
    // The list is indexed by (day - 1) modulo 7, so day 16 gives 15 % 7 = 1, the second entry with
    // type 2. Day 0 wraps backwards to the last entry.
    const std::pair<int, int> kDays[] = {{1, 1}, {7, 7}, {8, 1}, {15, 1}, {16, 2}, {0, 7}};
    for (const auto& [day, type] : kDays) {
        SCOPED_TRACE(day);
        const DailyCheckInRewards r = manager.getDailyCheckInRewards(day, DailyCheckInManagerBase::kCommon);
        EXPECT_EQ(r.type, type);
        ASSERT_EQ(r.items.size(), 1u);
        EXPECT_EQ(r.items[0].count, 10 * type);
    }
}

TEST_F(DailyCheckInTest, AConfigurationWithoutCommonRewardsGivesEmptyRewards) {
    engine::testing::LogCapture log;
    // An empty list, an absent key and a null configuration must all behave alike.
    for (const json& config : {json{{"common", json::array()}}, json{{"giftbox", json::array()}}, json()}) {
        SCOPED_TRACE(config.dump());
        TestCheckIn manager(config, json::object());
        setCount(3);
        const DailyCheckInRewards r = manager.getDailyCheckInRewards(2, DailyCheckInManagerBase::kCommon);
        EXPECT_EQ(r.type, 0);
        EXPECT_TRUE(r.items.empty());
        // Days 1 to 3 are still offered, each with an empty reward, so the number of claimable
        // days does not depend on the configuration.
        EXPECT_EQ(manager.getAvailableRewards().size(), 3u);
    }
    EXPECT_TRUE(log.contains("no \"common\" rewards"));
}

TEST_F(DailyCheckInTest, GiftBoxDaysFollowTheSchedule) {
    struct Case {
        const char* name;
        json schedule;
        int count;
        std::vector<int> days;
    };
    // One number in a list is a step, several are explicit days. Steps come in blocks of five:
    // step 3 covers 3 to 15, so count 15 is still in the first block and count 16 moves on to 18
    // to 30. Keys are taken in text order, where "10" comes before "2", giving 11, 12, 13, 30, 31,
    // 32, of which the last five stay.
    const Case kCases[] = {
        {"steps past a block", {{"0", {3}}}, 16, {18, 21, 24, 27, 30}},
        {"steps at a block's end", {{"0", {3}}}, 15, {3, 6, 9, 12, 15}},
        {"steps of one", {{"0", {1}}}, 1, {1, 2, 3, 4, 5}},
        {"explicit days", {{"0", {2, 4, 6}}}, 1, {2, 4, 6}},
        {"keys at or above the count are skipped", {{"0", {2, 4}}, {"5", {7, 8}}}, 5, {2, 4}},
        {"keys in text order, last five kept", {{"2", {30, 31, 32}}, {"10", {11, 12, 13}}}, 11, {12, 13, 30, 31, 32}},
        {"a zero step is skipped", {{"0", {0}}, {"1", json::array()}, {"x", {4, 5}}}, 9, {}},
        {"not an object", json::array({1}), 9, {}},
    };
    engine::testing::LogCapture quiet;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        setCount(c.count);
        // A new manager for each case, because the computed days are cached and would otherwise
        // outlive the changed count and schedule.
        TestCheckIn manager(weekRewards(), c.schedule);
        EXPECT_EQ(manager.getCurGiftBoxesConfigs(), c.days);
    }
}

TEST_F(DailyCheckInTest, GiftBoxesInterleaveWithTheWeeksDays) {
    setCount(9);
    // Six days are scheduled but only the last five are kept, so box 2 drops out. With count 9,
    // boxes 10 and 12 are listed but cannot be claimed yet.
    TestCheckIn manager(weekRewards(), {{"0", {2, 4, 6, 8, 10, 12}}});
    ASSERT_EQ(manager.getCurGiftBoxesConfigs(), (std::vector<int>{4, 6, 8, 10, 12}));
    manager.claimRewards(6, DailyCheckInManagerBase::kGiftBox);
    std::vector<int> types;
    for (const DailyCheckInRewards& r : manager.getAvailableRewards()) {
        types.push_back(r.type);
    }
    // Day 8 (type 1), box 4 (largest "day" below 4: 3), day 9 (type 2), box 8 (below 8: 3); box 6 was claimed.
    EXPECT_EQ(types, (std::vector<int>{1, 103, 2, 103}));

    // Claims what the list above offered, both days and boxes, and nothing beyond the count: box
    // 10 stays unclaimed.
    manager.claimAvailableRewards();
    EXPECT_TRUE(manager.getAvailableRewards().empty());
    TestCheckIn restarted(weekRewards(), {{"0", {2, 4, 6, 8, 10, 12}}});
    EXPECT_TRUE(restarted.getAvailableRewards().empty()) << "claims survive a restart";
    EXPECT_TRUE(restarted.hasRewardsClaimed(8, DailyCheckInManagerBase::kGiftBox));
    EXPECT_FALSE(restarted.hasRewardsClaimed(10, DailyCheckInManagerBase::kGiftBox));
}

TEST_F(DailyCheckInTest, LoadingTrimsOldClaims) {
    json common = json::object();
    for (int d = 1; d <= 9; ++d) {
        common[std::to_string(d)] = true;
    }
    // Six boxes, one more than is kept. The oldest is found by number: "3" goes, whereas in text
    // order "100" would come first and be lost. A false entry takes up a place like the others but
    // reads as not claimed.
    json boxes = {{"3", true}, {"30", false}, {"9", true}, {"12", true}, {"21", true}, {"100", true}};
    const std::vector<uint8_t> bytes = json::to_msgpack(json{{"common", common}, {"giftbox", boxes}});
    economytest::writeBytes(recordFile(), std::string(bytes.begin(), bytes.end()));

    TestCheckIn manager;
    json keptDays = json::object();
    for (int d = 3; d <= 9; ++d) {
        keptDays[std::to_string(d)] = true;
    }
    // Constructing the manager is enough to write the trimmed record back. Of nine common days the
    // latest seven stay, so 1 and 2 are gone.
    EXPECT_EQ(recordOnDisk(),
              (json{{"common", keptDays},
                    {"giftbox", {{"9", true}, {"12", true}, {"21", true}, {"30", false}, {"100", true}}}}));
    EXPECT_FALSE(manager.hasRewardsClaimed(30, DailyCheckInManagerBase::kGiftBox));
    EXPECT_FALSE(manager.hasRewardsClaimed(2, DailyCheckInManagerBase::kCommon));
}

TEST_F(DailyCheckInTest, AClaimMapWithOtherValuesIsIgnored) {
    // One value that is not a boolean discards the whole "common" map, including its good entry
    // for day 1. The "giftbox" map is judged separately and kept.
    const std::vector<uint8_t> bytes =
        json::to_msgpack(json{{"common", {{"1", true}, {"2", 1}}}, {"giftbox", {{"5", true}}}});
    economytest::writeBytes(recordFile(), std::string(bytes.begin(), bytes.end()));
    TestCheckIn manager;
    EXPECT_FALSE(manager.hasRewardsClaimed(1, DailyCheckInManagerBase::kCommon));
    EXPECT_TRUE(manager.hasRewardsClaimed(5, DailyCheckInManagerBase::kGiftBox));
}

TEST_F(DailyCheckInTest, AnUnreadableClaimsFileIsKeptAside) {
    economytest::writeBytes(recordFile(), "\xc1garbage");
    engine::testing::LogCapture log;
    TestCheckIn manager;
    EXPECT_TRUE(log.contains("not a claims record"));
    // Claiming after the bad start forces a save, which must create a fresh record holding only
    // day 1 and leave the kept bytes alone.
    manager.claimRewards(1, DailyCheckInManagerBase::kCommon);
    EXPECT_EQ(economytest::readBytes(dir.file("dailyCheckInRecord.corrupt")), "\xc1garbage");
    EXPECT_EQ(recordOnDisk()["common"], (json{{"1", true}}));
}

TEST_F(DailyCheckInTest, ClearDataForgetsClaimsAndCountButNotTheTimes) {
    TestCheckIn manager(weekRewards(), {{"0", {1}}});
    onDay(10);
    manager.checkIn();
    manager.updateLastShownTime();
    manager.claimRewards(1, DailyCheckInManagerBase::kCommon);
    // This call also fills the cache of gift box days, which the last check of this test relies
    // on.
    ASSERT_FALSE(manager.getCurGiftBoxesConfigs().empty());
    manager.clearData();
    EXPECT_FALSE(std::filesystem::exists(recordFile()));
    // With the count at 0 the schedule's key "0" is no longer below it, so recomputing the gift
    // box days gives none; a stale cache would still return the old ones.
    EXPECT_EQ(manager.getCheckInDays(), 0);
    EXPECT_FALSE(manager.hasRewardsClaimed(1, DailyCheckInManagerBase::kCommon));
    EXPECT_EQ(manager.getLastCheckInTime(), localTime(2024, 3, 10, 12));
    EXPECT_FALSE(manager.checkIfNeedShowDialog()) << "the shown time stays";
    EXPECT_TRUE(manager.getCurGiftBoxesConfigs().empty()) << "the cached days were dropped";
}

TEST_F(DailyCheckInTest, CheckInTimesPast2038KeepTheirStoredForm) {
    TestCheckIn manager;
    // In 2039 the seconds no longer fit int32. A stored time taken at face value after wrapping
    // would lie in 1902, and the second check-in of the day would wrongly count as a new one.
    setNow(localTime(2039, 1, 5, 12));
    manager.checkIn();
    setNow(localTime(2039, 1, 5, 20));
    manager.checkIn();
    EXPECT_EQ(manager.getCheckInDays(), 1);
    setNow(localTime(2039, 1, 6, 8));
    manager.checkIn();
    EXPECT_EQ(manager.getCheckInDays(), 2);
}

TEST(DailyCheckInRewardsJson, ReadersKeepDefaultsForWhatIsMissingOrMalformed) {
    // Malformed parts sit at each level: a bare 3 among the items, a text as type, and a 7 in
    // place of a whole configuration.
    const json doc = {{"configs",
                       {{{"items", {{{"type", 4}, {"items", {{{"type", 1}, {"count", 5}}, 3}}}, {{"type", "x"}}}}},
                        7,
                        {{"items", json::array()}}}}};
    std::vector<std::vector<DailyCheckInRewards>> configs;
    tessera::from_json(doc, configs);
    // Unusable entries become empty lists instead of being skipped, so the configurations after
    // them keep their index.
    ASSERT_EQ(configs.size(), 3u);
    ASSERT_EQ(configs[0].size(), 2u);
    EXPECT_EQ(configs[0][0].type, 4);
    // The bare 3 is dropped, leaving one item, while the reward whose type is text stays in the
    // list with the default type 0.
    ASSERT_EQ(configs[0][0].items.size(), 1u);
    EXPECT_EQ(configs[0][0].items[0].count, 5);
    EXPECT_EQ(configs[0][1].type, 0);
    EXPECT_TRUE(configs[1].empty());
    EXPECT_TRUE(configs[2].empty());

    DailyCheckInRewards back;
    // Converts the reward to JSON and back, so the writer has to use the same keys as the reader.
    tessera::from_json(json(configs[0][0]), back);
    EXPECT_EQ(back.type, 4);
    EXPECT_EQ(back.items.size(), 1u);
}

} // namespace
