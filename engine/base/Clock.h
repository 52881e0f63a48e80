#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace engine {

/// Game time: advanced once per frame by the director (or by hand in tests). Main thread only.
class FrameClock {
public:
    static FrameClock& shared();

    /// Seconds of game time since start.
    [[nodiscard]] double now() const { return m_now; }
    /// The step of the current frame, in seconds.
    [[nodiscard]] float getDeltaTime() const { return m_delta; }
    [[nodiscard]] uint64_t getFrameCount() const { return m_frames; }
    /// Starts a new frame of `dt` seconds (negative steps count as 0).
    void advance(float dt);
    void reset();

private:
    double m_now = 0;
    float m_delta = 0;
    uint64_t m_frames = 0;
};

/// Calendar time. Every read of "now" in the game goes through these, so tests can pin it.
namespace wallclock {
/// Seconds since the epoch.
[[nodiscard]] std::time_t now();
/// Milliseconds since the epoch.
[[nodiscard]] int64_t nowMs();
/// Pins the clock at `ms` since the epoch (tests); nullopt returns to the system clock.
void setForTesting(std::optional<int64_t> ms);
/// Moves a pinned clock (no effect on the system clock).
void advanceForTesting(int64_t ms);
} // namespace wallclock

/// The local time zone used by every local-time conversion (TZ rules, e.g. "Europe/Berlin" or "UTC").
namespace timezone {
void set(const std::string& tzName);
/// Local broken-down time of `t` (localtime_r).
[[nodiscard]] std::tm toLocal(std::time_t t);
/// mktime: normalises `tm` and returns the time; tm_isdst -1 lets the C library decide.
[[nodiscard]] std::time_t fromLocal(std::tm tm);
} // namespace timezone

/// Monotonic seconds, for measuring durations; can be pinned in tests.
namespace steadyclock {
[[nodiscard]] double now();
void setForTesting(std::optional<double> seconds);
} // namespace steadyclock

} // namespace engine
