/*
 * Keeps each property as one row with either int_value or string_value filled, mirrored in
 * m_cache. Reads by value try the copy first and go to the table on a miss. Single writes ask the
 * table whether the row exists, choose UPDATE or INSERT, and touch the copy only after the
 * statement succeeded. Batch writes make that choice from the copy, and therefore depend on
 * m_unstored, which marks copied keys that have no row. Whatever creates or finds a row must clear
 * that mark.
 */
#include "analytics/UserPropertyDB.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace tessera {

namespace {

constexpr int kSchemaVersion = 1;

nlohmann::json toJson(const DbValue& value) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

/// "?,?,?" with n marks.
std::string marks(size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i) {
        text += i == 0 ? "?" : ",?";
    }
    return text;
}

} // namespace

UserPropertyDB::UserPropertyDB() : BaseDbHelper(kSchemaVersion) {
    // A damaged file would fail every later call quietly: it is kept aside and the properties start over.
    m_keepDamagedAside = true;
    // The flag above has to be set before the file is opened, and the rows can be read only after
    // it.
    open("properties.db");
    loadProperties();
}

UserPropertyDB::~UserPropertyDB() = default;

void UserPropertyDB::createTables() {
    // IF NOT EXISTS leaves the rows of an existing table alone. The primary key limits a key to
    // one row, which is why the write paths must choose between INSERT and UPDATE.
    execSql("CREATE TABLE IF NOT EXISTS properties (key TEXT NOT NULL,int_value INTEGER,string_value TEXT,PRIMARY "
            "KEY(key));");
}

void UserPropertyDB::updateTables(int /*oldVersion*/) {}

void UserPropertyDB::loadProperties() {
    std::unique_ptr<Cursor> cursor = query("SELECT key, int_value, string_value FROM properties");
    while (cursor->next()) {
        const std::string key = cursor->getString(0);
        // string_value decides the kind of a row, so integer writes to an existing row set it to
        // NULL; otherwise the old text would come back at the next load.
        if (cursor->isNullText(2)) {
            m_cache[key] = cursor->getInt(1);
        } else {
            m_cache[key] = cursor->getString(2);
        }
        m_unstored.erase(key);
    }
}

// Asks the table because a key in the copy may have no row. Callers give up on -1, since neither
// INSERT nor UPDATE can be chosen then.
int UserPropertyDB::rowExists(const std::string& key) {
    std::unique_ptr<Cursor> cursor = query("SELECT * FROM properties WHERE key=?", key);
    // A cursor without a statement has no columns.
    if (cursor->getCount() == 0) {
        return -1;
    }
    return cursor->next() ? 1 : 0;
}

// A missing key read by getStringValue is in the copy as "" but gives false here, so a batch
// inserts it instead of updating no row.
bool UserPropertyDB::isCachedWithRow(const std::string& key) const {
    return m_cache.contains(key) && m_unstored.count(key) == 0;
}

bool UserPropertyDB::isKeyExist(const std::string& key) {
    std::unique_ptr<Cursor> cursor = query("SELECT COUNT(*) FROM properties WHERE key=?", key);
    if (cursor->getCount() == 0) {
        return true;
    }
    // COUNT(*) returns a row with 0 for a missing key, so the number has to be checked as well as
    // the row.
    return cursor->next() && cursor->getInt(0) > 0;
}

int UserPropertyDB::getIntValue(const std::string& key) {
    if (const auto it = m_cache.find(key); it != m_cache.end()) {
        // Integers wrap to 32 bits as SQLite's own reads do; a string property reads as 0.
        return it->is_number_integer() ? static_cast<int>(it->get<int64_t>()) : 0;
    }
    std::unique_ptr<Cursor> cursor = query("SELECT int_value FROM properties WHERE key=?", key);
    // A key without a row gives 0 and is not remembered, unlike in getStringValue, so the next
    // call queries again.
    if (!cursor->next()) {
        return 0;
    }
    const int value = cursor->getInt(0);
    m_cache[key] = value;
    return value;
}

void UserPropertyDB::setIntValue(const std::string& key, int value) {
    const int exists = rowExists(key);
    if (exists < 0) {
        return;
    }
    if (exists > 0) {
        // A key absent from the copy is not added here; the next getIntValue fetches it from the
        // row.
        if (execSql("UPDATE properties SET int_value=?, string_value=NULL WHERE key=?", value, key) &&
            m_cache.contains(key)) {
            m_cache[key] = value;
        }
    } else if (execSql("INSERT INTO properties (key, int_value) VALUES(?,?)", key, value)) {
        m_cache[key] = value;
        // With the mark left in place, the next batch would try to INSERT this key again and fail
        // on the primary key.
        m_unstored.erase(key);
    }
}

void UserPropertyDB::addIntValue(const std::string& key, int delta) {
    const int exists = rowExists(key);
    if (exists < 0) {
        return;
    }
    if (exists == 0) {
        if (execSql("INSERT INTO properties (key, int_value) VALUES(?,?)", key, delta)) {
            m_cache[key] = delta;
            m_unstored.erase(key);
        }
        return;
    }
    // The sum is made in SQL on the stored number. A string row has a NULL int_value and counts
    // from 0, so adding 5 to a text leaves the integer 5.
    if (!execSql("UPDATE properties SET int_value=IFNULL(int_value, 0)+?, string_value=NULL WHERE key=?", delta, key)) {
        return;
    }
    const auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        return;
    }
    // The copy adds in 64 bits and getIntValue narrows on reading: 2147483647 plus 1 is held as
    // 2147483648 and read as -2147483648.
    if (it->is_number_integer()) {
        *it = it->get<int64_t>() + delta;
    } else {
        // Never a sum of a text and a number: the copy takes what the row now holds.
        *it = queryInt("SELECT int_value FROM properties WHERE key=?", key);
    }
}

