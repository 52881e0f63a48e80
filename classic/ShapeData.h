#pragma once

#include "classic/BoardBits.h"

#include <string>
#include <vector>

/// True when `cells` is a well-formed cells text: "1" a block, "0" empty, any other character a row break,
/// every row of the same positive length (so neither empty nor ending with a break).
bool isValidCellsText(const std::string& cells);
/// A valid cells text in which every row and every column holds a block: no empty border or gap line.
bool isTightCellsText(const std::string& cells);

/// The cell grid of one classic piece, built from a cells text. Row 0 is the top; quarter turns are clockwise
/// as seen on screen.
struct ShapeData {
    int width = 0;
    int height = 0;
    /// Quarter turns since built or restored, 0 to 3.
    int rotation = 0;
    /// Row-major: cell (column j, row i) at j + i * width.
    std::vector<bool> cells;
    /// The text the grid was built from; turns leave it unchanged.
    std::string text;
    bool canRotate = false;
    int baseWidth = 0;
    int baseHeight = 0;
    std::vector<bool> baseCells;
    /// Derived from `cells` by init, rotate and restore: the blocks with grid cell (0, 0) on board cell
    /// (0, 0); empty when the grid is wider or taller than the board. Change the grid only through those.
    BoardBits bits;
    /// `bits` at every position where the grid lies inside the board, rows top first (derived the same way).
    std::vector<BoardBits> placements;

    ShapeData() = default;
    explicit ShapeData(const std::string& cellsText);

    /// Rows shorter than the widest are padded with empty cells, so the grid is always width x height;
    /// check isValidCellsText first where a malformed text must be refused.
    void init(const std::string& cellsText);
    void rotate();
    void restore();
    [[nodiscard]] bool isRotated() const;
    [[nodiscard]] bool checkIfCanRotate() const;

    /// False outside the grid.
    [[nodiscard]] bool isBlock(int column, int row) const;

private:
    void updateBits();
};
