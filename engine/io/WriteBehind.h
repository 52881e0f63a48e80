#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

/// Writes one file of a store behind its owner, on the IO queue, so that a change never waits for the disk.
/// A change schedules a write that starts a short moment later; changes made meanwhile join it, because the
/// write waiting is replaced by the newer one (at most one waits, and at most one runs: they never overlap,
/// so the newest snapshot lands last). A write that fails is logged once and kept: the next schedule or
/// flushNow() tries again. Any thread.
class WriteBehind {
public:
    /// Writes the file; false with the reason in `error` when it could not. Runs on the IO queue, or on the
    /// thread that calls flushNow(); the same job may run more than once (a retry) and must write the newest
    /// state it knows, never an older one.
    using Job = std::function<bool(std::string& error)>;

    /// How long a change waits for the ones after it before its write starts, in seconds. Bounds, with one
    /// write's own time, what a killed process loses.
    static constexpr double kDelay = 0.03;

    /// `owner` names the store in the log line of a failed write.
    explicit WriteBehind(std::string owner);
    /// Writes what waits (flushNow()).
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    /// Replaces the job waiting, if any, else queues it to start `delay` seconds from now.
    void schedule(Job job, double delay = kDelay);

    /// Runs the waiting job on the calling thread, after the one in progress, and returns once the file is on
    /// disk. False when the newest write failed.
    bool flushNow();

    /// False while the newest write failed and no later one succeeded.
    [[nodiscard]] bool isWritten() const;

    /// flushNow() for every write-behind of the process: when the app goes to the background or exits, before
    /// a data deletion restarts the game, before another process reads the files. False when one failed.
    static bool flushAll();

private:
    struct State;
    struct Registry;
    static void runQueued(const std::shared_ptr<State>& state);
    std::shared_ptr<State> m_state;
};

} // namespace engine
