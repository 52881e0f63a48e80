/*
 * Drives the event reporter against a loopback HTTP server and checks both what it posts and what
 * it keeps on disk. Accepted events collect in statsFile(); when a batch is due it moves to
 * repFile(), is posted, and that file disappears once the server has answered 200. Tests therefore
 * follow progress through the two files, the server's recorded requests and the log. The
 * reporter's state is static and outlives a test, so the fixture measures from baselines and moves
 * its clock only forward. The second fixture holds the bodies of further processes, which the
 * restart tests start on a folder of their own.
 */
#include "ReportFixture.h"
#include "tests/support/Relaunch.h"

#include "engine/jni/JniHelper.h"

#include "analytics/Stats.h"

#include <algorithm>
#include <functional>

namespace reporttest {
namespace {

using testing_jni::JavaSide;

// The reporter's log line for a post that did not succeed. Counting it is how the tests know that
// a failure has been handled, not merely that a request arrived.
constexpr const char* kFailed = "stats report failed";

class MTStatsTest : public ::testing::Test {
public:
    void SetUp() override {
        JavaSide::setConfig({{"facts", kDeviceFacts}});
        m_server = std::make_unique<LoopbackServer>();
        reset();
    }

    // Held replies are released before the queues are settled, so a post still waiting for its
    // answer can end. The real-time names are static state and are cleared for the next test.
    void TearDown() override {
        m_server->releaseHangs();
        settleQueues();
        engine::steadyclock::setForTesting(std::nullopt);
        tessera::MTStats::setRealTimeEvents({});
    }

    /// The event endpoint answering 200, a guest with "tok-a", whatever an earlier step left sent and confirmed,
    /// and the last report a day ago.
    void reset() {
        // Only forward, across tests too: the reporter's last report time outlives each test.
        m_now = std::max(m_now, kBaseSeconds) + 86400;
        setWallClock(m_now);
        // Set again on each reset, because a case may have pointed the reporter to another
        // address, shortened the time-out or changed the reply.
        kBaseUrl = m_server->url("/api/");
        tessera::kRequestTimeoutSeconds = 15;
        m_server->setReply("/api/event", LoopbackReply::make(200, "{}"));
        setToken("tok-a");
        // Coming to the foreground makes the reporter send what is waiting. With a good reply and
        // a token in place, a batch left by an earlier step is confirmed, and its file goes.
        tessera::MTStats::onAppEnterForeground();
        settleQueues();
        runUntil([] { return !exists(repFile()); });
        // A day after whatever that confirmed: the next accepted event is due.
        advance(86400);
        // Baselines, taken after the leftovers have gone out. posts() and waitFailures() count
        // from here, so a reset in the middle of a test starts again at 0.
        m_posts = eventPosts(*m_server).size();
        m_failures = m_log.count(kFailed);
    }

    // Keeps m_now equal to the pinned wall clock, so a test can expect createdAt and
    // clientTimestamp to be exactly m_now.
    void advance(int64_t seconds) {
        m_now += seconds;
        setWallClock(m_now);
    }

    /// The "event" posts since the last reset.
    [[nodiscard]] std::vector<json> posts() const {
        // Skips the posts made before the reset. The server must have recorded at least m_posts of
        // them, so a test that swaps in a new server has to set m_posts to 0.
        std::vector<json> all = eventPosts(*m_server);
        return {all.begin() + static_cast<std::ptrdiff_t>(m_posts), all.end()};
    }
    [[nodiscard]] std::vector<RecordedRequest> postRequests() const {
        std::vector<RecordedRequest> all = requestsTo(*m_server, "/api/event");
        return {all.begin() + static_cast<std::ptrdiff_t>(m_posts), all.end()};
    }

    // Returns as soon as there are enough posts, and more may follow. A test that must rule out a
    // further post calls quietly() and then compares the exact number.
    void waitForPosts(size_t count) {
        runUntil([&] { return posts().size() >= count; });
    }
    // The reporter deletes the file of the batch under way when the post is accepted, so its
    // absence is the sign of confirmation.
    void waitConfirmed() {
        runUntil([] { return !exists(repFile()); });
    }
    /// Until the reporter has heard of its `count`th failure since the last reset.
    void waitFailures(size_t count) {
        runUntil([&] { return m_log.count(kFailed) >= m_failures + count; });
    }

