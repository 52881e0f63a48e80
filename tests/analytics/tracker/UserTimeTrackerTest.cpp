/*
 * Replays launches, backgrounds and foregrounds at chosen wall-clock times and checks what the
 * play-time tracker stores and reports. Each case gets an empty folder, a time zone and a start
 * date; its steps run in order, and the Java calls made by the last step are compared with the
 * expected events and user properties. Day counts and streaks follow the local calendar, while
 * retention days follow the time elapsed since the first launch. The tracker outlives a test once
 * a launch has created it, so the behaviour before launch is checked in a separate process.
 */
#include "analytics/UserTimeTracker.h"

#include "support/JavaSide.h"
#include "support/LocalClock.h"
#include "support/Relaunch.h"

#include "engine/base/Clock.h"
#include "engine/io/KeyValueStore.h"
#include "engine/testing/TempDir.h"

#include "shell/Settings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

constexpr int64_t kHour = 3600 * 1000;
constexpr int64_t kDay = 24 * kHour;
/// Stands for the case's first launch time in expected settings.
constexpr int kStart = INT_MIN;
/// An expected setting that was never stored.
constexpr int kAbsent = -1;

enum class Hook { Launch, Background, Foreground };

struct Step {
    Hook hook;
    // Milliseconds; negative values stand for a clock that was set back.
    int64_t atMs; // after the first step
};

struct Case {
    const char* name;
    const char* zone;
    int year, month, day;
    std::vector<Step> steps;
    /// What the last step sends.
    std::vector<std::string> events;
    // Compared as a whole list, so order matters and an unexpected extra property fails the case.
    std::vector<std::string> properties; // "name=value"
    // Only the settings listed are checked; a case names those it is about.
    std::vector<std::pair<std::string, int>> settings;
};

/// The user properties among the calls, as "name=value".
std::vector<std::string> propertiesIn(const json& calls) {
    std::vector<std::string> out;
    for (const json& call : calls) {
        if (call["method"] == "setFirebaseUserProperty") {
            out.push_back(call["args"][0].get<std::string>() + "=" + call["args"][1].get<std::string>());
        }
    }
    return out;
}

std::vector<std::string> eventNamesIn(const json& calls) {
    std::vector<std::string> out;
    // Each event is an array whose first element is its name; parameters are not compared.
    for (const json& event : testing_jni::JavaSide::eventsIn(calls)) {
        out.push_back(event[0].get<std::string>());
    }
    return out;
}

void run(Hook hook) {
    switch (hook) {
    case Hook::Launch:
        UserTimeTracker::onAppLaunch();
        break;
    case Hook::Background:
        UserTimeTracker::onAppEnterBackground();
        break;
    case Hook::Foreground:
        UserTimeTracker::onAppEnterForeground();
        break;
    }
}

class UserTimeTrackerTest : public ::testing::Test {
protected:
    void SetUp() override { testing_jni::JavaSide::set("facts.getVersion", "3.4.5"); }
    void TearDown() override {
        // Clock and zone are process-wide, and a case leaves its own behind.
        engine::wallclock::setForTesting(std::nullopt);
        engine::timezone::set("UTC");
    }
};

