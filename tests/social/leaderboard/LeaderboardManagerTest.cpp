/*
 * Runs leaderboard boards against a loopback HTTP server: a test sets canned replies on m_server,
 * starts a load, waits until the recorder has heard enough results, then compares the board's
 * fields and the recorded requests. A refused load reports false inside the call, so tests check
 * it with no wait, while an answer from the server is delivered during a later wait. Settings,
 * StateManager, LeaderboardManager, the clock, the base URL and the request timeout are shared
 * state, so a test sets what it depends on and puts back what it bends. The test of the remaining
 * week time needs no server and varies only the time zone.
 */
#include "social/LeaderboardManager.h"

#include "tests/social/account/AccountFixture.h"
#include "tests/support/Relaunch.h"

#include "classic/StateManager.h"
#include "shell/Settings.h"

using namespace accounttest;

namespace {

// Runs during static initialization because GoogleTest must know its environments before
// RUN_ALL_TESTS. GoogleTest takes ownership of the object, so it must not be deleted through this
// pointer.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new AccountEnvironment);

const std::string kTop = "/api/user/ranking/top/100";
const std::string kRange = "/api/user/ranking/range";
const std::string kSubmit = "/api/user/ranking";

// Keeps the outcomes in order of arrival, one entry per callback, so a test can check how many
// came as well as which. The fixture attaches it to the weekly board only.
struct Recorder final : LeaderboardListener {
    std::vector<bool> top;
    std::vector<bool> more;
    void onLoadTopUsersFinished(bool ok) override { top.push_back(ok); }
    void onLoadMoreUsersFinished(bool ok) override { more.push_back(ok); }
};

// Builds rows with consecutive ranks whose other fields follow from the rank. rowsFrom(101, 30)
// gives ranks 101 to 130, ids 1101 to 1130, scores 4899 down to 4870 and names P101 to P130, so
// any row can be checked by its index.
json rowsFrom(int first, int count) {
    json rows = json::array();
    for (int i = 0; i < count; ++i) {
        rows.push_back({{"id", 1000 + first + i},
                        {"rank", first + i},
                        {"score", 5000 - first - i},
                        {"name", "P" + std::to_string(first + i)},
                        {"avatar", "img_portrait_1.png"}});
    }
    return rows;
}

// The rank here is the player's own and has no link to the rows; tests pass unusual values to see
// whether a reply was taken over.
std::string topPage(int count, int rank = 5, int64_t ts = 1714560000) {
    return json{{"rank", rank}, {"top", rowsFrom(1, count)}, {"ts", ts}}.dump();
}

std::string rangePage(int first, int count) {
    return json{{"range", rowsFrom(first, count)}}.dump();
}

class LeaderboardTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        setAccount(account("tok-lb", AccountType::Guest));
        // With false here, a first-page load would send a score POST before its GET, which would
        // upset the request counts. Tests of resubmission switch it back to false themselves.
        Settings::set(Settings::kLastUploadRecordsSuccess, true);
        m_board = LeaderboardManager::shared()->getLeaderboardData(LeaderboardManager::kWeekly);
        m_board->listener = &m_recorder;
    }
    void TearDown() override {
        // The board belongs to the shared manager and can outlive this fixture, while m_recorder
        // dies with it, so the pointer has to go first. After a clearData() this still writes to
        // the retired board, which must therefore remain allocated until here.
        m_board->listener = nullptr;
        AccountTest::TearDown();
    }

    /// Waits until the listener heard `count` first-page results in all.
    void waitTop(size_t count) {
        // The count covers everything since the vector was last cleared, including the immediate
        // refusals and the result that loadFullPage leaves behind. That is why a test that begins
        // with loadFullPage waits for 2 after its own first load.
        runUntil([&] { return m_recorder.top.size() >= count; });
    }
    void waitMore(size_t count) {
        runUntil([&] { return m_recorder.more.size() >= count; });
    }
    /// A loaded board of 100 rows, rank 9, ts 11, loaded 31 s ago.
    void loadFullPage() {
        m_server->setReply(kTop, LoopbackReply::make(200, topPage(100, 9, 11)));
        m_board->loadTopUsers(true);
        // The size is read after the load has started, which is right only as long as no result is
        // delivered inside the call. An immediate refusal would already be counted, and the wait
        // would then expect one more.
        waitTop(m_recorder.top.size() + 1);
        ASSERT_EQ(m_board->rows.size(), 100u);
        // Moves the clock past the 30 s throttle, so an unforced load that follows really goes to
        // the server. It also makes a later lastLoad differ from this one.
        engine::wallclock::advanceForTesting(31000);
    }
    // kSubmit is a prefix of kTop and kRange, so this returns score submissions and page requests
    // together, in the order the server recorded them. Tests tell them apart by method: POST for a
    // score, GET for a page.
    std::vector<RecordedRequest> ranking() const {
        std::vector<RecordedRequest> out;
        for (const RecordedRequest& r : m_server->requests()) {
            if (r.path.rfind(kSubmit, 0) == 0) {
                out.push_back(r);
            }
        }
        return out;
    }

    LeaderboardData* m_board = nullptr;
    Recorder m_recorder;
};

