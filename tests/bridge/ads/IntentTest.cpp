/*
 * Checks what a link sent to the game sets off, a reward token request or the update prompt, and
 * when and with which text the daily notification is scheduled. Links enter either straight
 * through handleIntent or through the Java class's openUrl, which holds them back until the game
 * is ready. The results are read from outside: tokens from the requests at a loopback server,
 * prompts by counting dialogs in the scene, notifications from the recorded Java calls.
 */
#include "AdsFixture.h"
#include "tests/support/Relaunch.h"

#include "engine/base/Random.h"
#include "engine/jni/JniHelper.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/LoopbackServer.h"

#include "framework/i18n/Localization.h"

#include "bridge/IntentDispatcher.h"
#include "bridge/PushManager.h"
#include "bridge/RemoteNotificationHandler.h"
#include "shell/BaseUrl.h"
#include "shell/DialogPushNotification.h"

#include <algorithm>

namespace adstest {
namespace {

using engine::testing::LogCapture;
using nlohmann::json;
using testing_jni::JavaSide;

/// The game's server on loopback: the tokens that reached the redeemer are the paths it was asked about.
class RedeemServer {
public:
    // The old address is saved in the initializer list, before the body points kBaseUrl at the
    // loopback server.
    RedeemServer() : m_oldBase(kBaseUrl) { kBaseUrl = m_server.url("/api/"); }
    // Puts the address back, so that later tests don't send requests to a server that no longer
    // exists.
    ~RedeemServer() { kBaseUrl = m_oldBase; }
    RedeemServer(const RedeemServer&) = delete;
    RedeemServer& operator=(const RedeemServer&) = delete;

    /// The tokens asked about since the last take, once `expected` of them have arrived (or the wait ends).
    std::vector<std::string> take(size_t expected) {
        (void)m_server.waitForRequests(m_seen + expected, 5);
        const std::string prefix = "/api/bonus/consume/";
        std::vector<std::string> tokens;
        const std::vector<engine::testing::RecordedRequest> requests = m_server.requests();
        for (size_t i = m_seen; i < requests.size(); ++i) {
            const std::string& path = requests[i].path;
            // A path without the prefix is kept whole, so an unexpected request shows up as a
            // mismatch instead of being dropped. "/api/bonus/consume/abc" becomes "abc".
            tokens.push_back(path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path);
        }
        m_seen = requests.size();
        return tokens;
    }

private:
    engine::testing::LoopbackServer m_server;
    std::string m_oldBase;
    // Requests already handed out. The server's list keeps growing, so take waits for the running
    // total, m_seen + expected, and reads from this index on.
    size_t m_seen = 0;
};

// Looks at the scene's direct children only; a prompt nested deeper would not be counted.
size_t updatePrompts(engine::Scene* scene) {
    size_t n = 0;
    for (engine::Node* child : scene->getChildren())
        n += dynamic_cast<DialogPushNotification*>(child) ? 1u : 0u;
    return n;
}

// Calls the Java class's static method, so the link travels through JNI instead of being handed to
// the handler directly.
void openUrlFromJava(const std::string& url) {
    engine::JniHelper::callStaticVoidMethod("com/vexlo/maple/Maple", "openUrl", url);
}

using IntentTest = AdsTest;

} // namespace

TEST_F(IntentTest, TheGamesLinksRedeemTokensOrOpenTheUpdatePrompt) {
    struct Case {
        const char* url;
        std::vector<std::string> redeemed;
        bool prompt;
        // What handleIntent returns: true for the update prompt, but false for a link whose token
        // was redeemed.
        bool answer;
        bool refused = false; // logged
    };
    // With the custom scheme everything after the host is the token, so "a/b" is refused; with
    // https only the segment after "b" counts and "/b/abc/more" still redeems "abc". "openMarket"
    // opens the prompt only as the whole https path; behind the custom scheme it is a token like
    // others. The check follows decoding, so "%2F" is refused as a slash.
    const Case kCases[] = {
        {"stesseraplindor://b/abc", {"abc"}, false, false},
        {"stesseraplindor://b/", {}, false, false},
        {"stesseraplindor://x/abc", {}, false, false},
        {"https://game.example/b/abc", {"abc"}, false, false},
        {"https://game.example/b/abc/more", {"abc"}, false, false},
        {"https://game.example/b", {}, false, false},
        {"https://game.example/openMarket", {}, true, true},
        {"stesseraplindor://b/openMarket", {"openMarket"}, false, false},
        {"https://game.example/openMarket/x", {}, false, false},
        {"stesseraplindor://b/a-Z_09", {"a-Z_09"}, false, false},
        // Tokens go into an API request: only [A-Za-z0-9_-], 1 to 64 characters, after decoding.
        {"stesseraplindor://b/a/b", {}, false, false, true},
        {"stesseraplindor://b/a%3Fb", {}, false, false, true},
        {"stesseraplindor://b/a%2Fb", {}, false, false, true},
        {"https://game.example/b/%20", {}, false, false, true},
        {"stesseraplindor://b/"
         "0123456789012345678901234567890123456789012345678901234567890123",
         {"0123456789012345678901234567890123456789012345678901234567890123"},
         false,
         false},
        {"stesseraplindor://b/"
         "01234567890123456789012345678901234567890123456789012345678901234",
         {},
         false,
         false,
         true},
        {"http://[bad/b/abc", {}, false, false},
        {"", {}, false, false},
    };
    RemoteNotificationHandler handler;
    RedeemServer server;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.url);
        LogCapture log;
        // Compared as a difference, because a prompt opened by an earlier case may still be in the
        // scene.
        const size_t before = updatePrompts(scene);
        EXPECT_EQ(handler.handleIntent(c.url), c.answer);
        EXPECT_EQ(server.take(c.redeemed.size()), c.redeemed);
        EXPECT_EQ(updatePrompts(scene) - before, c.prompt ? 1u : 0u);
        // Refused differs from ignored: a link with no token at all, such as one ending in "b/",
        // redeems nothing and must not log this line.
        EXPECT_EQ(log.contains("not a reward token"), c.refused);
    }
}

