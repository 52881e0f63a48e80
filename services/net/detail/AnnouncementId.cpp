#include "services/net/detail/AnnouncementId.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace tessera::detail {

std::optional<int> readAnnouncementId(const nlohmann::json& value) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    switch (value.type()) {
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case nlohmann::json::value_t::number_integer: {
        const int64_t n = value.get<int64_t>();
        return n < kMin ? kMin : n > kMax ? kMax : static_cast<int>(n);
    }
    case nlohmann::json::value_t::number_unsigned: {
        const uint64_t n = value.get<uint64_t>();
        return n > static_cast<uint64_t>(kMax) ? kMax : static_cast<int>(n);
    }
    case nlohmann::json::value_t::number_float: {
        // Converting a double outside the int range is undefined: clamp first.
        const double d = std::trunc(value.get<double>());
        if (std::isnan(d)) {
            return std::nullopt;
        }
        if (d <= static_cast<double>(kMin)) {
            return kMin;
        }
        if (d >= static_cast<double>(kMax)) {
            return kMax;
        }
        return static_cast<int>(d);
    }
    default:
        return std::nullopt;
    }
}

} // namespace tessera::detail
