/*
 * Drives BaseDbHelper against real SQLite files: creating and upgrading a database, binding
 * arguments, reading through cursors, counting changes and reporting failures. ProbeHelper stands
 * in for a store whose SQL each test chooses, and opening it decides whether its create or its
 * update step runs. The tests then look at the result from three sides: the helper's own return
 * values, the captured log lines and, where committed data matters, a separate raw connection to
 * the same file.
 */
#include "services/db/BaseDbHelper.h"

#include "DbFixture.h"

#include "analytics/DataRef.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A helper whose create and upgrade steps are whatever the test sets; records what open called.
class ProbeHelper : public tessera::BaseDbHelper {
public:
    explicit ProbeHelper(int version) : tessera::BaseDbHelper(version) {}

    void createTables() override {
        ++creates;
        for (const std::string& sql : createSql) {
            execSql(sql);
        }
    }
    // The results of execSql are not passed on, and later statements run even after a failure. The
    // rollback test relies on open noticing the failed statement by itself.
    void updateTables(int oldVersion) override {
        updatedFrom.push_back(oldVersion);
        for (const std::string& sql : updateSql) {
            execSql(sql);
        }
    }

    // Unless a test changes it, a new file gets table t with these three columns, and many tests
    // below depend on that.
    std::vector<std::string> createSql = {"CREATE TABLE t (a INTEGER, b TEXT, c BLOB);"};
    // Has to be filled before open, which runs the update step. Tests that need it build the
    // helper themselves instead of calling openProbe.
    std::vector<std::string> updateSql;
    int creates = 0;
    // One entry per call, so {4} means a single update that started from version 4.
    std::vector<int> updatedFrom;
};

class BaseDbHelperTest : public dbtest::DbFixture {
protected:
    std::unique_ptr<ProbeHelper> openProbe(int version) {
        auto helper = std::make_unique<ProbeHelper>(version);
        // The name is fixed, so a second call within a test opens the file the first one left.
        helper->open("probe.db");
        return helper;
    }
};

TEST_F(BaseDbHelperTest, NewFileIsCreatedThenReopenedFilesAreUpdatedEvenAtTheirVersion) {
    auto first = openProbe(4);
    EXPECT_EQ(first->creates, 1);
    EXPECT_TRUE(first->updatedFrom.empty());
    EXPECT_EQ(first->getVersion(), 4);
    // Destroys the first helper before the file is opened again.
    first.reset();

    auto again = openProbe(4);
    EXPECT_EQ(again->creates, 0);
    // The update step runs even when the stored version equals the requested one, so a store's
    // updateTables must cope with being called with the current version.
    EXPECT_EQ(again->updatedFrom, std::vector<int>{4});
    EXPECT_EQ(dbtest::RawDb(path("probe.db")).version(), 4);
    EXPECT_TRUE(dbLines().empty());
}

TEST_F(BaseDbHelperTest, AListOfValuesKnownAtRunTimeBindsInOrder) {
    auto db = openProbe(1);
    ASSERT_TRUE(db->execSql("CREATE TABLE kv (k TEXT, v);"));
    // Pasted into the SQL this would end the literal and drop the table; as a bound value it must
    // come back unchanged.
    const std::string hostile = "x'); DROP TABLE kv; --";
    std::vector<tessera::DbValue> values;
    std::string sql = "INSERT INTO kv (k, v) VALUES ";
    // 600 rows of two values make 1200 parameters, more than the 999 that older SQLite builds
    // allow by default.
    for (int i = 0; i < 600; ++i) {
        sql += i == 0 ? "(?,?)" : ",(?,?)";
        values.emplace_back(i == 7 ? hostile : "k" + std::to_string(i));
        // Column v is declared without a type, so SQLite keeps what was bound, and typeof(v) shows
        // whether an integer or a text arrived.
        values.emplace_back(i % 2 == 0 ? tessera::DbValue(i) : tessera::DbValue("t" + std::to_string(i)));
    }
    EXPECT_TRUE(db->execSql(sql, values));
    EXPECT_EQ(db->getChanges(), 600);
    // Row ids start at 1, so 1, 2 and 8 are the rows for i = 0, 1 and 7. The last has the hostile
    // key and, 7 being odd, the text "t7".
    EXPECT_EQ(dbtest::RawDb(path("probe.db")).rows("SELECT k, v, typeof(v) FROM kv WHERE rowid IN (1, 2, 8)"),
              (std::vector<std::string>{"k0|0|integer", "k1|t1|text", hostile + "|t7|text"}));
    // Fewer values than parameters leave the rest NULL; a failing statement reports false.
    EXPECT_TRUE(db->execSql("INSERT INTO kv (k, v) VALUES (?, ?)", std::vector<tessera::DbValue>{std::string("only")}));
    EXPECT_EQ(dbtest::RawDb(path("probe.db")).rows("SELECT v IS NULL FROM kv WHERE k = 'only'"),
              std::vector<std::string>{"1"});
    EXPECT_FALSE(db->execSql("INSERT INTO missing VALUES (?)", std::vector<tessera::DbValue>{1}));
}

