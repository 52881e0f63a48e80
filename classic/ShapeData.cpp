/*
 * Parses a cells text into a row-major grid, turns it by quarters and keeps the board masks in
 * step. init, rotate and restore all end in updateBits, so the masks follow the current cells.
 * init also keeps a copy of the grid as built, which restore returns to and isRotated compares
 * with.
 */
#include "classic/ShapeData.h"

#include <algorithm>

namespace {

bool isCellChar(char c) { return c == '0' || c == '1'; }

// The rows of a cells text as strings of '0' and '1'; a text always has at least one (possibly empty) row.
std::vector<std::string> splitRows(const std::string& cells) {
    std::vector<std::string> rows(1);
    for (char c : cells) {
        if (isCellChar(c)) {
            rows.back().push_back(c);
        } else {
            // Each break opens a new row, even at the end: "010-111" gives "010" and "111", while
            // "11-" gives "11" and an empty row that fails the validity test.
            rows.emplace_back();
        }
    }
    return rows;
}

} // namespace

bool isValidCellsText(const std::string& cells) {
    const std::vector<std::string> rows = splitRows(cells);
    const size_t width = rows.front().size();
    return width > 0 && std::all_of(rows.begin(), rows.end(), [&](const std::string& r) { return r.size() == width; });
}

bool isTightCellsText(const std::string& cells) {
    if (!isValidCellsText(cells)) {
        return false;
    }
    const std::vector<std::string> rows = splitRows(cells);
    for (const std::string& row : rows) {
        if (row.find('1') == std::string::npos) {
            return false;
        }
    }
    // Indexing each row by col relies on the equal lengths that isValidCellsText has just
    // confirmed.
    for (size_t col = 0; col < rows.front().size(); ++col) {
        if (std::none_of(rows.begin(), rows.end(), [&](const std::string& r) { return r[col] == '1'; })) {
            return false;
        }
    }
    return true;
}

ShapeData::ShapeData(const std::string& cellsText) { init(cellsText); }

void ShapeData::init(const std::string& cellsText) {
    const std::vector<std::string> rows = splitRows(cellsText);
    size_t widest = 0;
    for (const std::string& row : rows) {
        widest = std::max(widest, row.size());
    }
    width = static_cast<int>(widest);
    height = static_cast<int>(rows.size());
    cells.assign(widest * rows.size(), false);
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = 0; j < rows[i].size(); ++j) {
            // Cells past the end of a short row keep the false from assign: "1-11" becomes the 2 x
            // 2 grid 10, 11.
            cells[j + i * widest] = rows[i][j] == '1';
        }
    }
    text = cellsText;
    baseWidth = width;
    baseHeight = height;
    baseCells = cells;
    rotation = 0;
    // Reads width, height and cells, so it must follow them. Once is enough, because a grid that
    // matches its quarter turn does so in every orientation.
    canRotate = checkIfCanRotate();
    updateBits();
}

void ShapeData::rotate() {
    // The old size is needed for both indexes. For example 100-111, three wide and two high,
    // becomes 11-10-10, two wide and three high.
    const int oldWidth = width;
    const int oldHeight = height;
    std::vector<bool> turned(cells.size(), false);
    // New cell (i, j) takes old cell (j, H - 1 - i); the new width is the old height.
    for (int j = 0; j < oldWidth; ++j) {
        for (int i = 0; i < oldHeight; ++i) {
            turned[static_cast<size_t>(i + j * oldHeight)] =
                cells[static_cast<size_t>(j + (oldHeight - 1 - i) * oldWidth)];
        }
    }
    cells = std::move(turned);
    width = oldHeight;
    height = oldWidth;
    rotation = (rotation + 1) % 4;
    updateBits();
}

void ShapeData::restore() {
    width = baseWidth;
    height = baseHeight;
    cells = baseCells;
    rotation = 0;
    updateBits();
}

void ShapeData::updateBits() {
    bits = {};
    placements.clear();
    if (width > 10 || height > 10 || width <= 0 || height <= 0) {
        return;
    }
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            if (isBlock(column, row)) {
                // A board cell is numbered column + 10 * row, so the block in column 2 of row 1
                // sets bit 12.
                bits |= BoardBits::bit(column + 10 * row);
            }
        }
    }
    // One mask per position: a grid 3 wide and 2 high has 8 * 9 = 72 of them.
    placements.reserve(static_cast<size_t>((11 - width) * (11 - height)));
    for (int y = 0; y + height <= 10; ++y) {
        for (int x = 0; x + width <= 10; ++x) {
            // The loop bounds keep x + width within 10, so the shift cannot carry a block over
            // into the next board row.
            placements.push_back(bits.shifted(x + 10 * y));
        }
    }
}

// Compares grids rather than the turn count: 1111 turned twice equals its base, so this is false
// while rotation is 2.
bool ShapeData::isRotated() const { return width != baseWidth || height != baseHeight || cells != baseCells; }

bool ShapeData::checkIfCanRotate() const {
    if (width != height) {
        return true;
    }
    const int n = width;
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < n; ++k) {
            // The right side is the cell that rotate would bring to (i, k). One difference makes a
            // turn visible; 11-11 has none and gives false.
            if (isBlock(i, k) != isBlock(k, n - 1 - i)) {
                return true;
            }
        }
    }
    return false;
}

bool ShapeData::isBlock(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= height) {
        return false;
    }
    return cells[static_cast<size_t>(column + row * width)];
}
