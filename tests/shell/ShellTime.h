#pragma once

#include "tests/support/LocalClock.h"

#include "engine/base/Clock.h"

#include <ctime>

namespace shelltest {

using testsupport::localTime;
using testsupport::setNow;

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
