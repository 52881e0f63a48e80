/*
 * Checks the saved state of the falling-block mode through its real file: a test puts bytes or a
 * saved game on disk, then loads them into a second manager and compares. Saves are finished on
 * the shared IO queue, so the fixture waits for that queue to go idle before it deletes, reloads
 * or tears down. The hex record and the record built in code describe the same game and have to
 * change together. Some tests also go through process-wide managers, whose state outlives a single
 * store.
 */
#include "tetris/TetrisStateManager.h"

#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/testing/LogCapture.h"

#include "framework/scene/NodeTemplates.h"

#include "classic/ClassicNodeFixture.h"
#include "classic/LevelManager.h"
#include "classic/detail/MsgPack.h"
#include "social/AccountStore.h"
#include "tetris/TetrisDrawer.h"
#include "tetris/TetrisFillData.h"
#include "tetris/TetrisLevelManager.h"
#include "tetris/TetrisShape.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Spaces between byte pairs are skipped, so "a3 03" gives 0xa3 and 0x03. A lone digit at the end
// is dropped, because the loop needs two characters to go on.
std::vector<uint8_t> fromHex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

// One small record: level 3, experience 40, best 900, score 250, 12.5 s, piece "11-11" of decor 1 at (6, 3),
// a board of two cells and a queue of one. Keys ascending, the duration a 64-bit float.
const char* const kRecordHex = "8a"
                               "a3636578 28"
                               "a3636c76 03"
                               "a3637363 ccfa"
                               "a3637364 82 a3646563 01 a3726177 a531312d3131"
                               "a3637370 cd0306"
                               "a3646563 92 01 64"
                               "a3647572 cb4029000000000000"
                               "a3666964 92 c3 c2"
                               "a3687363 cd0384"
                               "a3736864 91 82 a3646563 01 a3726177 a431313131";

// Gives each test an empty state path and offers direct access to the file's bytes next to the
// manager's own way of reading them.
class TetrisStateManagerTest : public classictest::ClassicNodeTest {
protected:
    void SetUp() override {
        classictest::ClassicNodeTest::SetUp();
        // A write still queued at this point could land after the removal below and bring a state
        // file back.
        settle();
        // remove_all copes with a missing path, a plain file and the folder that the failed-write
        // test puts there.
        std::filesystem::remove_all(TetrisStateManager::statePath());
    }
    void TearDown() override {
        // Queued writes finish before the base class takes its environment down.
        settle();
        classictest::ClassicNodeTest::TearDown();
    }

