/*
 * Serves typed reads and writes of player properties on top of one UserPropertyDB, which holds the
 * rows and their in-memory copy. Time-limited counts are layered over plain strings: a read parses
 * the JSON text and filters out expired entries, and a change to one count edits that filtered
 * list and writes the whole text back. The other time-limited getters and addTimeLimitedProperty
 * go through getTimeLimitedProperty, so they see the same filtering. Apart from updateProperties,
 * writes report no result.
 */
#include "analytics/UserProperty.h"

#include "engine/base/Clock.h"

#include "analytics/Stats.h"
#include "analytics/UserPropertyDB.h"
#include "analytics/detail/JsonInt32.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace tessera {

namespace {

/// The entries of a time-limited property's text; nothing when the text is not such an array.
std::optional<std::vector<TimeLimitedValue>> parseTimeLimited(const std::string& text) {
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    // With exceptions turned off, broken text parses to a discarded value, which is not an array
    // and so ends here too.
    if (!list.is_array()) {
        return std::nullopt;
    }
    std::vector<TimeLimitedValue> values;
    for (const nlohmann::json& item : list) {
        // One bad entry rejects the whole list. The contains checks must come first, because
        // operator[] on a const object requires the key to exist.
        if (!item.is_object() || !item.contains("c") || !item.contains("t")) {
            return std::nullopt;
        }
        const std::optional<int32_t> count = detail::asInt32(item["c"]);
        const std::optional<int32_t> expiry = detail::asInt32(item["t"]);
        if (!count || !expiry) {
            return std::nullopt;
        }
        values.push_back({*count, *expiry});
    }
    return values;
}

} // namespace

UserProperty* UserProperty::shared() {
    static UserProperty instance;
    return &instance;
}

UserProperty::UserProperty() : m_db(std::make_unique<UserPropertyDB>()) {}

// Defined here, where UserPropertyDB is a complete type; the header only forward-declares it, and
// unique_ptr cannot delete an incomplete type.
UserProperty::~UserProperty() = default;

int UserProperty::getInt(const std::string& key) {
    return m_db->getIntValue(key);
}

bool UserProperty::getBool(const std::string& key) {
    return m_db->getIntValue(key) == 1;
}

std::string UserProperty::getString(const std::string& key) {
    return m_db->getStringValue(key);
}

void UserProperty::set(const std::string& key, bool value) {
    m_db->setIntValue(key, value ? 1 : 0);
}

void UserProperty::set(const std::string& key, int value) {
    m_db->setIntValue(key, value);
}

void UserProperty::set(const std::string& key, const std::string& value) {
    m_db->setStringValue(key, value);
}

void UserProperty::add(const std::string& key, int delta) {
    m_db->addIntValue(key, delta);
}

bool UserProperty::isExist(const std::string& key) {
    return m_db->isKeyExist(key);
}

bool UserProperty::isEmpty() {
    // Asks the table and not the copy, which may hold keys that have no row. COUNT(*) yields one
    // row even for an empty table, so getting no row means the query failed.
    std::unique_ptr<Cursor> cursor = m_db->query("SELECT COUNT(*) FROM properties");
    if (!cursor->next()) {
        Stats::onEvent("Prop_db_check_error");
        return false;
    }
    return cursor->getInt(0) == 0;
}

void UserProperty::clearData() {
    m_db->clearData();
}

// The reference is to the live copy: later writes show through it, and a missing key once read
// with getString appears in it as "".
const nlohmann::json& UserProperty::getAll() const {
    return m_db->getCache();
}

bool UserProperty::updateProperties(const std::map<std::string, int>& values) {
    return m_db->updateIntValues(values);
}

bool UserProperty::updateProperties(const std::map<std::string, std::string>& values) {
    return m_db->updateStringValues(values);
}

void UserProperty::initValueIfNotExist(const std::string& key, int value) {
    if (!m_db->isKeyExist(key)) {
        set(key, value);
    }
}

