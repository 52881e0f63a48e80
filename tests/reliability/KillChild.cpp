/*
 * Forks children that write to the stores, and uses pipes to carry their results back to the
 * parent. One entry point lets a child save in an endless loop, kills it at a random moment and
 * collects what it reported; the other runs one piece of work to its end and returns its number.
 * Both refuse to fork unless the parent has exactly one thread. Failures are recorded through
 * gtest and the caller still gets a result, so it has to check that result itself.
 */
#include "KillChild.h"

#include "engine/base/Clock.h"
#include "engine/io/WriteBehind.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace reliability {

namespace {

// False on end of file too, even after part of the record arrived; the buffer is then partly
// filled and must not be used.
bool readAll(int fd, void* buffer, size_t size) {
    auto* bytes = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

/// A fork keeps only the calling thread: a parent that runs others (a store opened here started the task
/// pool) would leave its children with a queue that never runs.
bool parentIsSingleThreaded() {
    std::error_code ec;
    // If the directory cannot be opened, the iterator equals the end one, the distance is 0 and
    // the check fails as well.
    const auto threads = std::distance(std::filesystem::directory_iterator("/proc/self/task", ec),
                                       std::filesystem::directory_iterator());
    if (threads != 1) {
        ADD_FAILURE() << "the test process runs " << threads << " threads; open the stores in a child only";
        return false;
    }
    return true;
}

// Crosses the pipe as raw bytes, which works because both ends are the same program. It is far
// smaller than PIPE_BUF, so a kill cannot leave half an entry.
struct Entry {
    int64_t value;
    double time;
};

} // namespace

// Relies on the timeline being in report order. With 1001 at 2.0 s and 1002 at 2.3 s, asking for
// 2.1 gives 1001; asking for 1.9 gives -1.
int64_t KillResult::reportedBy(double time) const {
    int64_t last = -1;
    for (const auto& [value, at] : timeline) {
        if (at <= time) {
            last = value;
        }
    }
    return last;
}

// A value that was never reported gets the time of the first report.
double KillResult::timeOf(int64_t value) const {
    for (const auto& [reported, at] : timeline) {
        if (reported == value) {
            return at;
        }
    }
    return timeline.empty() ? 0 : timeline.front().second;
}

KillResult killDuringSaves(std::mt19937& random, const std::function<void(const Report&)>& saveLoop, int maxDelayUs,
                           int minDelayUs) {
    KillResult result;
    if (!parentIsSingleThreaded()) {
        return result;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return result;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (child == 0) {
        ::close(fds[0]);
        const int out = fds[1];
        saveLoop([out](int64_t value) {
            const Entry entry{value, engine::steadyclock::now()};
            if (::write(out, &entry, sizeof entry) != static_cast<ssize_t>(sizeof entry)) {
                ::_exit(3);
            }
        });
        ::_exit(0);
    }
    ::close(fds[1]);
    const int in = fds[0];

    // Generous: a child under the sanitizers on a busy machine can take a while to make its first save.
    pollfd waitFirst{in, POLLIN, 0};
    if (::poll(&waitFirst, 1, 30000) != 1) {
        ADD_FAILURE() << "the child made no save within 30 s";
    } else {
        Entry entry{};
        // poll also wakes when the child dies without reporting; the read then fails and reports
        // stays 0.
        if (readAll(in, &entry, sizeof entry)) {
            result.lastReported = entry.value;
            result.reports = 1;
            result.timeline.emplace_back(entry.value, entry.time);
        }
        // A busy wait, not a sleep: the child must be caught at any point of a write, not at a frame edge.
        const double delay = std::uniform_int_distribution<int>(minDelayUs, maxDelayUs)(random) * 1e-6;
        const double until = engine::steadyclock::now() + delay;
        while (engine::steadyclock::now() < until) {
        }
    }
    // Taken before the signal, so the last entries may carry a slightly later time.
    result.killedAt = engine::steadyclock::now();
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // saveLoop must never return: a normal exit counts as a failure.
    if (!WIFSIGNALED(status)) {
        ADD_FAILURE() << "the child ended before it was killed (status " << status << ")";
    }
    Entry entry{};
    // Entries written before the kill are still in the pipe. The loop ends because the parent
    // closed its own write end and the child is gone.
    while (readAll(in, &entry, sizeof entry)) {
        result.lastReported = entry.value;
        ++result.reports;
        result.timeline.emplace_back(entry.value, entry.time);
    }
    ::close(in);
    return result;
}

int64_t inChild(const std::function<int64_t()>& work) {
    if (!parentIsSingleThreaded()) {
        return -1;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return -1;
    }
    // Or the child would print the parent's pending output again.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        ::close(fds[0]);
        ::close(fds[1]);
        return -1;
    }
    if (child == 0) {
        ::close(fds[0]);
        const int64_t value = work();
        // _exit runs no static destructors, so pending writes must reach the disk here.
        const bool written = engine::WriteBehind::flushAll();
        const bool sent = ::write(fds[1], &value, sizeof value) == static_cast<ssize_t>(sizeof value);
        std::fflush(nullptr);
        ::_exit(!written || !sent ? 3 : (::testing::Test::HasFailure() ? 1 : 0));
    }
    ::close(fds[1]);
    int64_t value = -1;
    if (!readAll(fds[0], &value, sizeof value)) {
        value = -1;
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Expectations that failed in the child are known only there; the exit status brings them to
    // the parent.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the work in the child failed (status " << status << "); its output is above";
    }
    return value;
}

} // namespace reliability
