#pragma once

#include <string>
#include <vector>

/// A falling-block piece pattern: rows of '0' and '1' joined by '-', row 0 at the top.
struct TetrisShapeData {
    int decor = 0;
    int width = 0;
    int height = 0;
    /// Cell (x, y) at x + y * width.
    std::vector<bool> cells;
    /// The pattern text, kept in step with rotations.
    std::string raw;
    bool canRotate = false;

    /// True for a pattern of equal rows in which every row and every column holds a block. The catalogue and the
    /// saved game accept only such patterns.
    static bool isValidPattern(const std::string& text);

    TetrisShapeData() = default;
    /// An invalid pattern gives an empty piece (logged).
    TetrisShapeData(const std::string& text, int decor);
    /// False, leaving an empty piece, when the pattern is not valid.
    [[nodiscard]] bool init(const std::string& text, int decor);

    /// False outside width x height.
    [[nodiscard]] bool getValue(int x, int y) const;
    /// A clockwise quarter turn as drawn; rebuilds `raw`.
    void rotate();
    [[nodiscard]] bool checkIfCanRotate() const;
};
