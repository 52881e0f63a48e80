#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace reliability {

/// What a forked child calls after each save it finished: the value that save wrote.
using Report = std::function<void(int64_t)>;

struct KillResult {
    /// Highest value the child reported before it died; nullopt-like -1 when it reported none.
    int64_t lastReported = -1;
    int reports = 0;
};

/// Forks a child that runs `saveLoop` (which saves forever, calling report after each completed save),
/// waits for its first report, lets it run on for a random 0 to `maxDelayUs` microseconds and kills it
/// with SIGKILL. Returns once the child is reaped and every report it made has been read. The child never
/// returns into the test framework. Fails the test (and returns no reports) when the child never reports.
KillResult killDuringSaves(std::mt19937& random, const std::function<void(const Report&)>& saveLoop,
                           int maxDelayUs = 3000);

} // namespace reliability
