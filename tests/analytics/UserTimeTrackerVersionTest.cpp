#include "analytics/UserTimeTracker.h"

#include <gtest/gtest.h>

namespace {

TEST(CompileVersionTest, WeighsEachPartByItsPlace) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case kCases[] = {
        {"1.2.3", "1.10", -1},
        {"1.10", "1.2.3", 1},
        {"1.2", "1.2.0", 0},
        {"2", "1.99.99", 1},
        {"1.2.3", "1.2.3", 0},
        // A part without digits reads 0; trailing text after the digits is ignored.
        {"1.x", "1.0", 0},
        {"1.2beta", "1.2", 0},
        {"", "0", 0},
        // A fifth part weighs a hundredth: only from 100 on does it count.
        {"1.0.0.0.99", "1", 0},
        {"1.0.0.0.100", "1", 1},
        // Overlong parts saturate instead of overflowing.
        {"99999999999999999999", "2147483647", 0},
        {"99999999999999999999", "2147483646", 1},
        {"1.99999999999999999999", "1.2147483647", 0},
        {"3000.0", "2999.99.99.99", 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(compileVersion(c.a, c.b), c.expected);
    }
}

} // namespace
