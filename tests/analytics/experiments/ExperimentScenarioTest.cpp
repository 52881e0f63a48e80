// A level-based game driving the experiment client over levels 0 to 12 against a scripted server, with a
// fault on each kind of request and a relaunch after level 6. Each half runs in a process of its own on one
// writable folder; the parent checks what the folder holds at the end.
#include "ExperimentFixture.h"

#include "engine/io/FileUtils.h"

#include "analytics/DataRef.h"
#include "tests/support/Relaunch.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <unistd.h>

namespace exptest {
namespace {

constexpr const char* kDirVariable = "TESSERA_EXPERIMENT_RELAUNCH_DIR";

const char* relaunchDir() {
    return std::getenv(kDirVariable);
}

int runChild(const std::string& filter, const std::string& dir) {
    return testsupport::runThisBinary(filter, {{kDirVariable, dir}});
}

TEST(ExperimentScenario, LevelsZeroToTwelveAcrossARelaunch) {
    engine::testing::TempDir shared(false);
    ASSERT_EQ(runChild("ExperimentRelaunch.FirstRun", shared.path()), 0);
    ASSERT_EQ(runChild("ExperimentRelaunch.SecondRun", shared.path()), 0);

    dbtest::RawDb db(shared.file("abtesting.db"));
    EXPECT_EQ(db.rows("SELECT id, name, start, end, groupName, hex(conf), state FROM experiments"),
              std::vector<std::string>{"1|exp1|5|9|B|929205CD01F59207CD01F6|3"});
    EXPECT_EQ(db.rows("SELECT idx, puzzle_id FROM apply_list ORDER BY idx"),
              (std::vector<std::string>{"3|504", "11|503"}));
    EXPECT_EQ(db.rows("SELECT id, hex(data) FROM puzzles ORDER BY id"),
              (std::vector<std::string>{"503|00353033353033", "504|00353034353034"}));
    EXPECT_EQ(db.rows("SELECT k, v FROM prefs"), std::vector<std::string>{"cacheEnd|20"});
}

/// What one process of the game does: a server of its own, the process-wide client, one level at a time.
class Game {
public:
    Game() {
        engine::FileUtils::shared().setWritablePath(relaunchDir());
        kBaseUrl = m_server.url("/api/");
        tessera::kRequestTimeoutSeconds = 15;
        testing_jni::JavaSide::setConfig(json::object());
        for (int id : {501, 502, 503, 504}) {
            servePuzzle(id);
        }
    }
    ~Game() { m_server.releaseHangs(); }

    LoopbackServer& server() { return m_server; }
    void servePuzzle(int id) {
        const std::string bytes = std::string(1, '\0') + std::to_string(id) + std::to_string(id);
        m_server.setReply("/api/generalPuzzle/" + std::to_string(id) + "/data", LoopbackReply::make(200, bytes));
    }

    /// Plays one level: asks ahead, starts it, picks its puzzle (0 when the default one) and reports the start.
    int play(int level) {
        tessera::ABTestingManager* client = tessera::ABTestingManager::shared();
        client->preloadTests(level);
        EXPECT_TRUE(engine::testing::runMainThreadUntil([&] { return client->getImpl().isIdle(); }));
        client->startExperiment(level);
        const int puzzleId = client->getVarientPuzzleId(level);
        if (puzzleId > 0) {
            tessera::DataRef* data = client->loadPuzzleData(puzzleId);
            EXPECT_NE(data, nullptr) << "level " << level;
            if (data != nullptr) {
                EXPECT_EQ(data->getSize(), 7u);
            }
        }
        Stats::onEvent("Level_start", {{"level", level}});
        return puzzleId;
    }

    /// The Level_start events since the last take, as "level" or "level:id/group".
    static std::vector<std::string> takeLevelStarts() {
        std::vector<std::string> out;
        for (const std::string& event : takeTaggedEvents()) {
            if (event.starts_with("Level_start")) {
                out.push_back(event.substr(std::string("Level_start").size()));
            }
        }
        return out;
    }

