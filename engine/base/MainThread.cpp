/*
 * Hands work from any thread to the main one through a locked queue that post fills and drain
 * empties.
 */
#include "engine/base/MainThread.h"

#include <deque>
#include <mutex>
#include <thread>

namespace engine::mainthread {

namespace {
struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> tasks;
    // Starts as whichever thread first touches the queue, until markMainThread replaces it.
    std::thread::id mainId = std::this_thread::get_id();
};

Queue& queue() {
    static auto* q = new Queue();
    return *q;
}
} // namespace

void post(std::function<void()> task) {
    if (!task) {
        return;
    }
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.tasks.push_back(std::move(task));
}

size_t drain() {
    Queue& q = queue();
    std::deque<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        // Taking the whole batch under the lock and running it after unlocking lets a task call
        // post or pending without deadlocking on the mutex.
        tasks.swap(q.tasks);
    }
    for (auto& task : tasks) {
        task();
    }
    return tasks.size();
}

size_t pending() {
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.tasks.size();
}

bool isMainThread() { return std::this_thread::get_id() == queue().mainId; }

void markMainThread() {
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.mainId = std::this_thread::get_id();
}

} // namespace engine::mainthread
