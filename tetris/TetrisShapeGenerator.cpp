/*
 * Picks one catalogue entry at random.
 */
#include "tetris/TetrisShapeGenerator.h"

#include "classic/ShapeConfig.h"
#include "engine/base/Random.h"

#include <random>

std::string TetrisShapeGenerator::generateShape() {
    const std::vector<ShapeItemConfig>& shapes = ShapeConfig::shared()->getTetrisShapes();
    if (shapes.empty()) {
        // Must precede the distribution, whose inclusive upper bound, size - 1, would wrap at
        // zero.
        return {};
    }
    std::uniform_int_distribution<size_t> pick(0, shapes.size() - 1);
    return shapes[pick(engine::randomEngine())].cells;
}
