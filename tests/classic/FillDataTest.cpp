/*
 * Checks the 10 by 10 board model: filling and emptying cells, testing whether a piece fits,
 * clearing full lines, hinting at lines a piece would complete and counting them ahead of time. A
 * cell is addressed either by a flat index or by column and row, with index = x + 10 * y, so (3,
 * 2) is cell 23. The two line helpers fill a row or column with one optional gap, and the tests
 * then read the board's public arrays directly. Every test builds its own board, so no state
 * passes between them.
 */
#include "classic/FillData.h"

#include "classic/ClassicPrinters.h"
#include "classic/ShapeData.h"

#include <gtest/gtest.h>

namespace {

// The default gap of -1 matches no column, so the row is filled completely.
void fillRow(FillData& board, int row, int except = -1) {
    for (int x = 0; x < 10; ++x) {
        if (x != except) {
            board.fill(IVec2(x, row), 1);
        }
    }
}

void fillCol(FillData& board, int col, int except = -1) {
    for (int y = 0; y < 10; ++y) {
        if (y != except) {
            board.fill(IVec2(col, y), 1);
        }
    }
}

int filledCount(const FillData& board) {
    int n = 0;
    for (bool f : board.filled) {
        n += f ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(FillDataTest, FillAndEmptyIgnoreCellsOffTheBoard) {
    FillData board;
    board.fill(100, 3);
    board.fill(-1, 3);
    // Column 10 in row 0 would come out as flat index 10, a real cell of row 1. The count of 0
    // below therefore needs each coordinate checked, not just the index.
    board.fill(IVec2(10, 0), 3);
    board.fill(IVec2(0, -1), 3);
    board.empty(10, 0);
    EXPECT_EQ(filledCount(board), 0);
    board.fill(99, 4);
    EXPECT_TRUE(board.filled[99]);
    EXPECT_EQ(board.decors[99], 4);
    board.fill(IVec2(3, 2), 7);
    EXPECT_TRUE(board.filled[23]);
}

TEST(FillDataTest, PlacementTestUsesTheWholeBoundingRectangle) {
    FillData board;
    board.fill(IVec2(5, 5), 1);
    struct Case {
        const char* cells;
        int x, y;
        bool fits;
    };
    // For the 2 by 2 pieces at (4, 4) the filled cell (5, 5) is the bottom-right corner: "01-10"
    // is empty there and fits, "10-01" has a block there and does not.
    const Case kCases[] = {
        {"11111", 5, 0, true},  {"11111", 6, 0, false}, // the bar reaches column 10
        {"10-01", 8, 0, true},  {"10-01", 9, 0, false}, // two wide never anchors in column 9
        {"01-10", 9, 0, false}, {"1-1", 0, 9, false},   // empty corner still counts
        {"1", 9, 9, true},      {"1", 10, 0, false},         {"1", 0, -1, false},
        {"1", 5, 5, false},     {"01-10", 4, 4, true}, // only blocks meet filled cells
        {"10-01", 4, 4, false}, {"111-111-111", 7, 7, true}, {"111-111-111", 8, 7, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.cells << " at " << c.x << "," << c.y);
        EXPECT_EQ(board.canPlaceShape(c.x, c.y, ShapeData(c.cells)), c.fits);
    }
}

TEST(FillDataTest, PlacementAnywhereFindsTheLastFreeSpot) {
    FillData board;
    for (int i = 0; i < 100; ++i) {
        board.fill(i, 1);
    }
    // The free cell is in the last column and the last row, so a search that stops one short in
    // either direction misses it.
    board.empty(9, 9);
    EXPECT_TRUE(board.canPlaceShape(ShapeData("1")));
    EXPECT_FALSE(board.canPlaceShape(ShapeData("11")));
    EXPECT_TRUE(board.canPlaceShape(ShapeData(""))); // a grid of no width fits
}

TEST(FillDataTest, ClearRule) {
    struct Case {
        const char* name;
        std::vector<int> fullRows, fullCols;
        int cleared;
    };
    // The result counts cells, not lines, and a crossing counts once: a row and a column give 10 +
    // 10 - 1 = 19, two of each give 40 - 4 = 36.
    const Case kCases[] = {
        {"one row", {3}, {}, 10},
        {"one column", {}, {9}, 10},
        {"crossing row and column", {0}, {9}, 19},
        {"two parallel rows", {2, 7}, {}, 20},
        {"two rows two columns", {1, 8}, {0, 5}, 36},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        FillData board;
        for (int r : c.fullRows) {
            fillRow(board, r);
        }
        for (int col : c.fullCols) {
            fillCol(board, col);
        }
        board.fill(IVec2(4, 4), 9); // a stray block that must survive unless its lines clear
        const bool strayOnALine =
            std::count(c.fullRows.begin(), c.fullRows.end(), 4) || std::count(c.fullCols.begin(), c.fullCols.end(), 4);
        std::vector<int> rows, cols;
        EXPECT_EQ(board.clearCompletedUnit(rows, cols), c.cleared);
        EXPECT_EQ(rows, c.fullRows);
        EXPECT_EQ(cols, c.fullCols);
        EXPECT_EQ(filledCount(board), strayOnALine ? 0 : 1);
        // A clear has to leave no mark standing on the board when it returns.
        for (bool mark : board.clearMarks) {
            ASSERT_FALSE(mark);
        }
    }
}

TEST(FillDataTest, ClearedCellsKeepTheirDecorUntilEmptied) {
    FillData board;
    fillRow(board, 0);
    board.fill(IVec2(2, 0), 42);
    std::vector<int> rows, cols;
    // Clearing takes down the filled flag and leaves the decor, so the look of a cleared cell can
    // still be read until the cell is emptied.
    board.clearCompletedUnit(rows, cols);
    EXPECT_FALSE(board.filled[2]);
    EXPECT_EQ(board.decors[2], 42);
    board.empty(2);
    EXPECT_EQ(board.decors[2], 0);
}

TEST(FillDataTest, ClearHintsMarkLinesThePieceWouldComplete) {
    FillData board;
    fillRow(board, 2, 4); // row 2 misses column 4
    fillCol(board, 4, 2); // column 4 misses row 2
    std::vector<IVec2> none;
    board.fillClearHintFlags(none);
    EXPECT_FALSE(board.clearHints[24]);
    // Cell (4, 2) is the one hole shared by row 2 and column 4. One block there completes both, so
    // 10 + 10 - 1 = 19 cells are hinted, the hole included.
    std::vector<IVec2> piece{{4, 2}};
    board.fillClearHintFlags(piece);
    int hinted = 0;
    for (bool h : board.clearHints) {
        hinted += h ? 1 : 0;
    }
    EXPECT_EQ(hinted, 19);
    EXPECT_FALSE(board.filled[24]); // hints change nothing else
    // Each call starts the hints afresh: an empty piece wipes them, and cell 20 was hinted until
    // now.
    board.fillClearHintFlags(none);
    EXPECT_FALSE(board.clearHints[0 + 10 * 2]);
}

TEST(FillDataTest, LineCountLookAhead) {
    FillData board;
    fillRow(board, 9, 0);
    fillRow(board, 8, 0);
    fillCol(board, 0, 9); // column 0 misses rows 8 and 9
    // fillCol leaves out just one row, so the second hole in column 0 is opened by hand.
    board.empty(0, 8);
    const ShapeData bar("1-1");
    EXPECT_EQ(board.calculateClearLineCount(0, 8, bar), 3); // rows 8 and 9 and column 0
    EXPECT_EQ(board.calculateClearLineCount(0, 7, bar), 0); // overlaps a block: no count even with lines full
    EXPECT_EQ(board.calculateClearLineCount(-1, 8, bar), 0);
    EXPECT_EQ(board.calculateMaxClearLineCount(bar), 3);
    EXPECT_EQ(board.calculateMaxClearLineCount(ShapeData("111")), 0); // fits nowhere that completes a line
    EXPECT_FALSE(board.filled[80]);                                   // the look-ahead works on a copy
}

TEST(FillDataTest, EmptyBoardCompletesNoLineWithShortPieces) {
    const FillData board;
    for (const char* cells : {"11111", "1-1-1-1-1", "111-111-111", "111111111-1"}) {
        SCOPED_TRACE(cells);
        EXPECT_EQ(board.calculateMaxClearLineCount(ShapeData(cells)), 0);
    }
    // On an empty board a line needs all ten blocks from the piece itself. The bar of ten
    // completes its row and no column.
    EXPECT_EQ(board.calculateMaxClearLineCount(ShapeData("1111111111")), 1);
}