TEST_F(LeaderboardTest, TheFirstPageAsksWithTheTokenAndReadsTheReply) {
    StateManager::shared()->updateDateRecords(321);
    m_server->setReply(kTop, LoopbackReply::make(200, topPage(100, 5, 1714560000)));
    m_board->loadTopUsers(false);
    waitTop(1);
    ASSERT_EQ(m_server->requests().size(), 1u);
    const RecordedRequest request = m_server->requests()[0];
    EXPECT_EQ(request.requestLine, "GET /api/user/ranking/top/100?type=weekly&score=321 HTTP/1.1");
    EXPECT_EQ(request.header("X-MTB-SESSION-TOKEN"), "tok-lb");
    EXPECT_EQ(m_recorder.top, std::vector<bool>{true});
    EXPECT_EQ(m_board->rank, 5);
    EXPECT_EQ(m_board->ts, 1714560000);
    EXPECT_EQ(m_board->rows[99].name, "P100");
    EXPECT_EQ(m_board->rows[99].rank, 100);
    EXPECT_FALSE(m_board->noMore);
    EXPECT_FALSE(m_board->loading);

    LeaderboardData* allTime = LeaderboardManager::shared()->getLeaderboardData(LeaderboardManager::kAllTime);
    // This board has no listener, so the end of its load is read from the loading flag instead of
    // the recorder.
    allTime->loadTopUsers(false);
    ASSERT_TRUE(m_server->waitForRequests(2));
    runUntil([&] { return !allTime->loading; });
    EXPECT_EQ(m_server->requests()[1].target, "/api/user/ranking/top/100?type=normal&score=321");
}

TEST_F(LeaderboardTest, FirstPageRepliesAsATable) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        size_t rows;
        int32_t rank;
        int64_t ts;
        bool noMore;
        bool loaded; // lastLoad moved to now
        bool ok;
    };
    // Mixes values of the wrong type or range with valid ones. 2147483648 is one above the int32
    // maximum and becomes 0, whereas -2147483648 still fits; 3.0 is accepted as rank 3. The bare 4
    // is no object but still takes up a row, hence 3 rows.
    const std::string wrongKinds =
        R"({"rank":"7","ts":1e30,"top":[{"id":"x","score":1e12,"rank":true,"name":5,"avatar":"p.png"},)"
        R"({"id":2147483648,"score":-2147483648,"rank":3.0,"name":"Bo"}, 4]})";
    // Each case starts with 100 rows, rank 9 and ts 11, so these numbers in the table mean that
    // the old value was kept. A reply that is a JSON object counts as loaded even without a usable
    // "top": the rows are replaced by none and noMore is set, as fewer than 100 arrived. The 500
    // carries a valid 37-row body, so ignoring the status would show up as 37 rows.
    const Case kCases[] = {
        {"100 rows", LoopbackReply::make(200, topPage(100, 3, 77)), 100, 3, 77, false, true, true},
        {"37 rows", LoopbackReply::make(200, topPage(37, 3, 77)), 37, 3, 77, true, true, true},
        {"top not an array", LoopbackReply::make(200, R"({"rank":4,"top":{"a":1}})"), 0, 4, 11, true, true, true},
        {"no top", LoopbackReply::make(200, R"({"ts":12})"), 0, 9, 12, true, true, true},
        {"wrong kinds", LoopbackReply::make(200, wrongKinds), 3, 9, 11, true, true, true},
        {"500", LoopbackReply::make(500, topPage(37)), 100, 9, 11, false, false, false},
        {"time-out", LoopbackReply::hanging(), 100, 9, 11, false, false, false},
        {"not json", LoopbackReply::make(200, "{not json"), 100, 9, 11, false, false, false},
        {"an array", LoopbackReply::make(200, "[1,2]"), 100, 9, 11, false, false, false},
        {"truncated", LoopbackReply::truncated(200, topPage(37), 20), 100, 9, 11, false, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::testing::LogCapture quiet;
        m_recorder.top.clear();
        loadFullPage();
        const double before = m_board->lastLoad;
        m_server->setReply(kTop, c.reply);
        // Short only for the hang: a quick reply must never lose a race with it.
        tessera::kRequestTimeoutSeconds = c.reply.hang ? 0.3 : 15;
        m_board->loadTopUsers(false);
        // Restored straight after the call, so the short value only works if the timeout is read
        // while the request is being started.
        tessera::kRequestTimeoutSeconds = 15;
        waitTop(2);
        EXPECT_EQ(m_recorder.top[1], c.ok);
        EXPECT_EQ(m_board->rows.size(), c.rows);
        EXPECT_EQ(m_board->rank, c.rank);
        EXPECT_EQ(m_board->ts, c.ts);
        EXPECT_EQ(m_board->noMore, c.noMore);
        EXPECT_EQ(m_board->lastLoad != before, c.loaded);
        EXPECT_FALSE(m_board->loading);
        m_server->releaseHangs();
    }
    // The wrong kinds left each field at its default.
    m_server->setReply(kTop, LoopbackReply::make(200, wrongKinds));
    engine::wallclock::advanceForTesting(31000);
    m_board->loadTopUsers(false);
    // The last case left two results in the recorder, since it is cleared at the start of a case
    // and not at the end.
    waitTop(3);
    ASSERT_EQ(m_board->rows.size(), 3u);
    EXPECT_EQ(m_board->rows[0].id, 0);
    EXPECT_EQ(m_board->rows[0].score, 0);
    EXPECT_EQ(m_board->rows[0].rank, 1);
    EXPECT_EQ(m_board->rows[0].name, "");
    EXPECT_EQ(m_board->rows[0].avatar, "p.png");
    EXPECT_EQ(m_board->rows[1].id, 0);
    EXPECT_EQ(m_board->rows[1].score, -2147483648);
    EXPECT_EQ(m_board->rows[1].rank, 3);
    EXPECT_EQ(m_board->rows[2].name, "");
}

