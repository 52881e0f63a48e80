/*
 * Drives the experiment client through preloads, level starts and restarts against a loopback
 * server, then checks what it requested, what it lists and what abtesting.db holds. A typical test
 * seeds the store, sets the replies, calls preloadTests(), waits with settle() and compares
 * takeTargets() and listed(). The listed() text is "id:state", where 0 still waits for puzzles, 1
 * has them, 2 is running and 3 has ended. Table cases share one fixture, so each must undo or
 * replace what the case before it left behind.
 */
#include "ExperimentFixture.h"
#include "tests/support/Relaunch.h"

#include "analytics/DataRef.h"
#include "social/AccountStore.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

namespace exptest {
namespace {

// For lists whose order is not part of the expectation, such as the downloads of one preload.
std::vector<std::string> sorted(std::vector<std::string> list) {
    std::sort(list.begin(), list.end());
    return list;
}

std::string applyListText(const PuzzleMap& map) {
    // The copy into a std::map orders the text by level: {6: 61, 3: 32} gives "3>32,6>61", and an
    // empty map gives "".
    const std::map<int, int> ordered(map.begin(), map.end());
    std::string out;
    for (const auto& [level, puzzleId] : ordered) {
        out += (out.empty() ? "" : ",") + std::to_string(level) + ">" + std::to_string(puzzleId);
    }
    return out;
}

/// Makes `info` the current account the way a start would: through its file.
void setAccount(const AccountInfo& info) {
    const std::vector<uint8_t> bytes = json::to_msgpack(json(info));
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before loadData() reads it.
    std::ofstream(getAccountFile(), std::ios::binary | std::ios::trunc) << std::string(bytes.begin(), bytes.end());
    AccountStore::shared()->loadData();
}

class ABTestingManagerTest : public ExperimentTest {
protected:
    /// A fresh store holding these experiments (all puzzles of their maps stored) and apply entries.
    void storeFresh(std::initializer_list<std::tuple<int, int, int, State, PuzzleMap>> rows,
                    const std::map<int32_t, int32_t>& applyList = {}, int cacheEnd = 0) {
        // The client of the case before goes first; only then is the file it worked on removed.
        restart();
        std::remove(m_dir.file("abtesting.db").c_str());
        const engine::RefVector<Experiment> list = experiments(rows);
        for (Experiment* e : list) {
            ASSERT_TRUE(db().insertExperiment(e));
            for (const auto& [level, puzzleId] : e->puzzleMap) {
                // Two experiments may name the same puzzle; it is inserted once, with a one-byte
                // body because only its presence matters.
                if (!db().isPuzzleCached(puzzleId)) {
                    db().insertPuzzle(puzzleId, tessera::DataRef::copy("p", 1));
                }
            }
        }
        db().insertApplyList(applyList);
        // An end of 0 needs no row, since a missing preference reads as 0.
        if (cacheEnd != 0) {
            db().updatePrefs("cacheEnd", cacheEnd);
        }
    }
};

TEST_F(ABTestingManagerTest, TheStartIndexDecidesWhetherAndWhatIsAsked) {
    struct Case {
        const char* name;
        std::initializer_list<std::tuple<int, int, int, State, PuzzleMap>> stored;
        int cacheEnd;
        int level;
        std::vector<std::string> targets;
    };
    // With an unended experiment listed, the request asks for the level before the start of the
    // first one: start 10 gives index 9, although experiment 2 starts lower and the cache reaches
    // 50. A start at 0 gives no valid index and no request. With none listed, level 15 is still
    // five levels short of the cache end 20 and asks nothing, while 16 asks from 20.
    const Case kCases[] = {
        {"nothing unended, the cache reaches five levels ahead", {}, 20, 15, {}},
        {"nothing unended, the cache ends within five levels", {}, 20, 16, {"experiment?index=20"}},
        {"nothing cached, the level leads", {}, 0, 7, {"experiment?index=7"}},
        {"the first unended experiment leads",
         {{1, 10, 14, State::PuzzlesCached, {}}, {2, 3, 4, State::New, {}}},
         50,
         2,
         {"experiment?index=9"}},
        {"the first unended experiment starts at level 0", {{1, 0, 4, State::Running, {}}}, 0, 7, {}},
    };
    serveExperiments(json::object());
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        storeFresh(c.stored, {}, c.cacheEnd);
        client().preloadTests(c.level);
        settle();
        EXPECT_EQ(takeTargets(), c.targets);
    }
}

TEST_F(ABTestingManagerTest, OneRequestAtATime) {
    // The delay keeps the first request pending while the second call is made, so that call has
    // something to be held back by.
    m_server.setReply("/api/experiment", LoopbackReply::make(200, "{}", {}, 0.1));
    client().preloadTests(3);
    client().preloadTests(3);
    settle();
    EXPECT_EQ(takeTargets(), std::vector<std::string>{"experiment?index=3"});
    // The empty reply moved no cache end, so the same level asks again now that nothing is
    // pending.
    client().preloadTests(3);
    settle();
    EXPECT_EQ(takeTargets(), std::vector<std::string>{"experiment?index=3"});
}

// Each case: a store, one preload at a level against one reply; then the apply list, the experiments with their
// states, the cache end and the downloads that followed.
TEST_F(ABTestingManagerTest, RepliesFillTheApplyListAndTheExperiments) {
    struct Case {
        const char* name;
        std::initializer_list<std::tuple<int, int, int, State, PuzzleMap>> stored;
        std::map<int32_t, int32_t> storedApplyList;
        int storedCacheEnd;
        int level;
        json reply;
        std::string applyList;
        std::string listed;
        int cacheEnd;
        std::vector<std::string> downloads;
    };
    // In the first case level 3 takes its later entry, 32; level 6 is already held and keeps 61;
    // entries with a level or a puzzle of 0 or less do not join. In the second, experiment 1
    // covers levels 5 to 9, so its entries for 4 and 10 are dropped and only puzzle 51 is fetched.
    // An experiment reaches state 1 once its remaining puzzles are stored, which is at once when
    // there are none.
    const Case kCases[] = {
        {"valid apply entries join, a held level keeps its puzzle",
         {},
         {{6, 61}},
         0,
         0,
         {{"applyList", applyEntries({{3, 31}, {0, 5}, {4, 0}, {3, 32}, {6, 62}, {-2, 7}})}, {"endIndex", 9}},
         "3>32,6>61",
         "",
         9,
         {"generalPuzzle/32/data", "generalPuzzle/61/data"}},
        {"a data entry outside the scope is dropped",
         {},
         {},
         0,
         0,
         {{"matchedExpList", {record(1, 5, 9, {{4, 41}, {5, 51}, {10, 42}})}}},
         "",
         "1:1",
         0,
         {"generalPuzzle/51/data"}},
        {"an experiment without data has its puzzles at once",
         {},
         {},
         0,
         0,
         {{"matchedExpList", {record(2, 5, 9, {})}}},
         "",
         "2:1",
         0,
         {}},
        {"shared puzzles are downloaded once and complete both experiments",
         {},
         {},
         0,
         0,
         {{"matchedExpList", {record(3, 5, 9, {{5, 70}, {6, 70}, {7, 71}}), record(4, 10, 12, {{10, 70}})}}},
         "",
         "3:1,4:1",
         0,
         {"generalPuzzle/70/data", "generalPuzzle/71/data"}},
        {"a lower end index keeps the cache end", {}, {}, 30, 40, {{"endIndex", 20}}, "", "", 30, {}},
        {"a listed experiment keeps its fields, a repeated record is listed once, a record without scope is skipped",
         {{5, 10, 14, State::PuzzlesCached, {}}},
         {},
         0,
         0,
         {{"matchedExpList",
           {record(5, 0, 1, {{0, 99}}),
            record(6, 20, 22, {}),
            record(6, 30, 32, {}),
            {{"id", 7}, {"name", "x"}, {"conf", json::object()}},
            "junk",
            {{"id", 8}, {"scope", 1}}}}},
         "",
         "5:1,6:1",
         0,
         {}},
        {"an object without matchedExpList ends every listed experiment",
         {{1, 10, 14, State::PuzzlesCached, {}}, {2, 15, 19, State::New, {{15, 150}}}},
         {},
         0,
         0,
         {{"endIndex", 12}},
         "",
         "1:3,2:3",
         12,
         {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        storeFresh(c.stored, c.storedApplyList, c.storedCacheEnd);
        for (int id : {32, 51, 61, 70, 71}) {
            servePuzzle(id, puzzleBody(id));
        }
        serveExperiments(c.reply);
        m_log.clear();
        client().preloadTests(c.level);
        settle();
        std::vector<std::string> targets = takeTargets();
        // The stored apply list is downloaded before the experiment request goes out.
        EXPECT_EQ(std::erase_if(targets, [](const std::string& t) { return t.starts_with("experiment?index="); }), 1u);
        // What remains after the experiment request is taken out are the puzzle downloads, and a
        // puzzle shared by two experiments must appear once.
        EXPECT_EQ(sorted(targets), c.downloads);
        EXPECT_EQ(applyListText(client().getApplyList()), c.applyList);
        EXPECT_EQ(listed(), c.listed);
        // The cache end only grows: a reply with 20 leaves a stored 30. The client's value and the
        // stored one must agree.
        EXPECT_EQ(client().getCacheEnd(), c.cacheEnd);
        EXPECT_EQ(db().queryPrefs("cacheEnd"), c.cacheEnd);
    }
}

TEST_F(ABTestingManagerTest, DroppedDataEntriesAreLoggedAndRepliesStoreWhatTheyList) {
    servePuzzle(51, puzzleBody(51));
    serveExperiments({{"applyList", applyEntries({{11, 51}})},
                      {"matchedExpList", {record(1, 5, 9, {{4, 41}, {5, 51}, {10, 42}}, "grp")}}});
    client().preloadTests(0);
    settle();
    // Levels 4 and 10 lie outside 5 to 9, which makes two log lines.
    EXPECT_EQ(m_log.count("Invalid puzzle index"), 2u);
    EXPECT_TRUE(m_log.contains("New Experiment: exp1, group:grp"));
    EXPECT_EQ(dbtest::RawDb(m_dir.file("abtesting.db"))
                  .rows("SELECT id, name, start, end, groupName, hex(conf), state FROM experiments"),
              std::vector<std::string>{"1|exp1|5|9|grp|91920533|1"});
    EXPECT_EQ(dbtest::RawDb(m_dir.file("abtesting.db")).rows("SELECT idx, puzzle_id FROM apply_list"),
              std::vector<std::string>{"11|51"});
    // Puzzle 51 is wanted by both the apply list and the experiment, and is stored once.
    EXPECT_EQ(storedPuzzles(), std::vector<std::string>{"51"});
}

TEST_F(ABTestingManagerTest, AFailedExperimentRequestChangesNothingAndIsAskedAgain) {
    std::string refusedUrl;
    {
        // The server is destroyed at the end of the block, so its address is left with nothing
        // listening and connections to it are refused.
        LoopbackServer closed;
        refusedUrl = closed.url("/api/");
    }
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool refused;
    };
    const Case kCases[] = {
        {"500", LoopbackReply::make(500, R"({"matchedExpList":[]})"), false},
        {"hanging past the time-out", LoopbackReply::hanging(), false},
        {"malformed JSON", LoopbackReply::make(200, R"({"matchedExpList":[)"), false},
        {"JSON that is not an object", LoopbackReply::make(200, "[1]"), false},
        {"an empty body", LoopbackReply::make(200, ""), false},
        {"a dropped connection", LoopbackReply::dropped(), false},
        {"a refused connection", LoopbackReply::make(200, "{}"), true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The stored experiment is the witness: a reply that is a valid object without it would
        // end it, so it must still be in state 1 after a failure.
        storeFresh({{1, 10, 14, State::PuzzlesCached, {}}}, {}, 0);
        m_server.setReply("/api/experiment", c.reply);
        if (c.refused) {
            kBaseUrl = refusedUrl;
        }
        // Short only for the hang: a quick reply must never lose a race with it.
        tessera::kRequestTimeoutSeconds = c.reply.hang ? 0.3 : 15;
        client().preloadTests(0);
        // Put back as soon as the request is issued, so that the retry below has the full time.
        tessera::kRequestTimeoutSeconds = 15;
        settle();
        // The retry must reach the live server again after the refused case.
        kBaseUrl = m_server.url("/api/");
        EXPECT_EQ(listed(), "1:1");
        EXPECT_EQ(client().getCacheEnd(), 0);
        EXPECT_EQ(storedStates(), std::vector<std::string>{"1|1"});

        // A second preload shows that the failure left no request marked as pending. It asks for
        // 9, the level before the start at 10, and this time the cache end moves to 14.
        serveExperiments({{"matchedExpList", {record(1, 10, 14, {})}}, {"endIndex", 14}});
        // Discards the targets of the failed attempt, so that the next comparison sees only the
        // retry.
        takeTargets();
        client().preloadTests(0);
        settle();
        EXPECT_EQ(takeTargets(), std::vector<std::string>{"experiment?index=9"});
        EXPECT_EQ(client().getCacheEnd(), 14);
        m_server.releaseHangs();
    }
}

TEST_F(ABTestingManagerTest, AGuestWhoseTokenIsRefusedRegistersAgainAndTheRequestIsRepeated) {
    // The store registers a refused guest again at most once per run.
    if (!testsupport::runsInOwnProcess()) {
        // In a process shared with other tests the one registration may already be used up, so the
        // test passes without checking anything.
        return;
    }
    AccountInfo guest;
    guest.id = 4;
    guest.token = "tok-guest";
    guest.type = AccountType::Guest;
    setAccount(guest);
    // The 403 is what makes the client register the guest again; the reply to that carries the new
    // token.
    m_server.setReply("/api/experiment", LoopbackReply::make(403, "{}"));
    m_server.setReply("/api/user/register", LoopbackReply::make(200, R"({"token":"tok-new","id":9})"));
    client().preloadTests(2);
    settle();
    // The new token may arrive after the experiment client has settled, so it is waited for
    // separately.
    ASSERT_TRUE(engine::testing::runMainThreadUntil([] { return AccountStore::shared()->getToken() == "tok-new"; }));
    const std::vector<RecordedRequest> requests = m_server.requests();
    // At least two, because the order of the first two is what matters: the request with the old
    // token, then the registration.
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].requestLine, "GET /api/experiment?index=2 HTTP/1.1");
    EXPECT_EQ(requests[0].header("X-MTB-SESSION-TOKEN"), "tok-guest");
    EXPECT_EQ(requests[1].path, "/api/user/register");
    takeTargets();

    serveExperiments({{"endIndex", 30}});
    client().preloadTests(2);
    settle();
    // The list still holds the earlier requests, so the repeated one is looked for at its end.
    const std::vector<RecordedRequest> again = m_server.requests();
    EXPECT_EQ(again.back().requestLine, "GET /api/experiment?index=2 HTTP/1.1");
    EXPECT_EQ(again.back().header("X-MTB-SESSION-TOKEN"), "tok-new");
    EXPECT_EQ(client().getCacheEnd(), 30);
    // Replaces the guest with a default account, in the file and in memory, for the tests that
    // follow.
    setAccount(AccountInfo());
}

TEST_F(ABTestingManagerTest, AFailedPuzzleDownloadStoresNothingAndIsRepeatedAtTheNextPreload) {
    // The length is given because the text starts with a zero byte, at which a plain literal would
    // end. Zero and 0xff bytes show that a puzzle is kept as raw bytes.
    const std::string bytes("\0\x01puzzle\0\xff", 10);
    struct Case {
        const char* name;
        LoopbackReply reply;
    };
    const Case kCases[] = {
        {"500", LoopbackReply::make(500, bytes)},
        {"403 without a token", LoopbackReply::make(403, bytes)},
        {"a hang cut off", LoopbackReply::hanging()},
        {"a dropped connection", LoopbackReply::dropped()},
        {"a truncated body", LoopbackReply::truncated(200, bytes, 4)},
        {"an empty body", LoopbackReply::make(200, "")},
        {"a body above the size limit", LoopbackReply::make(200, bytes + "x")},
    };
    const size_t savedLimit = tessera::kMaxPuzzleBytes;
    // The limit is exactly the size of the good body: 10 bytes pass, and the 11 of the last case
    // do not. It is a global, so the old value is put back at the end.
    tessera::kMaxPuzzleBytes = bytes.size();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        storeFresh({});
        serveExperiments({{"matchedExpList", {record(1, 5, 9, {{5, 50}})}}});
        m_server.setReply("/api/generalPuzzle/50/data", c.reply);
        client().preloadTests(0);
        if (c.reply.hang) {
            // Waits until the server has seen the download, so that the checks below look at the
            // client in the middle of it.
            ASSERT_TRUE(engine::testing::runMainThreadUntil([&] {
                const std::vector<RecordedRequest> seen = m_server.requests();
                return !seen.empty() && seen.back().path == "/api/generalPuzzle/50/data";
            }));
            EXPECT_FALSE(client().isIdle()) << "the download is under way";
            EXPECT_TRUE(storedPuzzles().empty());
            // Lets the held request end before settle(), which would otherwise be waiting on it.
            m_server.releaseHangs();
        }
        settle();
        // State 0 means that the experiment is listed but puzzle 50 is still missing.
        EXPECT_EQ(listed(), "1:0");
        EXPECT_TRUE(storedPuzzles().empty());
        m_server.releaseHangs();

        servePuzzle(50, bytes);
        takeTargets();
        client().preloadTests(0);
        settle();
        // The experiment request asks for 4, the level before its start at 5, and the download is
        // tried again alongside it.
        EXPECT_EQ(takeTargets(), (std::vector<std::string>{"experiment?index=4", "generalPuzzle/50/data"}));
        EXPECT_EQ(listed(), "1:1");
        tessera::DataRef* data = client().loadPuzzleData(50);
        ASSERT_NE(data, nullptr);
        // Compared by pointer and size, since the body holds zero bytes.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->getBytes()), data->getSize()), bytes);
    }
    tessera::kMaxPuzzleBytes = savedLimit;
}

