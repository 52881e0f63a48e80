#pragma once

#include "engine/io/WriteBehind.h"

#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

extern char** environ;

namespace testsupport {

/// Runs the tests matching `filter` in a new process of this test binary with `env` added to its environment
/// (a relaunch of the game on the same folder); returns its exit code, -1 when it did not start or end normally.
inline int runThisBinary(const std::string& filter, const std::vector<std::pair<std::string, std::string>>& env) {
    for (const auto& [name, value] : env) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::string exe = "/proc/self/exe";
    std::string arg = "--gtest_filter=" + filter;
    char* argv[] = {exe.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // The other process reads the files: what this one wrote behind goes to disk first.
    (void)engine::WriteBehind::flushAll();
    const int spawned = posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ);
    for (const auto& entry : env) {
        unsetenv(entry.first.c_str());
    }
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace testsupport
