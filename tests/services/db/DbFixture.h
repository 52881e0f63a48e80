#pragma once

#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace dbtest {

/// A second, plain connection to a database file: builds fixture files and checks what the helper wrote.
class RawDb {
public:
    explicit RawDb(const std::string& path) {
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << path;
        }
    }
    ~RawDb() { sqlite3_close(m_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (error != nullptr ? error : "?");
        }
        sqlite3_free(error);
    }

    /// Every row of the query, its columns as text ("NULL" for NULL), joined by "|".
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
            return out;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const unsigned char* text = sqlite3_column_text(stmt, i);
                row += (i > 0 ? "|" : "") + std::string(text != nullptr ? reinterpret_cast<const char*>(text) : "NULL");
            }
            out.push_back(row);
        }
        sqlite3_finalize(stmt);
        return out;
    }

    int version() {
        std::vector<std::string> r = rows("PRAGMA user_version;");
        return r.empty() ? -1 : std::atoi(r[0].c_str());
    }

private:
    sqlite3* m_db = nullptr;
};

/// A fresh writable directory per test; expected errors are captured instead of printed.
class DbFixture : public ::testing::Test {
protected:
    [[nodiscard]] std::string path(const std::string& name) const { return m_dir.file(name); }

    /// The helper's own lines; analytics writes notices of its own on the first event.
    [[nodiscard]] std::vector<std::string> dbLines() const {
        std::vector<std::string> out;
        for (const std::string& line : m_log.lines()) {
            if (line.starts_with("[DB] ") || line.starts_with("bind ") || line == "failed to open db") {
                out.push_back(line);
            }
        }
        return out;
    }

    engine::testing::TempDir m_dir;
    engine::testing::LogCapture m_log;
};

} // namespace dbtest