TEST_F(LeaderboardTest, AFailedFirstPageDoesNotHoldBackTheNextLoad) {
    loadFullPage();
    {
        // A refused connection: nobody listens on the port any more.
        auto gone = std::make_unique<LoopbackServer>();
        // The temporary server supplies a port that was just in use; destroying it before the load
        // makes the connection fail.
        kBaseUrl = gone->url("/api/");
        gone.reset();
        m_board->loadTopUsers(false);
        waitTop(2);
        EXPECT_FALSE(m_recorder.top[1]);
    }
    kBaseUrl = m_server->url("/api/");
    m_server->setReply(kTop, LoopbackReply::make(200, topPage(40)));
    // Unforced and without moving the clock, so it gets through only if the failure left lastLoad
    // alone. Had the failed load restarted the 30 s throttle, this would be refused at once.
    m_board->loadTopUsers(false);
    waitTop(3);
    EXPECT_TRUE(m_recorder.top[2]);
    EXPECT_EQ(m_board->rows.size(), 40u);
}

TEST_F(LeaderboardTest, ARefusedGuestTokenRegistersAgainAndKeepsTheRows) {
    // The store registers a refused guest again at most once per run.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    loadFullPage();
    m_server->setReply(kTop, LoopbackReply::make(403, "refused"));
    m_server->setReply("/api/user/register", LoopbackReply::make(200, R"({"token":"tok-new","id":8})"));
    m_board->loadTopUsers(false);
    waitTop(2);
    EXPECT_FALSE(m_recorder.top[1]);
    EXPECT_EQ(m_board->rows.size(), 100u);
    // The listener hears false for the refused load itself; the new token arrives separately, so
    // it needs its own wait.
    runUntil([&] { return AccountStore::shared()->getToken() == "tok-new"; });
    EXPECT_EQ(requestsTo(*m_server, "/api/user/register").size(), 1u);
}

