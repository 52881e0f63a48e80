/*
 * Checks the C++ functions that call out to Java: that a call reaches the right Java method with
 * the right arguments, and that its answer is converted back. SetUp feeds the Java side a fixed
 * configuration, which supplies the answers, and empties the call record; a test then calls maple
 * functions and compares their results and JavaSide::takeCalls() with what it expects. One large
 * table covers calls that map directly to Java. Separate tests cover functions that answer without
 * Java, reading zip entries, and the banner and cut-out sizes, which depend on the view scale.
 */
#include "tests/support/JavaSide.h"
#include "tests/support/Relaunch.h"

#include "bridge/AdManager.h"
#include "bridge/Maple.h"
#include "engine/scene/Director.h"
#include "engine/testing/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using nlohmann::json;
using testing_jni::JavaSide;

namespace {

// Used as a link, a notification text, an event parameter and a config key, so characters of two
// and four UTF-8 bytes cross JNI in both directions.
const std::string kEmoji = "caf\xC3\xA9 \xF0\x9F\x98\x80";


class MapleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The facts all differ, so a function wired to the wrong Java method gives a visibly wrong
        // answer. The free disk space of 5000000000 is above the 32-bit limit of 2147483647 and
        // would be damaged by a conversion through int. The raw string is closed and reopened
        // around TESSERA_SOURCE_DIR, because a macro is not expanded inside a literal.
        json config = json::parse(R"({
            "facts": {"getNetworkStatus": "WIFI", "getPackage": "a.b", "getModel": "M1", "getOsVersion": "14",
                      "getVersion": "2.3.4", "getBuild": "234", "getCountry": "DE",
                      "getFirebaseAnalyticsID": "fid", "getTimeZone": "Europe/Berlin", "getChannel": "gp",
                      "getAdjustId": "adj", "getGoogleAdId": "gaid", "getThinkingDistinctId": "tdid"},
            "scaledTouchSlop": 7.5, "longPressTimeOut": 400, "freeDiskSpaceInBytes": 5000000000,
            "intConfig": {"enable_tutorial": 3}, "installedApps": ["x.y"], "subjectToGDPR": true,
            "adSdkInited": true, "adReady": {"11": true}, "adLTV": 0.25, "adTop30Count": 6,
            "resourceRoot": ")" TESSERA_SOURCE_DIR R"(/tests/engine/jni/fixtures"
        })");
        // Added after parsing, so that the same text serves as key and value and a lookup tests it
        // both ways.
        config["stringConfig"][kEmoji] = kEmoji;
        JavaSide::setConfig(config);
        // Comes last, so the record starts empty for the exact comparisons in the tests.
        JavaSide::takeCalls();
    }
};

} // namespace

