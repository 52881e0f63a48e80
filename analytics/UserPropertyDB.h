#pragma once

#include "services/db/BaseDbHelper.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>

namespace tessera {

/// The user properties in "properties.db" (schema version 1), each key an integer or a string, with an
/// in-memory copy of every row. Reads never fail: a database error gives 0 or "" and leaves the copy as it
/// was. One thread at a time.
class UserPropertyDB : public BaseDbHelper {
public:
    /// Bound values per statement of a batch write: the least limit any SQLite build has.
    static constexpr int kMaxBoundValues = 999;

    /// Opens (or creates) "properties.db" in the writable directory and loads every row.
    UserPropertyDB();
    ~UserPropertyDB() override;

    void createTables() override;
    /// Version 1 is the only schema.
    void updateTables(int oldVersion) override;

    void loadProperties();
    /// True also when the question cannot be asked (the file is broken), so nothing is written over it.
    bool isKeyExist(const std::string& key);
    /// 0 for a missing key and for a string property.
    int getIntValue(const std::string& key);
    void setIntValue(const std::string& key, int value);
    /// A missing key starts from 0.
    void addIntValue(const std::string& key, int delta);
    /// The stored text; "" without a row or for an integer property.
    std::string queryString(const std::string& key);
    /// As queryString, remembered: a missing key is then known with "" (without a row).
    std::string getStringValue(const std::string& key);
    void setStringValue(const std::string& key, const std::string& value);
    /// Writes every value in one transaction: all of them or, on a failure, none (false). The copy changes
    /// only after the commit. An empty map writes nothing.
    bool updateIntValues(const std::map<std::string, int>& values);
    bool updateStringValues(const std::map<std::string, std::string>& values);
    /// Deletes every row; the copy is emptied when that worked.
    void clearData();

    /// Every known property: key to integer or string.
    [[nodiscard]] const nlohmann::json& getCache() const { return m_cache; }

private:
    enum class Column { Int, String };
    /// -1 when the query could not be prepared, else whether the key has a row.
    int rowExists(const std::string& key);
    bool isCachedWithRow(const std::string& key) const;
    bool updateValues(Column column, const std::map<std::string, DbValue>& values);

    nlohmann::json m_cache = nlohmann::json::object();
    /// Keys in the copy without a row: the "" that getStringValue remembers for a missing key.
    std::set<std::string> m_unstored;
};

} // namespace tessera