TEST_F(LeaderboardTest, PagingStopsAtAThousandRows) {
    loadFullPage();
    // The same ranks 1 to 100 are served for each page. The board appends them without dropping
    // duplicates, and the next range follows from the number of rows held: 100 rows ask for 101 to
    // 200, 900 rows for 901 to 1000.
    m_server->setReply(kRange, LoopbackReply::make(200, rangePage(1, 100)));
    for (int page = 1; page < 10; ++page) {
        SCOPED_TRACE(page);
        m_board->loadMoreUsers();
        waitMore(static_cast<size_t>(page));
        EXPECT_TRUE(m_recorder.more.back());
        const RecordedRequest last = m_server->requests().back();
        EXPECT_EQ(last.target, "/api/user/ranking/range?type=weekly&low=" + std::to_string(page * 100 + 1) +
                                   "&high=" + std::to_string(page * 100 + 100));
        EXPECT_EQ(last.header("X-MTB-SESSION-TOKEN"), "tok-lb");
    }
    EXPECT_EQ(m_board->rows.size(), 1000u);
    const size_t sent = m_server->requests().size();
    m_board->loadMoreUsers();
    // No wait before this check: at 1000 rows the refusal comes inside the call, and the request
    // count below must not grow.
    ASSERT_EQ(m_recorder.more.size(), 10u);
    EXPECT_FALSE(m_recorder.more.back());
    runUntil([] { return true; });
    EXPECT_EQ(m_server->requests().size(), sent);
}

TEST_F(LeaderboardTest, AShortPageStopsPagingAndABusyBoardRefusesAtOnce) {
    loadFullPage();
    // The delay keeps the first request open while the second call is made. That call is refused
    // at once, so its false is recorded ahead of the true of the earlier call.
    m_server->setReply(kRange, LoopbackReply::make(200, rangePage(101, 30), {}, 0.1));
    m_board->loadMoreUsers();
    m_board->loadMoreUsers();
    ASSERT_EQ(m_recorder.more, std::vector<bool>{false});
    waitMore(2);
    EXPECT_TRUE(m_recorder.more[1]);
    // 30 rows are fewer than the 100 asked for, which marks the end of the list. The next call is
    // then refused without a request.
    EXPECT_TRUE(m_board->noMore);
    EXPECT_EQ(m_board->rows.size(), 130u);
    EXPECT_EQ(m_board->rows[129].rank, 130);

    m_board->loadMoreUsers();
    ASSERT_EQ(m_recorder.more.size(), 3u);
    EXPECT_FALSE(m_recorder.more[2]);
    runUntil([] { return true; });
    EXPECT_EQ(requestsTo(*m_server, kRange).size(), 1u);
}

TEST_F(LeaderboardTest, AGarbledNextPageKeepsTheRows) {
    engine::testing::LogCapture quiet;
    loadFullPage();
    m_server->setReply(kRange, LoopbackReply::make(200, "{not json"));
    m_board->loadMoreUsers();
    waitMore(1);
    EXPECT_FALSE(m_recorder.more[0]);
    // A reply that cannot be parsed must not pass for an empty last page, or paging would stop for
    // good after one bad answer.
    EXPECT_FALSE(m_board->noMore);
    EXPECT_EQ(m_board->rows.size(), 100u);
}

TEST_F(LeaderboardTest, TheThrottleHoldsUnforcedLoadsForThirtySeconds) {
    m_server->setReply(kTop, LoopbackReply::make(200, topPage(100)));
    m_board->loadTopUsers(false);
    waitTop(1);
    // 100 ms short of the limit: the load is answered with false inside the call and nothing is
    // sent. A forced load at the same moment ignores the throttle.
    engine::wallclock::advanceForTesting(29900);
    m_board->loadTopUsers(false);
    ASSERT_EQ(m_recorder.top.size(), 2u);
    EXPECT_FALSE(m_recorder.top[1]);
    EXPECT_EQ(m_server->requests().size(), 1u);

    m_board->loadTopUsers(true);
    waitTop(3);
    EXPECT_TRUE(m_recorder.top[2]);
    EXPECT_EQ(m_server->requests().size(), 2u);

    engine::wallclock::advanceForTesting(30000);
    m_board->loadTopUsers(false);
    waitTop(4);
    EXPECT_TRUE(m_recorder.top[3]);
    EXPECT_EQ(m_server->requests().size(), 3u);
}