// Reads the row directly and neither uses nor changes the copy.
std::string UserPropertyDB::queryString(const std::string& key) {
    std::unique_ptr<Cursor> cursor = query("SELECT string_value FROM properties WHERE key=?", key);
    return cursor->next() ? cursor->getString(0) : std::string();
}

std::string UserPropertyDB::getStringValue(const std::string& key) {
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        std::unique_ptr<Cursor> cursor = query("SELECT string_value FROM properties WHERE key=?", key);
        const bool hasRow = cursor->next();
        m_cache[key] = hasRow ? cursor->getString(0) : std::string();
        if (!hasRow) {
            // The remembered "" spares later queries, while the mark records that a batch write
            // must INSERT this key.
            m_unstored.insert(key);
        }
        it = m_cache.find(key);
    }
    return it->is_string() ? it->get<std::string>() : std::string();
}

void UserPropertyDB::setStringValue(const std::string& key, const std::string& value) {
    const int exists = rowExists(key);
    if (exists < 0) {
        return;
    }
    const bool written = exists > 0
                             ? execSql("UPDATE properties SET string_value=?, int_value=NULL WHERE key=?", value, key)
                             : execSql("INSERT INTO properties (key, string_value) VALUES(?,?)", key, value);
    if (written) {
        m_cache[key] = value;
        m_unstored.erase(key);
    }
}

bool UserPropertyDB::updateIntValues(const std::map<std::string, int>& values) {
    return updateValues(Column::Int, std::map<std::string, DbValue>(values.begin(), values.end()));
}

bool UserPropertyDB::updateStringValues(const std::map<std::string, std::string>& values) {
    return updateValues(Column::String, std::map<std::string, DbValue>(values.begin(), values.end()));
}

// Splits the keys into new and known ones and writes both groups in chunks inside one transaction.
// A key is new when isCachedWithRow says so, so the copy has to hold the existing rows: an INSERT
// for a key that already has one fails and undoes the whole batch.
bool UserPropertyDB::updateValues(Column column, const std::map<std::string, DbValue>& values) {
    if (values.empty()) {
        return true;
    }
    using Entry = std::pair<const std::string, DbValue>;
    std::vector<const Entry*> added;
    std::vector<const Entry*> known;
    // Entry must match the map's value type exactly, const key included. With a plain string key,
    // each pass would bind to a temporary pair and the stored pointers would dangle.
    for (const Entry& entry : values) {
        (isCachedWithRow(entry.first) ? known : added).push_back(&entry);
    }
    const std::string name = column == Column::Int ? "int_value" : "string_value";
    if (!execSql("BEGIN;")) {
        return false;
    }
    bool ok = true;
    // A statement binds at most kMaxBoundValues values: two per new key, three per known one.
    const size_t insertKeys = kMaxBoundValues / 2;
    // 999 / 2 gives 499 keys, or 998 bound values, per statement; 1000 new keys take three
    // statements of 499, 499 and 2.
    for (size_t first = 0; ok && first < added.size(); first += insertKeys) {
        const size_t last = std::min(added.size(), first + insertKeys);
        std::string sql = "INSERT INTO properties (key, " + name + ") VALUES ";
        std::vector<DbValue> args;
        for (size_t i = first; i < last; ++i) {
            sql += i == first ? "(?,?)" : ",(?,?)";
            args.emplace_back(added[i]->first);
            args.push_back(added[i]->second);
        }
        ok = execSql(sql, args);
    }
    const size_t updateKeys = kMaxBoundValues / 3;
    // Each key is bound twice, once in the CASE and once in the IN list, plus its value: 333 keys
    // use exactly 999. 700 known keys go as 333, 333 and 34.
    for (size_t first = 0; ok && first < known.size(); first += updateKeys) {
        const size_t last = std::min(known.size(), first + updateKeys);
        std::string sql = "UPDATE properties SET " + name + "=CASE key";
        std::vector<DbValue> args;
        for (size_t i = first; i < last; ++i) {
            sql += " WHEN ? THEN ?";
            args.emplace_back(known[i]->first);
            args.push_back(known[i]->second);
        }
        // A row holds one kind: the other column goes, or a restart would read the older kind back.
        sql += std::string(" END, ") + (column == Column::Int ? "string_value" : "int_value") + "=NULL WHERE key IN (" +
               marks(last - first) + ")";
        // The keys are bound again after the pairs, in the order of the marks: for a=1 and b=2 the
        // arguments are a, 1, b, 2, a, b. Without the IN list, rows matching no WHEN would get
        // NULL from the CASE.
        for (size_t i = first; i < last; ++i) {
            args.emplace_back(known[i]->first);
        }
        ok = execSql(sql, args);
    }
    if (ok) {
        ok = execSql("COMMIT;");
    }
    if (!ok) {
        // Also runs after a failed COMMIT, which can leave the transaction open; a later BEGIN
        // would then fail.
        execSql("ROLLBACK;");
        engine::logAt(engine::LogLevel::Error, "User properties: a batch of %zu values was not stored", values.size());
        return false;
    }
    for (const auto& [key, value] : values) {
        m_cache[key] = toJson(value);
        m_unstored.erase(key);
    }
    return true;
}

void UserPropertyDB::clearData() {
    if (execSql("DELETE FROM properties")) {
        // The copy and the marks are emptied together, since a mark has meaning only for a key in
        // the copy. Both stay as they are when the DELETE fails and the rows remain.
        m_cache = nlohmann::json::object();
        m_unstored.clear();
    }
}

} // namespace tessera
