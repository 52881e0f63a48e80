/*
 * Checks that a hash set of grid coordinates keeps swapped and negative pairs as distinct
 * elements.
 */
#include "classic/IVec2.h"

#include <gtest/gtest.h>

#include <unordered_set>

TEST(IVec2Test, HashSeparatesSwappedAndNegativeCoordinates) {
    std::unordered_set<IVec2> cells{{1, 2}, {2, 1}, {-1, 0}, {0, -1}};
    EXPECT_EQ(cells.size(), 4u);
    EXPECT_TRUE(cells.contains(IVec2(-1, 0)));
    EXPECT_FALSE(cells.contains(IVec2(1, 1)));
}