TEST_F(LeaderboardTest, AForcedLoadDuringARequestRunsOnceItEnds) {
    m_server->setReplies(
        kTop, {LoopbackReply::make(200, topPage(100), {}, 0.1), LoopbackReply::make(200, topPage(100, 2), {}, 0.0)});
    m_board->loadTopUsers(false);
    m_board->loadTopUsers(true);
    m_board->loadTopUsers(true);
    // Both forced calls hear false at once because a request is running, yet they leave a single
    // follow-up load behind. Its reply carries rank 2, which shows below that the second answer
    // was applied last.
    EXPECT_EQ(m_recorder.top, (std::vector<bool>{false, false}));
    waitTop(4);
    ASSERT_TRUE(engine::testing::runMainThreadUntilHttpIdle()) << "a third request would have answered by now";
    EXPECT_EQ(m_recorder.top, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(requestsTo(*m_server, kTop).size(), 2u);
    EXPECT_EQ(m_board->rank, 2);
}

// While the last upload is marked as failed, loading the first page first posts the best score,
// 640 here, and asks for the page after that succeeds. The listener hears one result for the whole
// chain.
TEST_F(LeaderboardTest, AFailedSubmissionIsResubmittedBeforeTheFirstPage) {
    StateManager::shared()->updateDateRecords(640);
    Settings::set(Settings::kLastUploadRecordsSuccess, false);
    m_server->setReply(kSubmit, LoopbackReply::make(200, "{}"));
    m_server->setReply(kTop, LoopbackReply::make(200, topPage(10)));
    m_board->loadTopUsers(false);
    waitTop(1);
    EXPECT_TRUE(m_recorder.top[0]);
    const std::vector<RecordedRequest> sent = ranking();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].requestLine, "POST /api/user/ranking HTTP/1.1");
    EXPECT_EQ(sent[0].body, R"({"score":640})");
    EXPECT_EQ(sent[0].header("X-MTB-SESSION-TOKEN"), "tok-lb");
    EXPECT_EQ(sent[1].method, "GET");
    // The fallback is the opposite of the expected value, so a setting that was never stored fails
    // the check too.
    EXPECT_TRUE(Settings::getBool(Settings::kLastUploadRecordsSuccess, false));
}

TEST_F(LeaderboardTest, AFailingResubmissionSendsNoPageRequest) {
    struct Case {
        const char* name;
        LoopbackReply reply;
    };
    const Case kCases[] = {
        {"500", LoopbackReply::make(500, "no")},
        {"time-out", LoopbackReply::hanging()},
        {"dropped", LoopbackReply::dropped()},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        m_recorder.top.clear();
        Settings::set(Settings::kLastUploadRecordsSuccess, false);
        m_server->setReply(kSubmit, c.reply);
        // Requests pile up over the cases, so the count is taken anew for each one to prove that
        // this case sent its own POST.
        const size_t before = ranking().size();
        tessera::kRequestTimeoutSeconds = c.reply.hang ? 0.3 : 15;
        m_board->loadTopUsers(true);
        tessera::kRequestTimeoutSeconds = 15;
        waitTop(1);
        EXPECT_FALSE(m_recorder.top[0]);
        EXPECT_FALSE(m_board->loading);
        EXPECT_FALSE(Settings::getBool(Settings::kLastUploadRecordsSuccess, true));
        // The client may retry a timed-out POST; what matters is that no page was asked for.
        ASSERT_GT(ranking().size(), before);
        for (const RecordedRequest& r : ranking()) {
            EXPECT_EQ(r.method, "POST");
        }
        m_server->releaseHangs();
    }
}

TEST_F(LeaderboardTest, ANamelessAccountSubmitsNothing) {
    AccountInfo nameless = account("tok-lb", AccountType::Guest);
    nameless.name.clear();
    setAccount(nameless);
    Settings::set(Settings::kLastUploadRecordsSuccess, false);
    engine::testing::LogCapture log;
    Result r;
    LeaderboardManager::shared()->submitScore(50, r.callback());
    // The callback has run by the time submitScore returns, and exactly once. The upload stays
    // marked as failed, so the score is not taken as delivered.
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(log.contains("User doesn't have a name"));
    EXPECT_FALSE(Settings::getBool(Settings::kLastUploadRecordsSuccess, true));
    // Nor does its first page resubmit.
    m_server->setReply(kTop, LoopbackReply::make(200, topPage(3)));
    m_board->loadTopUsers(false);
    waitTop(1);
    ASSERT_EQ(ranking().size(), 1u);
    EXPECT_EQ(ranking()[0].method, "GET");
}