TEST_F(ABTestingManagerTest, EveryCallerOfAPendingDownloadIsCalledBackInOrder) {
    for (const bool served : {true, false}) {
        SCOPED_TRACE(served ? "served" : "500");
        storeFresh({});
        // The short delay keeps the download pending while the other two callers join it.
        m_server.setReply("/api/generalPuzzle/80/data",
                          served ? LoopbackReply::make(200, "abc", {}, 0.05) : LoopbackReply::make(500, "", {}, 0.05));
        std::vector<std::string> calls;
        client().preloadPuzzleData(80,
                                   [&](bool ok) { calls.push_back(std::string("first:") + (ok ? "ok" : "failed")); });
        // A caller without a callback also joins the pending download; it must neither start a
        // second one nor disturb the order of the others.
        client().preloadPuzzleData(80);
        client().preloadPuzzleData(80,
                                   [&](bool ok) { calls.push_back(std::string("second:") + (ok ? "ok" : "failed")); });
        settle();
        const std::string outcome = served ? "ok" : "failed";
        EXPECT_EQ(calls, (std::vector<std::string>{"first:" + outcome, "second:" + outcome}));
        EXPECT_EQ(takeTargets(), std::vector<std::string>{"generalPuzzle/80/data"});
        if (served) {
            // There is no settle() after this call: the callback has to run before it returns.
            client().preloadPuzzleData(80, [&](bool ok) { calls.push_back(ok ? "stored" : "?"); });
            EXPECT_EQ(calls.back(), "stored") << "a stored puzzle answers at once";
        }
    }
}

