/*
 * Sizes and places the board so that a puzzle's solved silhouette fits the visible area, and turns
 * scene points back into cells with the resulting origin and cell size.
 */
#include "tangram/TangramMetrics.h"

#include "tangram/TangramPuzzleData.h"
#include "tangram/detail/VisibleSize.h"

#include <algorithm>

void TangramMetrics::compute(const TangramPuzzleData* puzzle) {
    compute(puzzle, tangram_detail::visibleSize());
}

void TangramMetrics::compute(const TangramPuzzleData* puzzle, const engine::Size& visibleSize) {
    if (puzzle == nullptr) {
        return;
    }
    const IRect bounds = computeBounds(*puzzle);
    const float w = bounds.width;
    const float h = bounds.height;
    if (bounds.width <= 0 || bounds.height <= 0) {
        return;
    }
    // An 8 x 10 silhouette gives min(81.25, 68, 70) = 68, a board of 544 x 680 points; a 3 x 3 one
    // stops at 70.
    cell = std::min({650.f / w, 680.f / h, 70.f});
    const engine::Vec2 centre(visibleSize.width / 2, visibleSize.height / 2);
    origin = centre + engine::Vec2(0, 158) - engine::Vec2(w * cell / 2, h * cell / 2);
    size = engine::Size(w * cell, h * cell);
}

IVec2 TangramMetrics::getLocation(const engine::Vec2& point) const {
    return {static_cast<int32_t>((point.x - origin.x) / cell), static_cast<int32_t>((point.y - origin.y) / cell)};
}
