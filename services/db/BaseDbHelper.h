#pragma once

#include "services/db/Cursor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tessera {

class DataRef;

/// One value of a statement whose number of parameters is known only at run time.
using DbValue = std::variant<int, std::string>;

/// One SQLite database file in the writable directory. A subclass fixes the schema version, creates the
/// tables of a new file and upgrades older ones. Statements take outside values only through "?"
/// parameters, bound in argument order from int, std::string, std::vector<uint8_t> and DataRef*.
/// Nothing throws: a failure is logged, sent as the analytics event "Db_error" and gives false, 0 or a
/// cursor without rows. One thread at a time; the connection stays open until the destructor.
class BaseDbHelper {
public:
    explicit BaseDbHelper(int version);
    virtual ~BaseDbHelper();
    BaseDbHelper(const BaseDbHelper&) = delete;
    BaseDbHelper& operator=(const BaseDbHelper&) = delete;

    /// Opens or creates the writable path followed by name, then runs `createTables()` (new file) or
    /// `updateTables(old)` and writes the version, all in one transaction: when any of those statements
    /// fails, everything is rolled back, the old version stays and the next open tries again
    /// ("Db_error" with type "upgrade"). Call once.
    void open(const std::string& name);

    virtual void createTables() = 0;
    /// Called for every stored version other than 0, the current one included.
    virtual void updateTables(int oldVersion) = 0;

    /// The file's user_version; 0 when it cannot be read.
    int getVersion();
    void setVersion(int version);

    /// Rows inserted, updated or deleted by the last `execSql`, not counting trigger work; 0 when that
    /// statement failed or changes no rows (a SELECT, CREATE or PRAGMA).
    [[nodiscard]] int getChanges() const { return m_changes; }

    /// Sends "Db_error" with {"type": op, "err": message}; writes no log line (callers log first).
    static void reportError(const std::string& op, const std::string& message);

    /// Runs the first statement of sql once; true when it completed. A SELECT computes its first row.
    template <typename... Args> bool execSql(const std::string& sql, Args... args);
    /// As above, binding every value of the list in order from index 1 (integers as integers, texts as text).
    bool execSql(const std::string& sql, const std::vector<DbValue>& values);
    /// The prepared, bound and unstepped statement; never null, without rows when preparing failed.
    template <typename... Args> std::unique_ptr<Cursor> query(const std::string& sql, Args... args);
    /// Column 0 of the first row; 0 alike for no row, NULL, an error and a stored 0.
    template <typename... Args> int queryInt(const std::string& sql, Args... args);

    /// Binds one value at a 1-based position; a failure is logged and reported, the statement still runs.
    void bindArg(sqlite3_stmt* stmt, int index, int value);
    void bindArg(sqlite3_stmt* stmt, int index, std::string value);
    void bindArg(sqlite3_stmt* stmt, int index, std::vector<uint8_t> value);
    void bindArg(sqlite3_stmt* stmt, int index, DataRef* value);
    template <typename T, typename... Rest>
    requires(sizeof...(Rest) > 0) void bindArg(sqlite3_stmt* stmt, int index, T first, Rest... rest) {
        bindArg(stmt, index, std::move(first));
        bindArg(stmt, index + 1, std::move(rest)...);
    }

protected:
    /// Set by a subclass whose file the game cannot do without: open() then checks every page, and a damaged
    /// file (not a database, corrupt, a folder, unopenable) is kept aside and replaced by a new one.
    bool m_keepDamagedAside = false;

private:
    /// False when preparing failed (logged and reported). A text without a statement gives true and null.
    bool prepare(const std::string& sql, sqlite3_stmt** stmt);
    /// Steps once and finalizes; false when the statement failed (logged and reported).
    bool finish(sqlite3_stmt* stmt);
    void bindFailed(int index, const char* op);
    void createOrUpgrade();
    std::string lastError() const;
    /// sqlite3_open and a check of every page; on failure the connection is closed again.
    int openConnection(const std::string& path);
    /// The open failure `rc` means the file itself is damaged (not busy, not locked).
    static bool isDamage(const std::string& path, int rc);
    /// Renames the damaged file to the first free "<path>.corrupt[.N]" with one log line.
    static bool keepAside(const std::string& path, int rc);

    int m_version;
    sqlite3* m_db = nullptr;
    int m_changes = 0;
    // Failed prepares, binds and statements so far; open() compares it across the create or upgrade.
    int m_failures = 0;
    bool m_upgrading = false;
};

template <typename... Args> bool BaseDbHelper::execSql(const std::string& sql, Args... args) {
    sqlite3_stmt* stmt = nullptr;
    if (!prepare(sql, &stmt)) {
        m_changes = 0;
        return false;
    }
    if constexpr (sizeof...(Args) > 0) {
        if (stmt != nullptr) {
            bindArg(stmt, 1, std::move(args)...);
        }
    }
    return finish(stmt);
}

template <typename... Args> std::unique_ptr<Cursor> BaseDbHelper::query(const std::string& sql, Args... args) {
    sqlite3_stmt* stmt = nullptr;
    if (prepare(sql, &stmt)) {
        if constexpr (sizeof...(Args) > 0) {
            if (stmt != nullptr) {
                bindArg(stmt, 1, std::move(args)...);
            }
        }
    }
    return std::make_unique<Cursor>(stmt);
}

template <typename... Args> int BaseDbHelper::queryInt(const std::string& sql, Args... args) {
    std::unique_ptr<Cursor> cursor = query(sql, std::move(args)...);
    return cursor->next() ? cursor->getInt(0) : 0;
}

} // namespace tessera