    engine::testing::LogCapture m_log;
    std::unique_ptr<LoopbackServer> m_server;
    static inline int64_t m_now = 0;
    size_t m_posts = 0;
    size_t m_failures = 0;
};

/// The batch as its file holds it: the send stamp is not part of it.
json withoutStamp(json batch) {
    // Works on a copy, so the caller's batch keeps its stamp.
    batch.erase("clientTimestamp");
    return batch;
}

// Both ends are included: names("Game_b", 1, 4) gives Game_b1 to Game_b4.
std::vector<std::string> names(const char* prefix, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) {
        out.push_back(prefix + std::to_string(i));
    }
    return out;
}

TEST_F(MTStatsTest, TheKeyRuleKeepsGamesNotificationsLevelsAndRevives) {
    // Without a token nothing is posted, so the accepted events stay in the file, where the test
    // can read them in order.
    setToken("");
    struct Case {
        const char* name;
        bool kept;
    };
    // GameX passes without an underscore, game_enter shows that case matters, and Notificatio is
    // one letter short of its prefix.
    const Case kCases[] = {
        {"Game_enter", true},        {"GameX", true},
        {"Level_clear_10", true},    {"Revive_coin_click", true},
        {"Notification_open", true}, {"Daily_task_show", false},
        {"Day_3_retention", false},  {"end_session", false},
        {"game_enter", false},       {"Notificatio", false},
    };
    std::vector<std::string> expected;
    for (const Case& c : kCases) {
        tessera::MTStats::onEvent(c.name);
        if (c.kept) {
            expected.push_back(c.name);
        }
    }
    // Events are handled on a queue, so the file is complete only after the queues have settled.
    settleQueues();
    EXPECT_EQ(typesOf(batchIn(statsFile())), expected);
}

TEST_F(MTStatsTest, TheJavaSidesEventsArriveThroughTheLibrarysNatives) {
    setToken("");
    // An accented letter of two UTF-8 bytes and an emoji of four. JNI's modified UTF-8 writes such
    // an emoji as two surrogates of three bytes each, so a crossing that handed those bytes on
    // unchanged would not give this name back.
    const std::string name = "Game_caf\xC3\xA9_\xF0\x9F\x98\x80";
    engine::JniHelper::callStaticVoidMethod("com/vexlo/maple/Maple", "reportMTEvent", name);
    engine::JniHelper::callStaticVoidMethod("com/vexlo/maple/Maple", "reportMTEventWithParams", std::string("Game_p"),
                                            std::string(R"({"a":1})"));
    settleQueues();
    const json events = batchIn(statsFile())["events"];
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["eventType"], name) << "an emoji survives the crossing";
    EXPECT_EQ(events[1]["params"], json({{"a", 1}}));
}

TEST_F(MTStatsTest, ParameterTextFromTheJavaSideThatIsNotJsonKeepsTheEventWithoutParams) {
    setToken("");
    tessera::MTStats::onEvent("Game_j", std::string(R"({"a":[1,2]})"));
    tessera::MTStats::onEvent("Game_k", std::string("{secret: no json"));
    tessera::MTStats::onEvent("Daily_x", std::string("also not json"));
    settleQueues();
    const json events = batchIn(statsFile())["events"];
    // Two, not three: Daily_x fails the key rule, while Game_k is kept although its parameter text
    // could not be parsed.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["params"], json({{"a", {1, 2}}}));
    EXPECT_EQ(events[1]["eventType"], "Game_k");
    EXPECT_FALSE(events[1].contains("params"));
    // The one log line names the event whose text was dropped.
    EXPECT_EQ(m_log.count("Game_k"), 1u);
    EXPECT_EQ(m_log.count("secret"), 0u) << "the text itself is never logged";
    EXPECT_EQ(m_log.count("Daily_x"), 0u) << "an event the rule drops is not parsed";
}