TEST_F(BaseDbHelperTest, ArgumentListsOfTheStoresBindAndReadBack) {
    auto db = openProbe(1);
    ASSERT_TRUE(db->execSql("CREATE TABLE w (k INTEGER, a, b, c, d, e, f);"));
    const std::string hostile = "x'); DROP TABLE w; --";
    const std::vector<uint8_t> bytes = {0, 1, 0xff, 0};
    const uint8_t raw[] = {7, 0, 9};

    EXPECT_TRUE(db->execSql("INSERT INTO w (k) VALUES (0);"));
    EXPECT_TRUE(db->execSql("INSERT INTO w (k) VALUES (?);", 1));
    EXPECT_TRUE(db->execSql("INSERT INTO w (k, a) VALUES (?, ?);", 2, -7));
    // Values bind in the order of the question marks, not of the table's columns: here the text
    // goes to a and 3 to k.
    EXPECT_TRUE(db->execSql("INSERT INTO w (a, k) VALUES (?, ?);", std::string("héllo 😀"), 3));
    EXPECT_TRUE(db->execSql("INSERT INTO w (k, a) VALUES (?, ?);", 4, hostile));
    EXPECT_TRUE(db->execSql("INSERT INTO w (a, b, k) VALUES (?, ?, 5);", std::string("p"), std::string("q")));
    // The two ends of the int range. The lower one is written as a subtraction because 2147483648
    // does not fit an int before the minus sign applies.
    EXPECT_TRUE(
        db->execSql("INSERT INTO w (k, a, b, c, d) VALUES (?, ?, ?, ?, ?);", 6, 2147483647, -2147483647 - 1, 0, 9));
    EXPECT_TRUE(db->execSql("INSERT INTO w (k, a) VALUES (?, ?);", 7, tessera::DataRef::copy(raw, sizeof raw)));
    // Integers, texts and a blob mixed in one list: a is "t", b and c are 1 and 2, d is "u", e the
    // bytes and f is 3. A value bound out of place would show in the reads of row 8 below.
    EXPECT_TRUE(db->execSql("INSERT INTO w (k, a, b, c, d, e, f) VALUES (?, ?, ?, ?, ?, ?, ?);", 8, std::string("t"), 1,
                            2, std::string("u"), bytes, 3));
    // An empty vector may have a null data pointer, and SQLite binds a null blob pointer as NULL.
    // The stored type checked below must still be "blob".
    EXPECT_TRUE(db->execSql("INSERT INTO w (k, a) VALUES (?, ?);", 9, std::vector<uint8_t>{}));

    EXPECT_EQ(db->queryInt("SELECT count(*) FROM w;"), 10);
    EXPECT_EQ(db->queryInt("SELECT a FROM w WHERE k = ?;", 2), -7);
    EXPECT_EQ(db->queryInt("SELECT k FROM w WHERE a = ?;", hostile), 4);

    // The column counts from 0 in the order of SELECT *, so k is 0, a is 1 and d is 4. The "never
    // set" row shows that getString gives "" for NULL, so only isNullText tells NULL from an empty
    // text.
    struct TextCase {
        const char* name;
        int key;
        int column;
        std::string text;
        bool isNull;
    };
    const TextCase kTexts[] = {
        {"utf-8", 3, 1, "héllo 😀", false},           {"quotes stay data", 4, 1, hostile, false},
        {"second text", 5, 2, "q", false},           {"never set", 1, 1, "", true},
        {"text in the long list", 8, 4, "u", false},
    };
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<tessera::Cursor> row = db->query("SELECT * FROM w WHERE k = ?;", c.key);
        // A cursor starts before its first row, so next has to succeed before a column is read.
        ASSERT_TRUE(row->next());
        EXPECT_EQ(row->getString(c.column), c.text);
        EXPECT_EQ(row->isNullText(c.column), c.isNull);
        EXPECT_FALSE(row->next());
    }

    std::unique_ptr<tessera::Cursor> ints = db->query("SELECT a, b, c, d FROM w WHERE k = 6;");
    ASSERT_TRUE(ints->next());
    EXPECT_EQ(ints->getInt(0), 2147483647);
    EXPECT_EQ(ints->getInt(1), -2147483647 - 1);
    EXPECT_EQ(ints->getInt(3), 9);

    struct BlobCase {
        const char* name;
        std::string sql;
        std::vector<uint8_t> bytes;
        const char* storedType;
    };
    const BlobCase kBlobs[] = {
        {"DataRef", "SELECT a, typeof(a) FROM w WHERE k = 7;", {7, 0, 9}, "blob"},
        {"vector with NULs", "SELECT e, typeof(e) FROM w WHERE k = 8;", bytes, "blob"},
        {"empty vector is a blob, not NULL", "SELECT a, typeof(a) FROM w WHERE k = 9;", {}, "blob"},
    };
    for (const BlobCase& c : kBlobs) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<tessera::Cursor> row = db->query(c.sql);
        ASSERT_TRUE(row->next());
        // No blob has size -1, so the comparison fails if getBlob leaves the size alone.
        int size = -1;
        const uint8_t* data = row->getBlob(0, size);
        ASSERT_EQ(size, static_cast<int>(c.bytes.size()));
        // For the empty blob size is 0, and the range is valid even when data is null.
        EXPECT_EQ(std::vector<uint8_t>(data, data + size), c.bytes);
        EXPECT_EQ(row->getString(1), c.storedType);
    }
    EXPECT_TRUE(dbLines().empty());
}