// Each case: stored experiments (their puzzles stored) and apply entries, then steps in order.
TEST_F(ABTestingManagerTest, LevelsStartEndAndChooseTheirPuzzles) {
    enum class Op { Start, Variant, Id };
    struct Step {
        Op op;
        int level;
        int expected; // Variant and Id: the result
        std::string listed;
    };
    struct Case {
        const char* name;
        std::initializer_list<std::tuple<int, int, int, State, PuzzleMap>> stored;
        std::map<int32_t, int32_t> applyList;
        std::vector<Step> steps;
    };
    // Experiment 2 covers 5 to 9: starting at 6 does nothing, 5 starts it, 9 keeps it running and
    // 10 ends it. Its map counts only while it runs, and a level without an entry gives 0. In the
    // last case level 6 has three candidates: 66 from the apply list before the start, then 60
    // from experiment 3, which is listed before 4 with its 61.
    const Case kCases[] = {
        {"nothing listed plays the default", {}, {}, {{Op::Variant, 3, 0, ""}, {Op::Id, 3, 0, ""}}},
        {"an experiment with its puzzles starts at its first level only",
         {{2, 5, 9, State::PuzzlesCached, {{5, 50}, {7, 70}}}},
         {},
         {{Op::Start, 6, 0, "2:1"},
          {Op::Variant, 7, 0, "2:1"},
          {Op::Start, 5, 0, "2:2"},
          {Op::Id, 7, 2, "2:2"},
          {Op::Id, 10, 0, "2:2"},
          {Op::Variant, 5, 50, "2:2"},
          {Op::Variant, 6, 0, "2:2"},
          {Op::Start, 9, 0, "2:2"},
          {Op::Start, 10, 0, "2:3"},
          {Op::Variant, 7, 0, "2:3"}}},
        {"the experiment's map comes before the apply list",
         {{3, 5, 9, State::PuzzlesCached, {{6, 60}}}, {4, 5, 9, State::PuzzlesCached, {{6, 61}, {8, 81}}}},
         {{6, 66}, {7, 77}},
         {{Op::Variant, 6, 66, "3:1,4:1"},
          {Op::Start, 5, 0, "3:2,4:2"},
          {Op::Variant, 6, 60, "3:2,4:2"},
          {Op::Variant, 8, 81, "3:2,4:2"},
          {Op::Variant, 7, 77, "3:2,4:2"},
          {Op::Variant, 9, 0, "3:2,4:2"}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        storeFresh(c.stored, c.applyList);
        // No preload runs in this test, so the stored apply list is loaded explicitly before the
        // first step.
        client().loadApplyListIfNeed(0);
        for (const Step& step : c.steps) {
            SCOPED_TRACE("level " + std::to_string(step.level));
            switch (step.op) {
            case Op::Start:
                client().startExperiment(step.level);
                break;
            case Op::Variant:
                EXPECT_EQ(client().getVarientPuzzleId(step.level), step.expected);
                break;
            case Op::Id:
                EXPECT_EQ(client().getExperimentId(step.level), step.expected);
                // Outside a running experiment's levels the id is 0 and the group is empty.
                EXPECT_EQ(client().getExperimentGroup(step.level), step.expected > 0 ? "G2" : "");
                break;
            }
            // Compared after every step, so the two lookups are also shown to leave the states as
            // they are.
            EXPECT_EQ(listed(), step.listed);
        }
    }
    EXPECT_TRUE(m_log.contains("Use varient puzzle id: 50 at index:5 from exp: exp2"));
    EXPECT_TRUE(m_log.contains("Use varient puzzle id: 77 at index:7 from apply list"));
    EXPECT_TRUE(m_log.contains("Experiment state => 2"));
}

// Stored replacements at levels 3 and 12 after a restart: a level is played with its replacement whichever
// level the player comes to first, and however the first preload ran.
TEST_F(ABTestingManagerTest, StoredReplacementsPlayAtEveryLevelAfterARestart) {
    struct Case {
        const char* name;
        std::optional<int> preloadAt;
        int level;
        int expected;
    };
    const Case kCases[] = {
        {"asked before any preload", std::nullopt, 12, 120},
        {"a level below the first preload", 12, 3, 31},
        {"a level above the first preload", 3, 12, 120},
    };
    servePuzzle(31, "a");
    servePuzzle(120, "b");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        storeFresh({}, {{3, 31}, {12, 120}}, 50); // the cache reaches far ahead: no experiment request
        // The client that was there during seeding is replaced by one that has to take the apply
        // list from the file.
        restart();
        if (c.preloadAt) {
            client().preloadTests(*c.preloadAt);
            settle();
        }
        EXPECT_EQ(client().getVarientPuzzleId(c.level), c.expected);
        // Without a preload it is the lookup itself that leads to the download, so this waits
        // before the store is checked.
        settle();
        EXPECT_TRUE(db().isPuzzleCached(c.expected)) << "its puzzle is downloaded";
    }
}

TEST_F(ABTestingManagerTest, AnExperimentInStateZeroAtItsFirstLevelNeverStarts) {
    // Puzzle 50 is not served yet, so its download fails and the experiment stays in state 0.
    serveExperiments({{"matchedExpList", {record(1, 5, 9, {{5, 50}})}}});
    client().preloadTests(0);
    settle();
    ASSERT_EQ(listed(), "1:0");
    client().startExperiment(5);
    EXPECT_EQ(listed(), "1:0");
    servePuzzle(50, "late");
    // The level is already being played when the puzzle arrives, so the experiment gets to state 1
    // but has missed its start.
    client().preloadTests(5);
    settle();
    EXPECT_EQ(listed(), "1:1");
    client().startExperiment(6);
    EXPECT_EQ(listed(), "1:1");
    EXPECT_EQ(client().getVarientPuzzleId(5), 0);
    // Level 10 is past the last level, 9, and ends the experiment although it never ran.
    client().startExperiment(10);
    EXPECT_EQ(listed(), "1:3");
    EXPECT_EQ(storedStates(), std::vector<std::string>{"1|3"});
}

TEST_F(ABTestingManagerTest, TagsFollowTheExperimentTheyName) {
    storeFresh({{1, 5, 9, State::PuzzlesCached, {}}, {2, 7, 12, State::PuzzlesCached, {}}});
    // Leaving experiment 2 out of the reply ends it, as the fourth step needs.
    const json listsOnlyOne = {{"matchedExpList", {record(1, 5, 9, {})}}};
    struct Step {
        const char* name;
        std::function<void()> act;
        std::string event;
    };
    // The steps build on each other. An event text such as "e:2/G2" shows the event name with the
    // experiment id and group it was tagged with; a bare "e" has no tags. The experiment started
    // last gives the tags.
    const Step kSteps[] = {
        {"before any start", [] {}, "e"},
        {"the first starts", [&] { client().startExperiment(5); }, "e:1/G1"},
        {"the second starts", [&] { client().startExperiment(7); }, "e:2/G2"},
        {"a reply drops the tagged one: the tags move to the one still running",
         [&] {
             serveExperiments(listsOnlyOne);
             client().preloadTests(8);
             settle();
         },
         "e:1/G1"},
        {"the tagged one ends after its scope", [&] { client().startExperiment(10); }, "e"},
    };
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.name);
        step.act();
        // Drops the calls that the step itself caused, so that only the event below is compared.
        testing_jni::JavaSide::takeCalls();
        Stats::onEvent("e");
        EXPECT_EQ(takeTaggedEvents(), std::vector<std::string>{step.event});
    }
    EXPECT_EQ(listed(), "1:3,2:3");

    // Another order: the untagged one ends first and leaves the tags alone.
    storeFresh({{1, 5, 9, State::PuzzlesCached, {}}, {2, 7, 12, State::PuzzlesCached, {}}});
    client().startExperiment(5);
    client().startExperiment(7);
    // Level 10 is past experiment 1's last level, 9, but within experiment 2's range of 7 to 12,
    // so only the untagged one ends.
    client().startExperiment(10);
    EXPECT_EQ(listed(), "1:3,2:2");
    testing_jni::JavaSide::takeCalls();
    Stats::onEvent("e");
    EXPECT_EQ(takeTaggedEvents(), std::vector<std::string>{"e:2/G2"});
    serveExperiments(json::object());
    client().preloadTests(10);
    settle();
    Stats::onEvent("e");
    EXPECT_EQ(takeTaggedEvents(), std::vector<std::string>{"e"}) << "a reply that drops the tagged one clears";
}

