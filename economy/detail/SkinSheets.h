#pragma once

#include <string>
#include <vector>

// The skins' way into the engine's sprite-frame and texture caches. Names resolve like any resource.
namespace skin_detail {

void addSpriteFrames(const std::string& plistFile);
void removeSpriteFrames(const std::string& plistFile);
void addImage(const std::string& imageFile);
void removeTexture(const std::string& imageFile);
/// Decodes the pictures of these sheets and these images side by side, so that adding them is quick.
void prefetch(const std::vector<std::string>& plistFiles, const std::vector<std::string>& imageFiles);

} // namespace skin_detail
