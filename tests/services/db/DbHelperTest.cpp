/*
 * Runs DbHelper on real SQLite files in a per-test directory and checks the result on disk through
 * a second, plain connection. Old files are built by hand with raw SQL and a user_version, then
 * opened by the helper, which has to bring them to version 3 during open(). A file must therefore
 * be complete before the helper opens it. Results are judged three ways: the schema, the rows, and
 * the helper's log lines, where an empty list means that no step reported an error.
 */
#include "services/db/DbHelper.h"
#include "tests/support/Relaunch.h"

#include "DbFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The old files are built from SQL spelled out here, so the starting point of an upgrade does not
// move when the helper's own statements change.
const char* const kRecords =
    "CREATE TABLE IF NOT EXISTS records (date   DATE    PRIMARY KEY,record INTEGER DEFAULT 0);";
const char* const kSmall =
    "CREATE TABLE IF NOT EXISTS tangram_small (big_id  INTEGER NOT NULL,sub_idx INTEGER NOT NULL,best_time INTEGER "
    "DEFAULT 0,finish_at INTEGER DEFAULT 0,finish_count INTEGER DEFAULT 0,hint_used INTEGER DEFAULT 0,PRIMARY "
    "KEY(big_id, sub_idx));";
// Version 2 had no unlocked column.
const char* const kBigV2 =
    "CREATE TABLE IF NOT EXISTS tangram_big (big_id INTEGER NOT NULL,finish_at INTEGER DEFAULT 0,PRIMARY KEY(big_id));";

const std::vector<std::string> kRecordsColumns = {"date|DATE|0|NULL|1", "record|INTEGER|0|0|0"};
// The last number is the place in the composite key: big_id is 1, sub_idx is 2, and 0 marks a
// column outside the key.
const std::vector<std::string> kSmallColumns = {"big_id|INTEGER|1|NULL|1",    "sub_idx|INTEGER|1|NULL|2",
                                                "best_time|INTEGER|0|0|0",    "finish_at|INTEGER|0|0|0",
                                                "finish_count|INTEGER|0|0|0", "hint_used|INTEGER|0|0|0"};
const std::vector<std::string> kBigColumns = {"big_id|INTEGER|1|NULL|1", "unlocked|SMALLINT|1|0|0",
                                              "finish_at|INTEGER|0|0|0"};

class DbHelperTest : public dbtest::DbFixture {
protected:
    // SQLite returns "0|date|DATE|0|NULL|1" for the first column; cutting after the first "|"
    // leaves the form of the constants above. A table that does not exist gives no rows and no
    // error, so it shows up as an empty list in the comparison.
    std::vector<std::string> columns(dbtest::RawDb& raw, const std::string& table) {
        std::vector<std::string> out;
        for (const std::string& row : raw.rows("PRAGMA table_info(" + table + ");")) {
            out.push_back(row.substr(row.find('|') + 1)); // drop the column number
        }
        return out;
    }

    void expectVersion3Schema(dbtest::RawDb& raw) {
        EXPECT_EQ(raw.version(), 3);
        EXPECT_EQ(columns(raw, "records"), kRecordsColumns);
        EXPECT_EQ(columns(raw, "tangram_small"), kSmallColumns);
        // The upgrade appends the column at the end; a new file has it second. Compare as a set.
        std::vector<std::string> big = columns(raw, "tangram_big");
        std::sort(big.begin(), big.end());
        // The constant is in table order, not sorted order, so a copy is sorted too; otherwise
        // equal sets would compare as different.
        std::vector<std::string> expected = kBigColumns;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(big, expected);
    }

    /// A version 1 file: records only.
    void writeV1() {
        // The connection closes when this method returns, before the test lets the helper open the
        // file.
        dbtest::RawDb raw(path("game.db"));
        raw.exec(kRecords);
        raw.exec("INSERT INTO records VALUES ('2024-02-29', 1200), ('2024-03-01', 80);");
        // A new SQLite file reports user_version 0, so the version has to be set explicitly for
        // the file to count as version 1.
        raw.exec("PRAGMA user_version = 1;");
    }

