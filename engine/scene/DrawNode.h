#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

/// Shapes kept as triangles in node space until `clear`. Lines of any width are drawn as quads (GL ES
/// line widths are not reliable). Filled polygons are drawn as fans, so they must be convex.
class DrawNode : public Node {
public:
    static constexpr float kDefaultLineWidth = 2.0f;

    static DrawNode* create(float defaultLineWidth = kDefaultLineWidth);
    virtual bool init(float defaultLineWidth);
    bool init() override { return init(kDefaultLineWidth); }

    void setLineWidth(float width) { m_lineWidth = width; }
    [[nodiscard]] float getLineWidth() const { return m_lineWidth; }

    /// A line of the default width.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    /// A line `radius` wide on each side of from-to.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    /// The outline of the axis-aligned rectangle with corners `origin` and `destination`.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    /// Filled convex polygon with an optional border (`borderWidth` 0: none).
    void drawPolygon(const Vec2* vertices, size_t count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* vertices, size_t count, const Color4F& color);
    /// A disc of `segments` sides, turned by `angle` radians.
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, float scaleX,
                         float scaleY, const Color4F& color);
    void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void clear();

    [[nodiscard]] size_t getTriangleCount() const { return m_vertices.size() / 3; }
    void setBlendFunc(BlendFunc blend) { m_blend = blend; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

protected:
    DrawNode() = default;

private:
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);

    struct LocalVertex {
        Vec2 position;
        Color4F color;
    };
    std::vector<LocalVertex> m_vertices;
    float m_lineWidth = kDefaultLineWidth;
    BlendFunc m_blend;
};

} // namespace engine
