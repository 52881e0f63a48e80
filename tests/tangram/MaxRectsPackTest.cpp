/*
 * Checks the packing of sizes into a bin, first on small layouts worked out by hand and then on
 * random ones. One insert call takes a list of sizes, moves those it can place out of that list
 * and writes their rectangles to the output. The bin keeps its used and free rectangles, which the
 * tests compare with that output.
 */
#include "engine/base/Random.h"
#include "tangram/MaxRectsPack.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::Size;

TEST(MaxRectsPackTest, EmptyListSucceedsWithNothingPlaced) {
    MaxRectsPack pack(100, 100);
    std::vector<Size> sizes;
    // Starts with a rectangle in the output to show that insert empties it even when there is
    // nothing to place.
    std::vector<Rect> out{Rect(1, 1, 1, 1)};
    EXPECT_TRUE(pack.insert(sizes, out));
    EXPECT_TRUE(out.empty());
}

TEST(MaxRectsPackTest, TwoHalvesFillTheBin) {
    MaxRectsPack pack(100, 100);
    std::vector<Size> sizes{{100, 50}, {100, 50}};
    std::vector<Rect> out;
    ASSERT_TRUE(pack.insert(sizes, out));
    EXPECT_EQ(out, (std::vector<Rect>{Rect(0, 0, 100, 50), Rect(0, 50, 100, 50)}));
    EXPECT_TRUE(pack.getFreeRectangles().empty());
    EXPECT_TRUE(sizes.empty());
}

// Free rectangles may overlap: both of these contain the area from (10,10) to (100,100). Each is
// as large as it can be, so a later size sees the full room available.
TEST(MaxRectsPackTest, OnePlacementLeavesTheTwoMaximalFreeRectangles) {
    MaxRectsPack pack(100, 100);
    std::vector<Size> sizes{{10, 10}};
    std::vector<Rect> out;
    ASSERT_TRUE(pack.insert(sizes, out));
    EXPECT_EQ(pack.getFreeRectangles(), (std::vector<Rect>{Rect(0, 10, 100, 90), Rect(10, 0, 90, 100)}));
}

// Worked by hand from the rules: the best-fitting size goes first (smallest leftover area), then splitting
// and pruning decide where the others land.
TEST(MaxRectsPackTest, PlacesByBestAreaFitAcrossSizes) {
    MaxRectsPack pack(10, 10);
    std::vector<Size> sizes{{4, 4}, {10, 6}, {6, 4}};
    std::vector<Rect> out;
    ASSERT_TRUE(pack.insert(sizes, out));
    // 10x6 leaves 40 (best); then free = (0,6,10,4): 6x4 leaves 16, 4x4 leaves 24; then (6,6,4,4) fits 4x4.
    EXPECT_EQ(out, (std::vector<Rect>{Rect(0, 0, 10, 6), Rect(0, 6, 6, 4), Rect(6, 6, 4, 4)}));
}

// A failed insert keeps what it had placed and leaves the rest in sizes. In the last case 40x100
// goes first, leaving 6000 against 6400; one 60x60 fits the 60x100 strip beside it, and the 60x40
// left over is too low for the other.
TEST(MaxRectsPackTest, FailsWhenASizeFitsNowhere) {
    struct Case {
        const char* name;
        Size bin;
        std::vector<Size> sizes;
        size_t placed;
    };
    const std::vector<Case> kCases = {
        {"wider than the bin", {100, 100}, {{101, 10}}, 0},
        {"taller than the bin", {100, 100}, {{10, 101}}, 0},
        {"never rotated", {100, 50}, {{50, 100}}, 0},
        {"third does not fit", {100, 100}, {{60, 60}, {40, 100}, {60, 60}}, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MaxRectsPack pack(c.bin.width, c.bin.height);
        std::vector<Size> sizes = c.sizes;
        std::vector<Rect> out;
        EXPECT_FALSE(pack.insert(sizes, out));
        EXPECT_EQ(out.size(), c.placed);
        EXPECT_EQ(pack.getUsedRectangles().size(), c.placed);
        EXPECT_EQ(sizes.size(), c.sizes.size() - c.placed);
    }
}

bool overlaps(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap.
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

TEST(MaxRectsPackTest, PlacedRectanglesNeverOverlapAndStayInTheBin) {
    // The seed is fixed, so a failing round number can be repeated.
    engine::seedRandomEngine(7);
    for (int round = 0; round < 300; ++round) {
        const float w = static_cast<float>(engine::randomInt(20, 400));
        const float h = static_cast<float>(engine::randomInt(20, 400));
        std::vector<Size> sizes;
        const int n = engine::randomInt(1, 12);
        for (int i = 0; i < n; ++i) {
            // Sides can exceed a small bin, so rounds that fail to place everything are covered
            // too.
            sizes.emplace_back(static_cast<float>(engine::randomInt(1, 150)), static_cast<float>(engine::randomInt(1, 150)));
        }
        // insert removes placed sizes from its list, so the number asked for must be copied first.
        const std::vector<Size> asked = sizes;
        MaxRectsPack pack(w, h);
        std::vector<Rect> out;
        const bool all = pack.insert(sizes, out);
        SCOPED_TRACE(testing::Message() << "round " << round);
        EXPECT_EQ(all, out.size() == asked.size());
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_GE(out[i].getMinX(), 0);
            EXPECT_GE(out[i].getMinY(), 0);
            EXPECT_LE(out[i].getMaxX(), w);
            EXPECT_LE(out[i].getMaxY(), h);
            for (size_t j = i + 1; j < out.size(); ++j) {
                EXPECT_FALSE(overlaps(out[i], out[j])) << i << " and " << j;
            }
            for (const Rect& f : pack.getFreeRectangles()) {
                EXPECT_FALSE(overlaps(out[i], f));
            }
        }
    }
}

} // namespace
