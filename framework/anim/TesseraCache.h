#pragma once

#include "framework/anim/CacheBase.h"

#include <cstdint>
#include <string>

namespace engine {
class ParticleSystem;
class Sprite;
} // namespace engine

namespace tessera {
class SpineAnimation;
}

/// The registry of node pools by kind: 0 particle systems, 1 skeletal animations, 2 sprites. The first
/// instance registers the three pools; registry and pools live for the whole run. Every operation except
/// getCachedObject, preloadCachedObject and clearAllCachedObjects creates the instance first. Nodes come
/// out as CacheBase::get hands them: the pool keeps its reference. Main thread only.
class TesseraCache {
public:
    static constexpr int32_t kParticle = 0;
    static constexpr int32_t kSpineAnimation = 1;
    static constexpr int32_t kSprite = 2;

    static TesseraCache* shared();

    /// The pool's node; null when no pool is registered for `kind` (also before the instance exists).
    static engine::Node* getCachedObject(const CacheBase::Keys& keys, int32_t kind);
    /// CacheBase::preload of the pool of `kind` (0, 1 or 2; another kind is refused and logged).
    static void preload(const CacheBase::Keys& keys, int32_t kind, int32_t count);
    static void preloadCachedObject(const CacheBase::Keys& keys, int32_t kind, int32_t count);

    static engine::ParticleSystem* getParticle(const std::string& file);
    static engine::Sprite* getSprite(const std::string& name);
    static tessera::SpineAnimation* getSpineAnimation(const std::string& skeleton, const std::string& atlas);
    static void preloadParticle(const std::string& file, int32_t count);
    /// The atlas is derived from the skeleton path.
    static void preloadSpineAnimation(const std::string& skeleton, int32_t count);

    static void setParticleResetCallback(const CacheBase::ResetCallback& callback);
    static void setSpineAnimationResetCallback(const CacheBase::ResetCallback& callback);
    static void setSpriteResetCallback(const CacheBase::ResetCallback& callback);

    /// Empties every pool, creating the instance first.
    static void clearAll();
    /// Empties every registered pool; nothing before the instance exists.
    static void clearAllCachedObjects();

    TesseraCache(const TesseraCache&) = delete;
    TesseraCache& operator=(const TesseraCache&) = delete;

private:
    TesseraCache();
    ~TesseraCache() = default;
};
