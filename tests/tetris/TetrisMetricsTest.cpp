/*
 * Checks the conversion between board cells and screen points on a 750 by 1334 screen, with rows
 * counted downwards and y upwards.
 */
#include "tetris/TetrisMetrics.h"

#include "engine/testing/Printers.h"

#include <gtest/gtest.h>

TEST(TetrisMetricsTest, CellsAndScreenPointsRoundTrip) {
    const TetrisMetrics m(engine::Size(750, 1334));
    EXPECT_FLOAT_EQ(m.boardTop, 667 + 378);
    // Twelve columns of 54 make 648, which leaves (750 - 648) / 2 = 51 on either side.
    EXPECT_FLOAT_EQ(m.boardLeft, 51);
    EXPECT_EQ(m.getCellOrigin({0, 0}), engine::Vec2(51, 991));
    EXPECT_EQ(m.getCellCenter({11, 15}), engine::Vec2(51 + 54 * 11 + 27, 1045 - 54 * 16 + 27));
    struct Case {
        const char* name;
        engine::Vec2 point;
        int col, row;
    };
    // The quotient is cut towards zero: -27 / 54 gives column 0, while -60 / 54 gives -1.
    const Case kCases[] = {
        {"centre of the top-left cell", m.getCellCenter({0, 0}), 0, 0},
        {"half a cell left of the board reads as column 0", {51 - 27, 1000}, 0, 0},
        {"beyond one cell left is negative", {51 - 60, 1000}, -1, 0},
        {"bottom-right cell", m.getCellCenter({11, 15}), 11, 15},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const IVec2 cell = m.getCellIndex(c.point);
        EXPECT_EQ(cell.x, c.col);
        EXPECT_EQ(cell.y, c.row);
    }
}