TEST_F(MTStatsTest, AnAcceptedEventGoesAtOnceWhenTheLastReportIsOld) {
    struct Case {
        const char* name;
        json params; // null: the form without parameters
        std::string event;
    };
    const Case kCases[] = {
        {"with parameters", json{{"level", 3}}, R"("eventType":"Game_start","params":{"level":3})"},
        {"without parameters", json(), R"("eventType":"Game_end")"},
    };
    size_t sent = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Makes the last report old again, so that the second case's event is due at once as well.
        advance(86400);
        // A null json picks the overload without parameters, for which the posted event must have
        // no "params" field at all.
        if (c.params.is_null()) {
            Stats::onEvent("Game_end");
        } else {
            Stats::onEvent("Game_start", c.params);
        }
        waitForPosts(++sent);
        waitConfirmed();
        const RecordedRequest request = postRequests().back();
        EXPECT_EQ(request.header("X-MTB-SESSION-TOKEN"), "tok-a");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        // With exceptions turned off, bad text yields a discarded value, which the next check
        // catches as not being an object.
        const json body = json::parse(request.body, nullptr, false);
        ASSERT_TRUE(body.is_object());
        const std::string uuid = body.value("uuid", "");
        EXPECT_EQ(uuid.size(), 16u);
        const std::string t = std::to_string(m_now);
        // Compares the raw text, not the parsed value, so key order and spacing count too. The
        // clock is pinned, so the event's time and the send stamp are the same number.
        EXPECT_EQ(request.body, R"({"clientTimestamp":)" + t + R"(,"events":[{"cliVer":"1.2.3","createdAt":)" + t +
                                    "," + c.event + R"(}],"uuid":")" + uuid + "\"}");
        EXPECT_FALSE(exists(statsFile()));
    }
    EXPECT_NE(posts()[0]["uuid"], posts()[1]["uuid"]);
}

TEST_F(MTStatsTest, AfterARecentReportTheFifthPendingEventIsDue) {
    // Sends the first report, so the time rule is out of play and the number of waiting events
    // alone decides.
    tessera::MTStats::onEvent("Game_a");
    waitForPosts(1);
    waitConfirmed();
    advance(10);
    for (const std::string& name : names("Game_b", 1, 4)) {
        tessera::MTStats::onEvent(name);
        // Settling after each event, not after the loop, shows which one would have made a batch
        // due too early.
        settleQueues();
        EXPECT_FALSE(exists(repFile())) << name << " made a batch due";
    }
    EXPECT_EQ(typesOf(batchIn(statsFile())), names("Game_b", 1, 4));
    tessera::MTStats::onEvent("Game_b5");
    waitForPosts(2);
    waitConfirmed();
    quietly();
    ASSERT_EQ(posts().size(), 2u);
    EXPECT_EQ(typesOf(posts()[1]), names("Game_b", 1, 5));
    EXPECT_FALSE(exists(statsFile()));
}