// Each row runs one function and then looks at two things, the converted answer and the exact list
// of Java calls. An extra call fails a row just as a missing one does.
TEST_F(MapleTest, EveryCallReachesItsJavaMethodWithItsArgumentsAndConvertsTheAnswer) {
    struct Case {
        const char* name;
        // A void call is written with the comma operator: the function runs first, then json()
        // supplies the null that expectedAnswer holds as nullptr.
        std::function<json()> call; // the converted answer, null for void calls
        json expectedAnswer;
        // An empty list means that Java must not be called; a list of one entry with empty args
        // means one call without arguments.
        json expectedCalls; // what the Java side recorded, in order
    };
    // Builds the row for a getter that returns a string and takes no arguments. The Java method
    // name doubles as the row's label, so it fits where the C++ function and the Java method share
    // a name.
    auto fact = [](const char* method, std::string (*fn)(), const char* answer) {
        return Case{method, [fn] { return json(fn()); }, answer, json::array({{{"method", method}, {"args", json::array()}}})};
    };
    // Describes a single expected call. The arguments are given as a braced list, which becomes a
    // JSON array: call("isAdReady", {11}) expects args to be [11].
    auto call = [](const char* method, json args) { return json::array({{{"method", method}, {"args", args}}}); };
    // Has two uses below: as the args of a call without arguments, and by itself as the record of
    // a function that calls nothing, such as signIn(50).
    const json none = json::array();
    const Case kCases[] = {
        fact("getNetworkStatus", maple::getNetworkStatus, "WIFI"),
        fact("getPackage", maple::getPackage, "a.b"),
        fact("getModel", maple::getModel, "M1"),
        fact("getOsVersion", maple::getOsVersion, "14"),
        fact("getVersion", maple::getVersion, "2.3.4"),
        fact("getBuild", maple::getBuild, "234"),
        fact("getCountry", maple::getCountry, "DE"),
        fact("getFirebaseAnalyticsID", maple::getFirebaseAnalyticsID, "fid"),
        fact("getTimeZone", maple::getTimeZone, "Europe/Berlin"),
        fact("getChannel", maple::getChannel, "gp"),
        fact("getAdjustId", maple::getAdjustId, "adj"),
        fact("getGoogleAdId", maple::getGoogleAdId, "gaid"),
        fact("getThinkingDistinctId", maple::getThinkingDistinctId, "tdid"),
        {"getScaledTouchSlop", [] { return json(maple::getScaledTouchSlop()); }, 7.5, call("getScaledTouchSlop", none)},
        {"getLongPressTimeOut", [] { return json(maple::getLongPressTimeOut()); }, 400, call("getLongPressTimeOut", none)},
        {"getFreeDiskSpaceInBytes", [] { return json(maple::getFreeDiskSpaceInBytes()); }, 5000000000LL,
         call("getFreeDiskSpaceInBytes", none)},
        {"vibrate", [] { return maple::vibrate(), json(); }, nullptr, call("vibrate", none)},
        {"vibrateOneShot", [] { return maple::vibrateOneShot(5000000000L, 128), json(); }, nullptr,
         call("vibrateOneShot", {5000000000LL, 128})},
        {"performHapticFeedback", [] { return maple::performHapticFeedback(), json(); }, nullptr,
         call("performHapticFeedback", none)},
        {"rateApp", [] { return maple::rateApp(), json(); }, nullptr, call("rateApp", none)},
        {"rateInApp", [] { return maple::rateInApp(), json(); }, nullptr, call("rateInApp", none)},
        {"openLink", [] { return maple::openLink("https://x.test/" + kEmoji), json(); }, nullptr,
         call("openLink", {"https://x.test/" + kEmoji})},
        {"openMarket", [] { return maple::openMarket(), json(); }, nullptr,
         json::array({{{"method", "getPackage"}, {"args", none}},
                      {{"method", "openLink"}, {"args", {"market://details?id=a.b"}}}})},
        {"pickImage", [] { return maple::pickImage(), json(); }, nullptr, call("pickImage", none)},
        {"saveImageToGallery", [] { return maple::saveImageToGallery("a", "b", "c"), json(); }, nullptr,
         call("saveImageToGallery", {"a", "b", "c"})},
        {"isAppInstalled yes", [] { return json(maple::isAppInstalled("x.y")); }, true, call("isAppInstalled", {"x.y"})},
        {"isAppInstalled no", [] { return json(maple::isAppInstalled("q")); }, false, call("isAppInstalled", {"q"})},
        {"openSetting", [] { return maple::openSetting(), json(); }, nullptr, call("openSetting", none)},
        {"openFbPage", [] { return maple::openFbPage("id1", "page"), json(); }, nullptr, call("openFbPage", {"id1", "page"})},
        {"openFbGroup", [] { return maple::openFbGroup("g", "h"), json(); }, nullptr, call("openFbGroup", {"g", "h"})},
        {"openInstagram", [] { return maple::openInstagram("acct"), json(); }, nullptr, call("openInstagram", {"acct"})},
        {"requestAndroidNotificationPermission", [] { return maple::requestAndroidNotificationPermission(), json(); },
         nullptr, call("requestNotificationPermission", none)},
        {"onFirebaseEvent", [] { return maple::onFirebaseEvent("Game_enter"), json(); }, nullptr,
         call("onFirebaseEvent", {"Game_enter"})},
        {"onFirebaseEvent params", [] { return maple::onFirebaseEvent("E", json{{"a", 1}, {"b", kEmoji}}), json(); },
         nullptr, call("onFirebaseEvent", {"E", R"({"a":1,"b":")" + kEmoji + "\"}"})},
        {"setFirebaseUserProperty", [] { return maple::setFirebaseUserProperty("max_user_lv", "7"), json(); }, nullptr,
         call("setFirebaseUserProperty", {"max_user_lv", "7"})},
        {"onThinkingEvent", [] { return maple::onThinkingEvent("T"), json(); }, nullptr, call("onThinkingEvent", {"T"})},
        {"onThinkingEvent params", [] { return maple::onThinkingEvent("T", json::object()), json(); }, nullptr,
         call("onThinkingEvent", {"T", "{}"})},
        {"setThinkingUserProperty int", [] { return maple::setThinkingUserProperty("p", 3), json(); }, nullptr,
         call("setThinkingUserProperty", {"p", 3})},
        {"setThinkingUserProperty double", [] { return maple::setThinkingUserProperty("user_timezone", 5.5), json(); },
         nullptr, call("setThinkingUserProperty", {"user_timezone", 5.5})},
        {"setThinkingUserProperty string", [] { return maple::setThinkingUserProperty("user_language", std::string("de")), json(); },
         nullptr, call("setThinkingUserProperty", {"user_language", "de"})},
        {"showThinkingDeviceId", [] { return maple::showThinkingDeviceId(), json(); }, nullptr,
         call("showThinkingDeviceId", none)},
        {"onAdjustEvent null", [] { return maple::onAdjustEvent("abc123", nullptr), json(); }, nullptr,
         call("onAdjustEvent", {"abc123", ""})},
        {"onAdjustEvent empty object", [] { return maple::onAdjustEvent("abc123", json::object()), json(); }, nullptr,
         call("onAdjustEvent", {"abc123", "{}"})},
        {"showFirebaseInstallationToken", [] { return maple::showFirebaseInstallationToken(), json(); }, nullptr,
         call("showFirebaseInstallationToken", none)},
        {"showFirebaseRemoteConfigs", [] { return maple::showFirebaseRemoteConfigs(), json(); }, nullptr,
         call("showFirebaseRemoteConfigs", none)},
        {"signIn facebook", [] { return maple::signIn(kSocialFacebook), json(); }, nullptr, call("signInFacebook", none)},
        {"signIn google", [] { return maple::signIn(kSocialGoogle), json(); }, nullptr, call("signInGoogle", none)},
        {"signIn apple makes no call", [] { return maple::signIn(50), json(); }, nullptr, none},
        {"signOut facebook", [] { return maple::signOut(1), json(); }, nullptr, call("signOutFacebook", none)},
        {"signOut google", [] { return maple::signOut(51), json(); }, nullptr, call("signOutGoogle", none)},
        {"signOut other makes no call", [] { return maple::signOut(7), json(); }, nullptr, none},
        {"share", [] { return maple::share(1, "a", "b", "c", "d"), json(); }, nullptr, call("share", {1, "a", "b", "c", "d"})},
        {"scheduleNotification", [] { return maple::scheduleNotification(1, 3600, "T", kEmoji, true), json(); }, nullptr,
         call("scheduleNotification", {1, 3600, "T", kEmoji, true})},
        {"cancelNotification", [] { return maple::cancelNotification(4), json(); }, nullptr, call("cancelNotification", {4})},
        {"getIntConfig", [] { return json(maple::getIntConfig("enable_tutorial")); }, 3, call("getIntConfig", {"enable_tutorial"})},
        {"getIntConfig unset", [] { return json(maple::getIntConfig("nope")); }, 0, call("getIntConfig", {"nope"})},
        {"getStringConfig emoji both ways", [] { return json(maple::getStringConfig(kEmoji)); }, kEmoji,
         call("getStringConfig", {kEmoji})},
        {"copyAssetToCache missing", [] { return json(maple::copyAssetToCache("nope.bin", "x")); }, false,
         call("copyAssetToCache", {"nope.bin", "x"})},
        {"isAdReady", [] { return json(maple::isAdReady(11)); }, true, call("isAdReady", {11})},
        {"isAdSdkInited", [] { return json(maple::isAdSdkInited()); }, true, call("isAdSdkInited", none)},
        {"showAd", [] { return maple::showAd(12, "Ad_add_rotate"), json(); }, nullptr, call("showAd", {12, "Ad_add_rotate"})},
        {"showBanner", [] { return maple::showBanner(), json(); }, nullptr, call("showBannerAd", none)},
        {"hideBanner", [] { return maple::hideBanner(), json(); }, nullptr, call("hideBannerAd", none)},
        {"setGameLevelForAd", [] { return maple::setGameLevelForAd(9), json(); }, nullptr, call("setGameLevel", {9})},
        {"isSubjectToGDPR", [] { return json(maple::isSubjectToGDPR()); }, true, call("isSubjectToGDPR", none)},
        {"showGdprDialog", [] { return maple::showGdprDialog(true), json(); }, nullptr, call("showGdprDialog", {true})},
        {"enableShowGdpr", [] { return maple::enableShowGdpr(), json(); }, nullptr, call("enableShowGdpr", none)},
        {"showAdDebugUI", [] { return maple::showAdDebugUI(), json(); }, nullptr, call("showAdDebugUI", none)},
        {"getAdLTV", [] { return json(maple::getAdLTV()); }, 0.25, call("getAdLTV", none)},
        {"getAdTop30Count", [] { return json(maple::getAdTop30Count()); }, 6, call("getAdTop30Count", none)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // This line runs the function, so it has to come before the record is read. Taking the
        // record also empties it, which keeps one row's calls out of the next.
        EXPECT_EQ(c.call(), c.expectedAnswer);
        EXPECT_EQ(JavaSide::takeCalls(), c.expectedCalls);
    }
}

