/*
 * Draws a sprite frame as a grid of three by three slices stretched over the node's content size.
 * Apart from the plain create(), the factories lead to setSpriteFrame(), which stores the frame
 * and the insets. An image file is first wrapped in a frame covering its whole texture, so there
 * is one path for drawing. draw() works out the grid anew on each call, so a change of insets,
 * frame or size needs no further step.
 */
#include "engine/scene/Scale9Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/detail/Create.h"
#include "engine/scene/detail/FrameGeometry.h"

#include <algorithm>

namespace engine {

Scale9Sprite* Scale9Sprite::create() {
    return detail::initOrDelete(new Scale9Sprite(), [](Scale9Sprite* s) { return s->init(); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& capInsets) {
    return detail::initOrDelete(new Scale9Sprite(),
                                [&](Scale9Sprite* s) { return s->initWithFile(filename, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return detail::initOrDelete(new Scale9Sprite(),
                                [&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(name);
    if (frame == nullptr) {
        logAt(LogLevel::Error, "Scale9Sprite: no sprite frame '%s'", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithFrameOrFile(const std::string& name, const Rect& capInsets) {
    // A cached frame wins over a file of the same name; a name that is neither ends in the error
    // path of initWithFile().
    if (SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(name)) {
        return createWithSpriteFrame(frame, capInsets);
    }
    return create(name, capInsets);
}

bool Scale9Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::anchorMiddle());
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& filename, const Rect& capInsets) {
    // An empty name does not reach the texture cache and is reported like a failed load.
    Texture* texture = filename.empty() ? nullptr : TextureCache::shared().addImage(filename);
    if (texture == nullptr) {
        logAt(LogLevel::Error, "Scale9Sprite: the image '%s' does not load", filename.c_str());
        return false;
    }
    return initWithSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize())),
                               capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    ENGINE_CHECK_RETURN(frame != nullptr, false, "Scale9Sprite: null frame");
    return init() && setSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    ENGINE_CHECK_RETURN(frame != nullptr, false, "Scale9Sprite::setSpriteFrame: null frame");
    // Read before the assignment, since afterwards it would always be true. The first frame sets
    // the content size even over one set earlier; later frames do so only when a side is zero or
    // less.
    bool hadFrame = m_frame != nullptr;
    m_frame = frame;
    m_capInsets = capInsets;
    if (!hadFrame || getContentSize().width <= 0 || getContentSize().height <= 0) {
        setContentSize(frame->getOriginalSize());
    }
    return true;
}

// Stored unchecked, because whether the insets fit depends on the frame; draw() tests them against
// the current one.
void Scale9Sprite::setCapInsets(const Rect& capInsets) { m_capInsets = capInsets; }

Size Scale9Sprite::getOriginalSize() const { return m_frame != nullptr ? m_frame->getOriginalSize() : Size(); }

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    const Size& content = getContentSize();
    if (renderer == nullptr || m_frame == nullptr || m_frame->getTexture() == nullptr || content.width <= 0 ||
        content.height <= 0) {
        return;
    }
    Texture* texture = m_frame->getTexture();
    detail::FrameRegion region{texture->getContentSize(), m_frame->getRect(), m_frame->isRotated()};
    float w = region.rect.size.width;
    float h = region.rect.size.height;
    Rect insets = m_capInsets;
    // The fallback holds for this draw only. The stored insets stay and can apply again with a
    // larger frame. A 30 by 30 picture gets a centre slice from 10 to 20 on both axes.
    if (insets.size.width <= 0 || insets.size.height <= 0 || insets.getMaxX() > w || insets.getMaxY() > h) {
        insets = {w / 3, h / 3, w / 3, h / 3};
    }
    // Slice edges in picture pixels (x from the left, y from the top)...
    const float sx[4] = {0, insets.getMinX(), insets.getMaxX(), w};
    const float sy[4] = {0, insets.getMinY(), insets.getMaxY(), h};
    // ...and in node space (y up), the corners shrunk when the content is too small for them.
    float left = insets.getMinX();
    float right = w - insets.getMaxX();
    float top = insets.getMinY();
    float bottom = h - insets.getMaxY();
    // Two corners of 10 in a content width of 16 give kx = 0.8, so each becomes 8 wide and the
    // cuts lie at 0, 8, 8 and 16: the centre column has no width left. The division runs only when
    // the corners exceed the width, so the divisor is above zero.
    float kx = left + right > content.width ? content.width / (left + right) : 1.0f;
    float ky = top + bottom > content.height ? content.height / (top + bottom) : 1.0f;
    const float nx[4] = {0, left * kx, content.width - right * kx, content.width};
    // Listed from the top edge down, as sy is, so that entry j means the same cut in both arrays
    // although y points up here.
    const float ny[4] = {content.height, content.height - top * ky, bottom * ky, 0};
    Color4B color(getDisplayedColor(), displayedOpacity);
    Vertex vertices[16];
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            // Neighbouring slices share these vertices: j counts rows from the top, i columns from
            // the left.
            vertices[j * 4 + i] = {nodeToWorld.apply({nx[i], ny[j]}), color, region.uvAt(sx[i], sy[j])};
        }
    }
    // Nine slices of two triangles each need 9 * 6 = 54 indices. Slices without area are written
    // too, so n always ends at 54.
    uint16_t indices[54];
    size_t n = 0;
    for (uint16_t j = 0; j < 3; ++j) {
        for (uint16_t i = 0; i < 3; ++i) {
            auto tlI = static_cast<uint16_t>(j * 4 + i);
            auto trI = static_cast<uint16_t>(tlI + 1);
            // The next row starts four vertices later: the centre slice (j = 1, i = 1) has the
            // corners 5, 6, 9 and 10.
            auto blI = static_cast<uint16_t>(tlI + 4);
            auto brI = static_cast<uint16_t>(blI + 1);
            const uint16_t quad[6] = {blI, brI, tlI, tlI, brI, trI};
            std::copy(quad, quad + 6, indices + n);
            n += 6;
        }
    }
    renderer->drawTriangles(texture, m_blend, vertices, 16, indices, n);
}

} // namespace engine
