#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace engine {
class Node;
}

namespace tessera {
class ShallowTouches;
}

namespace classic_detail {

/// Above the board and the HUD, below the dialogs (500).
inline constexpr int kTouchBlockZOrder = 400;

/// A touch-swallowing layer named `name` added to scene at kTouchBlockZOrder; null when it cannot be made.
tessera::ShallowTouches* addTouchBlock(engine::Node* scene, const char* name);

/// "x, y" as the action documents read a point parameter.
std::string pointText(const engine::Vec2& p);

} // namespace classic_detail