    /// A version 2 file. Picture 1 is finished and has finished puzzles; 2 has a row but nothing finished;
    /// 3 and 4 have only finished puzzles (several each); 5 has only unfinished ones.
    void writeV2(dbtest::RawDb& raw) {
        // The caller passes the connection in because the failed-upgrade test goes on using it to
        // add a trigger and to inspect the file.
        raw.exec(kRecords);
        raw.exec(kSmall);
        raw.exec(kBigV2);
        raw.exec("INSERT INTO records VALUES ('2024-02-29', 1200);");
        raw.exec("INSERT INTO tangram_big (big_id, finish_at) VALUES (1, 1700000000), (2, 0);");
        raw.exec("INSERT INTO tangram_small (big_id, sub_idx, best_time, finish_at, finish_count, hint_used) VALUES "
                 "(1, 0, 30, 1699990000, 2, 0), (3, 0, 41, 1700000100, 1, 1), (3, 1, 50, 1700000200, 3, 0), "
                 "(4, 2, 12, 1700000300, 1, 0), (5, 0, 0, 0, 0, 0);");
        raw.exec("PRAGMA user_version = 2;");
    }
};

TEST_F(DbHelperTest, NewFileGetsTheThreeTablesAtVersion3) {
    DbHelper db;
    db.open("game.db");
    dbtest::RawDb raw(path("game.db"));
    expectVersion3Schema(raw);
    // The shared check ignores column order in tangram_big; a new file must also have unlocked in
    // second place.
    EXPECT_EQ(columns(raw, "tangram_big"), kBigColumns);
    EXPECT_TRUE(dbLines().empty());
}

TEST_F(DbHelperTest, Version1GainsTheTangramTablesAndKeepsItsRecords) {
    writeV1();
    DbHelper db;
    db.open("game.db");
    dbtest::RawDb raw(path("game.db"));
    expectVersion3Schema(raw);
    EXPECT_EQ(raw.rows("SELECT * FROM records ORDER BY date;"),
              (std::vector<std::string>{"2024-02-29|1200", "2024-03-01|80"}));
    EXPECT_TRUE(dbLines().empty());
}

TEST_F(DbHelperTest, Version2UnlocksFinishedPicturesAndPicturesWithFinishedPuzzles) {
    {
        // The inner block closes this connection before the helper opens the file.
        dbtest::RawDb raw(path("game.db"));
        writeV2(raw);
    }
    DbHelper db;
    db.open("game.db");
    dbtest::RawDb raw(path("game.db"));
    expectVersion3Schema(raw);
    // Picture 1 is unlocked and keeps its finish time, 2 stays locked. 3 and 4 gain one row each
    // with finish_at 0, although 3 has two finished puzzles. 5 gets no row.
    EXPECT_EQ(raw.rows("SELECT big_id, unlocked, finish_at FROM tangram_big ORDER BY big_id;"),
              (std::vector<std::string>{"1|1|1700000000", "2|0|0", "3|1|0", "4|1|0"}));
    // Five puzzle rows with finish counts 2 + 1 + 3 + 1 + 0 = 7: the upgrade reads this table but
    // must not change it.
    EXPECT_EQ(raw.rows("SELECT count(*), sum(finish_count) FROM tangram_small;"), std::vector<std::string>{"5|7"});
    EXPECT_EQ(raw.rows("SELECT * FROM records;"), std::vector<std::string>{"2024-02-29|1200"});
    EXPECT_TRUE(dbLines().empty());
}

TEST_F(DbHelperTest, Version3FileIsLeftAsItIs) {
    {
        DbHelper db;
        db.open("game.db");
        // Finished but locked is a state the upgrade would correct, so finding it unchanged later
        // shows that the step did not run again.
        ASSERT_TRUE(db.execSql("INSERT INTO tangram_big (big_id, unlocked, finish_at) VALUES (?, ?, ?);", 7, 0, 5));
        ASSERT_TRUE(db.execSql("INSERT INTO tangram_small (big_id, sub_idx, finish_count) VALUES (?, ?, ?);", 8, 0, 1));
    }
    DbHelper again;
    again.open("game.db");
    dbtest::RawDb raw(path("game.db"));
    expectVersion3Schema(raw);
    // The version 2 step would have added picture 8 and unlocked 7.
    EXPECT_EQ(raw.rows("SELECT big_id, unlocked, finish_at FROM tangram_big;"), std::vector<std::string>{"7|0|5"});
}

