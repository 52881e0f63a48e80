/*
 * Looks up a cached sprite frame, works out how many columns and rows cover the requested size,
 * and adds one child sprite per tile to the batch.
 */
#include "framework/widgets/RepeatSprite.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace tessera {

bool RepeatSprite::init(const std::string& frameName, const engine::Size& size) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(frameName);
    ENGINE_CHECK_RETURN(frame != nullptr, false, "RepeatSprite: no sprite frame \"%s\"; load its sheet first",
                        frameName.c_str());
    const engine::Size tile = frame->getOriginalSize();
    ENGINE_CHECK_RETURN(tile.width > 0 && tile.height > 0, false, "RepeatSprite: sprite frame \"%s\" has no size",
                        frameName.c_str());
    // Raising the size to at least one tile keeps nx and ny from falling below 1.
    const float width = std::max(size.width, tile.width);
    const float height = std::max(size.height, tile.height);
    // A 100x40 frame for a requested 250x30 gives a size of 250x40 and 3 by 1 tiles.
    const auto nx = static_cast<int>(std::ceil(width / tile.width));
    const auto ny = static_cast<int>(std::ceil(height / tile.height));
    if (!initWithTexture(frame->getTexture(), static_cast<size_t>(nx) * static_cast<size_t>(ny))) {
        return false;
    }
    setContentSize({width, height});
    setAnchorPoint({0.5f, 0.5f});
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
            if (sprite == nullptr) {
                return false;
            }
            // Rows run down from the top edge. In that example the centres are x = 50, 150 and 250
            // at y = 20, and the last tile reaches x = 300.
            sprite->setPosition((static_cast<float>(i) + 0.5f) * tile.width,
                                height - (static_cast<float>(j) + 0.5f) * tile.height);
            addChild(sprite);
        }
    }
    return true;
}

} // namespace tessera