TEST_F(IntentTest, UrlsBeforeTheGameIsReadyWaitAndOnlyTheLastIsHandled) {
    // The game becomes ready once per run.
    if (!testsupport::runsInOwnProcess()) {
        // Readiness is not undone here, so the body runs only in a process of its own; anywhere
        // else the test ends at this point.
        return;
    }
    ASSERT_FALSE(IntentDispatcherImpl::shared()->isReady()) << "nothing in this binary may make the game ready first";
    LogCapture log;
    RedeemServer server;
    openUrlFromJava("stesseraplindor://b/first");
    openUrlFromJava("stesseraplindor://b/second");
    EXPECT_TRUE(server.take(0).empty());

    // Marks the game ready and handles the one stored link. The second link had replaced the
    // first, so only "second" reaches the server.
    IntentDispatcher::processCachedUrl();
    EXPECT_EQ(server.take(1), std::vector<std::string>{"second"});
    IntentDispatcher::processCachedUrl();
    EXPECT_TRUE(server.take(0).empty()) << "handled once";

    log.clear();
    openUrlFromJava("stesseraplindor://b/third");
    EXPECT_EQ(server.take(1), std::vector<std::string>{"third"}) << "once ready, at once";

    log.clear();
    // The malformed link goes first, so the prompt counted below also shows that it doesn't stop
    // the link after it.
    openUrlFromJava("http://[bad");
    openUrlFromJava("https://game.example/openMarket");
    EXPECT_TRUE(server.take(0).empty());
    EXPECT_TRUE(log.contains("not a URL"));
    EXPECT_EQ(updatePrompts(scene), 1u);
    EXPECT_FALSE(log.contains("Exception")) << "nothing escapes into the JVM";
    EXPECT_FALSE(log.contains("UnsatisfiedLinkError"));
}

