#pragma once

#include <string>

// The skins' way into the engine's sprite-frame and texture caches. Names resolve like any resource.
namespace skin_detail {

void addSpriteFrames(const std::string& plistFile);
void removeSpriteFrames(const std::string& plistFile);
void addImage(const std::string& imageFile);
void removeTexture(const std::string& imageFile);

} // namespace skin_detail
