/*
 * Checks where analytics data ends up: tests send events and user properties through Stats, then
 * compare the calls that the Java side recorded, in order. JavaSide::takeCalls hands over the
 * record and empties it, so a comparison covers what happened since the previous take. Common
 * parameters live in Stats and not in the fixture, which is why they are cleared after a test. The
 * plain TEST cases at the end check number rounding and key lookup directly, without the Java
 * record.
 */
#include "tests/support/JavaSide.h"

#include "analytics/MTStats.h"
#include "analytics/Stats.h"
#include "bridge/RoutingKeys.h"

#include <gtest/gtest.h>

#include <cstring>

using nlohmann::json;
using testing_jni::JavaSide;

namespace {

// A braced list such as {"E"} turns into the JSON array ["E"], so args matches the recorded
// argument list even for a single argument.
json call(const char* method, json args) {
    return {{"method", method}, {"args", std::move(args)}};
}

class StatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The in-house reporter asks the Java side for the client version once, when it starts.
        tessera::MTStats::onAppLaunch();
        // Drops what the launch itself recorded, so that the exact comparisons below see the
        // test's own calls.
        JavaSide::takeCalls();
    }
    // Names the keys that tests here add; one left behind would show up in the parameters of later
    // events.
    void TearDown() override { Stats::clearCommonParameters({"exp_id", "a", "k"}); }
};

} // namespace

