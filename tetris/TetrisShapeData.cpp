/*
 * Parses a pattern text into a flat row-by-row cell list and turns it in place. Validation comes
 * before parsing, so later code can rely on equal rows and on width * height matching the list.
 * Cells, size and text change together in a turn.
 */
#include "tetris/TetrisShapeData.h"

#include "classic/ShapeData.h"
#include "engine/base/Log.h"

bool TetrisShapeData::isValidPattern(const std::string& text) { return isTightCellsText(text); }

TetrisShapeData::TetrisShapeData(const std::string& text, int pieceDecor) {
    if (!init(text, pieceDecor)) {
        engine::logAt(engine::LogLevel::Warning, "[Tetris] pattern \"%s\" is malformed; no piece", text.c_str());
    }
}

bool TetrisShapeData::init(const std::string& text, int pieceDecor) {
    decor = pieceDecor;
    width = 0;
    height = 0;
    cells.clear();
    raw.clear();
    canRotate = false;
    if (!isValidPattern(text)) {
        return false;
    }
    height = 1;
    // Width restarts at each separator and ends as the last row's length: "010-111" gives width 3,
    // height 2.
    for (char c : text) {
        if (c == '0' || c == '1') {
            cells.push_back(c == '1');
            ++width;
        } else {
            ++height;
            width = 0;
        }
    }
    raw = text;
    canRotate = checkIfCanRotate();
    return true;
}

bool TetrisShapeData::getValue(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return false;
    }
    return cells[static_cast<size_t>(x + y * width)];
}

// "100-111" becomes "11-10-10". The old cells and size must stay untouched until the loop ends,
// because getValue reads them.
void TetrisShapeData::rotate() {
    const int oldWidth = width;
    const int oldHeight = height;
    std::vector<bool> turned(cells.size(), false);
    // New width H; new cell (x, y) takes old cell (y, H - 1 - x).
    for (int y = 0; y < oldWidth; ++y) {
        for (int x = 0; x < oldHeight; ++x) {
            turned[static_cast<size_t>(x + y * oldHeight)] = getValue(y, oldHeight - 1 - x);
        }
    }
    cells = std::move(turned);
    width = oldHeight;
    height = oldWidth;
    raw.clear();
    for (int y = 0; y < height; ++y) {
        if (y > 0) {
            raw += '-';
        }
        for (int x = 0; x < width; ++x) {
            raw += getValue(x, y) ? '1' : '0';
        }
    }
}

// A pattern of unequal sides always changes when turned. A square one is compared with its own
// quarter turn, so "11-11" gives false.
bool TetrisShapeData::checkIfCanRotate() const {
    if (width != height) {
        return true;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (getValue(x, y) != getValue(y, height - 1 - x)) {
                return true;
            }
        }
    }
    return false;
}
