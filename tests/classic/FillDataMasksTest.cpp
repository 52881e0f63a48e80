// The board's mask answers against the cell-by-cell loops they replaced, on seeded random boards at every
// fill level, for every catalogue piece in every turn at every position.
#include "classic/FillData.h"
#include "classic/ShapeConfig.h"
#include "classic/ShapeData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The loops as they were: a cell at a time over the per-cell record.
int referenceLines(const CellMask& mask) {
    // Rows and columns count separately, so a cell where two full lines cross serves both and a
    // full board gives 20.
    int count = 0;
    for (int i = 0; i < 10; ++i) {
        count += isRowAllFilled(mask, i) ? 1 : 0;
        count += isColAllFilled(mask, i) ? 1 : 0;
    }
    return count;
}

// Places the piece on a copy, so the caller's mask stays as it was, and counts every full line
// afterwards, including lines that were full before the piece came. A piece that does not fit
// scores 0.
int referenceClearLines(const CellMask& filled, int x, int y, const ShapeData& shape) {
    CellMask copy = filled;
    if (!canPlaceShape(copy, x, y, shape)) {
        return 0;
    }
    for (int i = 0; i < shape.height; ++i) {
        for (int j = 0; j < shape.width; ++j) {
            if (shape.isBlock(j, i)) {
                // Row-major index: x 2, y 3, j 1, i 0 gives 33. The fit test has to come first,
                // because callers pass x and y from -1 and a negative sum would wrap to a huge
                // index.
                copy[static_cast<size_t>(x + j + 10 * (y + i))] = true;
            }
        }
    }
    return referenceLines(copy);
}

// Tests neither bounds nor overlap: a piece 11 wide at x 2 yields cells up to x 12.
std::vector<IVec2> blocksAt(const ShapeData& shape, int x, int y) {
    std::vector<IVec2> cells;
    for (int i = 0; i < shape.height; ++i) {
        for (int j = 0; j < shape.width; ++j) {
            if (shape.isBlock(j, i)) {
                cells.emplace_back(x + j, y + i);
            }
        }
    }
    return cells;
}

std::vector<ShapeData> everyPieceInEveryTurn() {
    ShapeConfig config;
    config.load();
    std::vector<ShapeData> pieces;
    for (const ShapeItemConfig& item : config.shapes) {
        ShapeData piece(item.cells);
        for (int turn = 0; turn < 4; ++turn) {
            // Stored before turning, so the first of the four entries is the piece as configured.
            // Symmetrical pieces appear more than once, which only repeats checks.
            pieces.push_back(piece);
            piece.rotate();
        }
    }
    pieces.emplace_back("");            // no cells: fits anywhere
    pieces.emplace_back("11111111111"); // wider than the board
    return pieces;
}

TEST(FillDataMasksTest, MaskAnswersMatchTheCellLoops) {
    const std::vector<ShapeData> pieces = everyPieceInEveryTurn();
    ASSERT_GT(pieces.size(), 10u);
    // One generator runs through all fill levels, so a change in the number of draws at one level
    // changes every later board. The fixed seed and the plain modulo keep the boards the same from
    // run to run.
    std::mt19937 random(42);
    for (int percent = 0; percent <= 100; percent += 5) {
        SCOPED_TRACE(percent);
        FillData board;
        for (int cell = 0; cell < 100; ++cell) {
            // The draw is 0 to 99, so 0 percent leaves the board empty and 100 percent fills every
            // cell.
            if (static_cast<int>(random() % 100u) < percent) {
                board.fill(cell, 1);
            }
        }
        // Runs one past the board on both sides, so out-of-range indices must get the same answer
        // too.
        for (int i = -1; i <= 10; ++i) {
            EXPECT_EQ(board.isRowAllFilled(i), isRowAllFilled(board.filled, i)) << "row " << i;
            EXPECT_EQ(board.isColAllFilled(i), isColAllFilled(board.filled, i)) << "column " << i;
        }
        for (const ShapeData& piece : pieces) {
            SCOPED_TRACE(piece.text + " turned " + std::to_string(piece.rotation));
            bool anywhere = false;
            int best = 0;
            for (int x = -1; x <= 10; ++x) {
                for (int y = -1; y <= 10; ++y) {
                    const bool fits = canPlaceShape(board.filled, x, y, piece);
                    anywhere = anywhere || fits;
                    const int lines = referenceClearLines(board.filled, x, y, piece);
                    best = std::max(best, lines);
                    // ASSERT ends the test at the first mismatch instead of reporting up to 144
                    // positions for each piece.
                    ASSERT_EQ(board.canPlaceShape(x, y, piece), fits) << x << ", " << y;
                    ASSERT_EQ(board.calculateClearLineCount(x, y, piece), lines) << x << ", " << y;
                }
            }
            // A piece without rows is expected to fit whatever the scan found. For a piece that
            // fits nowhere, best stays 0.
            EXPECT_EQ(board.canPlaceShape(piece), anywhere || piece.height <= 0);
            EXPECT_EQ(board.calculateMaxClearLineCount(piece), best);
        }
        // Hints for a piece dropped where it fits, cell by cell.
        const ShapeData& piece = pieces[static_cast<size_t>(percent) % pieces.size()];
        // The anchor is fixed and no fit is tested, so these cells may overlap filled ones.
        std::vector<IVec2> cells = blocksAt(piece, 2, 3);
        board.fillClearHintFlags(cells);
        // A cell counts as set if the board or the piece has it. It reads the live board, so it
        // must be used before clearCompletedUnit empties lines.
        auto set = [&](int x, int y) {
            return board.filled[static_cast<size_t>(x + 10 * y)] || containsIndex(cells, x, y);
        };
        auto rowFull = [&](int y) {
            for (int x = 0; x < 10; ++x) {
                if (!set(x, y)) {
                    return false;
                }
            }
            return true;
        };
        auto colFull = [&](int x) {
            for (int y = 0; y < 10; ++y) {
                if (!set(x, y)) {
                    return false;
                }
            }
            return true;
        };
        for (int x = 0; x < 10; ++x) {
            for (int y = 0; y < 10; ++y) {
                // A full line marks all its cells: if only row 3 would be full, exactly cells 30
                // to 39 are hinted.
                EXPECT_EQ(board.clearHints[static_cast<size_t>(x + 10 * y)], rowFull(y) || colFull(x))
                    << x << ", " << y;
            }
        }
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(board.isRowAllFilled(i, cells), rowFull(i));
            EXPECT_EQ(board.isColAllFilled(i, cells), colFull(i));
        }
        // Clearing keeps the mask in step with the record.
        std::vector<int> rows;
        std::vector<int> cols;
        // Copied before the clear, since the check below needs to know which cells were filled.
        const CellMask before = board.filled;
        board.clearCompletedUnit(rows, cols);
        for (int cell = 0; cell < 100; ++cell) {
            const int x = cell % 10;
            const int y = cell / 10;
            const bool cleared =
                std::count(rows.begin(), rows.end(), y) > 0 || std::count(cols.begin(), cols.end(), x) > 0;
            // A cell stays filled only if it was filled before and neither its row nor its column
            // is listed as cleared; no cell may become filled.
            EXPECT_EQ(board.filled[static_cast<size_t>(cell)], before[static_cast<size_t>(cell)] && !cleared);
            EXPECT_EQ(board.occupancy.test(cell), board.filled[static_cast<size_t>(cell)]) << cell;
        }
    }
}

} // namespace