TEST_F(IntentTest, TheDailyNotificationIsAt1715TodayOrTomorrowWithOneOfTheTexts) {
    // In June this zone is two hours ahead of UTC, so a delay worked out from UTC hours would miss
    // every expected value.
    engine::timezone::set("Europe/Berlin");
    tessera::detail::resetLocalizationForTesting();
    json texts;
    for (int k = 1; k <= 7; ++k)
        texts["PUSH_DAILY_" + std::to_string(k)] = "Title " + std::to_string(k) + "\nBody " + std::to_string(k);
    ASSERT_TRUE(tessera::loadExtraStringTable(texts.dump()));

    auto localTime = [](int hour, int minute) {
        std::tm tm{};
        tm.tm_year = 2024 - 1900;
        // Months count from 0, so 5 is June.
        tm.tm_mon = 5;
        tm.tm_mday = 14;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        // Leaves it to the conversion to find out whether summer time applies on that date.
        tm.tm_isdst = -1;
        return engine::timezone::fromLocal(tm);
    };
    struct Case {
        const char* name;
        int hour, minute;
        // Seconds from the set time to the next allowed 17:15. At 16:30 only 45 minutes are left,
        // so it is a day plus 2700 s, 89100; at 16:15 exactly 3600 s are left, which is still
        // enough for today.
        int delay;
    };
    const Case kCases[] = {
        {"16:30: less than an hour away, tomorrow", 16, 30, 86400 + 45 * 60},
        {"12:00: today", 12, 0, 5 * 3600 + 15 * 60},
        {"16:15: exactly an hour, today", 16, 15, 3600},
        {"18:00: past, tomorrow", 18, 0, 86400 - 45 * 60},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The clock takes milliseconds; widening before the multiplication keeps the product from
        // overflowing 32 bits.
        engine::wallclock::setForTesting(int64_t{localTime(c.hour, c.minute)} * 1000);
        // Makes the choice of text repeatable; the checks below hold whichever of the seven is
        // drawn.
        engine::seedRandomEngine(11);
        JavaSide::takeCalls();
        PushManager::shared()->scheduleDaily();
        const json scheduled = argsOf(JavaSide::takeCalls(), "scheduleNotification");
        ASSERT_EQ(scheduled.size(), 1u);
        EXPECT_EQ(scheduled[0][0], 1);
        EXPECT_EQ(scheduled[0][1], c.delay);
        const std::string title = scheduled[0][2], body = scheduled[0][3];
        ASSERT_EQ(title.rfind("Title ", 0), 0u);
        // Skipping the six characters of "Title " leaves the number, so "Title 3" must come with
        // "Body 3".
        EXPECT_EQ(body, "Body " + title.substr(6)) << "title and body of one text";
        EXPECT_EQ(scheduled[0][4], true);
    }

    tessera::detail::resetLocalizationForTesting();
    // Without a line break there is no title and body to split, so nothing may be scheduled and
    // one log line says so.
    for (int k = 1; k <= 7; ++k)
        texts["PUSH_DAILY_" + std::to_string(k)] = "one line";
    ASSERT_TRUE(tessera::loadExtraStringTable(texts.dump()));
    LogCapture log;
    PushManager::shared()->scheduleDaily();
    EXPECT_TRUE(argsOf(JavaSide::takeCalls(), "scheduleNotification").empty());
    EXPECT_EQ(log.count("nothing scheduled"), 1u);
    engine::timezone::set("UTC");
}

TEST_F(IntentTest, TheSevenDailyTextsAreATitleAndABody) {
    // Drops strings that another test may have loaded, so that the game's own texts are read.
    tessera::detail::resetLocalizationForTesting();
    tessera::loadStrings();
    for (int k = 1; k <= 7; ++k) {
        const std::string key = "PUSH_DAILY_" + std::to_string(k);
        const std::string text = tessera::L_STR(key);
        SCOPED_TRACE(key);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
        // With exactly one line break, neither first nor last, both title and body have at least
        // one character.
        EXPECT_NE(text.front(), '\n');
        EXPECT_NE(text.back(), '\n');
    }
}

} // namespace adstest
