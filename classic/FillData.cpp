/*
 * Answers fit, full-line and hint questions about a 10 x 10 board and writes its cells. The free
 * functions at the top walk a bare cell mask cell by cell, while the FillData members work on a
 * bit mask in which cell (x, y) is bit x + 10 * y. The writers change the flags and the bits
 * together, because the members read the bits and other code reads the flags. A placed piece goes
 * in through fill, then clearCompletedUnit takes out the lines it completed; fillClearHintFlags
 * asks the same question in advance on a copy of the bits.
 */
#include "classic/FillData.h"

#include "classic/ShapeData.h"

#include <algorithm>
#include <bit>

namespace {

constexpr int kSide = 10;

bool onBoard(int x, int y) { return x >= 0 && x < kSide && y >= 0 && y < kSide; }

size_t cellAt(int x, int y) { return static_cast<size_t>(x + kSide * y); }

template <BoardBits (*Make)(int)> constexpr std::array<BoardBits, kSide> lineTable() {
    std::array<BoardBits, kSide> table{};
    for (int i = 0; i < kSide; ++i) {
        table[static_cast<size_t>(i)] = Make(i);
    }
    return table;
}

constexpr std::array<BoardBits, kSide> kRows = lineTable<BoardBits::row>();
constexpr std::array<BoardBits, kSide> kCols = lineTable<BoardBits::column>();

// Rows as ten 10-bit segments: a full row is a segment of all ones, a full column a bit set in all of them.
int countFullLines(const BoardBits& bits) {
    constexpr uint64_t kRow = 0x3FF;
    int count = 0;
    uint64_t columns = kRow;
    for (int row = 0; row < kSide; ++row) {
        const int at = row * kSide;
        uint64_t segment = 0;
        // Rows 0 to 5 end at bit 59 and lie wholly in the low word; rows 7 to 9 start at bit 70
        // and lie in the high one.
        if (at + kSide <= 64) {
            segment = (bits.lo >> at) & kRow;
        } else if (at >= 64) {
            segment = (bits.hi >> (at - 64)) & kRow;
        } else {
            // Only row 6 comes here: it covers bits 60 to 69, so four cells come from the top of
            // the low word and six from the high word moved up by 4.
            segment = ((bits.lo >> at) | (bits.hi << (64 - at))) & kRow;
        }
        count += segment == kRow ? 1 : 0;
        // A column bit survives only if it is set in all ten segments, so the bits left at the end
        // are the full columns.
        columns &= segment;
    }
    return count + std::popcount(columns);
}

// The piece's grid fits the board at (x, y) with (x, y) on the board; a piece without cells fits anywhere.
bool fitsOnBoard(int x, int y, const ShapeData& shape) {
    return shape.height <= 0 || shape.width <= 0 || (x + shape.width <= kSide && y + shape.height <= kSide);
}

// The range tests must come before the shift. A piece 3 wide at x = 8 would need column 10;
// shifted without the test, its last block would wrap to column 0 of the next row.
bool placeable(const BoardBits& occupancy, int x, int y, const ShapeData& shape) {
    if (!onBoard(x, y) || !fitsOnBoard(x, y, shape)) {
        return false;
    }
    return shape.height <= 0 || shape.width <= 0 || !occupancy.intersects(shape.bits.shifted(x + kSide * y));
}

} // namespace

bool isRowAllFilled(const CellMask& mask, int row) {
    if (row < 0 || row >= kSide) {
        return false;
    }
    for (int x = 0; x < kSide; ++x) {
        if (!mask[cellAt(x, row)]) {
            return false;
        }
    }
    return true;
}

bool isColAllFilled(const CellMask& mask, int col) {
    if (col < 0 || col >= kSide) {
        return false;
    }
    for (int y = 0; y < kSide; ++y) {
        if (!mask[cellAt(col, y)]) {
            return false;
        }
    }
    return true;
}

bool containsIndex(const std::vector<IVec2>& cells, int x, int y) {
    return std::find(cells.begin(), cells.end(), IVec2(x, y)) != cells.end();
}

bool canPlaceShape(const CellMask& mask, int x, int y, const ShapeData& shape) {
    if (!onBoard(x, y)) {
        return false;
    }
    // A piece without rows or columns has no block that could collide, so it fits at each cell on
    // the board, as it does in placeable.
    if (shape.height <= 0 || shape.width <= 0) {
        return true;
    }
    if (x + shape.width > kSide || y + shape.height > kSide) {
        return false;
    }
    for (int i = 0; i < shape.height; ++i) {
        for (int j = 0; j < shape.width; ++j) {
            if (shape.isBlock(j, i) && mask[cellAt(x + j, y + i)]) {
                return false;
            }
        }
    }
    return true;
}

void FillData::fill(int index, int decor) {
    if (index < 0 || index >= kSide * kSide) {
        return;
    }
    filled[static_cast<size_t>(index)] = true;
    occupancy |= BoardBits::bit(index);
    decors[static_cast<size_t>(index)] = decor;
}

// Coordinates are checked before they are flattened: (10, 0) would otherwise become index 10,
// which is the valid cell (0, 1).
void FillData::fill(const IVec2& cell, int decor) {
    if (onBoard(cell.x, cell.y)) {
        fill(cell.x + kSide * cell.y, decor);
    }
}

