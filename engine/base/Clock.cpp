/*
 * Keeps three kinds of time apart: game time that moves only through advance, and calendar and
 * monotonic time that come from the system unless a test pins them. The time zone is process-wide
 * state, so one set call changes later local conversions in both directions.
 */
#include "engine/base/Clock.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>

namespace engine {

FrameClock& FrameClock::shared() {
    static auto* clock = new FrameClock();
    return *clock;
}

void FrameClock::advance(float dt) {
    // A negative or NaN step fails the comparison and becomes 0, so game time never runs
    // backwards; the frame is still counted.
    m_delta = dt > 0 ? dt : 0;
    m_now += m_delta;
    ++m_frames;
}

void FrameClock::reset() {
    m_now = 0;
    m_delta = 0;
    m_frames = 0;
}

namespace {
std::atomic<bool> g_wallPinned{false};
std::atomic<int64_t> g_wallMs{0};
std::atomic<bool> g_steadyPinned{false};
std::atomic<double> g_steadySeconds{0};
std::mutex g_tzMutex;
} // namespace

namespace wallclock {

int64_t nowMs() {
    if (g_wallPinned.load()) {
        return g_wallMs.load();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::time_t now() { return static_cast<std::time_t>(nowMs() / 1000); }

void setForTesting(std::optional<int64_t> ms) {
    if (ms) {
        // The value goes in before the flag is raised, so a reader that sees the clock pinned
        // doesn't pick up the previous value.
        g_wallMs.store(*ms);
    }
    g_wallPinned.store(ms.has_value());
}

void advanceForTesting(int64_t ms) { g_wallMs.fetch_add(ms); }

} // namespace wallclock

namespace timezone {

void set(const std::string& tzName) {
    std::lock_guard<std::mutex> lock(g_tzMutex);
    ::setenv("TZ", tzName.c_str(), 1);
    ::tzset();
}

std::tm toLocal(std::time_t t) {
    std::tm out{};
    ::localtime_r(&t, &out);
    return out;
}

// mktime normalises the by-value copy, leaving the caller's struct unchanged.
std::time_t fromLocal(std::tm tm) { return std::mktime(&tm); }

} // namespace timezone

namespace steadyclock {

double now() {
    if (g_steadyPinned.load()) {
        return g_steadySeconds.load();
    }
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void setForTesting(std::optional<double> seconds) {
    if (seconds) {
        g_steadySeconds.store(*seconds);
    }
    g_steadyPinned.store(seconds.has_value());
}

} // namespace steadyclock

} // namespace engine
