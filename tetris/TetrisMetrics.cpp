/*
 * Centres a grid of square cells horizontally in the visible area and converts between cell
 * indices and scene points. The default constructor hands the director's visible size to the other
 * one, so the shared instance keeps the size seen at its first use.
 */
#include "tetris/TetrisMetrics.h"

#include "engine/scene/Director.h"

TetrisMetrics* TetrisMetrics::shared() {
    static auto* instance = new TetrisMetrics();
    return instance;
}

TetrisMetrics::TetrisMetrics() : TetrisMetrics(engine::Director::shared()->getVisibleSize()) {}

TetrisMetrics::TetrisMetrics(engine::Size visible)
    : boardTop(visible.height / 2 + static_cast<float>(rows) * cellSize / 2 - 54),
      boardLeft((visible.width - static_cast<float>(columns) * cellSize) / 2) {}

engine::Vec2 TetrisMetrics::getCellOrigin(IVec2 cell) const {
    // Rows count downwards while y grows upwards, hence the + 1: the bottom edge of row 0 lies one
    // cell, 54 points, below boardTop.
    return {boardLeft + cellSize * static_cast<float>(cell.x), boardTop - cellSize * static_cast<float>(cell.y + 1)};
}

engine::Vec2 TetrisMetrics::getCellCenter(IVec2 cell) const {
    return getCellOrigin(cell) + engine::Vec2(cellSize / 2, cellSize / 2);
}

IVec2 TetrisMetrics::getCellIndex(engine::Vec2 point) const {
    return {static_cast<int>((point.x - boardLeft) / cellSize), static_cast<int>((boardTop - point.y) / cellSize)};
}
