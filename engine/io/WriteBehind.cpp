#include "engine/io/WriteBehind.h"

#include "engine/base/Log.h"
#include "engine/io/TaskPool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

namespace engine {

struct WriteBehind::State {
    explicit State(std::string name) : owner(std::move(name)) {}

    /// Runs the waiting job here, after the one in progress.
    bool flush() {
        std::unique_lock<std::mutex> lock(mutex);
        idle.wait(lock, [&] { return !writing; });
        if (!waiting) {
            return !failed;
        }
        Job job = std::move(waiting);
        waiting = nullptr;
        idle.notify_all();
        return runLocked(lock, std::move(job));
    }

    /// Runs `job`, taken from `waiting` while nothing ran; the lock is held on entry and on return.
    bool runLocked(std::unique_lock<std::mutex>& lock, Job job) {
        writing = true;
        lock.unlock();
        std::string error;
        bool ok = false;
        try {
            ok = job(error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        lock.lock();
        writing = false;
        if (ok) {
            failed = false;
            failureLogged = false;
        } else {
            failed = true;
            // Kept for the next try, unless a newer one already waits.
            if (!waiting) {
                waiting = std::move(job);
            }
            if (!failureLogged) {
                failureLogged = true;
                logAt(LogLevel::Error,
                      "%s: could not write (%s); the change stays in memory and goes with the next write",
                      owner.c_str(), error.c_str());
            }
        }
        idle.notify_all();
        return ok;
    }

    const std::string owner;
    std::mutex mutex;
    std::condition_variable idle;
    Job waiting;
    bool queued = false;
    bool writing = false;
    bool failed = false;
    bool failureLogged = false;
    // Real time, not the engine's clock: a test that pins that clock must not hold the writes back.
    std::chrono::steady_clock::time_point startAt;
};

struct WriteBehind::Registry {
    // Never freed: a store may write behind from a static destructor.
    static Registry& shared() {
        static auto* registry = new Registry();
        return *registry;
    }
    std::mutex mutex;
    std::vector<std::weak_ptr<State>> states;
};

WriteBehind::WriteBehind(std::string owner) : m_state(std::make_shared<State>(std::move(owner))) {
    Registry& registry = Registry::shared();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto& list = registry.states;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& weak) { return weak.expired(); }), list.end());
    list.push_back(m_state);
}

WriteBehind::~WriteBehind() {
    flushNow();
}

void WriteBehind::schedule(Job job, double delay) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->waiting = std::move(job);
    const auto startAt =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(delay));
    if (m_state->queued) {
        if (startAt < m_state->startAt) {
            m_state->startAt = startAt;
            m_state->idle.notify_all();
        }
        return;
    }
    m_state->queued = true;
    m_state->startAt = startAt;
    TaskPool::shared().enqueue(TaskPool::Queue::IO, [state = m_state] { runQueued(state); });
}

void WriteBehind::runQueued(const std::shared_ptr<State>& state) {
    std::unique_lock<std::mutex> lock(state->mutex);
    // A flushNow() meanwhile takes the job and wakes this wait.
    while (state->waiting && std::chrono::steady_clock::now() < state->startAt) {
        state->idle.wait_until(lock, state->startAt);
    }
    state->queued = false;
    // Take the job only once nothing runs, so that no older job can start after it.
    state->idle.wait(lock, [&] { return !state->writing; });
    if (!state->waiting) {
        return;
    }
    Job job = std::move(state->waiting);
    state->waiting = nullptr;
    state->runLocked(lock, std::move(job));
}

bool WriteBehind::flushNow() {
    return m_state->flush();
}

bool WriteBehind::isWritten() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return !m_state->failed;
}

bool WriteBehind::flushAll() {
    std::vector<std::shared_ptr<State>> states;
    {
        Registry& registry = Registry::shared();
        std::lock_guard<std::mutex> lock(registry.mutex);
        for (const auto& weak : registry.states) {
            if (auto state = weak.lock()) {
                states.push_back(std::move(state));
            }
        }
    }
    bool ok = true;
    for (const auto& state : states) {
        ok = state->flush() && ok;
    }
    return ok;
}

} // namespace engine