    static void settle() { engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO); }

    static void writeFile(const std::vector<uint8_t>& bytes) {
        // Opening for output truncates, so a table-driven test can write one case over another
        // without leftovers. The stream closes on return, and the bytes are there for the next
        // reopen().
        std::ofstream out(TetrisStateManager::statePath(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<uint8_t> readFile() {
        std::ifstream in(TetrisStateManager::statePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The store as a relaunch sees it.
    static std::unique_ptr<TetrisStateManager> reopen() {
        // Without the wait, the load could run before a save just made has reached the disk.
        settle();
        auto store = std::make_unique<TetrisStateManager>();
        store->loadData();
        return store;
    }
    // The same values as kRecordHex, field by field; the fixture test compares the two byte for
    // byte.
    static TetrisSavedData smallRecord() {
        TetrisSavedData d;
        d.level = 3;
        d.exp = 40;
        d.bestScore = 900;
        d.score = 250;
        d.duration = 12.5f;
        d.position = {6, 3};
        d.fallingShape = {1, "11-11"};
        d.fillData = {true, false};
        d.fillDecors = {1, 100};
        d.shapeData = {{1, "1111"}};
        return d;
    }
};

TEST_F(TetrisStateManagerTest, NoFileGivesANewGame) {
    auto store = reopen();
    EXPECT_EQ(store->getLevel(), 1);
    EXPECT_EQ(store->getExp(), 0);
    EXPECT_EQ(store->getScore(), 0);
    EXPECT_EQ(store->getBestScore(), 0);
    EXPECT_FALSE(store->hasSavedGame());
}

TEST_F(TetrisStateManagerTest, AFileThatIsNoMessagePackIsReportedAndGivesANewGame) {
    // The first byte, 0x6e, is by itself a complete MessagePack integer, so this input is refused
    // because of what follows it. 0xc1 is a code the format leaves unused.
    writeFile({'n', 'o', 't', ' ', 'm', 's', 'g', 0xc1});
    engine::testing::LogCapture log;
    auto store = reopen();
    EXPECT_TRUE(log.contains("Invalid state file"));
    EXPECT_EQ(store->getLevel(), 1);
    EXPECT_EQ(store->getBestScore(), 0);
}

TEST_F(TetrisStateManagerTest, KeysOfTheWrongKindKeepTheirDefaultsAndTheOthersAreRead) {
    struct Case {
        const char* name;
        nlohmann::json file;
        int level, score;
        size_t cells;
        std::string fallingRaw;
    };
    // A braced list made up of pairs that start with a text turns into a JSON object, while {1,
    // "11"} stays an array. That is how the third case gets a falling piece of the wrong kind. In
    // the second case one number among the flags costs the entire list: the expected cell count is
    // 0, not 2.
    const Case kCases[] = {
        {"level a text", {{"clv", "3"}, {"csc", 250}}, 1, 250, 0, ""},
        {"a number inside the flags", {{"fid", {true, 1, false}}, {"csc", 10}}, 1, 10, 0, ""},
        {"the falling piece an array", {{"csd", {1, "11"}}, {"clv", 4}}, 4, 0, 0, ""},
        {"the falling piece read", {{"csd", {{"dec", "x"}, {"raw", "11"}}}, {"fid", {true, false}}}, 1, 0, 2, "11"},
        {"no object", nlohmann::json::array({1, 2}), 1, 0, 0, ""},
        // Levels and scores grow by addition: a damaged one keeps the default rather than overflow later.
        {"the lowest level", {{"clv", INT32_MIN}, {"csc", 30}}, 1, 30, 0, ""},
        {"level 0", {{"clv", 0}}, 1, 0, 0, ""},
        {"the highest score", {{"csc", INT32_MAX}, {"clv", 2}}, 2, 0, 0, ""},
        {"a negative score", {{"csc", -1}}, 1, 0, 0, ""},
    };
    engine::testing::LogCapture quiet;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        writeFile(nlohmann::json::to_msgpack(c.file));
        auto store = reopen();
        EXPECT_EQ(store->getLevel(), c.level);
        EXPECT_EQ(store->getScore(), c.score);
        EXPECT_EQ(store->getFillData().size(), c.cells);
        EXPECT_EQ(store->getSavedData().fallingShape.raw, c.fallingRaw);
        // Holds for the whole table: even the piece that is read has "x" for its decor, which
        // leaves the default 0 beside a valid raw text.
        EXPECT_EQ(store->getSavedData().fallingShape.decor, 0);
    }
}

TEST_F(TetrisStateManagerTest, TheStoredFormMatchesTheFixtureAndReadsBack) {
    // Pins the written bytes, including key order and number widths; the rest of the test covers
    // the reading side.
    EXPECT_EQ(classic_detail::toMsgpackWide(toJson(smallRecord())), fromHex(kRecordHex));

    writeFile(fromHex(kRecordHex));
    auto store = reopen();
    const TetrisSavedData& d = store->getSavedData();
    EXPECT_EQ(d.level, 3);
    EXPECT_EQ(d.exp, 40);
    EXPECT_EQ(d.bestScore, 900);
    EXPECT_EQ(d.score, 250);
    EXPECT_FLOAT_EQ(d.duration, 12.5f);
    EXPECT_EQ(d.position, (IVec2{6, 3}));
    EXPECT_EQ(d.fallingShape.raw, "11-11");
    EXPECT_EQ(d.fallingShape.decor, 1);
    EXPECT_EQ(d.fillData, (std::vector<bool>{true, false}));
    EXPECT_EQ(d.fillDecors, (std::vector<int>{1, 100}));
    // Fatal, because the next check indexes the first entry.
    ASSERT_EQ(d.shapeData.size(), 1u);
    EXPECT_EQ(d.shapeData[0].raw, "1111");

    // Older writers kept the duration in 32 bits.
    std::string narrow = kRecordHex;
    // Swaps nine bytes for five: 12.5 is 0x4029000000000000 as a 64-bit float and 0x41480000 as a
    // 32-bit one. The map header counts entries and not bytes, so nothing else in the record has
    // to change.
    narrow.replace(narrow.find("cb4029000000000000"), 18, "ca41480000");
    writeFile(fromHex(narrow));
    EXPECT_FLOAT_EQ(reopen()->getSavedData().duration, 12.5f);
}

TEST_F(TetrisStateManagerTest, ThePiecePositionRoundTripsAndNoPieceReadsAs255) {
    TetrisFillData board;
    auto* queue = tessera::make<TetrisDrawer>(scene.get());
    queue->initShapes();
    auto* piece = tessera::make<TetrisShape>(scene.get(), "010-111", 54, 1);
    ASSERT_NE(piece, nullptr);

    auto store = std::make_unique<TetrisStateManager>();
    store->saveGameState(board, *queue, {6, 3}, piece);
    auto back = reopen();
    EXPECT_EQ(back->getSavedData().position, (IVec2{6, 3}));
    EXPECT_EQ(back->getSavedData().fallingShape.raw, "010-111");
    // An empty board still stores a flag for each of its 12 x 16 = 192 cells.
    EXPECT_EQ(back->getFillData().size(), 192u);
    EXPECT_EQ(back->getShapeData().size(), 6u);

    // The fixture record holds (6, 3) as 0x0306, the row in the high byte and the column in the
    // low one. In a byte, -1 is 0xff, which is why no position comes back as 255 in both
    // coordinates.
    store->saveGameState(board, *queue, {-1, -1}, nullptr);
    back = reopen();
    EXPECT_EQ(back->getSavedData().position, (IVec2{255, 255}));
    EXPECT_EQ(back->getSavedData().fallingShape.raw, "");
}

TEST_F(TetrisStateManagerTest, TheBestScoreOnlyRises) {
    TetrisStateManager store;
    store.setScore(500);
    store.setScore(300);
    EXPECT_EQ(store.getScore(), 300);
    EXPECT_EQ(store.getBestScore(), 500);
    store.setScore(800);
    EXPECT_EQ(store.getBestScore(), 800);
}

TEST_F(TetrisStateManagerTest, AGameIsResumableWithAScoreAndSixValidQueueEntries) {
    const std::vector<TetrisShapeSaveData> six(6, {1, "1111"});
    std::vector<TetrisShapeSaveData> ragged = six;
    // The rows are two cells and one cell wide. The bad entry sits in the middle of the queue, so
    // looking at the first or last entry would not find it.
    ragged[3].raw = "11-1";
    struct Case {
        const char* name;
        int score;
        std::vector<TetrisShapeSaveData> queue;
        bool resumable;
    };
    // Each refused case breaks one condition and meets the others. The accepted one leaves the
    // board and the falling piece unset, so neither is needed to resume.
    const Case kCases[] = {
        {"score 0", 0, six, false},
        {"five entries", 100, {six.begin(), six.begin() + 5}, false},
        {"one ragged text", 100, ragged, false},
        {"six valid", 100, six, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TetrisSavedData d;
        d.score = c.score;
        d.shapeData = c.queue;
        writeFile(nlohmann::json::to_msgpack(toJson(d)));
        EXPECT_EQ(reopen()->hasSavedGame(), c.resumable);
    }
}

TEST_F(TetrisStateManagerTest, ClearingTheGameKeepsTheBestAndTheFallingEntryAndAWipeZeroesTheBest) {
    writeFile(fromHex(kRecordHex));
    auto store = reopen();
    // Moves the shared level manager away from its start values; otherwise the level and delay
    // checks further down could pass without any reset.
    TetrisLevelManager::shared()->initScore(2500, 4, 30);
    // Nothing saves explicitly before the reload, so the clear has to write the file itself. The
    // same goes for clearData() below.
    store->clearGameState();
    auto back = reopen();
    EXPECT_EQ(back->getBestScore(), 900);
    EXPECT_EQ(back->getSavedData().fallingShape.raw, "11-11");
    EXPECT_EQ(back->getScore(), 0);
    EXPECT_EQ(back->getLevel(), 1);
    EXPECT_TRUE(back->getFillData().empty());
    EXPECT_TRUE(back->getShapeData().empty());
    EXPECT_EQ(TetrisLevelManager::shared()->level, 1);
    EXPECT_FLOAT_EQ(TetrisLevelManager::shared()->getDelay(), 1.1f);

    back->clearData();
    EXPECT_EQ(reopen()->getBestScore(), 0);
}

TEST_F(TetrisStateManagerTest, ARunOfSavesKeepsOneWriteWaitingAndTheLastLands) {
    auto store = std::make_unique<TetrisStateManager>();
    // Hold the IO queue so that every save meets a waiting write.
    std::promise<void> release;
    // A shared_future can be copied along with the task, which a plain future cannot.
    std::shared_future<void> gate = release.get_future().share();
    // Relies on the IO queue running one task at a time: this one blocks it until the promise is
    // fulfilled.
    engine::TaskPool::shared().enqueue(engine::TaskPool::Queue::IO, [gate] { gate.wait(); });
    const long before = store->getWritesDone();
    for (int i = 1; i <= 100; ++i) {
        store->setScore(i);
        store->saveData();
        // If this assertion leaves the test early, destroying the promise also ends the wait, so
        // the settle() in TearDown does not hang.
        ASSERT_LE(store->getWritesWaiting(), 1);
    }
    release.set_value();
    settle();
    // A hundred saves end in one write, and the score of 100 below shows that it carries the
    // latest state, not the one from when it was queued.
    EXPECT_EQ(store->getWritesDone() - before, 1);
    EXPECT_EQ(store->getWritesWaiting(), 0);
    EXPECT_EQ(reopen()->getScore(), 100);

    store->setScore(101);
    store->saveData();
    EXPECT_EQ(reopen()->getScore(), 101) << "a save after the write gets a write of its own";
}

TEST_F(TetrisStateManagerTest, AFailedWriteIsLoggedAndTheNextSaveHealsIt) {
    // A folder in the file's place: the replacing rename fails.
    std::filesystem::create_directories(TetrisStateManager::statePath() + "/blocker");
    auto store = std::make_unique<TetrisStateManager>();
    store->setScore(40);
    {
        engine::testing::LogCapture log;
        store->saveData();
        // The message comes from the IO task, so the log is complete once the queue is idle.
        settle();
        EXPECT_TRUE(log.contains("could not be written"));
    }
    std::filesystem::remove_all(TetrisStateManager::statePath());
    // A value other than 40 tells this save apart from the one that failed.
    store->setScore(41);
    store->saveData();
    EXPECT_EQ(reopen()->getScore(), 41);
}

TEST_F(TetrisStateManagerTest, TheModeIsLockedBelowPlayerLevelFive) {
    LevelManager* levels = LevelManager::shared();
    // The level manager is shared by the process, so its level is put back at the end. The checks
    // between are non-fatal, which lets the restoring line run even when they fail.
    const int kept = levels->curLevel;
    TetrisStateManager store;
    levels->curLevel = 4;
    EXPECT_TRUE(store.isLocked());
    levels->curLevel = 5;
    EXPECT_FALSE(store.isLocked());
    levels->curLevel = kept;
}

TEST_F(TetrisStateManagerTest, WipingTheAccountsDataWipesTheFallingBlockGame) {
    // Uses the shared instance because the account wipe has to reach that one. The reopened store
    // proves the file was reset, the last check that the copy in memory was too.
    TetrisStateManager* shared = TetrisStateManager::shared();
    shared->setScore(700);
    shared->saveData();
    settle();
    ASSERT_EQ(reopen()->getBestScore(), 700);
    AccountStore::shared()->clearData();
    auto back = reopen();
    EXPECT_EQ(back->getBestScore(), 0);
    EXPECT_EQ(back->getScore(), 0);
    EXPECT_EQ(shared->getBestScore(), 0);
}

} // namespace
