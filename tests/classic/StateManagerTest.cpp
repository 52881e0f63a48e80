/*
 * Drives the shared StateManager through its public calls and compares three things: the record in
 * memory, the "state" file and the records table. The fixture pins clock and zone, removes the
 * file, empties the table and reloads, so a test starts from a known day with no games. Bytes
 * placed by writeState() take effect at the next loadData(), and rows placed by putRecord() reach
 * the bests in memory at the next reloadHighScore(). Saves are queued, so the file is read through
 * savedFile(), which first waits for them. PointsManager, RewardHelper and Settings are shared as
 * well, so what a test sets there outlives it unless it is reset.
 */
#include "classic/StateManager.h"

#include "engine/base/Clock.h"
#include "engine/base/MainThread.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/testing/LogCapture.h"

#include "services/db/DbHelper.h"

#include "classic/FillData.h"
#include "classic/PointsManager.h"
#include "economy/RewardHelper.h"
#include "shell/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// 2024-03-13 12:00:00 UTC, a Wednesday.
constexpr int64_t kWednesdayNoonMs = 1710331200000;
// Offsets in whole days keep the pinned time at noon, because the fixture's UTC zone has no clock
// changes: three days back from the Wednesday is noon on Sunday the 10th.
constexpr int64_t kDayMs = 86400000;

// The name is appended without a separator, so the writable path has to end with one.
std::string statePath() {
    return engine::FileUtils::shared().getWritablePath() + "state";
}

