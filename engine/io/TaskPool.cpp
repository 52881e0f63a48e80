/*
 * Runs tasks on three threads, each with its own queue. A Worker takes items in order, runs the
 * task outside its lock, then posts `done` to the main thread. Two running totals, queued and
 * finished, let waitIdle() tell when earlier work is over.
 */
#include "engine/io/TaskPool.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace engine {

class TaskPool::Worker {
public:
    explicit Worker(const char* name) : m_name(name), m_thread([this] { run(); }) {}

    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Set under the lock, so the worker cannot miss it between testing its condition and
            // going to sleep.
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    void push(std::function<void()> task, std::function<void()> done) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back({std::move(task), std::move(done)});
            ++m_queued;
        }
        m_wake.notify_one();
    }

    void waitIdle() {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The target is fixed on entry, so later pushes do not prolong the wait. A task must not
        // wait on its own queue, as it counts as finished only after it returns.
        uint64_t target = m_queued;
        m_idle.wait(lock, [&] { return m_finished >= target; });
    }

    void cancelPending() {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Dropped tasks count as finished, or a waiter whose target includes them would never
        // wake.
        m_finished += m_tasks.size();
        m_tasks.clear();
        m_idle.notify_all();
    }

private:
    struct Item {
        std::function<void()> task;
        std::function<void()> done;
    };

    void run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stopping || !m_tasks.empty(); });
            // On stop, finish what is queued: a pending save must still reach the disk.
            if (m_tasks.empty()) {
                return;
            }
            Item item = std::move(m_tasks.front());
            m_tasks.pop_front();
            lock.unlock();
            try {
                if (item.task) {
                    item.task();
                }
            } catch (const std::exception& e) {
                logAt(LogLevel::Error, "TaskPool(%s): a task threw: %s", m_name, e.what());
            } catch (...) {
                logAt(LogLevel::Error, "TaskPool(%s): a task threw", m_name);
            }
            // Posted before the task is counted, so `done` is already in the main-thread queue
            // when waitIdle() returns.
            if (item.done) {
                mainthread::post(std::move(item.done));
            }
            // Destroys the captured objects while unlocked, so a destructor among them may use
            // this queue.
            item = {};
            lock.lock();
            ++m_finished;
            m_idle.notify_all();
        }
    }

    const char* m_name;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Item> m_tasks;
    uint64_t m_queued = 0;
    uint64_t m_finished = 0;
    bool m_stopping = false;
    // Declared last because the thread starts at once and run() uses the members above.
    std::thread m_thread;
};

TaskPool& TaskPool::shared() {
    static TaskPool* instance = [] {
        auto* pool = new TaskPool();
        // Run what is queued before the process goes away; the pool itself is never freed.
        std::atexit([] {
            for (Queue q : {Queue::IO, Queue::Network, Queue::Other}) {
                TaskPool::shared().waitIdle(q);
            }
        });
        return pool;
    }();
    return *instance;
}

TaskPool::TaskPool() {
    // The positions must match the order of Queue, whose values serve as indexes.
    m_workers[0] = std::make_unique<Worker>("io");
    m_workers[1] = std::make_unique<Worker>("network");
    m_workers[2] = std::make_unique<Worker>("other");
}

TaskPool::~TaskPool() = default;

void TaskPool::enqueue(Queue queue, std::function<void()> task, std::function<void()> done) {
    m_workers[static_cast<size_t>(queue)]->push(std::move(task), std::move(done));
}

void TaskPool::waitIdle(Queue queue) { m_workers[static_cast<size_t>(queue)]->waitIdle(); }

void TaskPool::cancelPending(Queue queue) { m_workers[static_cast<size_t>(queue)]->cancelPending(); }

} // namespace engine
