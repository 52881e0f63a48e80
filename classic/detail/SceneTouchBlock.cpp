/*
 * Helpers for scenes that hold back touches or pass points to actions: one adds a named blocking
 * layer, the other formats a point, so (1.5, 2) becomes "1.500000, 2.000000".
 */
#include "classic/detail/SceneTouchBlock.h"

#include "framework/scene/NodeTemplates.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/ShallowTouches.h"

namespace classic_detail {

tessera::ShallowTouches* addTouchBlock(engine::Node* scene, const char* name) {
    auto* block = tessera::make<tessera::ShallowTouches>(scene);
    if (block != nullptr) {
        block->setName(name);
        block->setLocalZOrder(kTouchBlockZOrder);
    }
    return block;
}

std::string pointText(const engine::Vec2& p) {
    return tessera::to_string("%f, %f", static_cast<double>(p.x), static_cast<double>(p.y));
}

} // namespace classic_detail
