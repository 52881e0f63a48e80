/*
 * Draws part of a sprite's picture by building its own triangles from the sprite's quad, texture
 * and blend function; the sprite's own draw() is not used. The setters only store values, and
 * draw() turns them into geometry on each call, so nothing has to be rebuilt when the percentage
 * changes. Colour and opacity are passed on to the sprite, and draw() reads them back from there.
 */
#include "engine/scene/ProgressTimer.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/detail/Create.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * static_cast<float>(M_PI);

/// Where the ray from `c` at clockwise angle `a` (0 = up) leaves the rectangle [lo, hi].
Vec2 rayToEdge(Vec2 c, float a, Vec2 lo, Vec2 hi) {
    // Sine goes to x and cosine to y, so angle 0 points up and a quarter turn gives (1, 0), to the
    // right.
    Vec2 d(std::sin(a), std::cos(a));
    float t = 1e30f;
    // An axis along which the ray hardly moves is skipped, which avoids dividing by nearly zero.
    // As d has unit length, at least one axis passes its test and replaces the huge starting t.
    if (d.x > 1e-6f) {
        t = std::min(t, (hi.x - c.x) / d.x);
    } else if (d.x < -1e-6f) {
        t = std::min(t, (lo.x - c.x) / d.x);
    }
    if (d.y > 1e-6f) {
        t = std::min(t, (hi.y - c.y) / d.y);
    } else if (d.y < -1e-6f) {
        t = std::min(t, (lo.y - c.y) / d.y);
    }
    return c + d * std::max(t, 0.0f);
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return detail::initOrDelete(new ProgressTimer(), [&](ProgressTimer* p) { return p->initWithSprite(sprite); });
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    ENGINE_CHECK_RETURN(sprite != nullptr, false, "ProgressTimer: null sprite");
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::anchorMiddle());
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    m_sprite = sprite;
    // The opacity is handed over at once, or the new sprite would keep its old one until the next
    // opacity change. A null sprite leaves the content size alone.
    if (sprite != nullptr) {
        setContentSize(sprite->getContentSize());
        sprite->updateDisplayedOpacity(getDisplayedOpacity());
    }
}

void ProgressTimer::setPercentage(float percentage) { m_percentage = std::clamp(percentage, 0.0f, 100.0f); }

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    m_midpoint = {std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    if (m_sprite != nullptr) {
        m_sprite->setColor(color);
    }
}

const Color3B& ProgressTimer::getColor() const {
    return m_sprite != nullptr ? m_sprite->getColor() : Node::getColor();
}

void ProgressTimer::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The base call comes first so that getDisplayedOpacity() below is read after the update.
    Node::updateDisplayedOpacity(parentOpacity);
    if (m_sprite != nullptr) {
        m_sprite->updateDisplayedOpacity(getDisplayedOpacity());
    }
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t /*displayedOpacity*/) {
    if (renderer == nullptr || m_sprite == nullptr || m_sprite->getTexture() == nullptr || m_percentage <= 0) {
        return;
    }
    // The quad spans the trimmed picture, so percentage and midpoint refer to that and not to the
    // content size. Flips are already in its texture coordinates.
    Sprite::Quad quad = m_sprite->getLocalQuad();
    const Vertex& bl = quad.corners[0];
    const Vertex& br = quad.corners[1];
    const Vertex& tl = quad.corners[2];
    Vec2 lo = bl.position;
    Vec2 hi = quad.corners[3].position;
    Vec2 size = hi - lo;
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    Color4B color(m_sprite->getDisplayedColor(), m_sprite->getDisplayedOpacity());
    // Texture coordinates are affine over the quad, even for rotated frames.
    auto vertexAt = [&](Vec2 p) {
        float fx = (p.x - lo.x) / size.x;
        float fy = (p.y - lo.y) / size.y;
        Vec2 uv = bl.texCoord + (br.texCoord - bl.texCoord) * fx + (tl.texCoord - bl.texCoord) * fy;
        return Vertex{nodeToWorld.apply(p), color, uv};
    };
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    float alpha = m_percentage / 100.0f;
    if (m_type == Type::Bar) {
        // The shown fraction of each axis: at 25% with a change rate of (1, 0) it is (0.25, 1), a
        // quarter of the width at full height.
        Vec2 visible(1 - m_barChangeRate.x * (1 - alpha), 1 - m_barChangeRate.y * (1 - alpha));
        visible = {std::clamp(visible.x, 0.0f, 1.0f), std::clamp(visible.y, 0.0f, 1.0f)};
        // The midpoint divides the hidden part between both sides. With 0.25 visible, a midpoint
        // of 0.5 gives 0.375 to 0.625, while 0 keeps the left or bottom edge fixed.
        Vec2 min(m_midpoint.x * (1 - visible.x), m_midpoint.y * (1 - visible.y));
        Vec2 max = min + visible;
        const Vec2 corners[4] = {{min.x, min.y}, {max.x, min.y}, {min.x, max.y}, {max.x, max.y}};
        for (const Vec2& f : corners) {
            vertices.push_back(vertexAt({lo.x + f.x * size.x, lo.y + f.y * size.y}));
        }
        indices = {0, 1, 2, 2, 1, 3};
    } else {
        Vec2 c(lo.x + m_midpoint.x * size.x, lo.y + m_midpoint.y * size.y);
        float end = alpha * kTwoPi;
        // Stops: the start, each corner the sweep passes, the end.
        std::vector<float> stops{0};
        const Vec2 corners[4] = {lo, {hi.x, lo.y}, {lo.x, hi.y}, hi};
        std::vector<float> cornerAngles;
        for (const Vec2& k : corners) {
            // The swapped arguments give the same angles as rayToEdge(): 0 is up, clockwise is
            // positive.
            float a = std::atan2(k.x - c.x, k.y - c.y);
            // A reversed sweep is measured in mirrored angles, so the sorting and comparing below
            // work unchanged; the sign is turned back when the ray is cast.
            if (m_reverse) {
                a = -a;
            }
            if (a < 0) {
                a += kTwoPi;
            }
            cornerAngles.push_back(a);
        }
        std::sort(cornerAngles.begin(), cornerAngles.end());
        for (float a : cornerAngles) {
            // Without a stop at a passed corner, a triangle would cut straight across it. On a
            // square with a centred midpoint, 50% ends at pi and gives the stops 0, pi/4, 3pi/4
            // and pi.
            if (a > 0 && a < end) {
                stops.push_back(a);
            }
        }
        stops.push_back(end);
        vertices.push_back(vertexAt(c));
        for (float a : stops) {
            vertices.push_back(vertexAt(rayToEdge(c, m_reverse ? -a : a, lo, hi)));
        }
        // A fan around vertex 0, the centre: four stops make five vertices and three triangles.
        for (size_t i = 1; i + 1 < vertices.size(); ++i) {
            indices.push_back(0);
            indices.push_back(static_cast<uint16_t>(i));
            indices.push_back(static_cast<uint16_t>(i + 1));
        }
    }
    renderer->drawTriangles(m_sprite->getTexture(), m_sprite->getBlendFunc(), vertices.data(), vertices.size(),
                            indices.data(), indices.size());
}

} // namespace engine