TEST_F(MTStatsTest, InTheBackgroundOnlyRealTimeEventsGoAndTheForegroundSendsWhatWaited) {
    // It counts every post from the start: nothing an earlier test left unsent may go with them.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    // Session length is taken from the steady clock, while the age of the last report follows the
    // wall clock. The test moves the two separately.
    engine::steadyclock::setForTesting(1000);
    tessera::MTStats::onAppEnterForeground();
    tessera::MTStats::onEvent("Game_a");
    waitForPosts(1);
    waitConfirmed();

    advance(10);
    for (const std::string& name : names("Game_c", 1, 3)) {
        tessera::MTStats::onEvent(name);
    }
    // Ten seconds after the foreground call at 1000, so the session ends with a duration of 10,
    // queued as the fourth event behind the three already waiting.
    engine::steadyclock::setForTesting(1010);
    tessera::MTStats::onAppEnterBackground();
    tessera::MTStats::onEvent("Game_d1");
    tessera::MTStats::onEvent("Game_d2");
    // Together with the earlier 10 this puts the last report 400 seconds back, and seven events
    // are waiting. In the foreground either would be enough for a report.
    advance(390);
    tessera::MTStats::onEvent("Game_d3");
    settleQueues();
    EXPECT_FALSE(exists(repFile())) << "neither size nor time sends in the background";
    EXPECT_EQ(typesOf(batchIn(statsFile())), (std::vector<std::string>{"Game_c1", "Game_c2", "Game_c3", "end_session",
                                                                       "Game_d1", "Game_d2", "Game_d3"}));

    tessera::MTStats::onAppEnterForeground();
    waitForPosts(2);
    waitConfirmed();
    EXPECT_EQ(typesOf(posts()[1]).size(), 7u);
    EXPECT_EQ(posts()[1]["events"][3]["params"], json({{"duration", 10}}));

    tessera::MTStats::setRealTimeEvents({"Game_now"});
    // The steady clock still reads 1010, so this session lasted 0 seconds and adds no end_session
    // to the batch.
    tessera::MTStats::onAppEnterBackground();
    tessera::MTStats::onEvent("Game_e1");
    // The real-time event triggers a report even in the background, and the ordinary event queued
    // before it goes along in the same batch.
    tessera::MTStats::onEvent("Game_now");
    waitForPosts(3);
    waitConfirmed();
    EXPECT_EQ(typesOf(posts()[2]), (std::vector<std::string>{"Game_e1", "Game_now"}));
    tessera::MTStats::onAppEnterForeground();
}

TEST_F(MTStatsTest, ASessionOfFiveSecondsOrMoreEndsWithItsWholeSeconds) {
    setToken("");
    struct Case {
        const char* name;
        double seconds;
        json session; // null: no event
    };
    // The limit of 5 seconds is included, and fractions are cut off, not rounded: 65.7 becomes 65.
    const Case kCases[] = {
        {"4.9 s", 4.9, json()},
        {"65.7 s", 65.7, json{{"duration", 65}}},
        {"exactly 5 s", 5, json{{"duration", 5}}},
    };
    // The readings run from 5000 to 5075.6. Between 4096 and 8192 adding 5 to a double is exact,
    // so the last two readings differ by exactly 5 and the limit itself is tested.
    double clock = 5000;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::steadyclock::setForTesting(clock);
        tessera::MTStats::onAppEnterForeground();
        // A known last event: if no end_session follows, the file must still end with this one.
        tessera::MTStats::onEvent("Game_mark");
        clock += c.seconds;
        engine::steadyclock::setForTesting(clock);
        tessera::MTStats::onAppEnterBackground();
        settleQueues();
        const json last = batchIn(statsFile())["events"].back();
        if (c.session.is_null()) {
            EXPECT_EQ(last["eventType"], "Game_mark");
        } else {
            EXPECT_EQ(last["eventType"], "end_session");
            EXPECT_EQ(last["params"], c.session);
            EXPECT_EQ(last["createdAt"], m_now);
        }
    }
    tessera::MTStats::onAppEnterForeground();
}

TEST_F(MTStatsTest, WithoutATokenAtMost101EventsWaitAndAllGoOnceATokenExists) {
    setToken("");
    for (int i = 0; i < 150; ++i) {
        tessera::MTStats::onEvent("Game_n" + std::to_string(i));
    }
    settleQueues();
    // Numbers 0 to 100 are 101 events. The other 49 of the 150 are dropped with one log line each,
    // and it is the newest that are lost, not the oldest.
    EXPECT_EQ(typesOf(batchIn(statsFile())), names("Game_n", 0, 100));
    EXPECT_EQ(m_log.count("too many events to report, ignore"), 49u);
    EXPECT_FALSE(exists(repFile()));

    setToken("tok-a");
    tessera::MTStats::onEvent("Game_late");
    settleQueues();
    EXPECT_FALSE(exists(repFile())) << "a dropped event ends its step without a check";
    // A dropped event does not look for a due batch, so although a token now exists it takes the
    // foreground call to send the 101 events. Game_late is not among them.
    tessera::MTStats::onAppEnterForeground();
    waitForPosts(1);
    waitConfirmed();
    EXPECT_EQ(typesOf(posts()[0]), names("Game_n", 0, 100));
}

