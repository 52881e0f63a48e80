#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace engine::detail {

/// Where a picture lies in its texture: `rect` in texture pixels (top-left origin, size as shown).
struct FrameRegion {
    Size textureSize;
    Rect rect;
    bool rotated = false;

    /// Texture coordinates of a point of the picture given in its pixels from the top-left corner.
    [[nodiscard]] Vec2 uvAt(float px, float py) const {
        if (textureSize.width <= 0 || textureSize.height <= 0) {
            return {};
        }
        // A rotated picture is stored turned 90 degrees clockwise: its top edge runs down the right side.
        float tx = rotated ? rect.origin.x + rect.size.height - py : rect.origin.x + px;
        float ty = rotated ? rect.origin.y + px : rect.origin.y + py;
        return {tx / textureSize.width, ty / textureSize.height};
    }
};

/// A world-space vertex from a node-space point.
inline Vertex makeVertex(const AffineTransform& toWorld, Vec2 local, Color4B color, Vec2 uv = {}) {
    return {toWorld.apply(local), color, uv};
}

} // namespace engine::detail
