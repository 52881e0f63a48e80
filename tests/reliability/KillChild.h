#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

namespace reliability {

/// What a forked child calls after each save it finished: the value that save wrote.
using Report = std::function<void(int64_t)>;

struct KillResult {
    /// Highest value the child reported before it died; -1 when it reported none.
    int64_t lastReported = -1;
    int reports = 0;
    /// Every report: the value and the steady-clock time (seconds) the child made it at.
    std::vector<std::pair<int64_t, double>> timeline;
    /// Steady-clock time of the kill.
    double killedAt = 0;

    /// The last value reported at or before `time`; -1 when none was.
    [[nodiscard]] int64_t reportedBy(double time) const;
    /// When `value` was reported; the first report's time when it was not.
    [[nodiscard]] double timeOf(int64_t value) const;
};

/// Forks a child that runs `saveLoop` (which saves forever, calling report after each completed save),
/// waits for its first report, lets it run on for a random `minDelayUs` to `maxDelayUs` microseconds and
/// kills it with SIGKILL. Returns once the child is reaped and every report it made has been read. The child
/// never returns into the test framework. Fails the test (and returns no reports) when the child never reports.
KillResult killDuringSaves(std::mt19937& random, const std::function<void(const Report&)>& saveLoop,
                           int maxDelayUs = 3000, int minDelayUs = 0);

/// Runs `work` in a forked child and answers what it returned. The stores live in children only: the task
/// pool's threads, once started, would be missing from every later fork. The child writes what it left
/// behind before it exits; a test failure in it fails the caller's test.
int64_t inChild(const std::function<int64_t()>& work);

} // namespace reliability
