/*
 * Asks the shared sprite-frame cache, so Localization.cpp needs no render header itself.
 */
#include "framework/i18n/detail/SpriteFrames.h"

#include "engine/render/SpriteFrameCache.h"

namespace tessera::detail {

bool hasSpriteFrame(const std::string& name) {
    return engine::SpriteFrameCache::shared().hasSpriteFrame(name);
}

} // namespace tessera::detail
