/*
 * Walks the rows of a prepared statement: next() steps it and records whether a row is ready, and
 * the value getters consult that flag before they touch the statement. Moving a cursor hands over
 * both the statement and the flag, so one cursor at a time is responsible for finalizing.
 */
#include "services/db/Cursor.h"

#include <sqlite3.h>

#include <utility>

namespace tessera {

Cursor::Cursor(sqlite3_stmt* stmt) : m_stmt(stmt) {}

Cursor::~Cursor() {
    sqlite3_finalize(m_stmt);
}

Cursor::Cursor(Cursor&& other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_onRow(std::exchange(other.m_onRow, false)) {}

Cursor& Cursor::operator=(Cursor&& other) noexcept {
    // Without this test a self-move would finalize the statement the cursor is about to keep.
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_onRow = std::exchange(other.m_onRow, false);
    }
    return *this;
}

bool Cursor::next() {
    // The flag drops at the end of the rows, so later reads return their defaults instead of stale
    // columns.
    m_onRow = m_stmt != nullptr && sqlite3_step(m_stmt) == SQLITE_ROW;
    return m_onRow;
}

int Cursor::getInt(int column) const {
    return m_onRow ? sqlite3_column_int(m_stmt, column) : 0;
}

std::string Cursor::getString(int column) const {
    if (!m_onRow) {
        return {};
    }
    const unsigned char* text = sqlite3_column_text(m_stmt, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

bool Cursor::isNullText(int column) const {
    return !m_onRow || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

const uint8_t* Cursor::getBlob(int column, int& size) const {
    if (!m_onRow) {
        return nullptr;
    }
    // Pointer before size, in the order SQLite asks for: a type conversion would change both.
    const void* bytes = sqlite3_column_blob(m_stmt, column);
    size = sqlite3_column_bytes(m_stmt, column);
    return static_cast<const uint8_t*>(bytes);
}

int Cursor::getCount() const {
    // Needs no current row, since the column count is known once the statement is prepared.
    return m_stmt != nullptr ? sqlite3_column_count(m_stmt) : 0;
}

} // namespace tessera
