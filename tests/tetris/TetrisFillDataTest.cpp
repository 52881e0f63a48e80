/*
 * Exercises the board model on its own, with no scene or sprites. Boards are filled cell by cell
 * or drawn as text: board() turns a picture into a model, the test clears rows on it, and bottom()
 * turns the result back into text to compare. A cell is named by column and row or by one index,
 * column + 12 * row, which runs from 0 to 191 on the 12 by 16 board.
 */
#include "tetris/TetrisFillData.h"

#include "tetris/TetrisShapeData.h"

#include <gtest/gtest.h>

namespace {

// A board drawn as text, top row first: '.' empty, a digit a block with that decor.
TetrisFillData board(const std::vector<std::string>& picture) {
    TetrisFillData b;
    // A picture shorter than the board rests on the floor: four lines on 16 rows give top = 12, so
    // the first line lands on row 12 and the last on row 15.
    const int top = b.rows - static_cast<int>(picture.size());
    for (size_t r = 0; r < picture.size(); ++r) {
        for (size_t c = 0; c < picture[r].size(); ++c) {
            if (picture[r][c] != '.') {
                b.fill(IVec2(static_cast<int>(c), top + static_cast<int>(r)), picture[r][c] - '0');
            }
        }
    }
    return b;
}

// The bottom `count` rows as text; decors of filled cells, '.' for empty.
std::vector<std::string> bottom(const TetrisFillData& b, int count) {
    std::vector<std::string> out;
    for (int r = b.rows - count; r < b.rows; ++r) {
        std::string line;
        for (int c = 0; c < b.columns; ++c) {
            line += b.isFilled(c, r) ? static_cast<char>('0' + b.getCellDecor(c, r)) : '.';
        }
        out.push_back(line);
    }
    return out;
}

int filledCount(const TetrisFillData& b) {
    return static_cast<int>(std::count(b.states.begin(), b.states.end(), true));
}

} // namespace

TEST(TetrisFillDataTest, FitTestAtTheEdges) {
    TetrisFillData b;
    b.fill(IVec2(5, 10), 1);
    struct Case {
        const char* name;
        const char* pattern;
        int col, row;
        bool fits;
    };
    // The column and row place the top-left corner of the pattern's box. With (5, 10) filled,
    // "010-111" at (4, 9) puts the middle of its bar on that cell and is refused; at (5, 10) it
    // covers the cell with its empty corner and fits.
    const Case kCases[] = {
        {"bar ends in column 11", "1111", 8, 0, true},
        {"bar would reach column 12", "1111", 9, 0, false},
        {"row 16", "1", 0, 16, false},
        {"box starts at row -1", "1", 0, -1, false},
        {"column -1", "1", -1, 0, false},
        {"bottom row", "1111", 0, 15, true},
        {"empty corner off the bottom", "111-100", 0, 15, false},
        {"empty corner off the right", "01-11", 11, 0, false},
        {"block meets a filled cell", "010-111", 4, 9, false},
        {"only an empty corner over the filled cell", "010-111", 5, 10, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(b.canPlaceShape(c.col, c.row, TetrisShapeData(c.pattern, 0)), c.fits);
    }
    std::vector<bool> copy;
    b.cloneStates(copy);
    // The overload that takes a list judges that list and not the board, so this mark blocks the
    // copy alone.
    copy[static_cast<size_t>(0 + 12 * 0)] = true;
    EXPECT_FALSE(b.canPlaceShape(copy, 0, 0, TetrisShapeData("1", 0)));
    EXPECT_TRUE(b.canPlaceShape(0, 0, TetrisShapeData("1", 0)));
    EXPECT_FALSE(b.canPlaceShape(std::vector<bool>(5, false), 0, 0, TetrisShapeData("1", 0)));
}

TEST(TetrisFillDataTest, FillAndEmptyIgnoreCellsOffTheBoard) {
    TetrisFillData b;
    for (int index : {-1, 192, 500}) {
        b.fill(index, 1);
    }
    // Turned into an index unchecked, (12, 0) would be 12, which is cell (0, 1). The count of zero
    // below shows that a column past the edge does not wrap into the next row.
    b.fill(IVec2(12, 0), 1);
    b.fill(IVec2(0, 16), 1);
    b.empty(-1);
    b.empty(12, 0);
    EXPECT_EQ(filledCount(b), 0);
    b.fill(191, 7);
    EXPECT_TRUE(b.isFilled(11, 15));
    EXPECT_EQ(b.getCellDecor(11, 15), 7);
    b.empty(191);
    EXPECT_EQ(b.getCellDecor(11, 15), 0);
}

TEST(TetrisFillDataTest, FullRowsClearAndTheBoardCompacts) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::vector<int> rows;
        std::vector<std::string> after;
    };
    // A row falls by the number of cleared rows beneath it. With rows 13 and 15 full, row 14 drops
    // one place to 15 and row 12 drops two places to 14.
    const Case kCases[] = {
        {"two bottom rows",
         {"1...........", "22..........", "333333333333", "444444444444"},
         {14, 15},
         {"............", "............", "1...........", "22.........."}},
        {"non-adjacent rows",
         {"5...........", "111111111111", "..66........", "222222222222"},
         {13, 15},
         {"............", "............", "5...........", "..66........"}},
        {"only one full row", {"999999999999"}, {15}, {"............"}},
        {"nothing full", {"1..........2"}, {}, {"1..........2"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TetrisFillData b = board(c.before);
        std::vector<int> rows{-7};  // the list is appended to
        b.clearCompletedUnit(rows);
        rows.erase(rows.begin());
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(bottom(b, static_cast<int>(c.after.size())), c.after);
    }
}

TEST(TetrisFillDataTest, FullBoardTopRowClearsToo) {
    TetrisFillData b;
    for (int i = 0; i < b.columns * b.rows; ++i) {
        b.fill(i, 1);
    }
    std::vector<int> rows;
    b.clearCompletedUnit(rows);
    EXPECT_EQ(rows.size(), 16u);
    EXPECT_EQ(filledCount(b), 0);
}

TEST(TetrisFillDataTest, TheSameWalkDrivesACallersMover) {
    const TetrisFillData b = board({"1...........", "222222222222"});
    std::vector<std::pair<int, int>> copies;
    int clears = 0;
    // The callback's answer for a copy says whether the source cell held a block. Row 14 answers
    // true once, so the walk goes on; row 13 answers false throughout and the walk stops.
    b.removeClearLines({15}, [&](int from, int to, bool clear) {
        if (clear) {
            EXPECT_EQ(from, -1);
            ++clears;
            return false;
        }
        copies.emplace_back(from, to);
        return from == 14 * 12;  // only the one block of row 14 is filled
    });
    EXPECT_EQ(clears, 12);
    ASSERT_EQ(copies.size(), 24u);  // row 14 into 15, then the empty row 13 into 14 ends the walk
    EXPECT_EQ(copies.front(), std::make_pair(14 * 12, 15 * 12));
    EXPECT_EQ(copies.back(), std::make_pair(13 * 12 + 11, 14 * 12 + 11));
    EXPECT_TRUE(b.isFilled(0, 15)) << "a caller's mover leaves the model alone";
}
