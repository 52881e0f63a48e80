#include "ReportFixture.h"

#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace reporttest {

int runChild(const std::string& filter, const std::string& dir, const std::string& url, const std::string& which) {
    setenv("TESSERA_REPORT_CHILD_DIR", dir.c_str(), 1);
    setenv("TESSERA_REPORT_CHILD_URL", url.c_str(), 1);
    setenv("TESSERA_REPORT_CHILD_CASE", which.c_str(), 1);
    std::string exe = "/proc/self/exe";
    std::string arg = "--gtest_filter=" + filter;
    char* argv[] = {exe.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ);
    unsetenv("TESSERA_REPORT_CHILD_DIR");
    unsetenv("TESSERA_REPORT_CHILD_URL");
    unsetenv("TESSERA_REPORT_CHILD_CASE");
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void endChild() {
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
}

} // namespace reporttest
