#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

/// Runs callbacks on frame time: per-target update callbacks, then keyed timers, in the order they were
/// scheduled. A target is any object pointer (usually a node); it is never dereferenced. Main thread only.
///
/// Changes made from inside a callback are safe: a timer scheduled during an update first runs on the
/// next update; a removed one never runs again.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    /// Update priorities below this run before every game callback (the action manager).
    static constexpr int kPrioritySystem = INT32_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// A timer under (target, key): first run after `delay`, then every `interval` (0: every frame),
    /// `repeat` + 1 runs in all (kRepeatForever: no end). Replaces any timer under the same key.
    static constexpr unsigned kRepeatForever = UINT32_MAX;
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    [[nodiscard]] bool isScheduled(const std::string& key, const void* target) const;

    /// Calls `callback(dt)` every frame; lower priority first. Replaces the target's earlier update.
    void scheduleUpdate(Callback callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);

    /// Removes the target's timers and update.
    void unscheduleAllForTarget(void* target);
    /// Removes everything (the director's end).
    void unscheduleAll();

    /// A paused target's callbacks keep their elapsed time and do not run.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    [[nodiscard]] bool isTargetPaused(const void* target) const;

    /// Advances every callback by `dt` seconds (the director calls it once a frame).
    void update(float dt);

private:
    struct Timer;
    struct Update;
    using TimerKey = std::pair<const void*, std::string>;
    struct TimerKeyHash {
        size_t operator()(const TimerKey& k) const;
    };

    void compact();

    std::vector<std::shared_ptr<Timer>> m_timers;
    std::unordered_map<TimerKey, std::shared_ptr<Timer>, TimerKeyHash> m_timerIndex;
    std::vector<std::shared_ptr<Update>> m_updates;
    std::unordered_set<const void*> m_paused;
    uint64_t m_nextSequence = 0;
    int m_updating = 0;
    bool m_needsCompact = false;
};

} // namespace engine
