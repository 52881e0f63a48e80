#pragma once

#include <cstdint>
#include <ctime>

namespace shell::detail {

/// The proleptic Gregorian day number of t's local date in the engine's time zone (1970-01-01 is 0), so
/// that comparing two of them ignores the hour.
[[nodiscard]] int64_t localDayNumber(std::time_t t);

/// A time kept in a 32-bit setting; read back unsigned, so values past 2038 that wrapped negative stay right.
[[nodiscard]] std::time_t fromSetting32(int stored);

} // namespace shell::detail
