/*
 * Checks the shared task pool: work runs on a queue's own thread, and an optional done callback is
 * handed to the main thread. The tests enqueue tasks that record into local variables, wait for
 * the queue to go idle, then drain the main thread to run the callbacks. That order matters,
 * because the tasks hold references to those locals and must be finished before the test returns.
 */
#include "engine/io/TaskPool.h"

#include "engine/base/MainThread.h"
#include "engine/testing/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using engine::TaskPool;

TEST(TaskPoolTest, IoQueueRunsInOrderOnOneThreadAndResultsReachTheMainThread) {
    std::mutex mutex;
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::vector<int> delivered;
    for (int i = 0; i < 50; ++i) {
        TaskPool::shared().enqueue(
            TaskPool::Queue::IO,
            [&, i] {
                std::lock_guard<std::mutex> lock(mutex);
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
            },
            [&, i] {
                EXPECT_TRUE(engine::mainthread::isMainThread());
                // Needs no lock, unlike the vectors above, because it is touched on the main
                // thread alone.
                delivered.push_back(i);
            });
    }
    TaskPool::shared().waitIdle(TaskPool::Queue::IO);
    EXPECT_TRUE(delivered.empty()) << "done callbacks wait for the main thread";
    engine::mainthread::drain();
    std::vector<int> expected(50);
    for (int i = 0; i < 50; ++i) {
        expected[static_cast<size_t>(i)] = i;
    }
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(delivered, expected);
    for (const auto& id : threads) {
        EXPECT_EQ(id, threads.front());
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

TEST(TaskPoolTest, ThrowingTaskIsLoggedAndTheQueueGoesOn) {
    engine::testing::LogCapture log;
    bool doneRan = false;
    // Atomic because a pool thread sets it; doneRan is a plain bool because its callback runs
    // inside drain on this thread.
    std::atomic<bool> nextRan{false};
    TaskPool::shared().enqueue(
        TaskPool::Queue::IO, [] { throw std::runtime_error("disk on fire"); }, [&] { doneRan = true; });
    TaskPool::shared().enqueue(TaskPool::Queue::IO, [&] { nextRan = true; });
    TaskPool::shared().waitIdle(TaskPool::Queue::IO);
    engine::mainthread::drain();
    EXPECT_TRUE(log.contains("disk on fire"));
    EXPECT_TRUE(doneRan);
    EXPECT_TRUE(nextRan);
}

TEST(TaskPoolTest, CancelPendingDropsTasksThatHaveNotStarted) {
    std::mutex gate;
    // Locked before enqueuing, so the first task cannot finish and the five after it stay waiting
    // behind it.
    gate.lock();
    std::atomic<int> ran{0};
    TaskPool::shared().enqueue(TaskPool::Queue::Other, [&] {
        std::lock_guard<std::mutex> wait(gate);
        ++ran;
    });
    for (int i = 0; i < 5; ++i) {
        TaskPool::shared().enqueue(TaskPool::Queue::Other, [&] { ran += 10; });
    }
    TaskPool::shared().cancelPending(TaskPool::Queue::Other);
    // Must come before waitIdle, which would otherwise wait forever for the task blocked on the
    // gate.
    gate.unlock();
    TaskPool::shared().waitIdle(TaskPool::Queue::Other);
    // The result is 1 if the first task had started before the cancel and 0 if it was dropped too;
    // any of the other five would add 10.
    EXPECT_LE(ran.load(), 1);
}

} // namespace
