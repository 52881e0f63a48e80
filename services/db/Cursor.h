#pragma once

#include <cstdint>
#include <string>

struct sqlite3_stmt;

namespace tessera {

/// The rows of one query. Owns its statement and finalizes it when destroyed; a cursor without a
/// statement (the query failed) behaves as a result with no rows. Destroy it before its helper.
/// Columns are numbered from 0. Reads without a current row give the same values as without a statement.
class Cursor {
public:
    /// Takes ownership of the statement, which may be null.
    explicit Cursor(sqlite3_stmt* stmt);
    ~Cursor();
    Cursor(Cursor&& other) noexcept;
    Cursor& operator=(Cursor&& other) noexcept;
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    /// Steps to the next row: true only when a row is ready. False after the last row and on a step
    /// error, which is neither logged nor reported.
    bool next();

    /// 0 for NULL.
    [[nodiscard]] int getInt(int column) const;
    /// The text up to its first NUL byte; "" for NULL.
    [[nodiscard]] std::string getString(int column) const;
    [[nodiscard]] bool isNullText(int column) const;
    /// The column's bytes and their count in size. The bytes belong to the statement and stay valid until
    /// the next `next()` or the cursor's destruction. Null (size untouched) without a row; null with
    /// size 0 for NULL or an empty blob.
    [[nodiscard]] const uint8_t* getBlob(int column, int& size) const;
    /// The number of result columns, not of rows.
    [[nodiscard]] int getCount() const;

private:
    sqlite3_stmt* m_stmt = nullptr;
    bool m_onRow = false;
};

} // namespace tessera
