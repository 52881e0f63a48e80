#include "framework/widgets/BgSprite.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "framework/widgets/BgImage.h"

#include <algorithm>
#include <new>

namespace tessera {

BgSprite* BgSprite::create(const std::string& file) {
    const std::string full = engine::FileUtils::shared().fullPathForFilename(file);
    if (full.empty()) {
        engine::logAt(engine::LogLevel::Error, "BgSprite: no file %s", file.c_str());
        return nullptr;
    }
    engine::TextureCache& cache = engine::TextureCache::shared();
    engine::Texture* texture = cache.getTextureForKey(full);
    if (texture == nullptr) {
        engine::RefPtr<BgImage> image(new (std::nothrow) BgImage());
        if (!image) {
            return nullptr;
        }
        image->release(); // the RefPtr holds the one reference
        if (!image->initWithImageFile(full)) {
            return nullptr;
        }
        texture = cache.addImage(image.get(), full);
        if (texture == nullptr) {
            return nullptr;
        }
    }
    auto* sprite = new (std::nothrow) BgSprite();
    if (sprite == nullptr) {
        return nullptr;
    }
    if (!sprite->initWithTexture(texture)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    const engine::Size& size = sprite->getContentSize();
    if (size.width > 0 && size.height > 0 && (size.width < visible.width || size.height < visible.height)) {
        sprite->setScale(std::max(visible.width / size.width, visible.height / size.height));
    }
    return sprite;
}

} // namespace tessera