TEST_F(DbHelperTest, FailedVersion2UpgradeKeepsVersion2AndRetriesOnNextOpen) {
    struct Case {
        const char* name;
        const char* trigger;
    };
    // The three faults stop at different depths. ABORT undoes the failing statement and leaves the
    // transaction open, FAIL keeps what that statement had already changed, and ROLLBACK ends the
    // whole transaction before the helper can do so itself.
    const Case kCases[] = {
        {"insert refused",
         "CREATE TRIGGER fault BEFORE INSERT ON tangram_big BEGIN SELECT RAISE(ABORT, 'disk says no'); END;"},
        {"update refused",
         "CREATE TRIGGER fault BEFORE UPDATE ON tangram_big BEGIN SELECT RAISE(FAIL, 'disk says no'); END;"},
        {"transaction rolled back",
         "CREATE TRIGGER fault BEFORE UPDATE ON tangram_big BEGIN SELECT RAISE(ROLLBACK, 'disk says no'); END;"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new file; on the first pass there is nothing to remove, which is
        // not an error.
        std::filesystem::remove(path("game.db"));
        m_log.clear();
        dbtest::RawDb raw(path("game.db"));
        writeV2(raw);
        raw.exec(c.trigger);
        {
            DbHelper db;
            db.open("game.db");
        }
        EXPECT_EQ(raw.version(), 2);
        // The old column list must be back as well as the old rows. SQLite undoes schema changes
        // with the transaction, so a column added before the fault disappears again.
        EXPECT_EQ(columns(raw, "tangram_big"),
                  (std::vector<std::string>{"big_id|INTEGER|1|NULL|1", "finish_at|INTEGER|0|0|0"}));
        EXPECT_EQ(raw.rows("SELECT * FROM tangram_big ORDER BY big_id;"),
                  (std::vector<std::string>{"1|1700000000", "2|0"}));
        EXPECT_TRUE(m_log.contains("disk says no"));
        EXPECT_TRUE(m_log.contains("[DB] upgrade failed: from version 2 to 3: "));

        raw.exec("DROP TRIGGER fault;");
        // Clearing the log here lets the check after the retry see only the second open.
        m_log.clear();
        {
            DbHelper db;
            db.open("game.db");
        }
        EXPECT_TRUE(dbLines().empty());
        expectVersion3Schema(raw);
        EXPECT_EQ(raw.rows("SELECT big_id, unlocked FROM tangram_big ORDER BY big_id;"),
                  (std::vector<std::string>{"1|1", "2|0", "3|1", "4|1"}));
    }
}

TEST_F(DbHelperTest, ClearDataEmptiesTheTablesAndKeepsTheSchema) {
    DbHelper db;
    db.open("game.db");
    // Clearing tables that are already empty must not log an error either.
    db.clearData();
    EXPECT_TRUE(dbLines().empty());

    ASSERT_TRUE(db.execSql("INSERT INTO records (date, record) VALUES (?, ?);", std::string("2024-01-01"), 10));
    ASSERT_TRUE(db.execSql("INSERT INTO tangram_small (big_id, sub_idx, finish_count) VALUES (?, ?, ?);", 1, 2, 1));
    ASSERT_TRUE(db.execSql("INSERT INTO tangram_big (big_id, unlocked) VALUES (?, ?);", 1, 1));
    db.clearData();
    EXPECT_TRUE(dbLines().empty());

    dbtest::RawDb raw(path("game.db"));
    expectVersion3Schema(raw);
    for (const char* table : {"records", "tangram_small", "tangram_big"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(raw.rows(std::string("SELECT count(*) FROM ") + table + ";"), std::vector<std::string>{"0"});
    }
}

TEST_F(DbHelperTest, SharedInstanceIsOpenedOnceInTheWritableDirectory) {
    // The shared database is opened once per run.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    DbHelper* db = DbHelper::shared();
    ASSERT_NE(db, nullptr);
    // A second call has to return the same object, not another connection to the file.
    EXPECT_EQ(DbHelper::shared(), db);
    EXPECT_EQ(db->getVersion(), 3);
    EXPECT_TRUE(std::filesystem::exists(path("game.db")));
}

} // namespace