TEST_F(UserTimeTrackerTest, LaunchSequences) {
    const Hook L = Hook::Launch;
    const Hook B = Hook::Background;
    const Hook F = Hook::Foreground;
    // The 30 and 40 hour launches show the two ways of counting. Both fall 24 to 48 hours after
    // the start, so day 1 retention is sent just once, yet they land on the second and third
    // calendar days and raise the streak to 3. In the play-time case, 240 s reaches no mark; 300 s
    // more makes 540 s, which passes 300 and 480 together, so one background sends both events. A
    // session ending at 87,000 s is still added to acTime but is past the first day's 86,400 s, so
    // it sends no mark.
    const std::vector<Case> kCases = {
        {"first launch: a new day from 1970, the streak stays 1 without a property",
         "UTC",
         2024,
         6,
         15,
         {{L, 0}},
         {},
         {"streak_login_days=1", "max_streak_login_days=1", "lt_login_days=1"},
         {{"firstLT", kStart},
          {"lastLaunch", kStart},
          {"active_day", 1},
          {"streakLoginDays", 1},
          {"maxStreakLoginDays", 1},
          {"first_gift_ad", 1},
          {"daily_finish_count", 0},
          {"daily_score_get", 0}}},
        {"30 hours later: day 1 retention, the next day",
         "UTC",
         2024,
         6,
         15,
         {{L, 0}, {L, 30 * kHour}},
         {"Day_1_retention"},
         {"lt_login_days=2", "streak_login_days=2", "max_streak_login_days=2"},
         {{"active_day", 2}, {"streakLoginDays", 2}, {"maxStreakLoginDays", 2}, {"Day_1_retention", 1}}},
        {"40 hours later: day 1 again sends nothing more",
         "UTC",
         2024,
         6,
         15,
         {{L, 0}, {L, 30 * kHour}, {L, 40 * kHour}},
         {},
         {"lt_login_days=3", "streak_login_days=3", "max_streak_login_days=3"},
         {{"active_day", 3}}},
        {"8 days later: no retention event, the streak breaks",
         "UTC",
         2024,
         6,
         15,
         {{L, 0}, {L, 8 * kDay}},
         {},
         {"lt_login_days=2"},
         {{"streakLoginDays", 1}, {"maxStreakLoginDays", 1}}},
        {"three days in a row: streak and maximum 3",
         "UTC",
         2024,
         6,
         15,
         {{L, 0}, {L, kDay}, {L, 2 * kDay}},
         {"Day_2_retention"},
         {"lt_login_days=3", "streak_login_days=3", "max_streak_login_days=3"},
         {{"streakLoginDays", 3}, {"maxStreakLoginDays", 3}}},
        {"a missed day resets the streak, the maximum stays",
         "UTC",
         2024,
         6,
         15,
         {{L, 0}, {L, kDay}, {L, 3 * kDay}},
         {"Day_3_retention"},
         {"lt_login_days=3"},
         {{"streakLoginDays", 1}, {"maxStreakLoginDays", 2}}},
        {"two launches on one day change no count",
         "UTC",
         2024,
         6,
         15,
         {{L, 0}, {L, 3 * kHour}},
         {},
         {},
         {{"active_day", 1}, {"streakLoginDays", 1}}},
        {"the night the clocks go forward: 23 hours later is the next day",
         "Europe/Berlin",
         2024,
         3,
         30,
         {{L, 0}, {L, 23 * kHour}},
         {},
         {"lt_login_days=2", "streak_login_days=2", "max_streak_login_days=2"},
         {{"streakLoginDays", 2}}},
        {"the clock set back two days: a new day that breaks the streak",
         "UTC",
         2024,
         6,
         15,
         {{L, 0}, {L, -2 * kDay}},
         {},
         {"lt_login_days=2"},
         {{"active_day", 2}, {"streakLoginDays", 1}}},
        {"first-day play of 240 s then 300 s: the 5 and 8 minute marks",
         "UTC",
         2024,
         6,
         15,
         {{L, 0}, {B, 240000}, {F, 1000000}, {B, 1300000}},
         {"retention_1day_5min", "retention_1day_8min"},
         {},
         {{"acTime", 540}}},
        {"a session of 0.9 s counts nothing", "UTC", 2024, 6, 15, {{L, 0}, {B, 900}}, {}, {}, {{"acTime", kAbsent}}},
        {"after the first 86,400 s no mark is sent",
         "UTC",
         2024,
         6,
         15,
         {{L, 0}, {B, kDay + 600000}},
         {},
         {},
         {{"acTime", 87000}}},
        {"a background without a foreground counts nothing the second time",
         "UTC",
         2024,
         6,
         15,
         {{L, 0}, {B, 600000}, {B, 1200000}},
         {},
         {},
         {{"acTime", 600}}},
        {"a clock set back during a session counts nothing",
         "UTC",
         2024,
         6,
         15,
         {{L, 0}, {B, -10000}},
         {},
         {},
         {{"acTime", kAbsent}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new folder per case, so that no setting from the previous case is found and the first
        // launch is really a first one.
        engine::testing::TempDir folder;
        // Must come before localTime, since the start is a date in this zone.
        engine::timezone::set(c.zone);
        const std::time_t start = testsupport::localTime(c.year, c.month, c.day);
        // The classic game's daily counters, to see them reset.
        Settings::set(Settings::kDailyFinishCount, 7);
        Settings::set(Settings::kDailyScore, 900);
        json calls;
        for (const Step& step : c.steps) {
            // The start is in seconds and the offset in milliseconds; the product is formed in 64
            // bits.
            engine::wallclock::setForTesting(static_cast<int64_t>(start) * 1000 + step.atMs);
            // Drops calls made before this step. As `calls` is overwritten each time, only the
            // last step's calls are left to compare after the loop.
            testing_jni::JavaSide::takeCalls();
            run(step.hook);
            calls = testing_jni::JavaSide::takeCalls();
        }
        EXPECT_EQ(eventNamesIn(calls), c.events);
        EXPECT_EQ(propertiesIn(calls), c.properties);
        for (const auto& [key, value] : c.settings) {
            SCOPED_TRACE(key);
            // A setting that was never stored reads as -1, which is how kAbsent matches. kStart is
            // swapped for the case's real start time, which is not known when the table is built.
            EXPECT_EQ(Settings::getInt(key, kAbsent), value == kStart ? static_cast<int>(start) : value);
        }
        // Holds for every case because each begins with a launch, and SetUp reports this version.
        EXPECT_EQ(Settings::getString(Settings::kFirstInstallVersion), "3.4.5");
    }
}

TEST_F(UserTimeTrackerTest, LastLaunchTimeIsTheStoredOne) {
    engine::testing::TempDir folder;
    // With nothing stored yet the answer is 0, not an error.
    EXPECT_EQ(UserTimeTracker::getLastLaunchTime(), 0);
    testsupport::setNow(testsupport::localTime(2024, 6, 15));
    UserTimeTracker::onAppLaunch();
    EXPECT_EQ(UserTimeTracker::getLastLaunchTime(), static_cast<int>(testsupport::localTime(2024, 6, 15)));
}

// Before the first launch there is no tracker: run in a process of its own, where nothing launched.
TEST_F(UserTimeTrackerTest, HooksBeforeLaunchDoNothing) {
    // The variable tells the two roles apart. Without it this is the parent, which runs the same
    // test in a child and only looks at its exit status; a failed check in the child shows up here
    // as a non-zero status.
    if (std::getenv("TRACKER_BEFORE_LAUNCH") == nullptr) {
        EXPECT_EQ(testsupport::runThisBinary("UserTimeTrackerTest.HooksBeforeLaunchDoNothing",
                                             {{"TRACKER_BEFORE_LAUNCH", "1"}}),
                  0);
        return;
    }
    engine::testing::TempDir folder;
    testsupport::setNow(testsupport::localTime(2024, 6, 15));
    UserTimeTracker::onAppEnterForeground();
    // 600 s would be stored as acTime after a launch, and is long enough to pass the 5 and 8
    // minute marks, so both checks below would notice a tracker at work.
    engine::wallclock::advanceForTesting(600000);
    UserTimeTracker::onAppEnterBackground();
    EXPECT_EQ(Settings::getInt(Settings::kAccumulateTime, kAbsent), kAbsent);
    EXPECT_EQ(eventNamesIn(testing_jni::JavaSide::takeCalls()), std::vector<std::string>{});
}

} // namespace