// A file that is missing or cannot be opened gives an empty vector, because the iterator of a
// closed stream equals the end iterator at once.
std::vector<uint8_t> readState() {
    std::ifstream in(statePath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file directly, past the save queue. The stream closes on return, so a loadData()
// called next sees the complete bytes.
void writeState(const std::vector<uint8_t>& bytes) {
    std::ofstream out(statePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A MessagePack map with its keys in the given order (the JSON library always sorts them).
std::vector<uint8_t> mapInOrder(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries) {
    // The one-byte map header holds the count in its low four bits, which limits this helper to 15
    // entries. Ten entries give 0x8a, but sixteen would give 0x90, the header of an empty array.
    std::vector<uint8_t> out{static_cast<uint8_t>(0x80 | entries.size())};
    for (const auto& [key, value] : entries) {
        // Only the key is encoded here. The value is copied as it comes, so a caller can pick a
        // width or kind that the JSON library would not choose by itself.
        const std::vector<uint8_t> k = json::to_msgpack(json(key));
        out.insert(out.end(), k.begin(), k.end());
        out.insert(out.end(), value.begin(), value.end());
    }
    return out;
}

std::vector<uint8_t> pack(const json& v) {
    return json::to_msgpack(v);
}

class StateManagerTest : public ::testing::Test {
protected:
    // Order matters: queued writes are finished before the file is removed, or a late save would
    // bring it back. Clock, zone, table and points level are set before loadData(), so loading
    // starts from the pinned day.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // The text is copied because the pointer from getenv() may stop being valid once the
        // environment changes, which setting a zone can do.
        m_oldTz = tz != nullptr ? std::optional<std::string>(tz) : std::nullopt;
        engine::timezone::set("UTC");
        engine::wallclock::setForTesting(kWednesdayNoonMs);
        settle();
        std::filesystem::remove(statePath());
        DbHelper::shared()->clearData();
        PointsManager* points = PointsManager::shared();
        points->pointLevel = 1;
        points->pointExp = 0;
        points->levelDuration = 0;
        // The same object serves each test of the process, so this reload is what drops the record
        // left by the test before.
        m = StateManager::shared();
        m->loadData();
    }

    // Writes still queued finish under the pinned clock and zone, and only then are these given
    // back. A TZ that was not set before is removed again, not set to an empty text.
    void TearDown() override {
        settle();
        engine::wallclock::setForTesting(std::nullopt);
        if (m_oldTz) {
            engine::timezone::set(*m_oldTz);
        } else {
            ::unsetenv("TZ");
        }
    }

    // Runs every queued write, then whatever they posted back.
    static void settle() {
        // The IO queue goes first because its tasks may post to the main thread; the other way
        // round, those callbacks would leak into the next step. A write queued by a drained
        // callback is not waited for.
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
        engine::mainthread::drain();
    }

    static json savedFile() {
        settle();
        // The flags ask for exactly one value and no exceptions. Cut bytes, or bytes left over
        // after the value, give a discarded value, so a caller's checks fail instead of the test
        // throwing.
        return json::from_msgpack(readState(), true, false);
    }

    static void putRecord(const std::string& date, int record) {
        // A failed ASSERT returns from this helper only; the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(DbHelper::shared()->execSql("INSERT INTO records (date, record) VALUES (?, ?);", date, record));
    }

    static std::map<std::string, int> records() {
        std::map<std::string, int> out;
        std::unique_ptr<tessera::Cursor> rows = DbHelper::shared()->query("SELECT date, record FROM records;");
        while (rows->next()) {
            // NULL dates share the key "NULL", so several such rows show up as one entry, and a
            // repeated date keeps the row read last.
            out[rows->isNullText(0) ? "NULL" : rows->getString(0)] = rows->getInt(1);
        }
        return out;
    }

    // Keeps the order of getHighScores(), which the tests below expect as today, week, month,
    // year, all time.
    static std::vector<int> bestScores(const StateManager* manager) {
        std::vector<int> out;
        for (const HighScore& h : manager->getHighScores()) {
            out.push_back(h.score);
        }
        return out;
    }

    StateManager* m = nullptr;
    std::optional<std::string> m_oldTz;
};

TEST_F(StateManagerTest, SavedGameRoundTripsThroughTheFileWithAllTwentyTwoKeys) {
    // Reward accumulators arrive from an earlier file and must survive a save untouched.
    writeState(pack(json{{"rwdc", 1234}, {"rwda", 77}, {"csc", 5}}));
    m->loadData();

    FillData board;
    // A cell's index is x + 10 * y, so (3, 4) becomes 43, the index checked in "fid" below. The
    // second call gives index 99 directly.
    board.fill(IVec2{3, 4}, 7);
    board.fill(99, 100);
    PointsManager::shared()->pointLevel = 4;
    PointsManager::shared()->pointExp = 120;
    m->setHightScore(9000);
    m->setContinueUsed();
    m->increaseHolderUseCount();
    m->increaseRotateUseCount();
    m->increaseRotateUseCount();
    m->increaseResumeCount();
    // The two sixes make "cb6" 2; the 7 does not count towards it.
    for (int lines : {1, 2, 3, 6, 6, 7}) {
        m->increaseCombo(lines);
    }
    m->increaseDuration(0.5f);
    m->increaseDuration(12.25f);
    m->saveGameState(board, {{0, 3, 0, "10-11"}, {100, 5, 100, "1"}}, 17, 4321);

    const json file = savedFile();
    ASSERT_TRUE(file.is_object());
    EXPECT_EQ(file.size(), 22u);
    EXPECT_EQ(file["rwdc"], 1234);
    EXPECT_EQ(file["rwda"], 77);
    EXPECT_EQ(file["plv"], 4);
    EXPECT_EQ(file["pexp"], 120);
    EXPECT_EQ(file["cb2"], 1);
    EXPECT_EQ(file["cb6"], 2);
    EXPECT_EQ(file["rota"], 2);
    EXPECT_EQ(file["fid"].size(), 100u);
    EXPECT_EQ(file["fid"][43], true);
    EXPECT_EQ(file["dec"][99], 100);
    EXPECT_EQ(file["shd"][1], (json{{"pos", 100}, {"dec", 5}, {"spe", 100}, {"raw", "1"}}));
    // The map's keys go out in ascending byte order: "cb2" first, "shd" after "rwdc".
    const std::vector<uint8_t> bytes = readState();
    // The guard has to stop the test here, since the next line would step past the end of a
    // shorter vector. With 22 keys the map no longer fits the one-byte header, so a 16-bit count
    // follows 0xde.
    ASSERT_GE(bytes.size(), 7u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 7),
              (std::vector<uint8_t>{0xde, 0x00, 22, 0xa3, 'c', 'b', '2'}));

    const json before = m->getSavedDataJson();
    // The level is moved away from 4, so finding 4 after the load proves that loadData() hands the
    // saved level to PointsManager.
    PointsManager::shared()->pointLevel = 1;
    m->loadData();
    EXPECT_EQ(m->getSavedDataJson(), before);
    EXPECT_EQ(PointsManager::shared()->pointLevel, 4);
    EXPECT_EQ(m->getSavedData().shapeData.size(), 2u);
}

TEST_F(StateManagerTest, RewardAccumulatorsLoadIntoRewardHelper) {
    // Zeroed first so that leftovers cannot pass for loaded values, and zeroed again at the end
    // because SetUp() does not reset RewardHelper.
    RewardHelper::shared()->setCoinScore(0);
    RewardHelper::shared()->setKeyScore(0);
    writeState(pack(json{{"rwdc", 19999}, {"rwda", 12}, {"csc", 5}}));
    m->loadData();
    EXPECT_EQ(RewardHelper::shared()->getCoinScore(), 19999);
    EXPECT_EQ(RewardHelper::shared()->getKeyScore(), 12);
    RewardHelper::shared()->setCoinScore(0);
    RewardHelper::shared()->setKeyScore(0);
}

TEST_F(StateManagerTest, HandBuiltFileIsReadToleratingOrderWidthsKindsAndExtras) {
    engine::testing::LogCapture log;
    // Puts 55 in use first. The next file carries a text under "rwdc", and the save at the end
    // shows which of the two survived.
    writeState(pack(json{{"rwdc", 55}}));
    m->loadData();
    const std::vector<uint8_t> dur32{0xca, 0x40, 0x20, 0x00, 0x00};              // 2.5 as a 32-bit float
    const std::vector<uint8_t> csc16{0xcd, 0x30, 0x39};                          // 12345 as uint16
    const std::vector<uint8_t> pexpFloat{0xcb, 0x40, 0x5e, 0xc0, 0, 0, 0, 0, 0}; // 123.0 as a 64-bit float
    writeState(mapInOrder({
        {"zz_unknown", pack(json{{"x", 1}})},
        {"shd", pack(json::array({json{{"raw", "11-1"}, {"pos", 0}}, json{{"raw", "111"}, {"pos", 2}}, 5}))},
        {"rwdc", pack("not a number")},
        {"pexp", pexpFloat},
        {"fid", pack(json::array({true, false, true}))},
        {"dur", dur32},
        {"dec", pack(json::array({4}))},
        {"ctn", pack(1)},
        {"csc", csc16},
        {"shct", pack("9")},
    }));
    // A value other than 0, so that the 0 expected after the load can only come from loadData().
    PointsManager::shared()->levelDuration = 99;
    m->loadData();

    const SavedData& d = m->getSavedData();
    EXPECT_EQ(d.curScore, 12345);
    EXPECT_EQ(d.pointExp, 123);
    EXPECT_FLOAT_EQ(d.duration, 2.5f);
    EXPECT_EQ(d.shapeCount, 1);   // a text is not a count
    EXPECT_FALSE(d.continueUsed); // an integer is not a flag
    // Both lists keep the length found in the file, three and one; loading neither pads them to
    // 100 cells nor makes them equal in length.
    EXPECT_EQ(d.fillData, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(d.fillDecors, (std::vector<int>{4}));
    ASSERT_EQ(d.shapeData.size(), 1u); // the ragged piece and the non-map are dropped
    EXPECT_EQ(d.shapeData[0].cells, "111");
    EXPECT_EQ(d.shapeData[0].slot, 2);
    EXPECT_EQ(PointsManager::shared()->pointExp, 123);
    EXPECT_EQ(PointsManager::shared()->levelDuration, 0); // handed over from the record
    // Fields of the wrong kind are skipped one by one and do not make the file as a whole invalid.
    EXPECT_FALSE(log.contains("Invalid state file"));

    m->saveData();
    EXPECT_EQ(savedFile()["rwdc"], 55); // a bad accumulator is ignored: the one in use stays
}

TEST_F(StateManagerTest, FileThatIsNotOneMessagePackValueLeavesANewRecord) {
    const std::vector<uint8_t> good = pack(json{{"csc", 50}, {"plv", 3}});
    // The added byte is a complete nil value of its own, so this case fails only because the
    // reader insists on a single value.
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0xc0);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Cutting two bytes from `good` removes the value of "plv" and the last letter of its key.
    // "csc" with 50 is still complete, so the case shows that fields read before the break are not
    // kept.
    const Case kCases[] = {
        {"empty", {}},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 2)},
        {"bytes after the value", trailing},
        {"reserved byte", {0xc1}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::testing::LogCapture log;
        // A valid record with 10 points is loaded first. Without it, a load that left the old
        // record in place would look the same as one that made a new record.
        writeState(pack(json{{"csc", 10}}));
        m->loadData();
        writeState(c.bytes);
        // Set after the valid load, because that load hands its own level to PointsManager and
        // would replace the 6.
        PointsManager::shared()->pointLevel = 6;
        m->loadData();
        EXPECT_EQ(m->getSavedDataJson(), json(SavedData()));
        EXPECT_EQ(PointsManager::shared()->pointLevel, 6); // the points level is left alone
        // The capture lives for one round and covers both loads, so the count also shows that the
        // valid file logged nothing.
        EXPECT_EQ(log.count("Invalid state file"), 1u);
    }
    // A value that is no map is valid MessagePack and changes nothing.
    writeState(pack(json::array({1, 2})));
    // The record is still the new one from the last case, so equality with a fresh SavedData means
    // that it was left unchanged.
    m->loadData();
    EXPECT_EQ(m->getSavedDataJson(), json(SavedData()));
}

TEST_F(StateManagerTest, LastSaveWinsAndNoTemporaryFileStays) {
    FillData board;
    // All fifty saves are queued without waiting, so they may pile up. The last one carries shape
    // count 50 and score 500, the two values expected in the file.
    for (int score = 1; score <= 50; ++score) {
        m->saveGameState(board, {}, score, score * 10);
    }
    const json file = savedFile();
    EXPECT_EQ(file["csc"], 500);
    EXPECT_EQ(file["shct"], 50);
    // Listed only after savedFile() has settled the queue, as a write still under way could have
    // its temporary file in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(engine::FileUtils::shared().getWritablePath())) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.starts_with("state.tmp")) << name;
    }
}

