/*
 * Shows a rectangle of a texture as one quad. Apart from the plain create(), the factories lead to
 * setTextureRect(), which records the rectangle and sets the content size; a sprite frame adds a
 * trim offset and an untrimmed size. draw() fetches the quad in local space from getLocalQuad(),
 * which caches it, and applies transform and colour to a copy. Moving or tinting a sprite
 * therefore does not rebuild its quad.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/detail/Create.h"
#include "engine/scene/detail/FrameGeometry.h"

#include <utility>

namespace engine {

Sprite* Sprite::create() {
    return detail::initOrDelete(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return detail::initOrDelete(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return detail::initOrDelete(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return detail::initOrDelete(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    return detail::initOrDelete(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return detail::initOrDelete(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return detail::initOrDelete(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite* Sprite::createWithFrameOrFile(const std::string& name) {
    // A cached frame wins over an image file of the same name.
    if (SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(name)) {
        return createWithSpriteFrame(frame);
    }
    return create(name);
}

bool Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::anchorMiddle());
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    // An empty name fails here without reaching the texture cache.
    Texture* texture = filename.empty() ? nullptr : TextureCache::shared().addImage(filename);
    if (texture == nullptr) {
        logAt(LogLevel::Error, "Sprite: the image '%s' does not load", filename.c_str());
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture* texture = filename.empty() ? nullptr : TextureCache::shared().addImage(filename);
    if (texture == nullptr) {
        logAt(LogLevel::Error, "Sprite: the image '%s' does not load", filename.c_str());
        return false;
    }
    return initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture* texture) {
    ENGINE_CHECK_RETURN(texture != nullptr, false, "Sprite::initWithTexture: null texture");
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

// Unlike the overload above, this one accepts a null texture, which draw() then skips; a frame
// without a texture comes through here.
bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!init()) {
        return false;
    }
    m_texture = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    ENGINE_CHECK_RETURN(frame != nullptr, false, "Sprite::initWithSpriteFrame: null frame");
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) {
        return false;
    }
    // The init above took the rectangle's size as content size. This call replaces it with the
    // untrimmed size and adds the offset, without which a trimmed picture would sit in a box that
    // is too small.
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(name);
    if (frame == nullptr) {
        logAt(LogLevel::Error, "Sprite: no sprite frame '%s'", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

void Sprite::setTexture(Texture* texture) {
    // Only a sprite without a texture takes the new one's full size. Swapping one texture for
    // another keeps the rectangle and content size, so the same area of the new texture is shown.
    bool hadTexture = m_texture != nullptr;
    m_texture = texture;
    if (!hadTexture && texture != nullptr) {
        setTextureRect(Rect(Vec2(), texture->getContentSize()));
    }
}

void Sprite::setTexture(const std::string& filename) {
    Texture* texture = TextureCache::shared().addImage(filename);
    // A failed load leaves the current texture in place.
    ENGINE_CHECK_RETURN(texture != nullptr, , "Sprite::setTexture: the image '%s' does not load", filename.c_str());
    setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// The content size comes from the untrimmed size, so it can be larger than the rectangle;
// makeLocalQuad() places the picture inside it.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rotated = rotated;
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    ENGINE_CHECK_RETURN(frame != nullptr, , "Sprite::setSpriteFrame: null frame");
    m_texture = frame->getTexture();
    m_offset = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(name);
    ENGINE_CHECK_RETURN(frame != nullptr, , "Sprite::setSpriteFrame: no sprite frame '%s'", name.c_str());
    setSpriteFrame(frame);
}

// Puts a frame together from the current state instead of returning the one that was set, so use
// isFrameDisplayed() rather than comparing pointers. The content size is passed as the original
// size, so a size set by hand ends up in the frame.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (m_texture == nullptr) {
        return nullptr;
    }
    return SpriteFrame::createWithTexture(m_texture.get(), m_rect, m_rotated, m_offset, getContentSize());
}

// Offset and original size are not compared: frames that differ only in those count as the same.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame != nullptr && frame->getTexture() == m_texture.get() && frame->getRect() == m_rect &&
           frame->isRotated() == m_rotated;
}

Sprite::Quad Sprite::getLocalQuad() const {
    const Size& content = getContentSize();
    const Size textureSize = m_texture != nullptr ? m_texture->getContentSize() : Size();
    // The cache is checked against each value the quad is made from, so setters need not
    // invalidate it. The texture's size is enough as a key, because the texture coordinates depend
    // on the size and not on the image.
    QuadCache& cache = m_quadCache;
    if (cache.valid && cache.content == content && cache.textureSize == textureSize && cache.rect == m_rect &&
        cache.offset == m_offset && cache.rotated == m_rotated && cache.flippedX == m_flippedX &&
        cache.flippedY == m_flippedY) {
        return cache.quad;
    }
    cache = {content, textureSize, m_rect, m_offset, m_rotated, m_flippedX, m_flippedY, true,
             makeLocalQuad(content, textureSize)};
    return cache.quad;
}

Sprite::Quad Sprite::makeLocalQuad(const Size& content, const Size& textureSize) const {
    // Width and height are used as they stand even for a rotated frame: the rectangle holds the
    // upright picture's size, and only the texture lookup takes the rotation into account.
    float w = m_rect.size.width;
    float h = m_rect.size.height;
    // A flip mirrors the picture within its untrimmed box, so the offset changes sign too. With a
    // content width of 100, a rectangle of 60 and an offset of 10, the picture spans 30 to 90;
    // flipped, it spans 10 to 70.
    Vec2 offset(m_flippedX ? -m_offset.x : m_offset.x, m_flippedY ? -m_offset.y : m_offset.y);
    float x1 = (content.width - w) / 2 + offset.x;
    float y1 = (content.height - h) / 2 + offset.y;
    float x2 = x1 + w;
    float y2 = y1 + h;
    detail::FrameRegion region{textureSize, m_rect, m_rotated};
    // Picture pixels are counted from the top-left; flips swap which edge a corner samples.
    float left = m_flippedX ? w : 0;
    float right = m_flippedX ? 0 : w;
    float top = m_flippedY ? h : 0;
    float bottom = m_flippedY ? 0 : h;
    Color4B white = Color4B::white();
    // The order is bottom left, bottom right, top left, top right. ProgressTimer reads the corners
    // by these positions, so it must not change. The white is overwritten in draw().
    return {{{{x1, y1}, white, region.uvAt(left, bottom)},
             {{x2, y1}, white, region.uvAt(right, bottom)},
             {{x1, y2}, white, region.uvAt(left, top)},
             {{x2, y2}, white, region.uvAt(right, top)}}};
}

void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    if (renderer == nullptr || m_texture == nullptr || m_rect.size.width <= 0 || m_rect.size.height <= 0) {
        return;
    }
    // Returned by value, so the changes below do not reach the cached quad, which must stay in
    // local space.
    Quad quad = getLocalQuad();
    Color4B color(getDisplayedColor(), displayedOpacity);
    for (Vertex& v : quad.corners) {
        v.position = nodeToWorld.apply(v.position);
        v.color = color;
    }
    renderer->drawQuad(m_texture.get(), m_blend, quad.corners);
}

void Sprite::setDisplayFrame(Ref* frame) {
    // The cast gives null for a null pointer or another type, and the current picture then stays.
    if (auto* spriteFrame = dynamic_cast<SpriteFrame*>(frame)) {
        setSpriteFrame(spriteFrame);
    }
}

// Null as long as the sprite has no texture.
Ref* Sprite::getDisplayFrame() const { return getSpriteFrame(); }

} // namespace engine