    /// How many requests each path got.
    std::map<std::string, int> counts() const {
        std::map<std::string, int> out;
        for (const RecordedRequest& r : m_server.requests()) {
            ++out[r.target.substr(5)];
        }
        return out;
    }

private:
    engine::testing::LogCapture m_log;
    LoopbackServer m_server;
};

const json kExperimentReply = {
    {"applyList", applyEntries({{11, 503}, {3, 504}})},
    {"matchedExpList", {record(1, 5, 9, {{5, 501}, {7, 502}}, "B")}},
    {"endIndex", 12},
};
// Set later in the second process: the server no longer lists the experiment.
const json kAfterReply = {{"matchedExpList", json::array()}, {"endIndex", 20}};

void endChild() {
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
}

/// The expected tags of consecutive Level_start events: the experiment's, or none.
std::vector<std::string> tags(std::initializer_list<bool> tagged) {
    std::vector<std::string> out;
    for (const bool t : tagged) {
        out.push_back(t ? ":1/B" : "");
    }
    return out;
}

TEST(ExperimentRelaunch, FirstRun) {
    if (relaunchDir() == nullptr) {
        GTEST_SKIP() << "runs as the first process of ExperimentScenario.LevelsZeroToTwelveAcrossARelaunch";
    }
    Game game;
    testing_jni::JavaSide::takeCalls();
    std::vector<int> played;
    game.server().setReply("/api/experiment", LoopbackReply::make(500, "{}"));
    played.push_back(game.play(0));
    game.server().setReply("/api/experiment", LoopbackReply::make(200, kExperimentReply.dump()));
    game.server().setReply("/api/generalPuzzle/502/data", LoopbackReply::truncated(200,
                                                                                   "\0"
                                                                                   "502502",
                                                                                   3));
    game.server().setReply("/api/generalPuzzle/503/data", LoopbackReply::make(500, ""));
    played.push_back(game.play(1));
    game.servePuzzle(502);
    for (int level = 2; level <= 6; ++level) {
        played.push_back(game.play(level));
    }
    EXPECT_EQ(played, (std::vector<int>{0, 0, 0, 504, 0, 501, 0}));
    EXPECT_EQ(Game::takeLevelStarts(), tags({false, false, false, false, false, true, true}));
    EXPECT_EQ(game.counts(), (std::map<std::string, int>{{"experiment?index=0", 1},
                                                         {"experiment?index=1", 1},
                                                         {"experiment?index=4", 5},
                                                         {"generalPuzzle/501/data", 1},
                                                         {"generalPuzzle/502/data", 2},
                                                         {"generalPuzzle/503/data", 1},
                                                         {"generalPuzzle/504/data", 1}}));
    endChild();
}

TEST(ExperimentRelaunch, SecondRun) {
    if (relaunchDir() == nullptr) {
        GTEST_SKIP() << "runs as the second process of ExperimentScenario.LevelsZeroToTwelveAcrossARelaunch";
    }
    Game game;
    testing_jni::JavaSide::takeCalls();
    std::vector<int> played;
    game.server().setReply("/api/experiment", LoopbackReply::hanging());
    // Short only for the hanging request: the level waits for its time-out.
    tessera::kRequestTimeoutSeconds = 0.3;
    played.push_back(game.play(7));
    tessera::kRequestTimeoutSeconds = 15;
    game.server().releaseHangs();
    game.server().setReply("/api/experiment", LoopbackReply::make(200, kExperimentReply.dump()));
    played.push_back(game.play(8));
    played.push_back(game.play(9));
    game.server().setReply("/api/experiment", LoopbackReply::make(200, kAfterReply.dump()));
    for (int level = 10; level <= 12; ++level) {
        played.push_back(game.play(level));
    }
    EXPECT_EQ(played, (std::vector<int>{502, 0, 0, 0, 503, 0}));
    EXPECT_EQ(Game::takeLevelStarts(), tags({true, true, true, false, false, false}));
    EXPECT_EQ(game.counts(), (std::map<std::string, int>{{"experiment?index=4", 4}, {"generalPuzzle/503/data", 1}}));
    endChild();
}

} // namespace
} // namespace exptest
