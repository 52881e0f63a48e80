#pragma once

#include "classic/BoardBits.h"
#include "classic/IVec2.h"

#include <array>
#include <vector>

struct ShapeData;

/// One flag per board cell, index x + 10 * y (row 0 at the top).
using CellMask = std::array<bool, 100>;

bool isRowAllFilled(const CellMask& mask, int row);
bool isColAllFilled(const CellMask& mask, int col);
bool containsIndex(const std::vector<IVec2>& cells, int x, int y);
/// True when the piece's whole bounding rectangle lies on the board with its grid cell (0, 0) on (x, y)
/// and none of its blocks meets a set cell of `mask`.
bool canPlaceShape(const CellMask& mask, int x, int y, const ShapeData& shape);

/// The classic 10 x 10 board: a plain value owned by the scene. A cleared cell keeps its decor until it is
/// filled again or emptied.
///
/// `filled` is the record of the board; `occupancy` is derived from it (bit i set exactly when filled[i]),
/// kept in step by fill, empty and clearCompletedUnit, and answers the fit, line and hint questions below
/// with row, column and placement masks. Change cells only through those writers.
struct FillData {
    std::array<int, 100> decors{};
    CellMask filled{};
    BoardBits occupancy;
    /// Working marks of clearCompletedUnit; all false between calls.
    CellMask clearMarks{};
    /// Cells that the piece being dragged would clear; see fillClearHintFlags.
    CellMask clearHints{};

    /// Out-of-range cells are ignored.
    void fill(int index, int decor);
    void fill(const IVec2& cell, int decor);
    void empty(int index);
    void empty(int x, int y);

    [[nodiscard]] bool isRowAllFilled(int row) const;
    [[nodiscard]] bool isColAllFilled(int col) const;
    /// Counts cells listed in `extra` as filled.
    [[nodiscard]] bool isRowAllFilled(int row, std::vector<IVec2> extra) const;
    [[nodiscard]] bool isColAllFilled(int col, std::vector<IVec2> extra) const;

    /// Clears every full row and column (a crossing pair both clear), appends their numbers and returns the
    /// number of distinct cells cleared.
    int clearCompletedUnit(std::vector<int>& rows, std::vector<int>& cols);
    void fillClearHintFlags(std::vector<IVec2>& cells);

    [[nodiscard]] bool canPlaceShape(const ShapeData& shape) const;
    [[nodiscard]] bool canPlaceShape(int x, int y, const ShapeData& shape) const;
    /// Full rows plus full columns with the piece placed at (x, y); 0 when it does not fit there.
    [[nodiscard]] int calculateClearLineCount(int x, int y, const ShapeData& shape) const;
    [[nodiscard]] int calculateMaxClearLineCount(const ShapeData& shape) const;
};
