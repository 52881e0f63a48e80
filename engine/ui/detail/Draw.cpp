/*
 * Fills rectangles and circles given in node space by transforming their points to world space and
 * passing untextured, coloured vertices to the renderer.
 */
#include "engine/ui/detail/Draw.h"

#include "engine/render/Renderer.h"

#include <cmath>
#include <numbers>

namespace engine::ui::detail {

namespace {
constexpr int kCircleSegments = 24;
} // namespace

Color4B withOpacity(Color4B color, uint8_t displayedOpacity) {
    // Adding 127 rounds to the nearest value instead of down: alpha 150 at opacity 100 gives 15127
    // / 255 = 59, where plain division would give 58. Opacity 255 leaves alpha unchanged.
    color.a = static_cast<uint8_t>((static_cast<unsigned>(color.a) * displayedOpacity + 127) / 255);
    return color;
}

void fillRect(Renderer* renderer, const AffineTransform& nodeToWorld, const Rect& rect, Color4B color) {
    if (renderer == nullptr || color.a == 0 || rect.size.width <= 0 || rect.size.height <= 0) {
        return;
    }
    const float l = rect.getMinX();
    const float r = rect.getMaxX();
    const float b = rect.getMinY();
    const float t = rect.getMaxY();
    // Each corner is transformed on its own, so the quad follows a rotated or skewed node. The
    // order is bottom-left, bottom-right, top-left, top-right.
    Vertex quad[4] = {{nodeToWorld.apply(Vec2(l, b)), color, {}},
                      {nodeToWorld.apply(Vec2(r, b)), color, {}},
                      {nodeToWorld.apply(Vec2(l, t)), color, {}},
                      {nodeToWorld.apply(Vec2(r, t)), color, {}}};
    renderer->drawQuad(nullptr, BlendFunc::alphaNonPremultiplied(), quad);
}

void fillCircle(Renderer* renderer, const AffineTransform& nodeToWorld, const Vec2& center, float radius,
                Color4B color) {
    if (renderer == nullptr || color.a == 0 || radius <= 0) {
        return;
    }
    // A fan of triangles: vertex 0 is the centre and the rest lie on the rim.
    Vertex vertices[kCircleSegments + 1];
    uint16_t indices[kCircleSegments * 3];
    vertices[0] = {nodeToWorld.apply(center), color, {}};
    for (int i = 0; i < kCircleSegments; ++i) {
        float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kCircleSegments;
        Vec2 p = center + Vec2(std::cos(angle), std::sin(angle)) * radius;
        vertices[i + 1] = {nodeToWorld.apply(p), color, {}};
        indices[i * 3] = 0;
        indices[i * 3 + 1] = static_cast<uint16_t>(i + 1);
        // The modulo closes the circle: segment 0 joins rim vertices 1 and 2, and segment 23 joins
        // 24 back to 1.
        indices[i * 3 + 2] = static_cast<uint16_t>((i + 1) % kCircleSegments + 1);
    }
    renderer->drawTriangles(nullptr, BlendFunc::alphaNonPremultiplied(), vertices, kCircleSegments + 1, indices,
                            kCircleSegments * 3);
}

} // namespace engine::ui::detail
