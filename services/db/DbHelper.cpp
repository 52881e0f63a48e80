/*
 * Defines the tables of the game database and the steps that bring an older file up to date, and
 * hands out one shared helper. Opening it makes the base call back into createTables() or
 * updateTables() inside a transaction, so the statements there take effect together or not at all.
 */
#include "services/db/DbHelper.h"

#include <memory>

namespace {

// The base writes this number even when updateTables() did nothing for the old version, so a
// raised value needs its own step there.
constexpr int kVersion = 3;

} // namespace

DbHelper* DbHelper::shared() {
    static DbHelper* instance = nullptr;
    if (instance == nullptr) {
        // Stored before opening, so that the create and upgrade steps run on the instance callers get.
        instance = new DbHelper();
        // Opening calls virtual methods, which reach this class because its constructor has
        // already finished.
        instance->open("game.db");
    }
    return instance;
}

DbHelper::DbHelper() : tessera::BaseDbHelper(kVersion) {
    // The player's records and tangram progress: a damaged file must not stop every later save.
    m_keepDamagedAside = true;
}

DbHelper::~DbHelper() = default;

void DbHelper::createTables() {
    execSql("CREATE TABLE IF NOT EXISTS records (date   DATE    PRIMARY KEY,record INTEGER DEFAULT 0);");
    createTangramTables();
}

void DbHelper::createTangramTables() {
    execSql("CREATE TABLE IF NOT EXISTS tangram_small (big_id  INTEGER NOT NULL,sub_idx INTEGER NOT NULL,"
            "best_time INTEGER DEFAULT 0,finish_at INTEGER DEFAULT 0,finish_count INTEGER DEFAULT 0,"
            "hint_used INTEGER DEFAULT 0,PRIMARY KEY(big_id, sub_idx));");
    execSql("CREATE TABLE IF NOT EXISTS tangram_big (big_id INTEGER NOT NULL,unlocked SMALLINT NOT NULL DEFAULT "
            "0,finish_at INTEGER DEFAULT 0,PRIMARY KEY(big_id));");
}

void DbHelper::updateTables(int oldVersion) {
    // The tables created here already have the unlocked column. The ALTER below is kept to version
    // 2, as SQLite rejects adding a column that exists.
    if (oldVersion <= 1) {
        createTangramTables();
        return;
    }
    if (oldVersion == 2) {
        execSql("ALTER TABLE tangram_big ADD COLUMN unlocked SMALLINT NOT NULL DEFAULT 0;");
        execSql("UPDATE tangram_big SET unlocked = 1 WHERE finish_at > 0;");
        std::unique_ptr<tessera::Cursor> finished =
            query("SELECT distinct(big_id) from tangram_small where finish_count > 0;");
        // The loop reads tangram_small and writes tangram_big, so its inserts do not disturb the
        // rows being walked.
        while (finished->next()) {
            execSql("INSERT or ignore INTO tangram_big (big_id, unlocked) VALUES(?,?);", finished->getInt(0), 1);
        }
    }
}

void DbHelper::clearData() {
    execSql("DELETE from records");
    execSql("DELETE from tangram_small");
    execSql("DELETE from tangram_big");
}
