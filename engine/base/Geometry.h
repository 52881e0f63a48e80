/*
 * Plain float value types for 2D work: points, sizes, rectangles and affine transforms, with no
 * shared state. A Rect is a Vec2 origin plus a Size, and an AffineTransform maps points,
 * directions or whole rectangles. Transforms are chained with concat, whose argument acts first,
 * so operand order matters.
 */
#pragma once

#include <cmath>

namespace engine {

/// A point or vector in points (y up).
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares components exactly; fuzzyEquals suits values that have been through arithmetic.
    constexpr bool operator==(const Vec2&) const = default;

    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, so a limit compared against it must be squared too: (3, 4) has
    // length 5 but gives 25 here.
    [[nodiscard]] constexpr float lengthSquared() const { return x * x + y * y; }
    [[nodiscard]] float distance(Vec2 o) const { return (*this - o).length(); }
    [[nodiscard]] constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when `o` lies counter-clockwise from this vector: (1, 0) with (0, 1) gives 1, and
    // swapping them gives -1.
    [[nodiscard]] constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    [[nodiscard]] Vec2 normalized() const {
        // A zero vector has no direction, so it comes back as zero instead of dividing by 0.
        float len = length();
        return len > 0 ? Vec2{x / len, y / len} : Vec2{};
    }
    /// Angle from the x axis in radians, counter-clockwise.
    [[nodiscard]] float angle() const { return std::atan2(y, x); }
    // Checks each axis on its own, so the accepted area is a square: with tolerance 1 an offset of
    // (1, 1) passes, although its length is about 1.41.
    [[nodiscard]] bool fuzzyEquals(Vec2 o, float tolerance) const {
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }
    static constexpr Vec2 zero() { return {0, 0}; }
    static constexpr Vec2 anchorMiddle() { return {0.5f, 0.5f}; }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

// Conversions to and from Vec2 are explicit, so a size can't silently stand in for a point.
struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr explicit Size(Vec2 v) : width(v.x), height(v.y) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr Size operator+(Size o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(Size o) const { return {width - o.width, height - o.height}; }
    constexpr bool operator==(const Size&) const = default;
    constexpr explicit operator Vec2() const { return {width, height}; }
    [[nodiscard]] bool fuzzyEquals(Size o, float tolerance) const {
        return std::fabs(width - o.width) <= tolerance && std::fabs(height - o.height) <= tolerance;
    }
    static constexpr Size zero() { return {0, 0}; }
};

// Axis-aligned rectangle from `origin` to `origin` plus `size`. The edge getters don't normalise,
// so containsPoint and intersectsRect rely on sizes that aren't negative: with a width of -2,
// getMaxX lies below getMinX.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    [[nodiscard]] constexpr float getMinX() const { return origin.x; }
    [[nodiscard]] constexpr float getMidX() const { return origin.x + size.width / 2; }
    [[nodiscard]] constexpr float getMaxX() const { return origin.x + size.width; }
    [[nodiscard]] constexpr float getMinY() const { return origin.y; }
    [[nodiscard]] constexpr float getMidY() const { return origin.y + size.height / 2; }
    [[nodiscard]] constexpr float getMaxY() const { return origin.y + size.height; }
    /// Edges included.
    [[nodiscard]] constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Rejects only a strict gap on either axis, so rectangles sharing just an edge or a corner
    // intersect.
    [[nodiscard]] constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    /// The smallest rectangle holding both.
    [[nodiscard]] Rect unionWithRect(const Rect& r) const;
    /// The overlap, or a zero rectangle when they do not overlap.
    [[nodiscard]] Rect intersection(const Rect& r) const;
    constexpr bool operator==(const Rect&) const = default;
    static constexpr Rect zero() { return {}; }
};

/// A 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    // (a, b) is where the unit x vector lands and (c, d) where the unit y vector lands; the
    // defaults form the identity.
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    /// Rotation by `degrees` clockwise (the engine's convention).
    static AffineTransform rotation(float degrees);

    [[nodiscard]] constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Applies without the translation (for directions and sizes).
    [[nodiscard]] constexpr Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    [[nodiscard]] Rect apply(const Rect& r) const;
    /// `this` after `first`: (this ∘ first)(p) = this(first(p)).
    [[nodiscard]] constexpr AffineTransform concat(const AffineTransform& f) const {
        // Order example: translation(10, 0).concat(scaling(2, 2)) sends (1, 1) to (12, 2), because
        // scaling comes first. The other way round the offset is scaled as well, giving (22, 2).
        return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
                b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
    }
    // Undoes this transform: scale (2, 4) with tx 6 inverts to scale (0.5, 0.25) with tx -3. A
    // zero determinant yields the identity.
    [[nodiscard]] AffineTransform inverse() const;
    // Exact comparison, so a product that only comes close to the identity through rounding
    // returns false.
    [[nodiscard]] bool isIdentity() const { return *this == AffineTransform{}; }
    constexpr bool operator==(const AffineTransform&) const = default;
};

} // namespace engine