TEST_F(BaseDbHelperTest, FailuresLogTheirLinesAndGiveNeutralResults) {
    auto db = openProbe(1);
    ASSERT_TRUE(db->execSql("CREATE TABLE u (a INTEGER UNIQUE);"));
    ASSERT_TRUE(db->execSql("INSERT INTO u VALUES (1);"));

    struct Case {
        const char* name;
        // A callable instead of an SQL string, because the cases pass different numbers and types
        // of arguments.
        std::function<bool(ProbeHelper&)> run;
        bool result;
        std::vector<std::string> lines;
        int rowsAfter;
    };
    // The cases share one table, so their order matters: the count stays at 1 through the three
    // failures and then grows to 5. A surplus argument is logged but does not stop the statement,
    // which still inserts its row and returns true.
    const Case kCases[] = {
        {"syntax error",
         [](ProbeHelper& h) { return h.execSql("INSERT INTO u VALUE (2);"); },
         false,
         {"[DB] prepare failed: near \"VALUE\": syntax error", "[DB] sql: INSERT INTO u VALUE (2);"},
         1},
        {"unknown table",
         [](ProbeHelper& h) { return h.execSql("INSERT INTO nope VALUES (?);", 2); },
         false,
         {"[DB] prepare failed: no such table: nope", "[DB] sql: INSERT INTO nope VALUES (?);"},
         1},
        {"constraint",
         [](ProbeHelper& h) { return h.execSql("INSERT INTO u VALUES (?);", 1); },
         false,
         {"[DB] exeSql failed: UNIQUE constraint failed: u.a"},
         1},
        {"extra int still runs",
         [](ProbeHelper& h) { return h.execSql("INSERT INTO u VALUES (?);", 2, 3); },
         true,
         {"bind 2 arg failed: column index out of range"},
         2},
        {"extra text still runs",
         [](ProbeHelper& h) { return h.execSql("INSERT INTO u VALUES (?);", 3, std::string("x")); },
         true,
         {"bind 2 arg failed: column index out of range"},
         3},
        {"extra blob still runs",
         [](ProbeHelper& h) { return h.execSql("INSERT INTO u VALUES (?);", 4, std::vector<uint8_t>{1}); },
         true,
         {"bind 2 arg failed: column index out of range"},
         4},
        {"no parameter at all",
         [](ProbeHelper& h) { return h.execSql("INSERT INTO u VALUES (5);", std::string("x")); },
         true,
         {"bind 1 arg failed: column index out of range"},
         5},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Emptied per case so that the exact comparison below sees only this case's lines.
        m_log.clear();
        EXPECT_EQ(c.run(*db), c.result);
        EXPECT_EQ(dbLines(), c.lines);
        EXPECT_EQ(db->queryInt("SELECT count(*) FROM u;"), c.rowsAfter);
    }
}

