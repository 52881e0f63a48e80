#include "services/db/BaseDbHelper.h"

#include "engine/base/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"

#include "analytics/DataRef.h"
#include "analytics/Stats.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace tessera {

BaseDbHelper::BaseDbHelper(int version) : m_version(version) {}

BaseDbHelper::~BaseDbHelper() {
    sqlite3_close(m_db);
}

void BaseDbHelper::open(const std::string& name) {
    if (m_db != nullptr) {
        engine::logAt(engine::LogLevel::Error, "[DB] %s: open was already called on this helper", name.c_str());
        return;
    }
    const std::string path = engine::FileUtils::shared().getWritablePath() + name;
    // A file that is no readable database (a folder, bytes of something else, a cut-off copy) would fail every
    // statement of every later start: it is kept aside and the game starts on a new one.
    int rc = openConnection(path);
    if (m_keepDamagedAside && isDamage(path, rc) && keepAside(path, rc)) {
        rc = openConnection(path);
    }
    if (rc != SQLITE_OK) {
        engine::logAt(engine::LogLevel::Error, "failed to open db");
        reportError("open", std::to_string(rc));
        return;
    }
    createOrUpgrade();
}

int BaseDbHelper::openConnection(const std::string& path) {
    int rc = sqlite3_open(path.c_str(), &m_db);
    if (rc == SQLITE_OK && m_keepDamagedAside) {
        // The check reads every page: the files are small, and a damaged one must be found before its first use.
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check(1);", -1, &check, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(check);
            const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
            rc = verdict != nullptr && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok"
                     ? SQLITE_OK
                     : (rc == SQLITE_ROW ? SQLITE_CORRUPT : rc);
        }
        sqlite3_finalize(check);
    }
    if (rc != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    return rc;
}

bool BaseDbHelper::isDamage(const std::string& path, int rc) {
    // A busy or locked file is someone else's use of a good one: never damage.
    const int primary = rc & 0xff;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
    return rc != SQLITE_OK && (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN ||
                               (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)));
}

bool BaseDbHelper::keepAside(const std::string& path, int rc) {
    if (engine::keepFileAside(path, "[DB] damaged '" + path + "' (" + sqlite3_errstr(rc) + ")").empty()) {
        return false;
    }
    // The journal belongs to the damaged file; left beside a new one it would be replayed into it.
    std::error_code ec;
    std::filesystem::remove(path + "-journal", ec);
    reportError("open", sqlite3_errstr(rc));
    return true;
}

void BaseDbHelper::createOrUpgrade() {
    if (!execSql("BEGIN;")) {
        engine::logAt(engine::LogLevel::Error, "[DB] upgrade failed: cannot begin a transaction");
        reportError("upgrade", "cannot begin a transaction");
        return;
    }
    const int failuresBefore = m_failures;
    m_upgrading = true;
    // Read inside the transaction, so the version and the tables it describes are seen together.
    const int old = getVersion();
    const bool versionRead = m_failures == failuresBefore;
    if (versionRead) {
        if (old == 0) {
            createTables();
        } else {
            updateTables(old);
        }
        if (m_failures == failuresBefore) {
            setVersion(m_version);
        }
    }
    m_upgrading = false;
    const int failed = m_failures - failuresBefore;
    if (failed == 0 && execSql("COMMIT;")) {
        return;
    }
    if (sqlite3_get_autocommit(m_db) == 0) {
        execSql("ROLLBACK;");
    }
    const std::string from = std::to_string(old);
    const std::string message =
        !versionRead ? std::string("cannot read the schema version")
                     : "from version " + from + " to " + std::to_string(m_version) + ": " +
                           (failed > 0 ? std::to_string(failed) + " failed statements" : std::string("commit failed")) +
                           ", kept version " + from;
    engine::logAt(engine::LogLevel::Error, "[DB] upgrade failed: %s", message.c_str());
    reportError("upgrade", message);
}

int BaseDbHelper::getVersion() {
    std::unique_ptr<Cursor> cursor = query("PRAGMA user_version;");
    return cursor->next() ? cursor->getInt(0) : 0;
}

void BaseDbHelper::setVersion(int version) {
    execSql("PRAGMA user_version = " + std::to_string(version) + ";");
}

void BaseDbHelper::reportError(const std::string& op, const std::string& message) {
    Stats::onEvent("Db_error", nlohmann::json{{"type", op}, {"err", message}});
}

