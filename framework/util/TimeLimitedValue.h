#pragma once

#include <nlohmann/json.hpp>

namespace tessera {

/// A count that holds until its expiry time (seconds since the epoch; -1 never expires).
struct TimeLimitedValue {
    int count = 0;
    int expiry = -1;
};

/// {"c": count, "t": expiry}; replaces j.
void to_json(nlohmann::json& j, const TimeLimitedValue& v);
/// Reads "c" and "t" when they are numbers or booleans; anything else keeps its value. Never throws.
void from_json(const nlohmann::json& j, TimeLimitedValue& v);

} // namespace tessera