TEST_F(ABTestingManagerTest, ARestartKeepsRunningExperimentsAndNeverRevivesEndedOnes) {
    // The puzzles overlap on purpose: 51 belongs to both experiments and 52 to experiment 1 and
    // the apply list, while 50 is experiment 1's alone. That decides what may be removed when
    // experiment 1 ends.
    const json reply = {
        {"applyList", applyEntries({{11, 52}})},
        {"matchedExpList", {record(1, 5, 9, {{5, 50}, {6, 51}, {7, 52}}, "A"), record(2, 8, 12, {{8, 51}}, "B")}},
        {"endIndex", 15}};
    for (int id : {50, 51, 52}) {
        servePuzzle(id, puzzleBody(id));
    }
    serveExperiments(reply);
    client().preloadTests(0);
    settle();
    ASSERT_EQ(listed(), "1:1,2:1");
    client().startExperiment(5);
    ASSERT_EQ(listed(), "1:2,2:1");

    // The common parameters of Stats outlive restart(), so they are cleared by hand; tags seen
    // afterwards can only come from the new client.
    Stats::clearCommonParameters({"exp_id", "exp_group"});
    restart();
    EXPECT_EQ(listed(), "1:2,2:1");
    EXPECT_EQ(client().getCacheEnd(), 15);
    testing_jni::JavaSide::takeCalls();
    Stats::onEvent("e");
    EXPECT_EQ(takeTaggedEvents(), std::vector<std::string>{"e:1/A"}) << "tagged at construction";
    EXPECT_EQ(client().getVarientPuzzleId(6), 51);

    client().preloadTests(10);
    settle();
    takeTargets();
    // Level 10 ends experiment 1. Puzzle 50 then has no user left and is removed from the store.
    client().startExperiment(10);
    EXPECT_EQ(listed(), "1:3,2:1");
    EXPECT_EQ(storedPuzzles(), (std::vector<std::string>{"51", "52"})) << "51 is experiment 2's, 52 the apply list's";

    restart();
    // The ended experiment keeps its row in state 3 but is not listed after the restart.
    EXPECT_EQ(listed(), "2:1");
    // The server still lists experiment 1. Its stored row must keep it from coming back as a new
    // one, and the request asks for 7, the level before experiment 2's start at 8.
    client().preloadTests(10);
    settle();
    EXPECT_EQ(takeTargets(), std::vector<std::string>{"experiment?index=7"});
    EXPECT_EQ(listed(), "2:1");
    EXPECT_EQ(storedStates(), (std::vector<std::string>{"1|3", "2|1"}));
    EXPECT_TRUE(m_log.contains("Experiment 1 is already stored; not listed again"));
}

TEST_F(ABTestingManagerTest, RepliesLandingAfterTheClientIsGoneDoNothing) {
    m_server.setReply("/api/experiment", LoopbackReply::make(200, json{{"endIndex", 40}}.dump(), {}, 0.05));
    m_server.setReply("/api/generalPuzzle/5/data", LoopbackReply::make(200, "x", {}, 0.05));
    client().preloadTests(0);
    client().preloadPuzzleData(5);
    // Both requests must have reached the server before the restart, so that their delayed replies
    // arrive when the client that asked is gone.
    ASSERT_TRUE(m_server.waitForRequests(2));
    restart();
    // Waits for the replies to land; checking earlier would pass without showing anything.
    ASSERT_TRUE(engine::testing::runMainThreadUntilHttpIdle());
    EXPECT_EQ(db().queryPrefs("cacheEnd"), 0);
    EXPECT_FALSE(db().isPuzzleCached(5));
}

} // namespace
} // namespace exptest
