/*
 * Draws a quad without a texture over the node's content size, with one colour per corner. The
 * create paths end in the initWithColor that takes a size, which splits the colour into node
 * colour and node opacity. At draw time the virtual cornerColors supplies the four colours and
 * draw multiplies in the displayed opacity, so the gradient only overrides the colours.
 */
#include "engine/scene/ColorLayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/detail/Create.h"

#include <cmath>

namespace engine {

ColorLayer* ColorLayer::create() {
    return detail::initOrDelete(new ColorLayer(), [](ColorLayer* l) { return l->init(); });
}

ColorLayer* ColorLayer::create(const Color4B& color) {
    return detail::initOrDelete(new ColorLayer(), [&](ColorLayer* l) { return l->initWithColor(color); });
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    return detail::initOrDelete(new ColorLayer(),
                                [&](ColorLayer* l) { return l->initWithColor(color, width, height); });
}

bool ColorLayer::init() { return initWithColor(Color4B::transparent()); }

bool ColorLayer::initWithColor(const Color4B& color) {
    // Read once, at creation: nothing here resizes the layer when the view changes later.
    Size visible = Director::shared()->getVisibleSize();
    return initWithColor(color, visible.width, visible.height);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::anchorMiddle());
    setIgnoreAnchorPointForPosition(true);
    Node::setColor(Color3B(color));
    Node::setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void ColorLayer::changeWidth(float width) { setContentSize({width, getContentSize().height}); }
void ColorLayer::changeHeight(float height) { setContentSize({getContentSize().width, height}); }
void ColorLayer::changeWidthAndHeight(float width, float height) { setContentSize({width, height}); }

void ColorLayer::cornerColors(Color4F out[4]) const {
    // Alpha stays 1 because the colour's own alpha went into the node opacity, which draw applies;
    // using it here too would count it twice.
    Color4F c(getDisplayedColor(), 1.0f);
    for (int i = 0; i < 4; ++i) {
        out[i] = c;
    }
}

void ColorLayer::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    const Size& size = getContentSize();
    if (renderer == nullptr || size.width <= 0 || size.height <= 0) {
        return;
    }
    Color4F colors[4];
    cornerColors(colors);
    float opacity = static_cast<float>(displayedOpacity) / 255.0f;
    // Same order as cornerColors fills its array, since colour i is paired with corner i.
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        Color4F c = colors[i];
        c.a *= opacity;
        quad[i] = {nodeToWorld.apply(corners[i]), Color4B(c), {}};
    }
    renderer->drawQuad(nullptr, m_blend, quad);
}

GradientLayer* GradientLayer::create(const Color4B& start, const Color4B& end) {
    return create(start, end, Vec2(0, -1));
}

GradientLayer* GradientLayer::create(const Color4B& start, const Color4B& end, const Vec2& direction) {
    return detail::initOrDelete(new GradientLayer(),
                                [&](GradientLayer* l) { return l->initWithColor(start, end, direction); });
}

bool GradientLayer::initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction) {
    m_start = start;
    m_end = end;
    m_direction = direction;
    // The node colour tints the gradient, so it starts white.
    return ColorLayer::initWithColor(Color4B::white());
}

void GradientLayer::cornerColors(Color4F out[4]) const {
    Vec2 u = m_direction;
    // The largest dot product a corner can reach, so dividing by it makes the result independent
    // of the vector's length.
    float norm = std::fabs(u.x) + std::fabs(u.y);
    // Corners at (+-1, +-1) from the centre: the start colour where the direction comes from.
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    Color4F s(m_start);
    Color4F e(m_end);
    Color3B tint = getDisplayedColor();
    for (int i = 0; i < 4; ++i) {
        // For (0, -1) the bottom corners give t = 1, the end colour, and the top ones t = 0. For
        // (1, 1) the norm is 2: bottom-left gets 0, top-right 1, the other two 0.5. A zero vector
        // mixes both colours evenly.
        float t = norm > 0 ? (corners[i].dot(u) / norm + 1) / 2 : 0.5f;
        out[i] = {(s.r + (e.r - s.r) * t) * static_cast<float>(tint.r) / 255.0f,
                  (s.g + (e.g - s.g) * t) * static_cast<float>(tint.g) / 255.0f,
                  (s.b + (e.b - s.b) * t) * static_cast<float>(tint.b) / 255.0f, s.a + (e.a - s.a) * t};
    }
}

} // namespace engine
