/*
 * Converts between board cells and screen points from two edges fixed at construction; rows count
 * downward while y grows upward, so each conversion flips y.
 */
#include "classic/Metrics.h"

#include "engine/scene/Director.h"

Metrics::Metrics() : Metrics(engine::Director::shared()->getVisibleSize()) {}

// A visible size of 720 by 1280 puts the top edge at 640 + 350 + 138 = 1128.
Metrics::Metrics(engine::Size visible)
    : boardTop(static_cast<int>(static_cast<double>(visible.height) * 0.5 + 5.0 * 70 + 138)),
      boardLeft((visible.width - 700.0f) * 0.5f) {}

engine::Vec2 Metrics::getCellOrigin(const IVec2& cell) const {
    return {boardLeft + static_cast<float>(cellSize * cell.x), static_cast<float>(boardTop - cellSize * (cell.y + 1))};
}

engine::Vec2 Metrics::getCellCenter(const IVec2& cell) const {
    const engine::Vec2 origin = getCellOrigin(cell);
    const double half = cellSize * 0.5;
    return {static_cast<float>(origin.x + half), static_cast<float>(origin.y + half)};
}

IVec2 Metrics::getCellIndex(engine::Vec2 point) const {
    // The cast cuts toward zero, so without this test a point 30 left of the board would fall in
    // column 0.
    const int col = point.x < boardLeft ? -1 : static_cast<int>((point.x - boardLeft) / static_cast<float>(cellSize));
    const int row = point.y > static_cast<float>(boardTop)
                        ? -1
                        : static_cast<int>((static_cast<float>(boardTop) - point.y) / static_cast<float>(cellSize));
    return {col, row};
}