TEST_F(MapleTest, FixedAnswersMakeNoJavaCall) {
    // Counts the callbacks that were run; three requests below get the counter, and the fourth
    // gets a null.
    int done = 0;
    auto count = [&done] { ++done; };
    // 1 and 51 are the numbers that signOut takes to the Facebook and Google calls in the table
    // above; of these two, sign-in is offered for 1 alone.
    EXPECT_TRUE(maple::isSignInSupported(1));
    EXPECT_FALSE(maple::isSignInSupported(51));
    EXPECT_FALSE(maple::isNotificationRejected());
    EXPECT_FALSE(maple::isAttRequired());
    EXPECT_FALSE(maple::isAdTrackingDenied());
    EXPECT_FALSE(maple::isAdTrackingGlobalDenied());
    EXPECT_FALSE(maple::shouldRequestAdTrackingAuthorization());
    maple::requestAdTrackingAuthorization(count);
    maple::requestAttAuthorization(count);
    maple::requestNotificationAuthorization(count);
    // A null callback has to be accepted, since there is nothing to tell the caller.
    maple::requestNotificationAuthorization(nullptr);
    maple::openAppTrackingSettings();
    maple::openGlobalAdTracking();
    maple::requestAdTrackingLater();
    maple::initializeAd();
    maple::setDarkMode(true);
    maple::grantGdprConsent();
    maple::revokeGdprConsent();
    // The test runs no frame, so the three callbacks must have been run during the requests
    // themselves. A caller that waits for its callback before going on is therefore not held up.
    EXPECT_EQ(done, 3);
    EXPECT_EQ(JavaSide::takeCalls(), json::array());
}