TEST_F(MTStatsTest, FailedPostsKeepTheBatchAndOnlyOnePostIsEverUnderWay) {
    // The store registers a refused guest again at most once per run (the 403 case).
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    struct Case {
        const char* name;
        std::function<void(MTStatsTest&)> arrange;
        // Whether the reporter must take the reply as received. Status 200 is enough, even with a
        // body that is not JSON.
        bool confirmed;
    };
    // Wraps a fixed reply into an arrange step. The reply is captured by value because the step
    // runs later, inside the loop.
    auto reply = [](LoopbackReply r) { return [r](MTStatsTest& t) { t.m_server->setReply("/api/event", r); }; };
    const Case kCases[] = {
        {"500", reply(LoopbackReply::make(500, R"({"error":1})")), false},
        {"403 with the guest's token",
         [](MTStatsTest& t) {
             t.m_server->setReply("/api/event", LoopbackReply::make(403, ""));
             t.m_server->setReply("/api/user/register", LoopbackReply::make(200, R"({"token":"tok-new","id":8})"));
         },
         false},
        {"no answer until the time-out",
         [](MTStatsTest& t) {
             // Short enough for the hanging reply to end in a time-out soon; reset() and the
             // repair step below put 15 back.
             tessera::kRequestTimeoutSeconds = 0.3;
             t.m_server->setReply("/api/event", LoopbackReply::hanging());
         },
         false},
        {"truncated body", reply(LoopbackReply::truncated(200, R"({"ok":true})", 3)), false},
        {"dropped connection",
         [](MTStatsTest& t) {
             // A server of its own: on a kept-alive connection the HTTP client retries a dropped request once
             // itself, and the server would see that transport retry as a second post.
             t.m_server = std::make_unique<LoopbackServer>();
             // The new server has recorded nothing yet, so the old baseline would reach past the
             // end of its list.
             t.m_posts = 0;
             kBaseUrl = t.m_server->url("/api/");
             t.m_server->setReply("/api/event", LoopbackReply::dropped());
         },
         false},
        {"connection refused",
         [](MTStatsTest&) {
             std::string closed;
             {
                 // Started for its address alone. When the block ends the server is gone, and the
                 // URL points to a port where nobody listens.
                 LoopbackServer gone;
                 closed = gone.url("/api/");
             }
             kBaseUrl = closed;
         },
         false},
        {"slow reply while events keep coming",
         reply(LoopbackReply::heldUntilRelease(LoopbackReply::make(200, "{}"))), true},
        {"200 whose body is not JSON", reply(LoopbackReply::make(200, "<html>")), true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Runs before each case and also sends what the previous case left waiting, so each one
        // starts with an empty queue and a single new event.
        reset();
        c.arrange(*this);
        tessera::MTStats::onEvent("Game_f1");
        settleQueues();
        ASSERT_TRUE(exists(repFile()));
        const std::string saved = readBytes(repFile());
        EXPECT_EQ(typesOf(batchIn(repFile())), std::vector<std::string>{"Game_f1"});
        // With a refused connection no request reaches the server, so the expected number is 0 and
        // the wait below returns at once.
        const size_t reached = kBaseUrl == m_server->url("/api/") ? 1 : 0;
        waitForPosts(reached);
        // Events while the post is under way (or just failed) wait; none sends the batch a second time.
        tessera::MTStats::onEvent("Game_f2");
        tessera::MTStats::onEvent("Game_f3");
        settleQueues();
        if (c.confirmed) {
            m_server->releaseHangs(); // the slow reply comes only now
            waitConfirmed();
            quietly();
            ASSERT_EQ(posts().size(), 1u);
            EXPECT_EQ(typesOf(batchIn(statsFile())), (std::vector<std::string>{"Game_f2", "Game_f3"}));
            EXPECT_NE(batchIn(statsFile())["uuid"], posts()[0]["uuid"]);
            // The newer batch goes as a batch of its own when it is due.
            advance(301);
            tessera::MTStats::onEvent("Game_f4");
            waitForPosts(2);
            waitConfirmed();
            EXPECT_EQ(typesOf(posts()[1]), (std::vector<std::string>{"Game_f2", "Game_f3", "Game_f4"}));
            EXPECT_NE(posts()[1]["uuid"], posts()[0]["uuid"]);
            continue;
        }
        // Waits until the reporter has dealt with the failure. Checking earlier could find the
        // file unchanged merely because the answer was still to come.
        waitFailures(1);
        quietly();
        EXPECT_EQ(posts().size(), reached);
        EXPECT_EQ(readBytes(repFile()), saved) << "the batch stays byte for byte";
        if (!posts().empty()) {
            // The file holds the batch as MessagePack without the send stamp, so the posted JSON
            // minus its stamp must encode to the same bytes.
            EXPECT_EQ(msgpack(withoutStamp(posts()[0])), saved);
        }
        tessera::MTStats::onEvent("Game_f4");
        quietly();
        EXPECT_EQ(posts().size(), reached) << "no resend within the pause";
        EXPECT_EQ(typesOf(batchIn(statsFile())), (std::vector<std::string>{"Game_f2", "Game_f3", "Game_f4"}));

        if (std::string(c.name).starts_with("403")) {
            // The new token comes from a registration of its own. Resending before it has arrived
            // could still carry tok-a.
            runUntil([] { return AccountStore::shared()->getToken() == "tok-new"; });
        }
        kBaseUrl = m_server->url("/api/");
        tessera::kRequestTimeoutSeconds = 15;
        m_server->setReply("/api/event", LoopbackReply::make(200, "{}"));
        const size_t before = posts().size();
        // The first pause is 30 seconds and no time has passed since the failure, so the next
        // event arrives exactly when a resend is allowed again.
        advance(30);
        tessera::MTStats::onEvent("Game_f5");
        waitForPosts(before + 1);
        waitConfirmed();
        const json resent = posts().back();
        EXPECT_EQ(msgpack(withoutStamp(resent)), saved) << "the same batch, same uuid";
        // The stamp is set for each attempt while the rest of the batch, its uuid included, stays
        // as it was saved.
        EXPECT_EQ(resent["clientTimestamp"], m_now);
        // After a refused connection there is no earlier post to compare with.
        if (before > 0) {
            EXPECT_GT(resent["clientTimestamp"].get<int64_t>(), posts()[0]["clientTimestamp"].get<int64_t>());
        }
        EXPECT_EQ(postRequests().back().header("X-MTB-SESSION-TOKEN"),
                  std::string(c.name).starts_with("403") ? "tok-new" : "tok-a");
        // Four events are left: one too few for a batch by number, and the resend has just made
        // the last report recent.
        EXPECT_EQ(typesOf(batchIn(statsFile())),
                  (std::vector<std::string>{"Game_f2", "Game_f3", "Game_f4", "Game_f5"}));
    }
}

TEST_F(MTStatsTest, TheRetryPauseDoublesUpToAnHourAndASuccessResetsIt) {
    // It ends with the reporter paused and events waiting, which would go with the next test's posts.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    m_server->setReply("/api/event", LoopbackReply::make(500, ""));
    tessera::MTStats::onEvent("Game_p");
    waitFailures(1);
    // Doubling from 30 reaches 1920; the next step would be 3840 and is held at 3600, where it
    // stays.
    const int64_t kPauses[] = {30, 60, 120, 240, 480, 960, 1920, 3600, 3600};
    size_t failures = 1;
    for (const int64_t pause : kPauses) {
        SCOPED_TRACE(pause);
        // One second before the pause ends an event must not cause a post; one second later the
        // next event must. Each round thus adds one failure and two waiting events.
        advance(pause - 1);
        tessera::MTStats::onEvent("Game_q");
        quietly();
        EXPECT_EQ(posts().size(), failures);
        advance(1);
        tessera::MTStats::onEvent("Game_q");
        waitFailures(++failures);
        EXPECT_EQ(posts().size(), failures);
    }
    m_server->setReply("/api/event", LoopbackReply::make(200, ""));
    advance(3600);
    tessera::MTStats::onEvent("Game_q");
    waitConfirmed();

    // The events that waited make the next batch; its first failure pauses 30 s again.
    m_server->setReply("/api/event", LoopbackReply::make(500, ""));
    // By now 19 Game_q events are waiting, two from each of the nine rounds and the one before the
    // success. That is well over five, so this event makes a batch due at once.
    tessera::MTStats::onEvent("Game_r");
    waitFailures(failures + 1);
    const size_t sent = posts().size();
    // Had the success not reset the pause, it would still be an hour and the retry after 30
    // seconds would not come.
    advance(29);
    tessera::MTStats::onEvent("Game_r");
    quietly();
    EXPECT_EQ(posts().size(), sent);
    advance(1);
    tessera::MTStats::onEvent("Game_r");
    waitFailures(failures + 2);
    EXPECT_EQ(posts().size(), sent + 1);
}

// Nothing lost across a restart: two further processes of this binary on one folder and this test's server.
// The first ends with _exit after a failed post, so nothing at exit saves for it.
TEST_F(MTStatsTest, ARestartResendsTheFailedBatchAndLosesNoEvent) {
    engine::testing::TempDir folder(false);
    m_server->setReply("/api/event", LoopbackReply::make(500, ""));
    ASSERT_EQ(runChild("ReportRelaunch.FirstRun", folder.path(), kBaseUrl), 0);
    // Changed between the two runs: the first process meets only failures, the second only
    // success.
    m_server->setReply("/api/event", LoopbackReply::make(200, "{}"));
    ASSERT_EQ(runChild("ReportRelaunch.SecondRun", folder.path(), kBaseUrl), 0);

    const std::vector<json> sent = posts();
    // The failed first post, its resend, and the batch of the five events that waited.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(typesOf(sent[0]), std::vector<std::string>{"Game_r1"}) << "a fresh install sends its first event";
    EXPECT_EQ(withoutStamp(sent[1]), withoutStamp(sent[0]));
    EXPECT_GT(sent[1]["clientTimestamp"].get<int64_t>(), sent[0]["clientTimestamp"].get<int64_t>());
    EXPECT_EQ(typesOf(sent[2]), names("Game_r", 2, 6));
    EXPECT_NE(sent[2]["uuid"], sent[0]["uuid"]);
    // The first post was answered 500 and does not count, so the list is built from the other two.
    std::vector<std::string> confirmed = typesOf(sent[1]);
    for (const std::string& type : typesOf(sent[2])) {
        confirmed.push_back(type);
    }
    EXPECT_EQ(confirmed, names("Game_r", 1, 6)) << "every event once in the posts answered 200";
    EXPECT_FALSE(exists(folder.file("statsRep.dat")));
    EXPECT_FALSE(exists(folder.file("stats.dat")));
}

TEST_F(MTStatsTest, AnUndecodableCacheFileIsDeletedAndTheOtherStillLoads) {
    struct Case {
        // Doubles as the log message expected for the bad file. It is handed to the child process,
        // which looks it up in the environment and counts it in its log.
        const char* name;
        const char* bad;
        const char* good;
        const char* uuid;
    };
    const Case kCases[] = {
        {"failed to parse stats reporting", "statsRep.dat", "stats.dat", "PENDINGPENDING01"},
        {"failed to parse stats cache", "stats.dat", "statsRep.dat", "REPORTINGREPORT1"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::testing::TempDir folder(false);
        const json batch = {{"uuid", c.uuid},
                            {"events", {{{"eventType", "Game_kept"}, {"cliVer", "1.0"}, {"createdAt", 5}}}}};
        writeBytes(folder.file(c.good), msgpack(batch));
        // 0xC1 is the one byte value that MessagePack never uses, so decoding fails at the very
        // first byte.
        writeBytes(folder.file(c.bad), "\xc1 not MessagePack");
        ASSERT_EQ(runChild("ReportRelaunch.BadCache", folder.path(), kBaseUrl, c.name), 0);
        ASSERT_FALSE(posts().empty());
        EXPECT_EQ(withoutStamp(posts().back()), batch);
        // Moves the baseline on, so in the second case the check for a post cannot be met by the
        // first case's.
        m_posts = eventPosts(*m_server).size();
    }
}

TEST_F(MTStatsTest, WithTheDefaultKeysOffOnlyTheRoutingPrefixesAreKept) {
    engine::testing::TempDir folder(false);
    // Run in a process of its own because the switch is static state and would change the key rule
    // for later tests in this one.
    EXPECT_EQ(runChild("ReportRelaunch.DefaultKeysOff", folder.path(), kBaseUrl), 0);
}

// The processes of the tests above: each is skipped unless started by one of them.
class ReportRelaunch : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the folder handed over by a parent test this is an ordinary run of the binary,
        // and a skip in SetUp keeps the test body from running as well.
        if (childDir() == nullptr) {
            GTEST_SKIP() << "runs as a further process of an MTStatsTest";
        }
        // The folder is set before anything touches the reporter, so its two files are read from
        // and written to the parent's folder.
        engine::FileUtils::shared().setWritablePath(childDir());
        kBaseUrl = childUrl();
        JavaSide::setConfig({{"facts", kDeviceFacts}});
    }

    engine::testing::LogCapture m_log;
};

