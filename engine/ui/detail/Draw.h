#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <cstdint>

namespace engine {
class Renderer;
} // namespace engine

namespace engine::ui::detail {

/// `color`'s alpha scaled by a node's displayed opacity.
[[nodiscard]] Color4B withOpacity(Color4B color, uint8_t displayedOpacity);

/// A flat rectangle given in node space.
void fillRect(Renderer* renderer, const AffineTransform& nodeToWorld, const Rect& rect, Color4B color);
/// A flat disc given in node space.
void fillCircle(Renderer* renderer, const AffineTransform& nodeToWorld, const Vec2& center, float radius,
                Color4B color);

} // namespace engine::ui::detail
