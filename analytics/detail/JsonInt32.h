#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>

namespace tessera::detail {

/// The value as a 32-bit integer; nothing when it is not an integer number or lies outside that range.
inline std::optional<int32_t> asInt32(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<uint64_t>();
        if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            return static_cast<int32_t>(v);
        }
    } else if (value.is_number_integer()) {
        const auto v = value.get<int64_t>();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(v);
        }
    }
    return std::nullopt;
}

} // namespace tessera::detail
