#include "economy/detail/SkinSheets.h"

#include "engine/base/Log.h"

namespace skin_detail {

namespace {

// Until the engine's caches land, a skin's images are not loaded; say so once.
void noCaches() {
    static bool told = false;
    if (!told) {
        told = true;
        engine::logAt(engine::LogLevel::Warning, "Skin: the engine has no sprite-frame or texture cache yet");
    }
}

} // namespace

void addSpriteFrames(const std::string&) {
    noCaches();
}
void removeSpriteFrames(const std::string&) {
    noCaches();
}
void addImage(const std::string&) {
    noCaches();
}
void removeTexture(const std::string&) {
    noCaches();
}

} // namespace skin_detail
