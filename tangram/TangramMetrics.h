#pragma once

#include "classic/IVec2.h"
#include "engine/base/Geometry.h"

class TangramPuzzleData;

/// Maps tangram cells to scene points (one per game scene). Cell (c, r) covers the square from
/// origin + (c, r) * cell with side `cell`.
struct TangramMetrics {
    /// Side of one cell, in points.
    float cell = 50;
    /// Bottom-left corner of cell (0, 0).
    engine::Vec2 origin;
    /// The board's width and height in points.
    engine::Size size;

    /// Fits the silhouette's bounding box into 650 x 680 points (cells at most 70), centred
    /// horizontally and 158 points above the centre of the visible area; unchanged for an empty one.
    void compute(const TangramPuzzleData* puzzle);
    void compute(const TangramPuzzleData* puzzle, const engine::Size& visibleSize);
    /// Truncates toward zero, so points just left of or below the origin give column or row 0.
    [[nodiscard]] IVec2 getLocation(const engine::Vec2& point) const;
    [[nodiscard]] engine::Size getContentSize() const { return size; }
};