TEST_F(MapleTest, ReadZipEntryCopiesTheBytesAndGivesNothingForMissingEntries) {
    // The same archive content is reached in two ways, by a full path on disk here and by a path
    // starting with assets/ below.
    const std::string zip = TESSERA_SOURCE_DIR "/tests/engine/jni/fixtures/sample.zip";
    EXPECT_EQ(maple::readZipEntry(zip, "data/hello.txt").toString(), "hello zip");
    EXPECT_EQ(maple::readZipEntry("assets/sample.zip", "data/hello.txt").toString(), "hello zip");
    // A missing entry, empty.bin and a missing archive all give null data, so a caller can test
    // isNull() without learning which of them it met.
    EXPECT_TRUE(maple::readZipEntry(zip, "data/missing.txt").isNull());
    EXPECT_TRUE(maple::readZipEntry(zip, "empty.bin").isNull());
    EXPECT_TRUE(maple::readZipEntry("assets/none.zip", "data/hello.txt").isNull());
    const json calls = JavaSide::takeCalls();
    // Five reads make five Java calls: the ones that find nothing are passed on too, and nothing
    // is answered from memory. The check also keeps the index below in range.
    ASSERT_EQ(calls.size(), 5u);
    // Index 2 is the third read. It shows that the archive path and the entry name arrive
    // unchanged and in this order, even when the entry does not exist.
    EXPECT_EQ(calls[2], (json{{"method", "readZipEntry"}, {"args", {zip, "data/missing.txt"}}}));
}

TEST_F(MapleTest, BannerHeightAndCutoutAreDividedByTheViewScale) {
    // The cut-out is asked once per run.
    if (!testsupport::runsInOwnProcess()) {
        // This process then checks nothing itself. The test needs a fresh one, because a cut-out
        // remembered from an earlier call would hide the insets set below.
        return;
    }
    engine::Director* director = engine::Director::shared();
    // With ExactFit the axes scale separately: 1500 / 750 is 2 and 2001 / 1334 is 1.5. Because the
    // two differ, dividing by the wrong axis gives a wrong number and not a lucky match.
    director->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::ExactFit);
    director->setFrameSize({1500, 2001}); // x scale 2, y scale 1.5
    JavaSide::set("bannerHeight", 150);
    JavaSide::set("safeInsets", {30, 20, 40, 60});
    maple::showBanner();
    // Height belongs to the y axis: 150 / 1.5 is 100. The free function on the next line has to
    // agree.
    EXPECT_FLOAT_EQ(maple::getBannerHeight(), 100.0f);
    EXPECT_FLOAT_EQ(getBannerAdHeight(), 100.0f);
    EXPECT_FALSE(isBannerOnTop());
    // Bottom and top are divided by the y scale, left and right by the x scale: 30 / 1.5 is 20, 20
    // / 2 is 10, 40 / 2 is 20 and 60 / 1.5 is 40.
    const std::array<float, 4> expected = {20.0f, 10.0f, 20.0f, 40.0f}; // bottom, left, right, top
    EXPECT_EQ(maple::getDisplayCutout(), expected);
    // Zero insets would give four zeros if Java were asked again, so the unchanged answer shows
    // that the first one is remembered.
    JavaSide::set("safeInsets", {0, 0, 0, 0});
    EXPECT_EQ(maple::getDisplayCutout(), expected); // kept from the first answer
    const json calls = JavaSide::takeCalls();
    // Counts the matching entries instead of comparing the whole record, which also holds the
    // banner calls.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), json{{"method", "getSafeInsets"}, {"args", json::array()}}), 1);
}