TEST_F(LeaderboardTest, BestScoresAndTheNotice) {
    struct Case {
        const char* name;
        int running;
        int recorded;
        int finished;
        bool hinted;
        int weekly;
        bool hintable;
    };
    // The best score is the larger of the running game and the record: 900 against 300 gives 900,
    // 100 against 300 gives 300. The notice needs at least 3 finished games, a best score above 0
    // and not having been shown; the last three rows each break one of these.
    const Case kCases[] = {
        {"running game above the best", 900, 300, 3, false, 900, true},
        {"running game below the best", 100, 300, 3, false, 300, true},
        {"two games", 0, 300, 2, false, 300, false},
        {"already shown", 0, 300, 5, true, 300, false},
        {"no best", 0, 0, 4, false, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Clears the records of the previous row first; otherwise its higher best could carry over
        // into this one.
        StateManager::shared()->clearData();
        StateManager::shared()->updateDateRecords(c.recorded);
        StateManager::shared()->setSavedData(json{{"csc", c.running}});
        Settings::set(Settings::kFinishCount, c.finished);
        Settings::set(Settings::kLeaderBoardHint, c.hinted);
        LeaderboardManager* manager = LeaderboardManager::shared();
        EXPECT_EQ(manager->getBestScore(LeaderboardManager::kWeekly), c.weekly);
        EXPECT_EQ(manager->isShowHintable(), c.hintable);
    }
    // The all-time board takes the best of all time, also from an earlier week.
    StateManager::shared()->clearData();
    // The record is filed under the current clock, so the clock goes back 30 days, which is always
    // an earlier week. The LL matters: the product is 2592000000 ms, more than a 32-bit int holds.
    engine::wallclock::setForTesting(kNowMs - 30LL * 86400 * 1000);
    StateManager::shared()->updateDateRecords(800);
    engine::wallclock::setForTesting(kNowMs);
    // Recomputes the best scores under the restored clock, so that the 800 counts for all time but
    // no longer for this week.
    StateManager::shared()->reloadHighScore();
    EXPECT_EQ(LeaderboardManager::shared()->getBestScore(LeaderboardManager::kAllTime), 800);
    EXPECT_EQ(LeaderboardManager::shared()->getBestScore(LeaderboardManager::kWeekly), 0);

    Settings::set(Settings::kLeaderBoardHint, false);
    LeaderboardManager::shared()->showHinting();
    EXPECT_TRUE(LeaderboardManager::shared()->isHinted());
}

TEST(LeaderboardTime, RemainingTimeOfTheWeek) {
    struct Case {
        const char* zone;
        const char* name;
        long t;
        int remain;
    };
    // Weeks run from Sunday 00:00 local time, and at that very moment a full 604800 s remain, not
    // 0. In Berlin the week of the spring change has 167 hours; one has passed at 01:00, leaving
    // 166, or 597600 s. The autumn week has 169 hours, so 168 remain at 01:00, again 604800 s.
    const Case kCases[] = {
        {"UTC", "Saturday 23:59:30", 1714867170, 30},
        {"UTC", "Sunday 00:00:00", 1714867200, 604800},
        {"UTC", "Wednesday noon", 1714564800, 302400},
        {"Europe/Berlin", "Wednesday of the spring change", 1711537200, 302400},
        {"Europe/Berlin", "Sunday 01:00, before the spring change", 1711843200, 604800 - 7200},
        {"Europe/Berlin", "Sunday 01:00, before the autumn change", 1729983600, 604800},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.zone) + ": " + c.name);
        engine::timezone::set(c.zone);
        EXPECT_EQ(LeaderboardManager::getRemainTimeThisWeek(c.t), c.remain);
    }
    // The zone is set for the whole process, so it must not leak into tests that run later.
    engine::timezone::set("UTC");
}

TEST_F(LeaderboardTest, ARetiredBoardStaysReadableAndTakesItsLateReply) {
    m_server->setReply(kTop, LoopbackReply::make(200, topPage(100), {}, 0.1));
    LeaderboardData* old = m_board;
    old->loadTopUsers(false);
    // Swaps in new boards while the old one still waits for its reply. The old object has to
    // survive, as the reply is written into it and its listener is called, while the fresh board
    // keeps its defaults. Its lastLoad of 0 shows that the late reply did not start a throttle
    // there.
    LeaderboardManager::shared()->clearData();
    LeaderboardData* fresh = LeaderboardManager::shared()->getLeaderboardData(LeaderboardManager::kWeekly);
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(fresh->rows.empty());
    EXPECT_FALSE(fresh->loading);
    EXPECT_EQ(fresh->rank, 1);
    waitTop(1);
    EXPECT_TRUE(m_recorder.top[0]);
    EXPECT_EQ(old->rows.size(), 100u);
    EXPECT_TRUE(fresh->rows.empty());
    EXPECT_EQ(fresh->lastLoad, 0);
}

} // namespace
