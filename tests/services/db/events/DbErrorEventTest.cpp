/*
 * Checks which "Db_error" analytics events DbHelper sends when SQLite refuses something. Each test
 * provokes a failure, takes the calls recorded on the Java side and compares the event parameters
 * as JSON, so the order of keys does not matter. Taking the calls also empties the record, which
 * is why leftovers are drained before each test and between cases.
 */
#include "../DbFixture.h"

#include "engine/jni/JniHelper.h"

#include "services/db/DbHelper.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

/// The parameters of every "Db_error" that reached the Java side's analytics since the last call.
std::vector<nlohmann::json> takeDbErrors() {
    std::vector<nlohmann::json> out;
    // With exceptions turned off, unreadable text becomes a discarded value; it is not an array,
    // so the check below reports a test failure instead of throwing.
    const nlohmann::json calls = nlohmann::json::parse(
        engine::JniHelper::callStaticStringMethod("com/vexlo/desktop/Desktop", "takeCalls"), nullptr, false);
    if (!calls.is_array()) {
        ADD_FAILURE() << "the Java side's call log is not readable";
        return out;
    }
    for (const nlohmann::json& call : calls) {
        const nlohmann::json& args = call["args"];
        // The argument count is checked before the elements are read. The second argument is
        // itself a string of JSON, hence the second parse.
        if (call["method"] == "onFirebaseEvent" && args.size() == 2 && args[0] == "Db_error") {
            out.push_back(nlohmann::json::parse(args[1].get<std::string>(), nullptr, false));
        }
    }
    return out;
}

class DbErrorEventTest : public dbtest::DbFixture {
protected:
    // Called only for its side effect: events left by an earlier test in the same process must not
    // count here.
    void SetUp() override { takeDbErrors(); }
};

TEST_F(DbErrorEventTest, EachFailedStepSendsOneEventWithSqlitesMessage) {
    DbHelper db;
    db.open("game.db");
    ASSERT_TRUE(takeDbErrors().empty());
    // This row makes the later insert of big_id 1 violate the primary key.
    ASSERT_TRUE(db.execSql("INSERT INTO tangram_big (big_id) VALUES (1);"));

    struct Case {
        const char* name;
        std::function<void(DbHelper&)> run;
        std::vector<nlohmann::json> events;
    };
    // The bind cases pass more arguments than the SQL has placeholders. "record = ?" with 1 and 2
    // fails on the second value, because index 2 does not exist. The reported type follows the
    // argument's C++ type. One expected event per case also means that a failed bind is not
    // followed by a second error from running the statement.
    const Case kCases[] = {
        {"prepare",
         [](DbHelper& h) { h.execSql("SELEC 1;"); },
         {{{"type", "prepare"}, {"err", "near \"SELEC\": syntax error"}}}},
        {"prepare in a query",
         [](DbHelper& h) { h.query("SELECT x FROM records WHERE date = ?;", std::string("d")); },
         {{{"type", "prepare"}, {"err", "no such column: x"}}}},
        {"exeSql",
         [](DbHelper& h) { h.execSql("INSERT INTO tangram_big (big_id) VALUES (?);", 1); },
         {{{"type", "exeSql"}, {"err", "UNIQUE constraint failed: tangram_big.big_id"}}}},
        {"bindInt",
         [](DbHelper& h) { h.execSql("DELETE FROM records WHERE record = ?;", 1, 2); },
         {{{"type", "bindInt"}, {"err", "column index out of range"}}}},
        {"bindText",
         [](DbHelper& h) { h.queryInt("SELECT count(*) FROM records;", std::string("x")); },
         {{{"type", "bindText"}, {"err", "column index out of range"}}}},
        {"bindBlob",
         [](DbHelper& h) { h.execSql("DELETE FROM records;", std::vector<uint8_t>{1}); },
         {{{"type", "bindBlob"}, {"err", "column index out of range"}}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        c.run(db);
        EXPECT_EQ(takeDbErrors(), c.events);
    }
}

TEST_F(DbErrorEventTest, FailedOpenSendsTheResultCode) {
    DbHelper db;
    db.open("missing-folder/game.db");
    // SQLite does not create missing folders, so the open fails with SQLITE_CANTOPEN, which is 14;
    // the event carries the code as text, not as a number.
    EXPECT_EQ(takeDbErrors(), (std::vector<nlohmann::json>{{{"type", "open"}, {"err", "14"}}}));
}

TEST_F(DbErrorEventTest, FailedUpgradeSendsTheStatementAndTheUpgrade) {
    {
        dbtest::RawDb raw(path("game.db"));
        raw.exec("CREATE TABLE records (date   DATE    PRIMARY KEY,record INTEGER DEFAULT 0);");
        raw.exec("CREATE TABLE tangram_small (big_id  INTEGER NOT NULL,sub_idx INTEGER NOT NULL,best_time INTEGER "
                 "DEFAULT 0,finish_at INTEGER DEFAULT 0,finish_count INTEGER DEFAULT 0,hint_used INTEGER DEFAULT "
                 "0,PRIMARY KEY(big_id, sub_idx));");
        raw.exec("CREATE TABLE tangram_big (big_id INTEGER NOT NULL,finish_at INTEGER DEFAULT 0,PRIMARY KEY(big_id));");
        // The trigger fires per updated row, so a finished picture must exist for the upgrade to
        // hit it. With no puzzles in the file, the update is the only statement that fails.
        raw.exec("INSERT INTO tangram_big VALUES (1, 5);");
        raw.exec("CREATE TRIGGER fault BEFORE UPDATE ON tangram_big BEGIN SELECT RAISE(ABORT, 'no room'); END;");
        raw.exec("PRAGMA user_version = 2;");
    }
    DbHelper db;
    db.open("game.db");
    // The order matters: first the statement with SQLite's message, then the summary with the
    // number of failures and the version kept.
    EXPECT_EQ(takeDbErrors(),
              (std::vector<nlohmann::json>{
                  {{"type", "exeSql"}, {"err", "no room"}},
                  {{"type", "upgrade"}, {"err", "from version 2 to 3: 1 failed statements, kept version 2"}}}));
}

} // namespace
