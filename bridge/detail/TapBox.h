#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace bridge_detail {

/// Whether `location` (world points) lies in the tap box of target: centred on the target's centre in world
/// space, as wide as its content but at least 100 points, as tall but at least 80, so a small label is easy
/// to hit. False for a null target.
[[nodiscard]] bool hitsTapBox(const engine::Node* target, const engine::Vec2& location);

inline constexpr float kTapBoxMinWidth = 100;
inline constexpr float kTapBoxMinHeight = 80;

} // namespace bridge_detail