TEST_F(StateManagerTest, ClearGameStateKeepsTheHighScoreAndResetsThePointsLevel) {
    FillData board;
    board.fill(0, 1);
    PointsManager::shared()->pointLevel = 5;
    m->setHightScore(800);
    m->setHightScore(700); // never lowered
    m->increaseDuration(40);
    m->saveGameState(board, {{1, 0, 0, "11"}}, 3, 650);
    m->clearGameState();

    // The whole record is compared with a fresh one that differs in the high score alone, so any
    // serialized field that clearGameState() forgets fails here.
    SavedData expected;
    expected.highScore = 800;
    EXPECT_EQ(m->getSavedDataJson(), json(expected));
    EXPECT_EQ(PointsManager::shared()->pointLevel, 1);
    EXPECT_EQ(savedFile()["hsc"], 800);
    EXPECT_EQ(savedFile()["fid"], json::array());

    // Gives the table and the bests in memory something to lose, so that the zeros after
    // clearData() mean something.
    putRecord("2024-03-13", 800);
    m->reloadHighScore();
    m->clearData();
    EXPECT_EQ(m->getSavedData().highScore, 0);
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(bestScores(m), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(savedFile()["hsc"], 0);
}

TEST_F(StateManagerTest, SetSavedDataEndsTheGameThenReadsWithoutSavingAgain) {
    engine::testing::LogCapture log;
    PointsManager::shared()->pointLevel = 3;
    m->setSavedData(json{{"csc", 900}, {"plv", 7}, {"shct", 4}});
    EXPECT_EQ(m->getSavedData().curScore, 900);
    EXPECT_EQ(m->getSavedData().pointLevel, 7);
    EXPECT_EQ(PointsManager::shared()->pointLevel, 1); // not handed to the points level
    // The game is ended, and saved as ended, before the JSON is read. The 900 points live in
    // memory only, until something saves them.
    EXPECT_EQ(savedFile()["csc"], 0);                  // the file holds the ended game

    m->setSavedData(json::array());
    EXPECT_TRUE(log.contains("Invalid state."));
    // The 900 points from the first call are gone although the second value was refused, because
    // ending the game comes before the check.
    EXPECT_EQ(m->getSavedData().curScore, 0);
}

TEST_F(StateManagerTest, BestsFollowTheLocalCalendar) {
    // Sunday 10th and Monday 11th March 2024 sit on either side of a week boundary.
    putRecord("2023-12-31", 5000);
    putRecord("2024-02-29", 600);
    putRecord("2024-03-10", 900);
    putRecord("2024-03-11", 300);
    putRecord("2024-03-13", 200);
    struct Case {
        const char* name;
        int64_t nowMs;
        std::vector<int> bests; // today, week, month, year, all time
    };
    // Moving the clock picks the periods: 13 March is day 73 of 2024, so 73 days back is 31
    // December 2023, where the 5000 is the best of each period. Four days forward is Sunday the
    // 17th, whose week starts on the 11th and so holds 300 but not the 900 of the 10th.
    const Case kCases[] = {
        {"Wednesday: the week starts on Monday", kWednesdayNoonMs, {200, 300, 900, 900, 5000}},
        {"the Sunday that ends the week", kWednesdayNoonMs + 4 * kDayMs, {0, 300, 900, 900, 5000}},
        {"the Sunday before belongs to the week before", kWednesdayNoonMs - 3 * kDayMs, {900, 900, 900, 900, 5000}},
        // The week has no upper bound: with the clock set back, the later March days still count for it.
        {"first of March: February is another month", kWednesdayNoonMs - 12 * kDayMs, {0, 900, 900, 900, 5000}},
        {"leap day", kWednesdayNoonMs - 13 * kDayMs, {600, 900, 600, 900, 5000}},
        {"New Year's Eve is last year", kWednesdayNoonMs - 73 * kDayMs, {5000, 5000, 5000, 5000, 5000}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::wallclock::setForTesting(c.nowMs);
        // The bests are kept in memory, so a new date counts only after this reload.
        m->reloadHighScore();
        EXPECT_EQ(bestScores(m), c.bests);
        EXPECT_EQ(m->getBestOfThisWeek(), c.bests[1]);
        EXPECT_EQ(m->getBestOfThisMonth(), c.bests[2]);
        EXPECT_EQ(m->getBestOfAll(), c.bests[4]);
    }
}

TEST_F(StateManagerTest, TodayIsTheLocalDateOfThePinnedZone) {
    // 23:30 UTC on Sunday 10th March.
    const int64_t lateSunday = kWednesdayNoonMs - 3 * kDayMs + 11 * 3600000 + 1800000;
    struct Case {
        const char* zone;
        const char* date;
    };
    // In these zone texts the sign is reversed: "JST-9" is nine hours ahead of UTC, so 23:30
    // becomes 08:30 on the 11th, while "PST8" is eight behind and gives 15:30 on the 10th.
    const Case kCases[] = {{"UTC0", "2024-03-10"}, {"JST-9", "2024-03-11"}, {"PST8", "2024-03-10"}};
    engine::wallclock::setForTesting(lateSunday);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.zone);
        DbHelper::shared()->clearData();
        engine::timezone::set(c.zone);
        m->updateDateRecords(100);
        EXPECT_EQ(records(), (std::map<std::string, int>{{c.date, 100}}));
    }
}

