/*
 * Tells whether a named sprite frame lies on a given texture by comparing texture names, not
 * pointers; a null texture, an unknown frame or a frame without texture gives false.
 */
#include "framework/anim/detail/BatchTexture.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"

namespace tessera::detail {

bool isSpriteFrameOnTexture(const std::string& name, const engine::Texture* batchTexture) {
    if (batchTexture == nullptr) {
        return false;
    }
    const engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(name);
    return frame != nullptr && frame->getTexture() != nullptr &&
           frame->getTexture()->getName() == batchTexture->getName();
}

} // namespace tessera::detail
