/*
 * Builds pieces from cells texts and checks the parsed grid, its clockwise turns, the way back and
 * the two text checks. A turn changes the grid and the rotation count but leaves the text as
 * built, so the text still describes the unturned piece. Malformed texts are built and turned as
 * well, because the cell list must match width times height for a turn to stay inside it.
 */
#include "classic/ShapeData.h"

#include <gtest/gtest.h>

namespace {

// The current grid as a cells text, rows joined by "-".
std::string gridText(const ShapeData& s) {
    std::string out;
    for (int i = 0; i < s.height; ++i) {
        if (i > 0) {
            out += '-';
        }
        for (int j = 0; j < s.width; ++j) {
            out += s.isBlock(j, i) ? '1' : '0';
        }
    }
    return out;
}

} // namespace

TEST(ShapeDataTest, ParsesRowsTopDown) {
    const ShapeData corner("10-11");
    EXPECT_EQ(corner.width, 2);
    EXPECT_EQ(corner.height, 2);
    // Cells are stored row by row, so column x of row y is at y * width + x; the hole here is
    // index 1.
    EXPECT_EQ(corner.cells, (std::vector<bool>{true, false, true, true}));
    const ShapeData bar("11111");
    EXPECT_EQ(bar.width, 5);
    EXPECT_EQ(bar.height, 1);
}

TEST(ShapeDataTest, QuarterTurnsAreClockwise) {
    struct Case {
        const char* cells;
        const char* once;
    };
    // A clockwise turn reads each column from the bottom up as a new row: "10-11" has the columns
    // 1,1 and 1,0 that way, which gives "11-10".
    const Case kCases[] = {
        {"10-11", "11-10"},      {"001-001-111", "100-100-111"}, {"11111", "1-1-1-1-1"},
        {"010-111", "10-11-10"}, {"100-111", "11-10-10"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cells);
        ShapeData s(c.cells);
        s.rotate();
        EXPECT_EQ(gridText(s), c.once);
        EXPECT_EQ(s.text, c.cells);
        EXPECT_EQ(s.rotation, 1);
        EXPECT_TRUE(s.isRotated());
        // Three more turns make four in all, and the count wraps from 3 back to 0.
        s.rotate();
        s.rotate();
        s.rotate();
        EXPECT_EQ(gridText(s), gridText(ShapeData(c.cells)));
        EXPECT_EQ(s.rotation, 0);
        EXPECT_FALSE(s.isRotated());
    }
}

TEST(ShapeDataTest, RestoreReturnsToTheBuiltGrid) {
    ShapeData bar("11111");
    bar.rotate();
    EXPECT_EQ(bar.width, 1);
    EXPECT_EQ(bar.height, 5);
    bar.restore();
    EXPECT_EQ(bar.width, 5);
    EXPECT_EQ(bar.rotation, 0);
    EXPECT_FALSE(bar.isRotated());
}

TEST(ShapeDataTest, CanRotateOnlyWhenATurnChangesThePiece) {
    struct Case {
        const char* cells;
        bool canRotate;
    };
    const Case kCases[] = {{"1", false},      {"11-11", false},       {"010-111-010", false}, {"10-01", true},
                           {"011-110", true}, {"111-111-111", false}, {"11", true},           {"100-010-001", true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cells);
        EXPECT_EQ(ShapeData(c.cells).canRotate, c.canRotate);
    }
    // Half a turn maps this piece onto itself, so it counts as not rotated although two turns are
    // recorded.
    ShapeData s("011-110");
    s.rotate();
    s.rotate();
    EXPECT_FALSE(s.isRotated());
    EXPECT_EQ(s.rotation, 2);
}

TEST(ShapeDataTest, MalformedTextsAreRecognisedAndStillGiveAWholeGrid) {
    struct Case {
        const char* cells;
        bool valid;
        bool tight;
    };
    // A valid text has rows of equal, nonzero length. A tight one also has no empty row or column:
    // "10-10" fails by its right column.
    const Case kCases[] = {
        {"1", true, true},      {"10-11", true, true},        {"1\n1", true, true},   {"000", true, false},
        {"10-10", true, false}, {"010-000-010", true, false}, {"", false, false},     {"11-", false, false},
        {"-11", false, false},  {"11-1", false, false},       {"1--1", false, false}, {"111-11-111", false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cells);
        EXPECT_EQ(isValidCellsText(c.cells), c.valid);
        EXPECT_EQ(isTightCellsText(c.cells), c.tight);
        ShapeData s(c.cells);
        ASSERT_EQ(s.cells.size(), static_cast<size_t>(s.width * s.height));
        s.rotate(); // must stay inside the grid
        ASSERT_EQ(s.cells.size(), static_cast<size_t>(s.width * s.height));
    }
    // The short second row is filled up with an empty cell.
    const ShapeData ragged("11-1");
    EXPECT_EQ(ragged.width, 2);
    EXPECT_EQ(gridText(ragged), "11-10");
}
