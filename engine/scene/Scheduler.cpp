/*
 * Keeps timers and update callbacks in two lists and runs them from update(), with an index that
 * finds the live timer for a target and key. Removal only marks an entry dead; compact() takes the
 * dead out once no update() is running, so the lists do not shrink under its loops. Entries of
 * both kinds draw numbers from one counter, and update() compares them with the counter's value at
 * its start to hold back newcomers. Pausing is a separate set of targets which both loops consult.
 */
#include "engine/scene/Scheduler.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {
// Sums of float frame steps drift; a timer due within this margin fires on this frame.
constexpr double kEpsilon = 1e-6;
} // namespace

struct Scheduler::Timer {
    Callback callback;
    const void* target = nullptr;
    std::string key;
    double interval = 0;
    double delay = 0;
    unsigned repeat = 0;
    unsigned fired = 0;
    double elapsed = 0;
    // True until the first run if a positive delay was given; meanwhile the delay stands in for
    // the interval as the time to wait.
    bool delayed = false;
    bool dead = false;
    // Timers scheduled during an update start with the next one.
    uint64_t sequence = 0;
};

struct Scheduler::Update {
    Callback callback;
    const void* target = nullptr;
    int priority = 0;
    uint64_t sequence = 0;
    bool dead = false;
};

size_t Scheduler::TimerKeyHash::operator()(const TimerKey& k) const {
    return std::hash<const void*>()(k.first) ^ (std::hash<std::string>()(k.second) * 31u);
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
    ENGINE_CHECK_RETURN(callback, , "Scheduler::schedule: empty callback for '%s'", key.c_str());
    ENGINE_CHECK_RETURN(target != nullptr, , "Scheduler::schedule: '%s' needs a target", key.c_str());
    // The old timer goes first, so its elapsed time and run count are not carried over and the key
    // has one live timer.
    unschedule(key, target);
    auto timer = std::make_shared<Timer>();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    // A negative interval becomes 0, which means every frame.
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    // Without a delay the first run waits for one full interval.
    timer->delayed = delay > 0;
    timer->repeat = repeat;
    timer->sequence = m_nextSequence++;
    m_timers.push_back(timer);
    m_timerIndex[{target, key}] = timer;
    // The pause covers the whole target, including its other timers and its update. Passing false
    // does not resume a target that is already paused.
    if (paused) {
        m_paused.insert(target);
    }
}

void Scheduler::schedule(Callback callback, void* target, float interval, bool paused, const std::string& key) {
    schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    auto it = m_timerIndex.find({target, key});
    if (it == m_timerIndex.end()) {
        return;
    }
    // This flag, not the erase below, keeps an update() in progress from running the timer.
    it->second->dead = true;
    m_timerIndex.erase(it);
    m_needsCompact = true;
    compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return m_timerIndex.count({target, key}) != 0;
}

void Scheduler::scheduleUpdate(Callback callback, void* target, int priority, bool paused) {
    ENGINE_CHECK_RETURN(callback && target != nullptr, , "Scheduler::scheduleUpdate: needs a callback and a target");
    unscheduleUpdate(target);
    auto update = std::make_shared<Update>();
    update->callback = std::move(callback);
    update->target = target;
    update->priority = priority;
    update->sequence = m_nextSequence++;
    // Keep sorted by priority, then by order of scheduling.
    auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), update,
                                [](const auto& a, const auto& b) { return a->priority < b->priority; });
    m_updates.insert(pos, update);
    if (paused) {
        m_paused.insert(target);
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& update : m_updates) {
        // Dead entries of the same target can still be in the list during an update, hence the
        // second test.
        if (update->target == target && !update->dead) {
            update->dead = true;
            m_needsCompact = true;
        }
    }
    compact();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& timer : m_timers) {
        if (timer->target == target && !timer->dead) {
            timer->dead = true;
            m_timerIndex.erase({target, timer->key});
            m_needsCompact = true;
        }
    }
    unscheduleUpdate(target);
    // Targets are known by address alone, so a pause left behind would also hold back a new object
    // at the same address.
    m_paused.erase(target);
    compact();
}

