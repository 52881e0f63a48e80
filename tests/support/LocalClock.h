#pragma once

#include "engine/base/Clock.h"

#include <cstdint>
#include <ctime>

namespace testsupport {

/// Local time in the engine's time zone, as seconds since the epoch.
inline std::time_t localTime(int year, int month, int day, int hour = 12, int minute = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return engine::timezone::fromLocal(tm);
}

/// Pins the wall clock at `t` seconds since the epoch.
inline void setNow(std::time_t t) {
    engine::wallclock::setForTesting(static_cast<int64_t>(t) * 1000);
}

} // namespace testsupport
