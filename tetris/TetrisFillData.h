#pragma once

#include "classic/IVec2.h"

#include <functional>
#include <vector>

struct TetrisShapeData;

/// The falling-block board: a plain value owned by the scene. Cell (c, r) at c + r * columns, row 0 at the top.
/// A decor means something only while its cell is filled; 100 is a coin block.
struct TetrisFillData {
    int columns = 0;
    int rows = 0;
    std::vector<int> decors;
    std::vector<bool> states;

    /// Moves one cell during compaction: (from, to, clear). Clear calls pass from = -1 and empty `to`; copies
    /// answer whether the source cell was filled.
    using CellMover = std::function<bool(int from, int to, bool clear)>;

    /// An empty board of the metrics' size.
    TetrisFillData();

    /// Cells off the board are ignored.
    void fill(IVec2 cell, int decor);
    void fill(int index, int decor);
    void empty(int col, int row);
    void empty(int index);

    /// False and 0 off the board.
    [[nodiscard]] bool isFilled(int col, int row) const;
    [[nodiscard]] int getCellDecor(int col, int row) const;

    [[nodiscard]] bool isRowAllFilled(int row) const;
    /// On a copy of the states of this board's size; false for a copy of another size.
    [[nodiscard]] bool isRowAllFilled(const std::vector<bool>& copy, int row) const;

    /// With the pattern's top-left box cell on (col, row): the whole box must lie on the board, empty corners
    /// included, and no block may meet a filled cell.
    [[nodiscard]] bool canPlaceShape(int col, int row, const TetrisShapeData& data) const;
    [[nodiscard]] bool canPlaceShape(const std::vector<bool>& copy, int col, int row,
                                     const TetrisShapeData& data) const;

    /// Appends the full rows, top to bottom, and compacts the board over them.
    void clearCompletedUnit(std::vector<int>& cleared);
    /// The compaction walk over the listed rows with the caller's mover (the scene moves sprites the same way).
    /// Requires that no filled cell sits above an all-empty row.
    void removeClearLines(const std::vector<int>& cleared, const CellMover& mover) const;

    void cloneStates(std::vector<bool>& out) const;
    void cloneCellSkins(std::vector<int>& out) const;
    [[nodiscard]] const std::vector<bool>& getStates() const;

private:
    [[nodiscard]] bool onBoard(int col, int row) const { return col >= 0 && col < columns && row >= 0 && row < rows; }
    [[nodiscard]] size_t indexOf(int col, int row) const { return static_cast<size_t>(col + row * columns); }
};
