#pragma once

#include "engine/base/Clock.h"

#include <ctime>

namespace shelltest {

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

inline void setNow(std::time_t t) {
    engine::wallclock::setForTesting(static_cast<int64_t>(t) * 1000);
}

/// Pins the wall clock and a zone west of UTC (local dates differ from UTC ones in the evening).
struct PinnedClock {
    PinnedClock() { engine::timezone::set("America/New_York"); }
    ~PinnedClock() {
        engine::wallclock::setForTesting(std::nullopt);
        engine::timezone::set("UTC");
    }
    PinnedClock(const PinnedClock&) = delete;
    PinnedClock& operator=(const PinnedClock&) = delete;
};

} // namespace shelltest
