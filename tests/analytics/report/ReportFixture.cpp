/*
 * Re-runs this test binary as a child process, with its inputs passed in environment variables,
 * and ends such a child with a status.
 */
#include "ReportFixture.h"
#include "tests/support/Relaunch.h"

#include <cstdio>
#include <unistd.h>

namespace reporttest {

int runChild(const std::string& filter, const std::string& dir, const std::string& url, const std::string& which) {
    return testsupport::runThisBinary(filter, {{"TESSERA_REPORT_CHILD_DIR", dir},
                                               {"TESSERA_REPORT_CHILD_URL", url},
                                               {"TESSERA_REPORT_CHILD_CASE", which}});
}

void endChild() {
    // _exit flushes no stdio buffers, so pending output needs this.
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
}

} // namespace reporttest