bool BaseDbHelper::prepare(const std::string& sql, sqlite3_stmt** stmt) {
    *stmt = nullptr;
    if (m_upgrading && m_db != nullptr && sqlite3_get_autocommit(m_db) != 0) {
        // SQLite rolled the upgrade back after an error; running on would commit each statement alone.
        ++m_failures;
        engine::logAt(engine::LogLevel::Error, "[DB] upgrade rolled back, skipped: %s", sql.c_str());
        return false;
    }
    const int rc = m_db != nullptr ? sqlite3_prepare_v2(m_db, sql.c_str(), -1, stmt, nullptr) : SQLITE_MISUSE;
    if (rc != SQLITE_OK) {
        const std::string message = lastError();
        engine::logAt(engine::LogLevel::Error, "[DB] prepare failed: %s", message.c_str());
        engine::logAt(engine::LogLevel::Error, "[DB] sql: %s", sql.c_str());
        ++m_failures;
        reportError("prepare", message);
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
        return false;
    }
    return true;
}

bool BaseDbHelper::finish(sqlite3_stmt* stmt) {
    if (stmt == nullptr) {
        // Only blanks or a comment: nothing to run.
        m_changes = 0;
        return true;
    }
    const sqlite3_int64 totalBefore = sqlite3_total_changes64(m_db);
    sqlite3_step(stmt);
    if (sqlite3_finalize(stmt) != SQLITE_OK) {
        m_changes = 0;
        const std::string message = lastError();
        engine::logAt(engine::LogLevel::Error, "[DB] exeSql failed: %s", message.c_str());
        ++m_failures;
        reportError("exeSql", message);
        return false;
    }
    // sqlite3_changes keeps the count of the last INSERT, UPDATE or DELETE: only trust it when this one changed rows.
    m_changes = sqlite3_total_changes64(m_db) != totalBefore ? sqlite3_changes(m_db) : 0;
    return true;
}

bool BaseDbHelper::execSql(const std::string& sql, const std::vector<DbValue>& values) {
    sqlite3_stmt* stmt = nullptr;
    if (!prepare(sql, &stmt)) {
        m_changes = 0;
        return false;
    }
    if (stmt != nullptr) {
        int index = 1;
        for (const DbValue& value : values) {
            std::visit([&](const auto& v) { bindArg(stmt, index, v); }, value);
            ++index;
        }
    }
    return finish(stmt);
}

void BaseDbHelper::bindArg(sqlite3_stmt* stmt, int index, int value) {
    if (sqlite3_bind_int(stmt, index, value) != SQLITE_OK) {
        bindFailed(index, "bindInt");
    }
}

void BaseDbHelper::bindArg(sqlite3_stmt* stmt, int index, std::string value) {
    if (sqlite3_bind_text64(stmt, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) {
        bindFailed(index, "bindText");
    }
}

void BaseDbHelper::bindArg(sqlite3_stmt* stmt, int index, std::vector<uint8_t> value) {
    // An empty vector may have no storage, and a null pointer would bind NULL instead of an empty blob.
    const int rc = value.empty() ? sqlite3_bind_zeroblob(stmt, index, 0)
                                 : sqlite3_bind_blob64(stmt, index, value.data(), value.size(), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) {
        bindFailed(index, "bindBlob");
    }
}

void BaseDbHelper::bindArg(sqlite3_stmt* stmt, int index, DataRef* value) {
    if (value == nullptr) {
        engine::logAt(engine::LogLevel::Error, "bind %d arg failed: %s", index,
                      "null DataRef, pass the bytes to store");
        ++m_failures;
        reportError("bindBlob", "null DataRef");
        return;
    }
    const int rc = value->getSize() == 0
                       ? sqlite3_bind_zeroblob(stmt, index, 0)
                       : sqlite3_bind_blob64(stmt, index, value->getBytes(), value->getSize(), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) {
        bindFailed(index, "bindBlob");
    }
}

void BaseDbHelper::bindFailed(int index, const char* op) {
    const std::string message = lastError();
    engine::logAt(engine::LogLevel::Error, "bind %d arg failed: %s", index, message.c_str());
    ++m_failures;
    reportError(op, message);
}

std::string BaseDbHelper::lastError() const {
    return m_db != nullptr ? sqlite3_errmsg(m_db) : "database is not open";
}

} // namespace tessera