void Scheduler::unscheduleAll() {
    for (auto& timer : m_timers) {
        timer->dead = true;
    }
    for (auto& update : m_updates) {
        update->dead = true;
    }
    m_timerIndex.clear();
    m_paused.clear();
    m_needsCompact = true;
    compact();
}

void Scheduler::pauseTarget(void* target) {
    // The target needs no callbacks yet; those scheduled later are held back as well.
    m_paused.insert(target);
}

void Scheduler::resumeTarget(void* target) {
    m_paused.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return m_paused.count(target) != 0;
}

void Scheduler::compact() {
    // During an update the request is left to the call at the end of update().
    if (m_updating > 0 || !m_needsCompact) {
        return;
    }
    // The dead leave both lists before any is destroyed: a callback's captures may hold the last reference to
    // a node, whose destructor unschedules (and compacts) again.
    const auto splitOff = [](auto& list) {
        // The partition must be stable, because the live entries have to keep their priority and
        // scheduling order.
        const auto firstDead = std::stable_partition(list.begin(), list.end(), [](const auto& e) { return !e->dead; });
        std::remove_reference_t<decltype(list)> dead(std::make_move_iterator(firstDead),
                                                     std::make_move_iterator(list.end()));
        list.erase(firstDead, list.end());
        return dead;
    };
    const auto deadTimers = splitOff(m_timers);
    const auto deadUpdates = splitOff(m_updates);
    // Cleared while the dead lists still exist. They are destroyed on return, and a destructor
    // that unschedules something then can set the flag and compact again.
    m_needsCompact = false;
}

void Scheduler::update(float dt) {
    // Timers count a negative dt as 0, while update callbacks receive dt as passed.
    const double step = std::max(0.0f, dt);
    const uint64_t horizon = m_nextSequence;
    // A counter rather than a flag, so that with a nested update() only the outermost one
    // compacts.
    ++m_updating;
    // Index loops: callbacks may append; the horizon keeps newcomers for the next update.
    for (size_t i = 0; i < m_updates.size(); ++i) {
        std::shared_ptr<Update> update = m_updates[i];
        if (update->dead || update->sequence >= horizon || m_paused.count(update->target) != 0) {
            continue;
        }
        update->callback(dt);
    }
    for (size_t i = 0; i < m_timers.size(); ++i) {
        // A copy of the pointer, since a callback that schedules a timer may reallocate the
        // vector.
        std::shared_ptr<Timer> timer = m_timers[i];
        if (timer->dead || timer->sequence >= horizon || m_paused.count(timer->target) != 0) {
            continue;
        }
        timer->elapsed += step;
        while (!timer->dead) {
            double due = timer->delayed ? timer->delay : timer->interval;
            if (timer->elapsed + kEpsilon < due) {
                break;
            }
            // A waiting timer reports its nominal period, not the frame time. An every-frame timer
            // reports what has elapsed.
            float firedDt = static_cast<float>(due > 0 ? due : timer->elapsed);
            // The remainder is kept, so runs do not drift: an interval of 0.1 with 0.35 elapsed
            // fires three times and leaves 0.05. The lower bound absorbs a run that the margin let
            // through slightly early.
            timer->elapsed = due > 0 ? std::max(0.0, timer->elapsed - due) : 0.0;
            timer->delayed = false;
            // repeat counts the runs after the first: with 2, the third run finds fired at 2 and
            // is the last.
            bool last = timer->repeat != kRepeatForever && timer->fired >= timer->repeat;
            ++timer->fired;
            if (last) {
                // Retire before the call, so that the callback may schedule the same key again.
                timer->dead = true;
                auto it = m_timerIndex.find({timer->target, timer->key});
                if (it != m_timerIndex.end() && it->second == timer) {
                    m_timerIndex.erase(it);
                }
                m_needsCompact = true;
            }
            // Keep the callable alive even if the callback replaces its own timer.
            Callback callback = timer->callback;
            callback(firedDt);
            // Every-frame timers run once per update; interval timers catch up on a long frame.
            if (timer->interval <= 0 || m_paused.count(timer->target) != 0) {
                break;
            }
        }
    }
    --m_updating;
    compact();
}

} // namespace engine