TEST_F(StateManagerTest, FinishedGamesKeepTheBestOfTheDay) {
    struct Step {
        int score;
        int stored; // 0: no row
    };
    // Steps build on each other: 300 after 500 leaves 500 stored, and neither 0 nor a negative
    // score creates a row.
    const Step kSteps[] = {{0, 0}, {-5, 0}, {500, 500}, {300, 500}, {700, 700}};
    for (const Step& s : kSteps) {
        SCOPED_TRACE(s.score);
        m->updateDateRecords(s.score);
        const std::map<std::string, int> rows = records();
        EXPECT_EQ(rows.empty() ? 0 : rows.at("2024-03-13"), s.stored);
        EXPECT_LE(rows.size(), 1u);
    }
    // The bests in memory are raised without a query.
    EXPECT_EQ(bestScores(m), (std::vector<int>{700, 700, 700, 700, 700}));
    // This row goes in behind StateManager's back. A query would make the all-time best 9999, so
    // 800 in all five places shows that only memory was used.
    putRecord("2020-01-01", 9999);
    m->updateDateRecords(800);
    EXPECT_EQ(bestScores(m), (std::vector<int>{800, 800, 800, 800, 800}));
}

TEST_F(StateManagerTest, BrokenAndNextRecords) {
    struct Bests {
        const char* name;
        std::vector<std::pair<std::string, int>> rows;
    };
    // Today 500, week 800, month 1000, year 1500, all time 2000.
    const Bests kStaircase{
        "staircase",
        {{"2024-03-13", 500}, {"2024-03-11", 800}, {"2024-03-02", 1000}, {"2024-01-15", 1500}, {"2023-06-01", 2000}}};
    // Today = week = 700, the rest above 800.
    const Bests kTied{"tied", {{"2024-03-13", 700}, {"2024-03-02", 900}, {"2024-01-15", 1000}, {"2023-06-01", 1100}}};
    struct Case {
        const Bests* bests;
        int score;
        HighScore broken;
        HighScore next;
    };
    // Both comparisons are strict: a score of 1000 neither breaks the month's 1000 nor has it as
    // next, giving week 800 and year 1500. On a tie the longer period wins, so 700 is reported as
    // type 2. Above every best, as with 2500, the next record falls back to the all-time one.
    const Case kCases[] = {
        {&kStaircase, 900, {2, 800}, {3, 1000}}, {&kStaircase, 2500, {5, 2000}, {5, 2000}},
        {&kStaircase, 400, {0, 0}, {1, 500}},    {&kStaircase, 1000, {2, 800}, {4, 1500}},
        {&kTied, 800, {2, 700}, {3, 900}},       {&kTied, 700, {0, 0}, {3, 900}},
        {&kTied, 600, {0, 0}, {2, 700}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.bests->name << " " << c.score);
        DbHelper::shared()->clearData();
        for (const auto& [date, record] : c.bests->rows) {
            putRecord(date, record);
        }
        m->reloadHighScore();
        const HighScore broken = m->getBreakHighScore(c.score);
        const HighScore next = m->getNextHighScore(c.score);
        EXPECT_EQ(std::pair(broken.type, broken.score), std::pair(c.broken.type, c.broken.score));
        EXPECT_EQ(std::pair(next.type, next.score), std::pair(c.next.type, c.next.score));
    }
    // With no records at all every best is 0: a positive score breaks the all-time 0.
    DbHelper::shared()->clearData();
    m->reloadHighScore();
    EXPECT_EQ(m->getBreakHighScore(10).type, HighScore::kAllTime);
}

