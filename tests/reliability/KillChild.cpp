#include "KillChild.h"

#include "engine/base/Clock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace reliability {

namespace {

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

} // namespace

KillResult killDuringSaves(std::mt19937& random, const std::function<void(const Report&)>& saveLoop, int maxDelayUs) {
    KillResult result;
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
            if (::write(out, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) {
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
        int64_t value = 0;
        if (readAll(in, &value, sizeof value)) {
            result.lastReported = value;
            result.reports = 1;
        }
        // A busy wait, not a sleep: the child must be caught at any point of a write, not at a frame edge.
        const double delay = std::uniform_int_distribution<int>(0, maxDelayUs)(random) * 1e-6;
        const double until = engine::steadyclock::now() + delay;
        while (engine::steadyclock::now() < until) {
        }
    }
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFSIGNALED(status)) {
        ADD_FAILURE() << "the child ended before it was killed (status " << status << ")";
    }
    int64_t value = 0;
    while (readAll(in, &value, sizeof value)) {
        result.lastReported = value;
        ++result.reports;
    }
    ::close(in);
    return result;
}

} // namespace reliability
