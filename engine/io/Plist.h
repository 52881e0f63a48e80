#pragma once

#include "engine/base/Data.h"

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// One value of an XML property list.
class PlistValue {
public:
    enum class Type { Null, Dict, Array, String, Integer, Real, Boolean, Data, Date };
    using Dict = std::map<std::string, PlistValue>;
    using Array = std::vector<PlistValue>;
    /// Dates are seconds since the epoch (UTC).
    struct Date {
        std::time_t seconds = 0;
        bool operator==(const Date&) const = default;
    };

    PlistValue() = default;
    explicit PlistValue(Dict v) : m_value(std::move(v)) {}
    explicit PlistValue(Array v) : m_value(std::move(v)) {}
    explicit PlistValue(std::string v) : m_value(std::move(v)) {}
    explicit PlistValue(int64_t v) : m_value(v) {}
    explicit PlistValue(double v) : m_value(v) {}
    explicit PlistValue(bool v) : m_value(v) {}
    explicit PlistValue(engine::Data v) : m_value(std::move(v)) {}
    explicit PlistValue(Date v) : m_value(v) {}

    [[nodiscard]] Type getType() const { return static_cast<Type>(m_value.index()); }
    [[nodiscard]] bool isNull() const { return getType() == Type::Null; }

    /// Lenient reads, as sprite sheet and particle files mix the forms: numbers convert between integer,
    /// real, boolean and numeric strings; anything else gives 0, false or "".
    [[nodiscard]] int64_t asInteger() const;
    [[nodiscard]] double asReal() const;
    [[nodiscard]] float asFloat() const { return static_cast<float>(asReal()); }
    [[nodiscard]] bool asBool() const;
    [[nodiscard]] std::string asString() const;
    /// Empty for other types.
    [[nodiscard]] const Dict& asDict() const;
    [[nodiscard]] const Array& asArray() const;
    [[nodiscard]] const engine::Data& asData() const;
    [[nodiscard]] Date asDate() const;

    /// For building values in place; null when the value is of another type.
    [[nodiscard]] Dict* getIfDict() { return std::get_if<Dict>(&m_value); }
    [[nodiscard]] Array* getIfArray() { return std::get_if<Array>(&m_value); }

    /// The member of a dictionary; a null value when absent or not a dictionary.
    [[nodiscard]] const PlistValue& operator[](const std::string& key) const;
    [[nodiscard]] bool has(const std::string& key) const;

    bool operator==(const PlistValue& other) const = default;

private:
    std::variant<std::monostate, Dict, Array, std::string, int64_t, double, bool, engine::Data, Date> m_value;
};

/// Reads an XML property list; null (with a log line saying why) when the file is missing, not
/// well-formed or not a property list.
[[nodiscard]] PlistValue readPlistFile(const std::string& filename);
[[nodiscard]] PlistValue readPlistData(const char* xml, size_t length);

} // namespace engine
