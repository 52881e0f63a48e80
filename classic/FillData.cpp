#include "classic/FillData.h"

#include "classic/ShapeData.h"

#include <algorithm>

namespace {

constexpr int kSide = 10;

bool onBoard(int x, int y) { return x >= 0 && x < kSide && y >= 0 && y < kSide; }

size_t cellAt(int x, int y) { return static_cast<size_t>(x + kSide * y); }

int countFullLines(const CellMask& mask) {
    int count = 0;
    for (int i = 0; i < kSide; ++i) {
        count += isRowAllFilled(mask, i) ? 1 : 0;
        count += isColAllFilled(mask, i) ? 1 : 0;
    }
    return count;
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
    decors[static_cast<size_t>(index)] = decor;
}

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
    decors[static_cast<size_t>(index)] = 0;
}

void FillData::empty(int x, int y) {
    if (onBoard(x, y)) {
        empty(x + kSide * y);
    }
}

bool FillData::isRowAllFilled(int row) const { return ::isRowAllFilled(filled, row); }

bool FillData::isColAllFilled(int col) const { return ::isColAllFilled(filled, col); }

bool FillData::isRowAllFilled(int row, std::vector<IVec2> extra) const {
    if (row < 0 || row >= kSide) {
        return false;
    }
    for (int x = 0; x < kSide; ++x) {
        if (!filled[cellAt(x, row)] && !containsIndex(extra, x, row)) {
            return false;
        }
    }
    return true;
}

bool FillData::isColAllFilled(int col, std::vector<IVec2> extra) const {
    if (col < 0 || col >= kSide) {
        return false;
    }
    for (int y = 0; y < kSide; ++y) {
        if (!filled[cellAt(col, y)] && !containsIndex(extra, col, y)) {
            return false;
        }
    }
    return true;
}

int FillData::clearCompletedUnit(std::vector<int>& rows, std::vector<int>& cols) {
    // Mark first and clear after, so a full column still counts the cells of a full row it crosses.
    for (int row = 0; row < kSide; ++row) {
        if (isRowAllFilled(row)) {
            for (int x = 0; x < kSide; ++x) {
                clearMarks[cellAt(x, row)] = true;
            }
            rows.push_back(row);
        }
    }
    for (int col = 0; col < kSide; ++col) {
        if (isColAllFilled(col)) {
            for (int y = 0; y < kSide; ++y) {
                clearMarks[cellAt(col, y)] = true;
            }
            cols.push_back(col);
        }
    }
    int cleared = 0;
    for (size_t i = 0; i < clearMarks.size(); ++i) {
        if (clearMarks[i]) {
            clearMarks[i] = false;
            filled[i] = false;
            ++cleared;
        }
    }
    return cleared;
}

void FillData::fillClearHintFlags(std::vector<IVec2>& cells) {
    clearHints.fill(false);
    for (int row = 0; row < kSide; ++row) {
        if (isRowAllFilled(row, cells)) {
            for (int x = 0; x < kSide; ++x) {
                clearHints[cellAt(x, row)] = true;
            }
        }
    }
    for (int col = 0; col < kSide; ++col) {
        if (isColAllFilled(col, cells)) {
            for (int y = 0; y < kSide; ++y) {
                clearHints[cellAt(col, y)] = true;
            }
        }
    }
}

bool FillData::canPlaceShape(const ShapeData& shape) const {
    if (shape.height <= 0) {
        return true;
    }
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            if (::canPlaceShape(filled, x, y, shape)) {
                return true;
            }
        }
    }
    return false;
}

bool FillData::canPlaceShape(int x, int y, const ShapeData& shape) const { return ::canPlaceShape(filled, x, y, shape); }

int FillData::calculateClearLineCount(int x, int y, const ShapeData& shape) const {
    CellMask copy = filled;
    if (!::canPlaceShape(copy, x, y, shape)) {
        return 0;
    }
    for (int i = 0; i < shape.height; ++i) {
        for (int j = 0; j < shape.width; ++j) {
            if (shape.isBlock(j, i)) {
                copy[cellAt(x + j, y + i)] = true;
            }
        }
    }
    return countFullLines(copy);
}

int FillData::calculateMaxClearLineCount(const ShapeData& shape) const {
    int best = 0;
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            best = std::max(best, calculateClearLineCount(x, y, shape));
        }
    }
    return best;
}
