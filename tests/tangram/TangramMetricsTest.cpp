/*
 * Checks how a puzzle's silhouette is scaled and placed in the visible area, and how a point is
 * turned back into a board cell. compute() runs with an explicit visible size, with the Director's
 * own, and with a puzzle that has no pieces. getLocation() gets hand-set metrics, so its test does
 * not depend on compute().
 */
#include "TangramFixtures.h"

#include "engine/scene/Director.h"

#include "tangram/TangramMetrics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A single letter throughout makes one rectangular piece, so the silhouette is exactly width by
// height.
std::vector<std::string> filled(int width, int height) {
    return std::vector<std::string>(static_cast<size_t>(height), std::string(static_cast<size_t>(width), 'a'));
}

TEST(TangramMetricsTest, SilhouetteFitsTheBoardArea) {
    struct Case {
        const char* name;
        float width, height;
        float cell;
    };
    // Cell times cells gives the drawn size: 10 * 65 = 650 wide, 17 * 40 = 680 tall, and 4 * 70 =
    // 280 for the square.
    const Case kCases[] = {{"wide", 10, 4, 65}, {"small square, capped", 4, 4, 70}, {"tall", 3, 17, 40}};
    const engine::Size visible(750, 1334);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto puzzle = tangram_test::puzzleFromArt(filled(static_cast<int>(c.width), static_cast<int>(c.height)));
        TangramMetrics metrics;
        metrics.compute(puzzle.get(), visible);
        EXPECT_FLOAT_EQ(metrics.cell, c.cell);
        EXPECT_EQ(metrics.getContentSize(), engine::Size(c.width * c.cell, c.height * c.cell));
        // Centred horizontally, 158 points above the visible centre.
        EXPECT_FLOAT_EQ(metrics.origin.x + metrics.size.width / 2, 375);
        EXPECT_FLOAT_EQ(metrics.origin.y + metrics.size.height / 2, 667 + 158);
    }
}

TEST(TangramMetricsTest, TheBoardIsCentredOnTheDirectorsVisibleArea) {
    engine::Director* director = engine::Director::shared();
    const engine::Size frame = director->getFrameSize();
    const engine::Size design = director->getDesignResolutionSize();
    const engine::ResolutionPolicy policy = director->getResolutionPolicy();
    auto puzzle = tangram_test::puzzleFromArt(filled(4, 4));
    for (const engine::Size shape : {engine::Size(750, 1334), engine::Size(1080, 2340), engine::Size(1536, 2048)}) {
        SCOPED_TRACE(shape.width);
        director->setFrameSize(shape);
        const engine::Size fit = engine::Director::designSizeForFrame(shape);
        director->setDesignResolutionSize(fit.width, fit.height, policy);
        const engine::Size visible = director->getVisibleSize();
        TangramMetrics metrics;
        metrics.compute(puzzle.get());
        EXPECT_FLOAT_EQ(metrics.origin.x + metrics.size.width / 2, visible.width / 2);
        EXPECT_FLOAT_EQ(metrics.origin.y + metrics.size.height / 2, visible.height / 2 + 158);
    }
    // The Director is shared, so the saved values go back for later tests. The loop uses EXPECT,
    // which does not return early, so a failed check still reaches these lines.
    director->setFrameSize(frame);
    director->setDesignResolutionSize(design.width, design.height, policy);
}

TEST(TangramMetricsTest, EmptyPuzzleLeavesMetricsUnchanged) {
    engine::RefPtr<TangramPuzzleData> empty(new TangramPuzzleData());
    empty->release();
    TangramMetrics metrics;
    metrics.compute(empty.get(), {750, 1334});
    EXPECT_FLOAT_EQ(metrics.cell, 50);
    EXPECT_EQ(metrics.origin, engine::Vec2());
}

TEST(TangramMetricsTest, LocationTruncatesTowardZero) {
    TangramMetrics metrics;
    metrics.cell = 50;
    metrics.origin = {100, 200};
    // x is -20 / 50 = -0.4 and gives 0, where rounding down would give -1; y is 60 / 50 = 1.2 and
    // gives 1.
    EXPECT_EQ(metrics.getLocation({100 - 0.4f * 50, 260}), (IVec2{0, 1}));
    // -75 / 50 = -1.5 gives -1, while one point below the origin is still row 0.
    EXPECT_EQ(metrics.getLocation({100 - 1.5f * 50, 199}), (IVec2{-1, 0}));
    EXPECT_EQ(metrics.getLocation({349.9f, 449.9f}), (IVec2{4, 4}));
}

} // namespace
