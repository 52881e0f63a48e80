/*
 * Passes the skins' loading and unloading of sprite sheets and images on to the engine's shared
 * caches. prefetch() only loads pictures into the texture cache; a sheet's frames still have to be
 * registered with addSpriteFrames().
 */
#include "economy/detail/SkinSheets.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace skin_detail {

// The caches log a sheet or image that does not load; a skin goes on without it.
void addSpriteFrames(const std::string& plistFile) {
    (void)engine::SpriteFrameCache::shared().addSpriteFramesWithFile(plistFile);
}

void removeSpriteFrames(const std::string& plistFile) {
    engine::SpriteFrameCache::shared().removeSpriteFramesFromFile(plistFile);
}

void addImage(const std::string& imageFile) {
    (void)engine::TextureCache::shared().addImage(imageFile);
}

void removeTexture(const std::string& imageFile) {
    engine::TextureCache::shared().removeTextureForKey(imageFile);
}

void prefetch(const std::vector<std::string>& plistFiles, const std::vector<std::string>& imageFiles) {
    // The sheets' pictures join the plain images in one list, so a single addImages() call covers
    // them all.
    std::vector<std::string> files = imageFiles;
    for (const std::string& plist : plistFiles) {
        std::string texture = engine::SpriteFrameCache::textureFileOfSheet(plist);
        // A sheet that yields no picture name is left out here.
        if (!texture.empty()) {
            files.push_back(std::move(texture));
        }
    }
    (void)engine::TextureCache::shared().addImages(files);
}

} // namespace skin_detail
