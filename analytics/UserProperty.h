#pragma once

#include "framework/util/TimeLimitedValue.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tessera {

class UserPropertyDB;

/// Named per-player values that outlive the process: integers, strings, and counts that expire at given
/// times (kept as a string property holding their JSON array). Reads never fail (0, "" or an empty list).
/// One thread at a time; only `shared()` may be reached from several.
class UserProperty {
public:
    /// The process-wide store, created on first use and destroyed at exit.
    static UserProperty* shared();

    /// Opens "properties.db" in the writable directory.
    UserProperty();
    ~UserProperty();
    UserProperty(const UserProperty&) = delete;
    UserProperty& operator=(const UserProperty&) = delete;

    int getInt(const std::string& key);
    /// Whether the integer is 1.
    bool getBool(const std::string& key);
    std::string getString(const std::string& key);
    void set(const std::string& key, bool value);
    void set(const std::string& key, int value);
    void set(const std::string& key, const std::string& value);
    /// Without it a literal would pick the bool form.
    void set(const std::string& key, const char* value) { set(key, std::string(value)); }
    void add(const std::string& key, int delta);
    bool isExist(const std::string& key);
    /// False also when the store cannot be read (then reported as "Prop_db_check_error").
    bool isEmpty();
    void clearData();
    /// Every known property, key to integer or string.
    [[nodiscard]] const nlohmann::json& getAll() const;
    /// All values or none (false).
    bool updateProperties(const std::map<std::string, int>& values);
    bool updateProperties(const std::map<std::string, std::string>& values);

    /// Each writes only when the key has no row (nor when that cannot be told).
    void initValueIfNotExist(const std::string& key, int value);
    void initValueIfNotExist(const std::string& key, const std::string& value);
    void initValueIfNotExist(const std::string& key, int count, int expiry);
    void initValueIfNotExist(const std::string& key, const std::vector<TimeLimitedValue>& values);

    /// The entries not expired at the wall clock's now (expiry -1 never expires); empty for text that is not
    /// such a list. Reading leaves the stored text as it is.
    std::vector<TimeLimitedValue> getTimeLimitedProperty(const std::string& key);
    /// The count of the unexpired entry with exactly this expiry; 0 when none.
    int getTimeLimitedValue(const std::string& key, int expiry);
    /// {0, -1} when none.
    TimeLimitedValue getFirstTimeLimitedValue(const std::string& key);
    int getTimeLimitedTotalCount(const std::string& key);
    /// Sets the count of the entry with this expiry. A count of 0 removes an entry that expires; a new entry
    /// keeps expiring entries in rising order ahead of those that never expire. Expired entries are dropped.
    void set(const std::string& key, int count, int expiry);
    void set(const std::string& key, const std::vector<TimeLimitedValue>& values);
    void addTimeLimitedProperty(const std::string& key, int delta, int expiry);

private:
    std::unique_ptr<UserPropertyDB> m_db;
};

} // namespace tessera
