#pragma once

#include "classic/IVec2.h"
#include "engine/base/Geometry.h"

/// Screen geometry of the classic board, in points (y up). Row 0 of the board is its top row.
struct Metrics {
    int cellSize = 70;
    /// Screen y of the board's top edge.
    int boardTop = 0;
    /// Screen x of the board's left edge; centres the 700-point board.
    float boardLeft = 0;

    /// From the engine's visible size.
    Metrics();
    explicit Metrics(engine::Size visibleSize);

    /// Bottom-left corner of the cell.
    [[nodiscard]] engine::Vec2 getCellOrigin(const IVec2& cell) const;
    [[nodiscard]] engine::Vec2 getCellCenter(const IVec2& cell) const;
    /// -1 left of or above the board; no upper bound, so callers test for 10 and more themselves.
    [[nodiscard]] IVec2 getCellIndex(engine::Vec2 point) const;
};
