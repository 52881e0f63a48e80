/*
 * Drives the experiment store through its public calls and checks the outcome from two sides: the
 * value a call returns and the rows a separate raw connection then finds in abtesting.db. A table
 * of cases covers single operations, each on a newly created file. Separate tests cover the
 * schema, binary puzzle data and recovery from a damaged file. Setup rows go in through the raw
 * connection after db() has created the tables, and restart() forces the next db() to open the
 * file again.
 */
#include "ExperimentFixture.h"

#include "analytics/DataRef.h"

#include <cstdio>
#include <fstream>
#include <functional>

namespace exptest {
namespace {

class ExperimentDBTest : public ExperimentTest {
protected:
    // Returns a new handle by value, so one used inside a single expression is destroyed when that
    // full expression ends and does not linger while the store works on the file.
    dbtest::RawDb raw() { return dbtest::RawDb(m_dir.file("abtesting.db")); }
};

TEST_F(ExperimentDBTest, FreshFileHasTheFourTablesAtVersionOneAndReopeningCreatesNothing) {
    db();
    restart();
    // The stored CREATE text is compared character by character, so even a spacing change in the
    // schema fails here. The type filter leaves out the index SQLite makes for the text key of
    // prefs.
    EXPECT_EQ(raw().rows("SELECT name, sql FROM sqlite_master WHERE type='table' ORDER BY name"),
              (std::vector<std::string>{
                  "apply_list|CREATE TABLE apply_list (idx INTEGER NOT NULL PRIMARY KEY,puzzle_id INTEGER NOT NULL)",
                  "experiments|CREATE TABLE experiments (id INTEGER NOT NULL PRIMARY KEY,name TEXT,start INTEGER NOT "
                  "NULL,end INTEGER NOT NULL,groupName TEXT NOT NULL,conf BLOB,state INTEGER NOT NULL DEFAULT 0)",
                  "prefs|CREATE TABLE prefs (k TEXT NOT NULL PRIMARY KEY,v INTEGER NOT NULL DEFAULT 0)",
                  "puzzles|CREATE TABLE puzzles (id INTEGER NOT NULL PRIMARY KEY,data BLOB)",
              }));
    EXPECT_EQ(raw().version(), 1);

    // A table dropped behind the store's back stays dropped: a second open runs no CREATE.
    raw().exec("DROP TABLE prefs;");
    db();
    EXPECT_EQ(raw().rows("SELECT count(*) FROM sqlite_master WHERE type='table'"), std::vector<std::string>{"3"});
    EXPECT_EQ(raw().version(), 1);
}

// Each case: rows put into a fresh store, one call and its result, then the rows of a query afterwards.
TEST_F(ExperimentDBTest, OperationsOnStoredRows) {
    const std::string exp7 = "INSERT INTO experiments VALUES (7, 'old', 1, 2, 'A', X'90', 1);";
    const std::string puzzle7 = "INSERT INTO puzzles VALUES (7, X'00');";
    // Outcomes are flattened to a string so that one comparison serves booleans, numbers and whole
    // lists alike. std::function is needed because each lambda has its own type.
    struct Case {
        const char* name;
        std::string setup;
        std::function<std::string(ExperimentDB&)> call;
        std::string result;
        std::string rowsQuery;
        std::vector<std::string> rows;
    };
    const auto insert = [](std::tuple<int, int, int, State, PuzzleMap> row) {
        // The row is captured by copy because the returned lambda runs long after this call has
        // ended.
        return [row](ExperimentDB& db) {
            engine::RefVector<Experiment> list = experiments({row});
            return std::string(db.insertExperiment(list.front()) ? "stored" : "refused");
        };
    };
    const auto ongoing = [](ExperimentDB& db) {
        engine::RefVector<Experiment> list;
        db.queryOngoingExperiment(list);
        std::string out;
        for (const Experiment* e : list) {
            out += std::to_string(e->id) + "|" + e->name + "|" + std::to_string(e->scopeMin) + "-" +
                   std::to_string(e->scopeMax) + "|" + e->groupName + "|" + std::to_string(static_cast<int>(e->state)) +
                   "|";
            // Sorting a copy makes the text independent of the map's own iteration order. Each
            // pair ends in a space and each experiment in a semicolon, as in "9|n|5-9|C|2|5>101
            // 6>102 ;".
            std::vector<std::pair<int, int>> map(e->puzzleMap.begin(), e->puzzleMap.end());
            std::sort(map.begin(), map.end());
            for (const auto& [level, puzzleId] : map) {
                out += std::to_string(level) + ">" + std::to_string(puzzleId) + " ";
            }
            out += ";";
        }
        return out;
    };
    const auto cached = [](std::vector<int32_t> ids) {
        return [ids](ExperimentDB& db) { return std::string(db.isPuzzleCached(ids) ? "true" : "false"); };
    };
    // Pasted into SQL text, the quote would end the literal and the rest would run as a DROP
    // TABLE. As a bound value it must come back unchanged.
    const std::string hostile = "x'); DROP TABLE experiments; --";
    const std::string allRows = "SELECT id, name, start, end, groupName, hex(conf), state FROM experiments";
    // In the conf bytes 92 opens an array of two and 90 is an empty array, so 92 920565 920666
    // reads as 5>101 and 6>102. Two rows must fail to decode: 92C1 promises two elements but
    // continues with a byte MessagePack never uses, and 9192CF000000010000000005 is well formed
    // but has the key 4294967296, too large for a 32-bit int. Both experiments are left out of the
    // result and their state goes from 1 to 3.
    const Case kCases[] = {
        {"a new experiment is stored with its map as MessagePack pairs",
         "",
         insert({3, 5, 9, State::New, {{5, 101}, {6, 102}}}),
         "stored",
         allRows,
         {"3|exp3|5|9|G3|92920565920666|0"}},
        {"an empty map is stored as an empty array",
         "",
         insert({4, 0, 1, State::New, {}}),
         "stored",
         allRows,
         {"4|exp4|0|1|G4|90|0"}},
        {"a stored id is refused and keeps its row",
         exp7,
         insert({7, 5, 9, State::New, {}}),
         "refused",
         allRows,
         {"7|old|1|2|A|90|1"}},
        {"ongoing skips ended rows and reads maps back",
         exp7 + "INSERT INTO experiments VALUES (8, 'e', 0, 0, 'B', X'90', 3);"
                "INSERT INTO experiments VALUES (9, 'n', 5, 9, 'C', X'92920565920666', 2);",
         ongoing,
         "7|old|1-2|A|1|;9|n|5-9|C|2|5>101 6>102 ;",
         "SELECT id, state FROM experiments",
         {"7|1", "8|3", "9|2"}},
        {"a map that does not decode ends its experiment",
         "INSERT INTO experiments VALUES (5, 'bad', 0, 9, 'B', X'92C1', 1);"
         "INSERT INTO experiments VALUES (6, 'pair', 0, 9, 'B', X'9192CF000000010000000005', 1);",
         ongoing,
         "",
         "SELECT id, state FROM experiments",
         {"5|3", "6|3"}},
        {"the state is written",
         exp7,
         [](ExperimentDB& db) {
             engine::RefVector<Experiment> list = experiments({{7, 0, 0, State::Running, {}}});
             return std::string(db.updateExperimentState(list.front()) ? "true" : "false");
         },
         "true",
         "SELECT id, state FROM experiments",
         {"7|2"}},
        {"apply entries replace a stored level",
         "INSERT INTO apply_list VALUES (5, 1);",
         [](ExperimentDB& db) {
             // Level 5 already holds 1 and must end up as 101, while level 6 is new. Level 9 has
             // no entry, which reads back as 0.
             db.insertApplyList({{5, 101}, {6, 102}});
             return std::to_string(db.queryAppliedPuzzleId(5)) + "," + std::to_string(db.queryAppliedPuzzleId(9));
         },
         "101,0",
         "SELECT idx, puzzle_id FROM apply_list ORDER BY idx",
         {"5|101", "6|102"}},
        {"an empty apply list sends nothing",
         "",
         [](ExperimentDB& db) {
             db.insertApplyList({});
             return std::string();
         },
         "",
         "SELECT count(*) FROM apply_list",
         {"0"}},
        {"the apply list is read from an index on",
         "INSERT INTO apply_list VALUES (3, 30), (4, 40), (9, 90);",
         [](ExperimentDB& db) {
             // The entry put in beforehand must survive, since the query adds to the map without
             // clearing it. The start index is inclusive: from 4 on, 4 and 9 are read and 3 is
             // left out.
             PuzzleMap map{{1, 1}};
             db.queryApplyList(4, map);
             std::map<int, int> sorted(map.begin(), map.end());
             std::string out;
             for (const auto& [idx, id] : sorted)
                 out += std::to_string(idx) + ">" + std::to_string(id) + " ";
             return out;
         },
         "1>1 4>40 9>90 ",
         "SELECT count(*) FROM apply_list",
         {"3"}},
        {"no ids are cached without a query", "", cached({}), "true", "SELECT count(*) FROM puzzles", {"0"}},
        {"one of two ids missing", puzzle7, cached({7, 8}), "false", "SELECT id FROM puzzles", {"7"}},
        {"an id repeated counts once", puzzle7, cached({7, 7}), "true", "SELECT id FROM puzzles", {"7"}},
        {"a removed puzzle is no longer cached",
         puzzle7,
         [](ExperimentDB& db) {
             // The removal has its own statement so that it is finished before the cache is asked.
             const bool removed = db.removePuzzle(7);
             return std::string(removed ? "removed " : "kept ") + (db.isPuzzleCached(7) ? "cached" : "gone");
         },
         "removed gone",
         "SELECT count(*) FROM puzzles",
         {"0"}},
        {"a second insert of a puzzle keeps the first bytes",
         puzzle7,
         [](ExperimentDB& db) {
             db.insertPuzzle(7, tessera::DataRef::copy("zz", 2));
             return std::string();
         },
         "",
         "SELECT hex(data) FROM puzzles",
         {"00"}},
        {"prefs are 0 until written",
         "",
         [](ExperimentDB& db) {
             const int before = db.queryPrefs("cacheEnd");
             // The first write creates the row and the second overwrites it, leaving a single row
             // with 25.
             db.updatePrefs("cacheEnd", 20);
             db.updatePrefs("cacheEnd", 25);
             return std::to_string(before) + "," + std::to_string(db.queryPrefs("cacheEnd"));
         },
         "0,25",
         "SELECT k, v FROM prefs",
         {"cacheEnd|25"}},
        {"texts are bound, never spliced",
         "",
         [&](ExperimentDB& db) {
             engine::RefVector<Experiment> list = experiments({{1, 0, 0, State::New, {}}});
             list.front()->name = hostile;
             return std::string(db.insertExperiment(list.front()) ? "stored" : "refused");
         },
         "stored",
         "SELECT name FROM experiments",
         {hostile}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        restart();
        // The order matters: restart() comes before the file is deleted, and db() then builds the
        // empty tables that the setup inserts need. The result of remove is ignored, so a file
        // that does not exist is fine.
        std::remove(m_dir.file("abtesting.db").c_str());
        db();
        if (!c.setup.empty()) {
            raw().exec(c.setup);
        }
        EXPECT_EQ(c.call(db()), c.result);
        // Another connection sees only committed data, so this also shows that the call left no
        // transaction open around its changes.
        EXPECT_EQ(raw().rows(c.rowsQuery), c.rows);
    }
    // Counted over the whole loop: the two undecodable maps log once each, and no other case may
    // add to it.
    EXPECT_EQ(m_log.count("does not decode"), 2u);
}

TEST_F(ExperimentDBTest, PuzzleBytesComeBackAsStored) {
    // The explicit length of 8 is needed because the text starts with a zero byte and holds
    // another; without it the string would be empty.
    const std::string bytes("\0\x01\xff\0tail", 8);
    db().insertPuzzle(12, tessera::DataRef::copy(bytes.data(), bytes.size()));
    // Reopening makes the bytes come from the file and not from anything the first store kept in
    // memory.
    restart();
    tessera::DataRef* data = db().queryPuzzleData(12);
    // ASSERT stops the test here, since the next check dereferences the pointer. An unknown id
    // yields null, as the last check shows.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->getBytes()), data->getSize()), bytes);
    EXPECT_EQ(db().queryPuzzleData(13), nullptr);
}

TEST_F(ExperimentDBTest, AFileThatIsNotADatabaseIsKeptAsideAndTheStoreStartsOver) {
    const std::string garbage(4096, 'x');
    // The temporary stream is flushed and closed at the end of this statement, so the full 4096
    // bytes are on disk before db() opens the file.
    std::ofstream(m_dir.file("abtesting.db"), std::ios::binary) << garbage;
    db();
    EXPECT_EQ(m_log.count("kept as"), 1u);
    // One write goes to each of the four tables, and all are read back after a restart, so the
    // replacement must be a complete store that lasts on disk.
    engine::RefVector<Experiment> list = experiments({{1, 0, 9, State::New, {{1, 2}}}});
    EXPECT_TRUE(db().insertExperiment(list.front()));
    db().insertApplyList({{1, 2}});
    db().insertPuzzle(2, tessera::DataRef::copy("a", 1));
    db().updatePrefs("cacheEnd", 3);
    restart();
    engine::RefVector<Experiment> ongoing;
    db().queryOngoingExperiment(ongoing);
    EXPECT_EQ(ongoing.size(), 1u);
    PuzzleMap map;
    db().queryApplyList(0, map);
    EXPECT_EQ(map.size(), 1u);
    EXPECT_TRUE(db().isPuzzleCached(2));
    EXPECT_EQ(db().queryPrefs("cacheEnd"), 3);

    bool reported = false;
    // Other events may be queued as well, so the loop looks for one of this kind and does not
    // depend on its position.
    for (const json& event : testing_jni::JavaSide::takeEvents()) {
        reported = reported || event[0] == "Db_error";
    }
    EXPECT_TRUE(reported) << "the damage is reported";
    std::ifstream in(m_dir.file("abtesting.db.corrupt"), std::ios::binary);
    // The file set aside must hold the original bytes unchanged. The empty braces form the
    // end-of-stream iterator.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

} // namespace
} // namespace exptest
