#pragma once

#include "framework/anim/CacheBase.h"

#include <string>

/// Particle systems by plist file; each comes out reset, emitting from the start.
class ParticleCacheImpl final : public CacheBase {
public:
    ParticleCacheImpl() = default;
    void clear() override;
    engine::Node* get(const Keys& keys) override;
    [[nodiscard]] engine::Node* create(const Keys& keys) override;
    [[nodiscard]] bool isObjectValid(engine::Node* node) override;
    /// Releases the nodes of that file's pool and empties it (nothing when there is none).
    void clearCacheForFile(const std::string& file);
};

/// `tessera::SpineAnimation`s by skeleton; keys[1] is the atlas ("" derives it from the skeleton path).
/// Each comes out with rotation 0 and opacity 255.
class SpineAnimationCache final : public CacheBase {
public:
    SpineAnimationCache() = default;
    void clear() override;
    engine::Node* get(const Keys& keys) override;
    [[nodiscard]] engine::Node* create(const Keys& keys) override;
    [[nodiscard]] bool isObjectValid(engine::Node* node) override;
};

/// Sprites by name: a sprite frame of that name, else an image file.
class SpriteCache final : public CacheBase {
public:
    SpriteCache() = default;
    void clear() override;
    [[nodiscard]] engine::Node* create(const Keys& keys) override;
    [[nodiscard]] bool isObjectValid(engine::Node* node) override;
};