TEST_F(StateManagerTest, MergeSkipsWhatIsNoDayAndKeepsTheLargerRecord) {
    putRecord("2024-03-01", 400);
    putRecord("2024-03-02", 900);
    const json downloaded = {
        {"2024-03-01", 600},                       // higher: taken
        {"2024-03-02", 500},                       // lower: the local one stays
        {"2024-03-03", 250.7},                     // a float is read as an int
        {"2024-03-04", 0},                         // not above 0
        {"2024-13-01", 900},                       // month 13: date() is NULL
        {"2024-02-32", 900},                       // day 32
        {"2023-02-29", 900},                       // no leap year: not a real day
        {"2024-04-31", 900},   {"2024-3-05", 900}, // not the pattern
        {"yesterday", 900},
    };
    EXPECT_TRUE(m->updateDataRecords(downloaded));
    EXPECT_EQ(records(), (std::map<std::string, int>{{"2024-03-01", 600}, {"2024-03-02", 900}, {"2024-03-03", 250}}));
    EXPECT_EQ(m->getBestOfThisMonth(), 900); // reloaded

    // Syncing again changes nothing: no NULL-dated rows pile up.
    EXPECT_TRUE(m->updateDataRecords(downloaded));
    // A single NULL-dated row would already show here as a fourth key.
    EXPECT_EQ(records().size(), 3u);

    // A null value and an empty object both count as success with nothing to merge.
    EXPECT_TRUE(m->updateDataRecords(json()));
    EXPECT_TRUE(m->updateDataRecords(json::object()));
}

