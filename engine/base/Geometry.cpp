/*
 * Computes rectangle overlap and bounds, and the transform operations that need trigonometry,
 * corner scans or a determinant.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <numbers>

namespace engine {

// An empty rectangle still counts as a point: a default one joined with {5, 5, 1, 1} gives {0, 0,
// 6, 6}.
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect Rect::intersection(const Rect& r) const {
    float minX = std::max(getMinX(), r.getMinX());
    float minY = std::max(getMinY(), r.getMinY());
    float maxX = std::min(getMaxX(), r.getMaxX());
    float maxY = std::min(getMaxY(), r.getMaxY());
    // Strict comparison keeps touching edges: {0, 0, 2, 2} and {2, 0, 2, 2} give {2, 0, 0, 2},
    // with zero width but a real position.
    if (maxX < minX || maxY < minY) {
        return {};
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::rotation(float degrees) {
    // Clockwise in a y-up space is a negative mathematical angle.
    float radians = -degrees * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(radians);
    float sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed because rotation can make any of them the extreme. The result is
    // their bounding box: {0, 0, 4, 2} rotated by 90 degrees becomes {0, -4, 2, 4}, up to
    // rounding.
    Vec2 corners[4] = {apply(Vec2{r.getMinX(), r.getMinY()}), apply(Vec2{r.getMaxX(), r.getMinY()}),
                       apply(Vec2{r.getMinX(), r.getMaxY()}), apply(Vec2{r.getMaxX(), r.getMaxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane can't be undone, so the identity is returned and the
    // division by zero avoided.
    if (det == 0) {
        return {};
    }
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

} // namespace engine
