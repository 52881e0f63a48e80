#pragma once

#include <array>
#include <functional>
#include <memory>

namespace engine {

/// Worker queues for slow work. Each queue is one thread that runs its tasks one at a time, first in
/// first out (the saved games rely on "last save wins" on the IO queue). Tasks never touch nodes: a task's
/// `done` runs on the main thread through engine::mainthread::post (what Director::runOnMainThread
/// forwards to). Pending tasks still run when the process exits normally.
class TaskPool {
public:
    enum class Queue { IO, Network, Other };

    static TaskPool& shared();

    /// Any thread. `task` runs on the queue's thread; then `done`, when given, is posted to the main
    /// thread. An exception escaping `task` is logged and `done` still runs.
    void enqueue(Queue queue, std::function<void()> task, std::function<void()> done = {});

    /// Blocks until every task queued so far on `queue` has run (tests, shutdown); their `done`
    /// callbacks are then waiting in the main-thread queue: engine::mainthread::drain() runs them.
    void waitIdle(Queue queue);
    /// Drops the tasks of `queue` that have not started (their `done` never runs).
    void cancelPending(Queue queue);

    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

private:
    TaskPool();
    ~TaskPool();
    class Worker;
    std::array<std::unique_ptr<Worker>, 3> m_workers;
};

} // namespace engine
