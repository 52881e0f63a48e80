/*
 * Records shapes as coloured triangles in node space and sends the whole list at each draw. The
 * shape methods end in addTriangle, which appends three vertices: strokes become thin rectangles,
 * filled shapes become fans. Shapes pile up in m_vertices until clear, so a caller that redraws a
 * changing picture clears first. Transform, tint and opacity are applied in draw, which lets the
 * node move or fade without recording again.
 */
#include "engine/scene/DrawNode.h"

#include "engine/scene/detail/Create.h"

#include <algorithm>
#include <cmath>

namespace engine {

DrawNode* DrawNode::create(float defaultLineWidth) {
    return detail::initOrDelete(new DrawNode(), [&](DrawNode* n) { return n->init(defaultLineWidth); });
}

bool DrawNode::init(float defaultLineWidth) {
    if (!Node::init()) {
        return false;
    }
    m_lineWidth = defaultLineWidth;
    return true;
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    m_vertices.push_back({a, color});
    m_vertices.push_back({b, color});
    m_vertices.push_back({c, color});
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    // The line width is the full width, while drawSegment takes the distance from the centre line
    // to the edge.
    drawSegment(from, to, m_lineWidth / 2, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Vec2 dir = (to - from).normalized();
    if (dir == Vec2() || radius <= 0) {
        return;
    }
    // The direction turned a quarter left, as long as the radius. From (0, 0) to (10, 0) with
    // radius 2 it is (0, 2), giving a rectangle from (0, -2) to (10, 2) with flat ends.
    Vec2 n(-dir.y * radius, dir.x * radius);
    addTriangle(from - n, to - n, from + n, color);
    addTriangle(from + n, to - n, to + n, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    float r = m_lineWidth / 2;
    // Sorted, so any two opposite corners describe the same outline.
    Vec2 lo(std::min(origin.x, destination.x), std::min(origin.y, destination.y));
    Vec2 hi(std::max(origin.x, destination.x), std::max(origin.y, destination.y));
    // Horizontal edges run past the corners so that the joins are square.
    drawSegment({lo.x - r, lo.y}, {hi.x + r, lo.y}, r, color);
    drawSegment({lo.x - r, hi.y}, {hi.x + r, hi.y}, r, color);
    // The vertical edges stop short of the horizontal ones, so a translucent colour is not blended
    // twice at the corners. With line width 2 and a square from 0 to 10, they run from 1 to 9.
    drawSegment({lo.x, lo.y + r}, {lo.x, hi.y - r}, r, color);
    drawSegment({hi.x, lo.y + r}, {hi.x, hi.y - r}, r, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawSolidPoly(corners, 4, color);
}

void DrawNode::drawPolygon(const Vec2* vertices, size_t count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (vertices == nullptr || count < 3) {
        return;
    }
    if (fillColor.a > 0) {
        // A fan around the first vertex, which fits convex outlines: five vertices give the
        // triangles 0-1-2, 0-2-3 and 0-3-4.
        for (size_t i = 1; i + 1 < count; ++i) {
            addTriangle(vertices[0], vertices[i], vertices[i + 1], fillColor);
        }
    }
    if (borderWidth > 0 && borderColor.a > 0) {
        for (size_t i = 0; i < count; ++i) {
            // The width is passed as a radius, so a border of 2 is 4 across, centred on the edge.
            // The modulo joins the last vertex to the first.
            drawSegment(vertices[i], vertices[(i + 1) % count], borderWidth, borderColor);
        }
    }
}

void DrawNode::drawSolidPoly(const Vec2* vertices, size_t count, const Color4F& color) {
    drawPolygon(vertices, count, color, 0, Color4F());
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1, 1, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, float scaleX,
                               float scaleY, const Color4F& color) {
    // Also keeps the division below away from zero.
    segments = std::max(segments, 3u);
    const float step = 2.0f * static_cast<float>(M_PI) / static_cast<float>(segments);
    auto at = [&](unsigned i) {
        float a = angle + step * static_cast<float>(i);
        return Vec2(center.x + std::cos(a) * radius * scaleX, center.y + std::sin(a) * radius * scaleY);
    };
    for (unsigned i = 0; i < segments; ++i) {
        addTriangle(center, at(i), at(i + 1), color);
    }
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    addTriangle(a, b, c, color);
}

void DrawNode::clear() { m_vertices.clear(); }

void DrawNode::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    if (renderer == nullptr || m_vertices.empty()) {
        return;
    }
    float opacity = static_cast<float>(displayedOpacity) / 255.0f;
    Color3B tint = getDisplayedColor();
    // Sent in chunks that fit 16-bit indices.
    constexpr size_t kChunk = 3 * 8192;
    std::vector<Vertex> out;
    std::vector<uint16_t> indices;
    // A chunk is 24576 vertices, a multiple of three, so no triangle is split between calls. For
    // 30000 vertices the calls carry 24576 and 5424.
    for (size_t start = 0; start < m_vertices.size(); start += kChunk) {
        size_t end = std::min(m_vertices.size(), start + kChunk);
        out.clear();
        indices.clear();
        for (size_t i = start; i < end; ++i) {
            const LocalVertex& v = m_vertices[i];
            Color4F c(v.color.r * static_cast<float>(tint.r) / 255.0f, v.color.g * static_cast<float>(tint.g) / 255.0f,
                      v.color.b * static_cast<float>(tint.b) / 255.0f, v.color.a * opacity);
            out.push_back({nodeToWorld.apply(v.position), Color4B(c), {}});
            // Indices restart at 0 in each chunk, because they count within the vertex array
            // passed along with them.
            indices.push_back(static_cast<uint16_t>(i - start));
        }
        renderer->drawTriangles(nullptr, m_blend, out.data(), out.size(), indices.data(), indices.size());
    }
}

} // namespace engine
