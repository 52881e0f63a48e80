#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace tessera::detail {

// Tolerant member readers for stored records: a missing member or one of another type leaves the field.

inline void readInt(const nlohmann::json& j, const char* key, int& field, bool acceptBool) {
    auto it = j.find(key);
    if (it == j.end()) {
        return;
    }
    // Out-of-range numbers clamp to the int range; NaN is skipped (converting it would be undefined).
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    if (it->is_number_unsigned()) {
        const auto value = it->get<uint64_t>();
        field = value > static_cast<uint64_t>(kMax) ? kMax : static_cast<int>(value);
    } else if (it->is_number_integer()) {
        field = static_cast<int>(std::clamp<int64_t>(it->get<int64_t>(), kMin, kMax));
    } else if (it->is_number_float()) {
        const double value = it->get<double>();
        if (!std::isnan(value)) {
            field = static_cast<int>(std::clamp<double>(value, kMin, kMax));
        }
    } else if (acceptBool && it->is_boolean()) {
        field = it->get<bool>() ? 1 : 0;
    }
}

inline void readString(const nlohmann::json& j, const char* key, std::string& field) {
    auto it = j.find(key);
    if (it != j.end() && it->is_string()) {
        field = it->get<std::string>();
    }
}

} // namespace tessera::detail