TEST_F(ReportRelaunch, FirstRun) {
    setWallClock(kBaseSeconds);
    setToken("tok-r");
    tessera::MTStats::onAppLaunch();
    for (const std::string& name : names("Game_r", 1, 5)) {
        tessera::MTStats::onEvent(name);
    }
    // Game_r1 is posted at once, as nothing was ever reported, and is answered 500. The four
    // events behind it then wait, which the two file checks confirm.
    runUntil([&] { return m_log.contains(kFailed); });
    settleQueues();
    EXPECT_EQ(typesOf(batchIn(repFile())), std::vector<std::string>{"Game_r1"});
    EXPECT_EQ(typesOf(batchIn(statsFile())), names("Game_r", 2, 5));
    endChild();
}

TEST_F(ReportRelaunch, SecondRun) {
    setWallClock(kBaseSeconds + 60);
    setToken("tok-r");
    tessera::MTStats::onAppLaunch();
    // No event is sent before this wait: the launch call alone must load the saved batch and post
    // it again.
    runUntil([] { return !exists(repFile()); });
    EXPECT_EQ(typesOf(batchIn(statsFile())), names("Game_r", 2, 5)) << "four events are not due yet";
    // The fifth waiting event, which makes Game_r2 to Game_r6 due as one batch. Both files must be
    // gone before the process may end.
    tessera::MTStats::onEvent("Game_r6");
    runUntil([] { return !exists(repFile()) && !exists(statsFile()); });
    endChild();
}

TEST_F(ReportRelaunch, BadCache) {
    setWallClock(kBaseSeconds);
    setToken("tok-r");
    tessera::MTStats::onAppLaunch();
    // The undecodable file must be deleted and the good batch confirmed, whichever of the two
    // files held it.
    runUntil([] { return !exists(repFile()) && !exists(statsFile()); });
    EXPECT_EQ(m_log.count(std::getenv("TESSERA_REPORT_CHILD_CASE")), 1u);
    endChild();
}

TEST_F(ReportRelaunch, DefaultKeysOff) {
    setToken("");
    // Called before the first event, since the rule is applied as events come in. GameX and
    // Notification_open, kept by default, must now be dropped, while the prefixes Game_, Level_
    // and Revive_ still pass.
    tessera::MTStats::disableDefaultSTesseraKey();
    for (const char* name : {"Game_enter", "GameX", "Level_up", "Revive_x", "Notification_open", "Daily_task_show"}) {
        tessera::MTStats::onEvent(name);
    }
    settleQueues();
    EXPECT_EQ(typesOf(batchIn(statsFile())), (std::vector<std::string>{"Game_enter", "Level_up", "Revive_x"}));
    endChild();
}

} // namespace
} // namespace reporttest