void UserProperty::initValueIfNotExist(const std::string& key, const std::string& value) {
    if (!m_db->isKeyExist(key)) {
        set(key, value);
    }
}

void UserProperty::initValueIfNotExist(const std::string& key, int count, int expiry) {
    if (!m_db->isKeyExist(key)) {
        set(key, count, expiry);
    }
}

void UserProperty::initValueIfNotExist(const std::string& key, const std::vector<TimeLimitedValue>& values) {
    if (!m_db->isKeyExist(key)) {
        set(key, values);
    }
}

std::vector<TimeLimitedValue> UserProperty::getTimeLimitedProperty(const std::string& key) {
    const std::string text = m_db->getStringValue(key);
    if (text.empty()) {
        return {};
    }
    std::vector<TimeLimitedValue> values = parseTimeLimited(text).value_or(std::vector<TimeLimitedValue>());
    const std::time_t now = engine::wallclock::now();
    // An entry whose expiry equals now still counts: at 1000, expiry 1000 stays and 999 goes.
    std::erase_if(values, [now](const TimeLimitedValue& v) { return v.expiry != -1 && v.expiry < now; });
    return values;
}

int UserProperty::getTimeLimitedValue(const std::string& key, int expiry) {
    for (const TimeLimitedValue& value : getTimeLimitedProperty(key)) {
        if (value.expiry == expiry) {
            return value.count;
        }
    }
    return 0;
}

TimeLimitedValue UserProperty::getFirstTimeLimitedValue(const std::string& key) {
    const std::vector<TimeLimitedValue> values = getTimeLimitedProperty(key);
    // The front entry is the soonest to expire when the list was built by setting single counts;
    // the vector overload of set stores its order as given.
    return values.empty() ? TimeLimitedValue{0, -1} : values.front();
}

int UserProperty::getTimeLimitedTotalCount(const std::string& key) {
    int64_t total = 0;
    for (const TimeLimitedValue& value : getTimeLimitedProperty(key)) {
        total += value.count;
    }
    return static_cast<int>(
        std::clamp<int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Starts from the filtered list, so the write also replaces text that did not parse as a list.
void UserProperty::set(const std::string& key, int count, int expiry) {
    std::vector<TimeLimitedValue> values = getTimeLimitedProperty(key);
    const auto same =
        std::find_if(values.begin(), values.end(), [expiry](const auto& v) { return v.expiry == expiry; });
    if (same != values.end()) {
        // An entry with an expiry below 1 stays in the list with count 0 instead of being erased.
        if (count != 0 || expiry < 1) {
            same->count = count;
        } else {
            values.erase(same);
        }
    } else {
        // Finds the first entry the new one must precede. With expiries 100, 300, -1, a new 200
        // goes before 300 and a new 400 before -1; a new -1 in 100, 300 goes to the end.
        const auto before = std::find_if(values.begin(), values.end(), [expiry](const TimeLimitedValue& v) {
            return v.expiry < 1 || (expiry > 0 && v.expiry > expiry);
        });
        values.insert(before, TimeLimitedValue{count, expiry});
    }
    set(key, values);
}

void UserProperty::set(const std::string& key, const std::vector<TimeLimitedValue>& values) {
    nlohmann::json list = nlohmann::json::array();
    for (const TimeLimitedValue& value : values) {
        // The element's JSON conversion must give the "c" and "t" keys that parseTimeLimited
        // requires, or the whole list reads back as empty.
        list.push_back(value);
    }
    m_db->setStringValue(key, list.dump());
}

void UserProperty::addTimeLimitedProperty(const std::string& key, int delta, int expiry) {
    // An expired or absent entry counts as 0, so the result is then delta itself. The sum is taken
    // in 64 bits and clamped, so it cannot overflow. Taking 5 from a count of 5 passes 0 to set,
    // which removes the entry if its expiry is above 0.
    const int64_t count = static_cast<int64_t>(getTimeLimitedValue(key, expiry)) + delta;
    set(key,
        static_cast<int>(std::clamp<int64_t>(count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())),
        expiry);
}

} // namespace tessera
