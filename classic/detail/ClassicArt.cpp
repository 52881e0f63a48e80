/*
 * Turns names and skin keys into what the classic screen shows: pictures, particles, numbers and
 * texts. A missing picture or particle file is answered with false or null and no log line from
 * here; callers who want one use warnOncePerSkin, whose memory is a static set that lasts for the
 * whole run.
 */
#include "classic/detail/ClassicArt.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

#include "economy/Skin.h"
#include "economy/SkinManager.h"

#include <set>

namespace classic_detail {

bool setPicture(engine::Sprite* sprite, const std::string& name) {
    if (sprite == nullptr) {
        return false;
    }
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(name)) {
        sprite->setSpriteFrame(frame);
        return true;
    }
    // Tested before setTexture, so a missing file leaves the sprite's present picture in place.
    if (!engine::FileUtils::shared().isFileExist(name)) {
        return false;
    }
    sprite->setTexture(name);
    return sprite->getTexture() != nullptr;
}

engine::ParticleSystem* makeParticle(const std::string& file) {
    if (!engine::FileUtils::shared().isFileExist(file)) {
        return nullptr;
    }
    engine::ParticleSystem* particle = engine::ParticleSystem::create(file);
    if (particle != nullptr) {
        particle->setAutoRemoveOnFinish(true);
    }
    return particle;
}

int skinInt(const std::string& key, int defaultValue) {
    return activeSkinOrEmpty().getInt(key, defaultValue);
}

std::string skinString(const std::string& key) {
    return activeSkinOrEmpty().getString(key);
}

void warnOncePerSkin(const char* topic, const std::string& line) {
    const Skin& skin = activeSkinOrEmpty();
    static std::set<std::string> logged;
    // Topic "blocks" with skin 3 named "wood" gives "blocks/3/wood". The line is not part of the
    // key, so a different line under the same topic and skin is dropped too.
    const std::string key = std::string(topic) + "/" + std::to_string(skin.getId()) + "/" + skin.getString("name");
    if (logged.insert(key).second) {
        engine::logAt(engine::LogLevel::Warning, "%s", line.c_str());
    }
}

} // namespace classic_detail