TEST_F(BaseDbHelperTest, FailedQueryGivesACursorWithoutRows) {
    auto db = openProbe(1);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<tessera::Cursor>(ProbeHelper&)> run;
    };
    const Case kCases[] = {
        {"no argument", [](ProbeHelper& h) { return h.query("SELEC a FROM t;"); }},
        {"int", [](ProbeHelper& h) { return h.query("SELECT a FROM missing WHERE a = ?;", 1); }},
        {"text", [](ProbeHelper& h) { return h.query("SELECT zz FROM t WHERE b = ?;", std::string("b")); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        std::unique_ptr<tessera::Cursor> cursor = c.run(*db);
        ASSERT_NE(cursor, nullptr);
        EXPECT_FALSE(cursor->next());
        EXPECT_EQ(cursor->getInt(0), 0);
        EXPECT_EQ(cursor->getString(0), "");
        EXPECT_TRUE(cursor->isNullText(0));
        // On a failed query getBlob returns null and leaves size untouched, so a caller that reads
        // size must set it beforehand or look at the pointer first.
        int size = 42;
        EXPECT_EQ(cursor->getBlob(0, size), nullptr);
        EXPECT_EQ(size, 42);
        EXPECT_EQ(cursor->getCount(), 0);
        // One failure logs one pair of lines; the reads on the empty cursor above add nothing to
        // them.
        EXPECT_EQ(m_log.count("[DB] prepare failed: "), 1u);
        EXPECT_EQ(m_log.count("[DB] sql: "), 1u);
    }
    m_log.clear();
    // The 0 for a failed query looks the same as a stored 0; only the log tells them apart.
    EXPECT_EQ(db->queryInt("SELECT nope();"), 0);
    EXPECT_EQ(dbLines(),
              (std::vector<std::string>{"[DB] prepare failed: no such function: nope", "[DB] sql: SELECT nope();"}));
}

TEST_F(BaseDbHelperTest, StatementsRunOnceAndOnlyTheFirstOfAText) {
    auto db = openProbe(1);
    // Only the first statement of the text runs. The second is dropped without a log line and the
    // call still returns true, so callers must pass statements one by one.
    EXPECT_TRUE(db->execSql("INSERT INTO t (a) VALUES (1); INSERT INTO t (a) VALUES (2);"));
    EXPECT_EQ(db->queryInt("SELECT count(*) FROM t;"), 1);
    // Rows from a SELECT are discarded and the call counts as a success, as does a text that holds
    // nothing but a comment.
    EXPECT_TRUE(db->execSql("SELECT a FROM t;"));
    EXPECT_TRUE(db->execSql("  -- nothing here"));
    EXPECT_EQ(db->queryInt("SELECT a FROM t WHERE a = ?;", 99), 0);

    std::unique_ptr<tessera::Cursor> empty = db->query("SELECT a, b FROM t WHERE a > ?;", 5);
    // getCount gives the number of columns, here a and b, not of rows: it is 2 although no row
    // matches, before and after next.
    EXPECT_EQ(empty->getCount(), 2);
    EXPECT_FALSE(empty->next());
    EXPECT_EQ(empty->getCount(), 2);
    EXPECT_TRUE(dbLines().empty());
}

TEST_F(BaseDbHelperTest, ChangesCountOnlyTheRowsOfTheLastStatement) {
    auto db = openProbe(1);
    ASSERT_TRUE(db->execSql("CREATE TABLE c (k INTEGER PRIMARY KEY, v INTEGER);"));
    ASSERT_TRUE(db->execSql("CREATE TABLE audit (k INTEGER);"));
    // Each updated row adds two audit rows. The update of keys 1 and 2 would thus report 6 instead
    // of 2 if the trigger's inserts were counted.
    ASSERT_TRUE(db->execSql("CREATE TRIGGER c_audit AFTER UPDATE ON c BEGIN INSERT INTO audit VALUES (new.k); "
                            "INSERT INTO audit VALUES (new.k); END;"));
    struct Case {
        const char* name;
        std::string sql;
        int changes;
    };
    // Each step follows one that changed rows, so a stale count would show.
    const Case kCases[] = {
        {"insert", "INSERT INTO c (k, v) VALUES (1, 0), (2, 0), (3, 0);", 3},
        {"update without a match", "UPDATE c SET v = 1 WHERE k > 10;", 0},
        {"update, triggers not counted", "UPDATE c SET v = 1 WHERE k < 3;", 2},
        {"select", "SELECT * FROM c;", 0},
        {"insert or ignore of a duplicate", "INSERT OR IGNORE INTO c (k) VALUES (1);", 0},
        {"delete", "DELETE FROM c WHERE k <> 2;", 2},
        {"failed insert", "INSERT INTO c (k) VALUES (2);", 0},
        {"create", "CREATE TABLE d (x);", 0},
        {"pragma", "PRAGMA user_version = 1;", 0},
        {"bad sql", "UPDATE nope SET v = 1;", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Sets the count to 1 before the statement under test. SQLite's own counter keeps its
        // value through a SELECT or a CREATE, so passing it straight on would give 1 where 0 is
        // expected.
        db->execSql("INSERT INTO audit VALUES (0);");
        ASSERT_EQ(db->getChanges(), 1);
        db->execSql(c.sql);
        EXPECT_EQ(db->getChanges(), c.changes);
    }
}

TEST_F(BaseDbHelperTest, FailedUpgradeRollsBackKeepsTheVersionAndRetriesOnNextOpen) {
    {
        // The inner scope closes this helper, leaving a version 1 file with a single row for the
        // upgrades to start from.
        auto v1 = openProbe(1);
        ASSERT_TRUE(v1->execSql("INSERT INTO t (a) VALUES (1);"));
    }
    struct Case {
        const char* name;
        const char* failing;
    };
    const Case kCases[] = {
        {"statement fails", "INSERT INTO missing VALUES (1);"},
        {"trigger aborts", "INSERT INTO t (a) VALUES (-1);"},
        // RAISE(ROLLBACK) ends the transaction itself: what follows must not commit on its own.
        {"trigger rolls back", "INSERT INTO t (a) VALUES (-2);"},
    };
    // Stays open across the cases and sees only what was committed, so it shows what an upgrade
    // really left in the file.
    dbtest::RawDb raw(path("probe.db"));
    // ABORT undoes the failing statement but leaves the transaction open, so the earlier steps are
    // undone only if the helper rolls back.
    raw.exec(
        "CREATE TRIGGER no_minus1 BEFORE INSERT ON t WHEN new.a = -1 BEGIN SELECT RAISE(ABORT, 'minus one'); END;");
    raw.exec("CREATE TRIGGER no_minus2 BEFORE INSERT ON t WHEN new.a = -2 BEGIN SELECT RAISE(ROLLBACK, 'minus two'); "
             "END;");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        auto v2 = std::make_unique<ProbeHelper>(2);
        // The failing statement stands third: the new column and the changed value before it must
        // be undone, and the insert of 3 after it must not survive. After a ROLLBACK trigger that
        // insert would run outside any transaction and commit by itself.
        v2->updateSql = {"ALTER TABLE t ADD COLUMN d INTEGER;", "UPDATE t SET a = 10;", c.failing,
                         "INSERT INTO t (a) VALUES (3);"};
        v2->open("probe.db");
        // Each case starts from version 1 again, which holds only because the previous failure did
        // not raise the stored version.
        EXPECT_EQ(v2->updatedFrom, std::vector<int>{1});
        EXPECT_EQ(raw.version(), 1);
        // Three columns and the old value 1: SQLite undoes ALTER TABLE along with the data.
        EXPECT_EQ(raw.rows("SELECT * FROM t;"), std::vector<std::string>{"1|NULL|NULL"});
        EXPECT_TRUE(m_log.contains("[DB] upgrade failed: from version 1 to 2: "));
        EXPECT_TRUE(m_log.contains("kept version 1"));
    }

    auto fixed = std::make_unique<ProbeHelper>(2);
    // The same two steps without the failing one. The triggers remain in the file but fire on
    // inserts only, so this update does not set them off.
    fixed->updateSql = {"ALTER TABLE t ADD COLUMN d INTEGER;", "UPDATE t SET a = 10;"};
    m_log.clear();
    fixed->open("probe.db");
    EXPECT_TRUE(dbLines().empty());
    EXPECT_EQ(raw.version(), 2);
    EXPECT_EQ(raw.rows("SELECT a, d FROM t;"), std::vector<std::string>{"10|NULL"});
}

TEST_F(BaseDbHelperTest, FileThatCannotBeOpenedLeavesEveryStatementFailingAtPrepare) {
    auto db = std::make_unique<ProbeHelper>(1);
    // SQLite creates a missing file but not a missing folder, so this open fails.
    db->open("no-such-folder/probe.db");
    EXPECT_EQ(dbLines(), std::vector<std::string>{"failed to open db"});
    EXPECT_EQ(db->creates, 0);
    m_log.clear();
    EXPECT_FALSE(db->execSql("SELECT 1;"));
    EXPECT_EQ(db->queryInt("SELECT 1;"), 0);
    EXPECT_EQ(db->getVersion(), 0);
    // One line for each of the three calls above, so getVersion runs a statement as well. Its 0 is
    // also what a new SQLite file reports, so the value alone does not reveal a failed open.
    EXPECT_EQ(m_log.count("[DB] prepare failed: "), 3u);
}

} // namespace
