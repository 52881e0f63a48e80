/*
 * Stores the falling-block board as two parallel arrays, one for filled cells and one for their
 * decors, and answers whether rows are full and patterns fit. clearCompletedUnit finds the full
 * rows and hands them to removeClearLines, which decides only the order of the moves; the mover
 * passed in does the actual copying and clearing. The overloads taking a copy of the states let a
 * caller test a changed board without touching this one.
 */
#include "tetris/TetrisFillData.h"

#include "tetris/TetrisMetrics.h"
#include "tetris/TetrisShapeData.h"

#include <algorithm>

// columns and rows are declared before the arrays and so are initialised first; the array sizes
// depend on that order.
TetrisFillData::TetrisFillData()
    : columns(TetrisMetrics::shared()->columns),
      rows(TetrisMetrics::shared()->rows),
      decors(static_cast<size_t>(columns * rows), 0),
      states(static_cast<size_t>(columns * rows), false) {}

void TetrisFillData::fill(IVec2 cell, int decor) {
    if (onBoard(cell.x, cell.y)) {
        states[indexOf(cell.x, cell.y)] = true;
        decors[indexOf(cell.x, cell.y)] = decor;
    }
}

void TetrisFillData::fill(int index, int decor) {
    if (index >= 0) {
        // An index past the last cell gives a row of at least rows, which the other overload
        // drops.
        fill(IVec2(index % columns, index / columns), decor);
    }
}

void TetrisFillData::empty(int col, int row) {
    if (onBoard(col, row)) {
        states[indexOf(col, row)] = false;
        decors[indexOf(col, row)] = 0;
    }
}

void TetrisFillData::empty(int index) {
    if (index >= 0) {
        empty(index % columns, index / columns);
    }
}

bool TetrisFillData::isFilled(int col, int row) const { return onBoard(col, row) && states[indexOf(col, row)]; }

int TetrisFillData::getCellDecor(int col, int row) const { return onBoard(col, row) ? decors[indexOf(col, row)] : 0; }

bool TetrisFillData::isRowAllFilled(int row) const { return isRowAllFilled(states, row); }

bool TetrisFillData::isRowAllFilled(const std::vector<bool>& copy, int row) const {
    if (row < 0 || row >= rows || copy.size() != states.size()) {
        return false;
    }
    for (int col = 0; col < columns; ++col) {
        if (!copy[indexOf(col, row)]) {
            return false;
        }
    }
    return true;
}

bool TetrisFillData::canPlaceShape(int col, int row, const TetrisShapeData& data) const {
    return canPlaceShape(states, col, row, data);
}

bool TetrisFillData::canPlaceShape(const std::vector<bool>& copy, int col, int row,
                                   const TetrisShapeData& data) const {
    if (col < 0 || col >= columns || row >= rows || copy.size() != states.size()) {
        return false;
    }
    // An empty pattern fits at any column on the board, even with a negative row, because the test
    // for row < 0 comes only afterwards.
    if (data.width <= 0 || data.height <= 0) {
        return true;
    }
    if (row < 0 || col + data.width > columns || row + data.height > rows) {
        return false;
    }
    for (int y = 0; y < data.height; ++y) {
        for (int x = 0; x < data.width; ++x) {
            if (data.getValue(x, y) && copy[indexOf(col + x, row + y)]) {
                return false;
            }
        }
    }
    return true;
}

void TetrisFillData::clearCompletedUnit(std::vector<int>& cleared) {
    std::vector<int> full;
    for (int row = 0; row < rows; ++row) {
        if (isRowAllFilled(row)) {
            full.push_back(row);
        }
    }
    cleared.insert(cleared.end(), full.begin(), full.end());
    if (full.empty()) {
        return;
    }
    removeClearLines(full, [this](int from, int to, bool clear) {
        const auto target = static_cast<size_t>(to);
        if (clear) {
            // The decor stays behind in a cleared cell, so getCellDecor means something only
            // together with isFilled.
            states[target] = false;
            return false;
        }
        const auto source = static_cast<size_t>(from);
        states[target] = states[source];
        decors[target] = decors[source];
        return static_cast<bool>(states[source]);
    });
}

void TetrisFillData::removeClearLines(const std::vector<int>& cleared, const CellMover& mover) const {
    std::vector<int> listed;
    std::copy_if(cleared.begin(), cleared.end(), std::back_inserter(listed),
                 [this](int r) { return r >= 0 && r < rows; });
    if (listed.empty()) {
        return;
    }
    std::sort(listed.begin(), listed.end());
    // Duplicates must go because k, the number of rows to make up at the top, is taken from the
    // size of this list.
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    const auto isListed = [&](int r) { return std::binary_search(listed.begin(), listed.end(), r); };
    auto k = static_cast<int>(listed.size());
    int target = listed.back();
    int source = target;
    // source climbs one row each turn, while target waits whenever source is on a listed row. With
    // rows 5 and 7 listed, row 7 is cleared, 6 moves to 7, 5 is cleared, 4 moves to 6 and 3 to 5.
    // Going upwards means that a row is read before it is overwritten.
    while (target >= 0 && source >= 0) {
        if (isListed(source)) {
            for (int col = 0; col < columns; ++col) {
                mover(-1, col + source * columns, true);
            }
            --source;
            continue;
        }
        bool anyFilled = false;
        for (int col = 0; col < columns; ++col) {
            // The mover stands before the || so that it runs for each cell, even after a filled
            // one has been found.
            anyFilled = mover(col + source * columns, col + target * columns, false) || anyFilled;
        }
        // Once k empty rows have moved down, everything above is empty already.
        if (!anyFilled && --k == 0) {
            return;
        }
        --target;
        --source;
    }
    // Reached when source has run off the top. In the example above target is then 1 and k is 2,
    // so rows 1 and 0 are cleared; each empty row already moved down makes this one row fewer.
    for (int n = 0; n < k && target >= 0; ++n, --target) {
        for (int col = 0; col < columns; ++col) {
            mover(-1, col + target * columns, true);
        }
    }
}

void TetrisFillData::cloneStates(std::vector<bool>& out) const { out = states; }

void TetrisFillData::cloneCellSkins(std::vector<int>& out) const { out = decors; }

const std::vector<bool>& TetrisFillData::getStates() const { return states; }
