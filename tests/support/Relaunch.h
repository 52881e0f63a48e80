#pragma once

#include "engine/io/WriteBehind.h"

#include <gtest/gtest.h>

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

/// For a test that needs a fresh process (it checks something the game does once per run): true inside the
/// process of its own; otherwise runs the current test again in a new process of this binary, fails when that
/// one fails, and answers false, and the caller returns at once.
inline bool runsInOwnProcess() {
    constexpr const char* kMarker = "TESSERA_OWN_PROCESS";
    if (std::getenv(kMarker) != nullptr) {
        return true;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    EXPECT_EQ(runThisBinary(name, {{kMarker, "1"}}), 0) << name << " in a process of its own";
    return false;
}

} // namespace testsupport