void FillData::empty(int index) {
    if (index < 0 || index >= kSide * kSide) {
        return;
    }
    filled[static_cast<size_t>(index)] = false;
    occupancy &= ~BoardBits::bit(index);
    decors[static_cast<size_t>(index)] = 0;
}

// Checked as a pair for the same reason: (-1, 1) would flatten to 9, the last cell of row 0.
void FillData::empty(int x, int y) {
    if (onBoard(x, y)) {
        empty(x + kSide * y);
    }
}

bool FillData::isRowAllFilled(int row) const {
    return row >= 0 && row < kSide && occupancy.covers(kRows[static_cast<size_t>(row)]);
}

bool FillData::isColAllFilled(int col) const {
    return col >= 0 && col < kSide && occupancy.covers(kCols[static_cast<size_t>(col)]);
}

namespace {
// Takes the bits by value, so the board itself stays as it is. Cells off the board are skipped,
// and a cell listed twice or already filled changes nothing.
BoardBits withExtra(BoardBits bits, const std::vector<IVec2>& extra) {
    for (const IVec2& cell : extra) {
        if (onBoard(cell.x, cell.y)) {
            bits |= BoardBits::bit(cell.x + kSide * cell.y);
        }
    }
    return bits;
}
} // namespace

bool FillData::isRowAllFilled(int row, std::vector<IVec2> extra) const {
    return row >= 0 && row < kSide && withExtra(occupancy, extra).covers(kRows[static_cast<size_t>(row)]);
}

bool FillData::isColAllFilled(int col, std::vector<IVec2> extra) const {
    return col >= 0 && col < kSide && withExtra(occupancy, extra).covers(kCols[static_cast<size_t>(col)]);
}

// The numbers are appended, so a caller that wants just this call's lines passes empty vectors.
// The result counts cells, not lines: one full row crossing one full column gives 19, not 20.
int FillData::clearCompletedUnit(std::vector<int>& rows, std::vector<int>& cols) {
    // Mark first and clear after, so a full column still counts the cells of a full row it crosses.
    BoardBits marks;
    for (int row = 0; row < kSide; ++row) {
        if (isRowAllFilled(row)) {
            marks |= kRows[static_cast<size_t>(row)];
            rows.push_back(row);
        }
    }
    for (int col = 0; col < kSide; ++col) {
        if (isColAllFilled(col)) {
            marks |= kCols[static_cast<size_t>(col)];
            cols.push_back(col);
        }
    }
    if (marks.empty()) {
        return 0;
    }
    int cleared = 0;
    for (int i = 0; i < kSide * kSide; ++i) {
        if (marks.test(i)) {
            filled[static_cast<size_t>(i)] = false;
            ++cleared;
        }
    }
    // The same marks clear the flags above and the bits here, which keeps the two records equal.
    occupancy &= ~marks;
    return cleared;
}

// Rebuilds the hints from nothing on each call. The marked lines include the given cells
// themselves, whether or not they are filled on the board.
void FillData::fillClearHintFlags(std::vector<IVec2>& cells) {
    clearHints.fill(false);
    const BoardBits bits = withExtra(occupancy, cells);
    BoardBits hints;
    for (size_t i = 0; i < kRows.size(); ++i) {
        if (bits.covers(kRows[i])) {
            hints |= kRows[i];
        }
        if (bits.covers(kCols[i])) {
            hints |= kCols[i];
        }
    }
    // With no line completed the loop ends at once, as the flags were already reset above.
    for (int i = 0; i < kSide * kSide && !hints.empty(); ++i) {
        clearHints[static_cast<size_t>(i)] = hints.test(i);
    }
}

// The two hottest loops of a deal (this and calculateMaxClearLineCount) are aligned so that their speed does
// not hang on where the linker places them: up to 1.7x apart between builds that differed only elsewhere.
[[gnu::aligned(64)]] bool FillData::canPlaceShape(const ShapeData& shape) const {
    if (shape.height <= 0 || shape.width <= 0) {
        return true;
    }
    // The entries are used as ready board masks, with no range test or shift here. One free
    // placement is enough; an empty list gives false.
    for (const BoardBits& placed : shape.placements) {
        if (!occupancy.intersects(placed)) {
            return true;
        }
    }
    return false;
}

bool FillData::canPlaceShape(int x, int y, const ShapeData& shape) const { return placeable(occupancy, x, y, shape); }

// Counts every full line of the resulting board, including lines that were full before the piece
// was added.
int FillData::calculateClearLineCount(int x, int y, const ShapeData& shape) const {
    if (!placeable(occupancy, x, y, shape)) {
        return 0;
    }
    if (shape.height <= 0 || shape.width <= 0) {
        return countFullLines(occupancy);
    }
    return countFullLines(occupancy | shape.bits.shifted(x + kSide * y));
}

// A result of 0 can mean that the piece fits nowhere or that it fits without completing a line;
// canPlaceShape tells the two apart.
[[gnu::aligned(64)]] int FillData::calculateMaxClearLineCount(const ShapeData& shape) const {
    if (shape.height <= 0 || shape.width <= 0) {
        return countFullLines(occupancy);
    }
    int best = 0;
    for (const BoardBits& placed : shape.placements) {
        if (!occupancy.intersects(placed)) {
            best = std::max(best, countFullLines(occupancy | placed));
        }
    }
    return best;
}
