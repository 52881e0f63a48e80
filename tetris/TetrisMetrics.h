#pragma once

#include "classic/IVec2.h"
#include "engine/base/Geometry.h"

/// Geometry of the falling-block board in scene points (y up); row 0 is the top row. Values never change after
/// construction.
struct TetrisMetrics {
    int queueLength = 6;
    int columns = 12;
    int rows = 16;
    float cellSize = 54;
    float boardTop = 0;
    float boardLeft = 0;

    /// The process-wide instance, created on first use and never freed.
    static TetrisMetrics* shared();

    /// From the engine's visible size.
    TetrisMetrics();
    explicit TetrisMetrics(engine::Size visibleSize);

    /// Bottom-left corner of the cell.
    [[nodiscard]] engine::Vec2 getCellOrigin(IVec2 cell) const;
    [[nodiscard]] engine::Vec2 getCellCenter(IVec2 cell) const;
    /// Truncates toward zero, so up to one cell beyond the left or top edge still reads as column or row 0.
    [[nodiscard]] IVec2 getCellIndex(engine::Vec2 point) const;
};
