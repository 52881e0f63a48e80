/*
 * Creates sprites that can show a whole image or an atlas frame by name, and passes the batch
 * texture down the tree. The texture arrives through setBatchTexture, is handed on to LiveSprite
 * children at the moment they are added, and is dropped when the sprite removes itself. Children
 * added before the texture was set are not updated later.
 */
#include "framework/anim/LiveSprite.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include "framework/anim/detail/BatchTexture.h"

namespace {

// Takes a sprite that is already constructed because the constructor is protected and this is a
// free function. A failed init releases the creation reference; success hands it to the
// autorelease pool, so a caller that keeps the sprite must retain it or add it to a parent.
template <typename Init> LiveSprite* makeLiveSprite(LiveSprite* sprite, Init init) {
    if (!init(sprite)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

// A cached texture of that key, else an existing image file; null quietly otherwise (names of frames).
engine::Texture* textureOfFile(const std::string& name) {
    engine::TextureCache& textures = engine::TextureCache::shared();
    if (engine::Texture* cached = textures.getTextureForKey(name)) {
        return cached;
    }
    // The existence check keeps addImage from being called for names that are only sprite frames.
    return engine::FileUtils::shared().isFileExist(name) ? textures.addImage(name) : nullptr;
}

} // namespace

LiveSprite* LiveSprite::create() {
    return makeLiveSprite(new LiveSprite(), [](LiveSprite* s) { return s->init(); });
}

LiveSprite* LiveSprite::create(const std::string& file) {
    return makeLiveSprite(new LiveSprite(), [&](LiveSprite* s) { return s->initWithFile(file); });
}

LiveSprite* LiveSprite::createWithTexture(engine::Texture* texture) {
    return makeLiveSprite(new LiveSprite(), [&](LiveSprite* s) { return s->initWithTexture(texture); });
}

LiveSprite* LiveSprite::createWithTexture(engine::Texture* texture, const engine::Rect& rect) {
    return makeLiveSprite(new LiveSprite(), [&](LiveSprite* s) { return s->initWithTexture(texture, rect); });
}

LiveSprite* LiveSprite::createWithSpriteFrame(engine::SpriteFrame* frame) {
    if (frame == nullptr) {
        return nullptr;
    }
    return makeLiveSprite(new LiveSprite(), [&](LiveSprite* s) { return s->initWithSpriteFrame(frame); });
}

LiveSprite::~LiveSprite() = default;

void LiveSprite::setBatchTexture(engine::Texture* texture) {
    m_batchTexture = texture;
}

bool LiveSprite::initWithFile(const std::string& file) {
    m_fileName = file;
    return engine::Sprite::initWithFile(file);
}

void LiveSprite::setSpriteFrame(const std::string& name) {
    // Files win over frames here: a name that is both shows the whole image.
    if (engine::Texture* texture = textureOfFile(name)) {
        setTexture(texture);
        // An earlier atlas frame may have left an offset and a partial rectangle. Both are reset,
        // so a 128 by 64 texture shows as the rectangle (0, 0, 128, 64).
        setOffsetPosition(engine::Vec2());
        setTextureRect(engine::Rect(engine::Vec2(), texture->getContentSize()));
        return;
    }
    engine::Sprite::setSpriteFrame(name);
}

bool LiveSprite::checkSpriteFrameInBatch(const std::string& name) const {
    return tessera::detail::isSpriteFrameOnTexture(name, m_batchTexture.get());
}

void LiveSprite::adopt(engine::Node* child) const {
    // Without a batch texture the child keeps the one it already has instead of being cleared.
    if (m_batchTexture == nullptr) {
        return;
    }
    if (auto* sprite = dynamic_cast<LiveSprite*>(child)) {
        sprite->setBatchTexture(m_batchTexture.get());
    }
}

void LiveSprite::addChild(engine::Node* child, int localZOrder, int tag) {
    adopt(child);
    engine::Sprite::addChild(child, localZOrder, tag);
}

void LiveSprite::addChild(engine::Node* child, int localZOrder, const std::string& name) {
    adopt(child);
    engine::Sprite::addChild(child, localZOrder, name);
}

void LiveSprite::removeFromParentAndCleanup(bool cleanup) {
    // Cleared first because leaving the parent can drop the last reference and destroy this
    // sprite, after which its members must not be touched.
    m_batchTexture = nullptr;
    engine::Sprite::removeFromParentAndCleanup(cleanup);
}