TEST_F(StatsTest, EventsReachTheAnalyticsSdkAndTheAttributionServiceByToken) {
    struct Case {
        const char* name;
        bool attributed;
    };
    const Case kCases[] = {{"Game_enter", false}, {"Day_3_retention", true}, {"Level_clear_20", true},
                           {"Level_clear_15", false}, {"Shop_show", true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Stats::onEvent(c.name);
        json expected = json::array({call("onFirebaseEvent", {c.name})});
        // The SDK call is expected first and the attribution call second. The empty string is what
        // arrives when an event has no parameters.
        if (c.attributed) expected.push_back(call("onAdjustEvent", {getAdjustKey(c.name), ""}));
        EXPECT_EQ(JavaSide::takeCalls(), expected);
    }
}

TEST_F(StatsTest, EventParametersGoToTheSdkOnlyAsCompactJson) {
    Stats::onEvent("Level_clear_10", json{{"lv", 10}, {"name", "x y"}});
    EXPECT_EQ(JavaSide::takeCalls(), json::array({call("onFirebaseEvent", {"Level_clear_10", R"({"lv":10,"name":"x y"})"}),
                                                  call("onAdjustEvent", {getAdjustKey("Level_clear_10"), ""})}));
}

TEST_F(StatsTest, CommonParametersAreMergedIntoEveryEventAndWin) {
    // From here on exp_id is 3 in the events sent: it is added to Shop_show, which has no
    // parameters, and replaces the 1 that the first E passes.
    Stats::addCommonParameters({{"exp_id", 3}});
    Stats::onEvent("Shop_show");
    Stats::onEvent("E", json{{"exp_id", 1}, {"k", "v"}});
    Stats::onEvent("E", 7); // not an object: kept under "value"
    // With the last common parameter gone, the next E is sent with its name alone, not with an
    // empty object.
    Stats::clearCommonParameter("exp_id");
    Stats::onEvent("E");
    EXPECT_EQ(JavaSide::takeCalls(), json::array({
                                         call("onFirebaseEvent", {"Shop_show", R"({"exp_id":3})"}),
                                         call("onAdjustEvent", {getAdjustKey("Shop_show"), ""}),
                                         call("onFirebaseEvent", {"E", R"({"exp_id":3,"k":"v"})"}),
                                         call("onFirebaseEvent", {"E", R"({"exp_id":3,"value":7})"}),
                                         call("onFirebaseEvent", {"E"}),
                                     }));
}

TEST_F(StatsTest, ClearingAbsentCommonParametersChangesNothing) {
    Stats::clearCommonParameter("nothing");
    Stats::addCommonParameters({{"a", 1}});
    // Neither key is set, so a stays at 1 and is the one parameter the event carries.
    Stats::clearCommonParameters({"b", "c"});
    Stats::addCommonParameters(json::array({1})); // not an object: refused
    Stats::onEvent("E");
    EXPECT_EQ(JavaSide::takeCalls(), json::array({call("onFirebaseEvent", {"E", R"({"a":1})"})}));
}

TEST_F(StatsTest, UserPropertiesAreSentAndIntegersRoundedByTheirFormatter) {
    Stats::setUserProperty("max_user_lv", std::string("12"));
    Stats::setUserProperty("lt_login_days", 12);
    // Each pair is a threshold and a rounding unit. 1234 reaches 1000 and is cut to a multiple of
    // 100, giving 1200; 99 reaches only 0, whose unit 1 leaves it alone; -7 reaches no threshold
    // and is sent as it is.
    Stats::setUserPropertyPrecision("coins", {{0, 1}, {100, 10}, {1000, 100}, {5000, 0}});
    Stats::setUserProperty("coins", 1234);
    Stats::setUserProperty("coins", 99);
    Stats::setUserProperty("coins", 6789); // the zero step is skipped: 100 applies
    Stats::setUserProperty("coins", -7);
    EXPECT_EQ(JavaSide::takeCalls(), json::array({
                                         call("setFirebaseUserProperty", {"max_user_lv", "12"}),
                                         call("setFirebaseUserProperty", {"lt_login_days", "12"}),
                                         call("setFirebaseUserProperty", {"coins", "1200"}),
                                         call("setFirebaseUserProperty", {"coins", "99"}),
                                         call("setFirebaseUserProperty", {"coins", "6700"}),
                                         call("setFirebaseUserProperty", {"coins", "-7"}),
                                     }));
}

TEST(UserPropertyFormatterTest, RoundsTowardZeroByTheLastQualifyingStep) {
    struct Case {
        const char* name;
        std::vector<UserPropertyPrecision> steps;
        int value;
        const char* text;
    };
    // Steps are tried from the last to the first, and the first threshold not above the value
    // wins. In the unsorted case {0, 3} therefore beats {1000, 100}: 1234 / 3 is 411, and 411 * 3
    // is 1233. Division truncates, so -57 with unit 10 gives -50, not -60. INT32_MIN divided by -1
    // does not fit in an int, yet the value has to come out unchanged.
    const Case kCases[] = {
        {"below every threshold", {{10, 5}}, 7, "7"},
        {"negative with default", {{0, 1}}, -7, "-7"},
        {"negative threshold", {{-100, 10}}, -57, "-50"},
        {"unsorted steps scan from the back", {{1000, 100}, {0, 3}}, 1234, "1233"},
        {"negative unit at the minimum", {{INT32_MIN, -1}}, INT32_MIN, "-2147483648"},
        {"only a zero step", {{0, 0}}, 55, "55"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UserPropertyFormatter(c.steps).format(c.value), c.text);
    }
    // A property without configured steps still gets a usable formatter, one that does not round.
    EXPECT_EQ(UserPropertyFormatter::getFormatter("never set")->format(1234), "1234");
}

TEST(RoutingKeysTest, InHouseKeyAcceptsThreePrefixes) {
    struct Case {
        const char* name;
        bool accepted;
    };
    // Case and the underscore both count: Game_enter passes, while game_finish and Gamefinish do
    // not.
    const Case kCases[] = {{"Level_", true},         {"Level", false},        {"game_finish", false},
                           {"Revive_coin_click", true}, {"Game_enter", true}, {"Gamefinish", false},
                           {"Daily_task_show", false}, {"", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const char* key = getSTesseraKey(c.name);
        EXPECT_EQ(key != nullptr, c.accepted);
        if (key) {
            // Both sides are const char*, so this compares addresses: an accepted name comes back
            // as the same pointer, not as a copy.
            EXPECT_EQ(key, c.name);
        }
    }
    EXPECT_EQ(getSTesseraKey(nullptr), nullptr);
}

TEST(RoutingKeysTest, AttributionTokensComeFromThePackagedTable) {
    struct Case {
        const char* name;
        bool mapped;
    };
    // Lookup takes the whole name and respects case: Level_clear_10 has a token, while
    // level_clear_10 and Level_clear_15 have none.
    const Case kCases[] = {{"Level_clear_10", true},  {"Level_clear_15", false}, {"level_clear_10", false},
                           {"Game_finish_15", true},  {"Game_finish_11", false}, {"total_ads_revenue_fb", true},
                           {"Ad_revive_show", true},  {"Total_Ads_Revenue_n", true}, {"Ad_revive_click", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const char* token = getAdjustKey(c.name);
        // Null is the answer for an unmapped name, so it is checked before strlen reads the token.
        ASSERT_EQ(token != nullptr, c.mapped);
        if (token) {
            EXPECT_EQ(std::strlen(token), 6u);
            EXPECT_EQ(std::string(token).find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
        }
    }
    // Compares pointers, not text: both lookups have to give the same address.
    EXPECT_EQ(getAdjustKey("Level_clear_10"), getAdjustKey("Level_clear_10")); // stable for the run
    EXPECT_EQ(getAdjustKey(nullptr), nullptr);
}
