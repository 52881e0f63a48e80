#include "services/net/detail/SpriteImages.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace tessera::detail {

bool showFrameOrFile(engine::Sprite* sprite, const std::string& name) {
    if (name.empty()) {
        return false;
    }
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(name)) {
        sprite->setSpriteFrame(frame);
        return true;
    }
    engine::Texture* texture = engine::TextureCache::shared().addImage(name);
    if (texture == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "'%s' is neither a sprite frame nor an image file", name.c_str());
        return false;
    }
    sprite->setTexture(texture);
    sprite->setOffsetPosition({});
    sprite->setTextureRect(engine::Rect({}, texture->getContentSize()));
    return true;
}

} // namespace tessera::detail