TEST_F(StateManagerTest, MergeOfAReplyThatIsNotRecordsReportsFailure) {
    EXPECT_FALSE(m->updateDataRecords(json::array({1})));
    EXPECT_FALSE(m->updateDataRecords(json("2024-03-01")));
    // Keys run in order; the bad value stops the merge, and what came before it stays merged.
    EXPECT_FALSE(m->updateDataRecords(json{{"2024-03-01", 100}, {"2024-03-02", "lots"}, {"2024-03-03", 300}}));
    EXPECT_EQ(records(), (std::map<std::string, int>{{"2024-03-01", 100}}));
    // The bests are reloaded even though the merge reported failure, so memory agrees with the
    // rows already written.
    EXPECT_EQ(m->getBestOfAll(), 100);
}

TEST_F(StateManagerTest, UploadHoldsTheDaysOfTheFiveBests) {
    EXPECT_TRUE(m->getSavedDataByJson().is_null());
    putRecord("2023-06-01", 2000);
    putRecord("2023-07-01", 100); // best of nothing
    putRecord("2024-01-15", 1500);
    putRecord("2024-02-20", 50); // best of nothing
    putRecord("2024-03-02", 1000);
    putRecord("2024-03-11", 800);
    putRecord("2024-03-13", 500);
    // No reload comes before this call, so the days are read from the table itself. On the pinned
    // Wednesday each of the five periods has its best on a different day, hence five entries.
    EXPECT_EQ(m->getSavedDataByJson(), (json{{"2023-06-01", 2000},
                                             {"2024-01-15", 1500},
                                             {"2024-03-02", 1000},
                                             {"2024-03-11", 800},
                                             {"2024-03-13", 500}}));
}

TEST_F(StateManagerTest, NotificationAsksOnceTheFinishedGamesReachTheRemoteValue) {
    // Without a Java side the remote value reads 0.
    for (auto [finished, ask] : {std::pair{-1, false}, {0, true}, {5, true}}) {
        Settings::set(Settings::kFinishCount, finished);
        EXPECT_EQ(m->isNeedShowNotification(), ask) << finished;
    }
    // SetUp() does not reset Settings, so the count would otherwise carry over into later tests.
    Settings::clearAllData();
}

} // namespace
