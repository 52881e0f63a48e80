/*
 * Checks the delayed writer, which holds the newest scheduled job until its delay passes or a
 * flush asks for it. Jobs note their number in a journal, so the tests can see which ran and in
 * what order. The journal is declared before the writers and so outlives them, as the jobs keep a
 * pointer to it.
 */
#include "engine/io/WriteBehind.h"

#include "engine/io/TaskPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using engine::WriteBehind;

// Records the order in which jobs ran; a job never fails.
struct Journal {
    WriteBehind::Job job(int id) {
        return [this, id](std::string&) {
            std::lock_guard<std::mutex> lock(mutex);
            ran.push_back(id);
            return true;
        };
    }
    // Returns a copy made under the lock, because jobs may be adding to the list from a pool
    // thread.
    std::vector<int> taken() {
        std::lock_guard<std::mutex> lock(mutex);
        return ran;
    }
    std::mutex mutex;
    std::vector<int> ran;
};

// A delay long enough that no job comes due during a test, leaving flushes as the one thing that
// runs them.
constexpr double kNever = 3600;

TEST(WriteBehindTest, ABurstOfChangesIsOneWriteOfTheNewest) {
    Journal journal;
    WriteBehind writer("test");
    for (int id = 1; id <= 50; ++id) {
        writer.schedule(journal.job(id), kNever);
    }
    EXPECT_TRUE(journal.taken().empty()) << "a job ran before its moment";
    EXPECT_TRUE(writer.flushNow());
    // Scheduling replaces the waiting job, so jobs 1 to 49 never run.
    EXPECT_EQ(journal.taken(), std::vector<int>{50});
    EXPECT_TRUE(writer.flushNow());
    EXPECT_EQ(journal.taken(), std::vector<int>{50}) << "a flush with nothing waiting wrote again";
}

TEST(WriteBehindTest, AFlushWaitsForTheWriteInProgressSoTheNewestLandsLast) {
    Journal journal;
    WriteBehind writer("test");
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    writer.schedule(
        [&](std::string&) {
            started.set_value();
            released.wait();
            std::lock_guard<std::mutex> lock(journal.mutex);
            journal.ran.push_back(1);
            return true;
        },
        0);
    // Job 1 must be running before job 2 is scheduled; if it were still waiting, job 2 would
    // replace it.
    started.get_future().wait();
    writer.schedule(journal.job(2), kNever);
    // Flushes from another thread because flushNow waits for job 1, and job 1 waits for the
    // release given below by this thread.
    std::thread flusher([&] { EXPECT_TRUE(writer.flushNow()); });
    release.set_value();
    flusher.join();
    // Holds whether the flush began before or after the release, since job 2 may not overtake job
    // 1.
    EXPECT_EQ(journal.taken(), (std::vector<int>{1, 2}));
}

TEST(WriteBehindTest, FlushAllWritesEveryWriter) {
    Journal journal;
    WriteBehind first("first");
    WriteBehind second("second");
    first.schedule(journal.job(1), kNever);
    second.schedule(journal.job(2), kNever);
    EXPECT_TRUE(WriteBehind::flushAll());
    std::vector<int> ran = journal.taken();
    // The test does not depend on the order in which the writers are flushed.
    std::sort(ran.begin(), ran.end());
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // The queued tasks wake to nothing left.
    engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
    EXPECT_EQ(journal.taken().size(), 2u);
}

} // namespace
