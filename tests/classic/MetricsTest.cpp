/*
 * Checks how the board is placed on a screen and how screen points map to cells and back. Screen y
 * grows upwards while row numbers grow downwards, so row 0 lies just under boardTop. A cell's
 * origin is its bottom-left corner: with cells of 70 points, row 0 starts at 1155 - 70 = 1085.
 */
#include "classic/Metrics.h"

#include "engine/testing/Printers.h"

#include "classic/ClassicPrinters.h"

#include <gtest/gtest.h>

TEST(MetricsTest, BoardIsCentredAndItsCellsLieOnWholePoints) {
    const Metrics m(engine::Size(750, 1334));
    EXPECT_EQ(m.boardTop, 1155); // 667 + 350 + 138
    EXPECT_FLOAT_EQ(m.boardLeft, 25);
    EXPECT_EQ(m.getCellOrigin({0, 0}), engine::Vec2(25, 1085));
    EXPECT_EQ(m.getCellOrigin({9, 9}), engine::Vec2(655, 455));
    EXPECT_EQ(m.getCellCenter({0, 0}), engine::Vec2(60, 1120));
    EXPECT_EQ(Metrics(engine::Size(800, 1335)).boardTop, 1155); // truncated toward zero
}

TEST(MetricsTest, CellIndexOfScreenPoints) {
    const Metrics m(engine::Size(750, 1334));
    struct Case {
        const char* name;
        engine::Vec2 point;
        IVec2 cell;
    };
    // The point at 24.9 is a tenth left of the edge. Truncation would put it in column 0, so the
    // index has to be rounded down to reach -1.
    const Case kCases[] = {
        {"top-left corner", {25, 1155}, {0, 0}},       {"centre of the last cell", {690, 490}, {9, 9}},
        {"left of the board", {24.9f, 1100}, {-1, 0}}, {"above the board", {30, 1156}, {0, -1}},
        {"right of the board", {726, 1100}, {10, 0}},  {"below the board", {30, 400}, {0, 10}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m.getCellIndex(c.point), c.cell);
    }
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(m.getCellIndex(m.getCellCenter({x, 9 - x})), IVec2(x, 9 - x));
    }
}
