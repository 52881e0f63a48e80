/*
 * Hands out reusable nodes from one of three pools, found by an integer kind in a map shared by
 * the whole class. The singleton's constructor fills that map, so the typed getters, preloaders
 * and callback setters call shared() first, then reach the pool by its kind. The getters cast the
 * pool's plain node down to the requested type. The "CachedObject" calls skip shared() and see an
 * empty map until something else has created the instance.
 */
#include "framework/anim/TesseraCache.h"

#include "engine/base/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

#include "framework/anim/NodeCaches.h"
#include "framework/anim/SpineAnimation.h"

#include <unordered_map>

namespace {

// Filled by the first TesseraCache; the pools are never freed.
std::unordered_map<int32_t, CacheBase*>& registry() {
    static auto* pools = new std::unordered_map<int32_t, CacheBase*>();
    return *pools;
}

CacheBase* poolOf(int32_t kind) {
    // Uses find because operator[] would insert a null pool for an unknown kind, which
    // clearAllCachedObjects would then call through.
    auto it = registry().find(kind);
    return it == registry().end() ? nullptr : it->second;
}

} // namespace

TesseraCache::TesseraCache() {
    if (registry().empty()) {
        registry()[kParticle] = new ParticleCacheImpl();
        registry()[kSpineAnimation] = new SpineAnimationCache();
        registry()[kSprite] = new SpriteCache();
    }
}

TesseraCache* TesseraCache::shared() {
    static auto* instance = new TesseraCache();
    return instance;
}

engine::Node* TesseraCache::getCachedObject(const CacheBase::Keys& keys, int32_t kind) {
    CacheBase* pool = poolOf(kind);
    return pool != nullptr ? pool->get(keys) : nullptr;
}

void TesseraCache::preload(const CacheBase::Keys& keys, int32_t kind, int32_t count) {
    shared();
    preloadCachedObject(keys, kind, count);
}

void TesseraCache::preloadCachedObject(const CacheBase::Keys& keys, int32_t kind, int32_t count) {
    CacheBase* pool = poolOf(kind);
    ENGINE_CHECK_RETURN(pool != nullptr, ,
                        "TesseraCache: no pool of kind %d; use 0 (particles), 1 (skeletons) or 2 (sprites)", kind);
    pool->preload(keys, count);
}

engine::ParticleSystem* TesseraCache::getParticle(const std::string& file) {
    shared();
    // The cast gives null both when the pool has no node and when the node is of another type.
    return dynamic_cast<engine::ParticleSystem*>(getCachedObject({file}, kParticle));
}

engine::Sprite* TesseraCache::getSprite(const std::string& name) {
    shared();
    return dynamic_cast<engine::Sprite*>(getCachedObject({name}, kSprite));
}

tessera::SpineAnimation* TesseraCache::getSpineAnimation(const std::string& skeleton, const std::string& atlas) {
    shared();
    return dynamic_cast<tessera::SpineAnimation*>(getCachedObject({skeleton, atlas}, kSpineAnimation));
}

void TesseraCache::preloadParticle(const std::string& file, int32_t count) {
    preload({file}, kParticle, count);
}

void TesseraCache::preloadSpineAnimation(const std::string& skeleton, int32_t count) {
    // Two keys, skeleton then atlas, in the order getSpineAnimation passes them.
    preload({skeleton, ""}, kSpineAnimation, count);
}

void TesseraCache::setParticleResetCallback(const CacheBase::ResetCallback& callback) {
    shared();
    // Needs no null check: shared() has run the constructor, which registers this kind.
    poolOf(kParticle)->setResetCallback(callback);
}

void TesseraCache::setSpineAnimationResetCallback(const CacheBase::ResetCallback& callback) {
    shared();
    poolOf(kSpineAnimation)->setResetCallback(callback);
}

void TesseraCache::setSpriteResetCallback(const CacheBase::ResetCallback& callback) {
    shared();
    poolOf(kSprite)->setResetCallback(callback);
}

void TesseraCache::clearAll() {
    shared();
    clearAllCachedObjects();
}

void TesseraCache::clearAllCachedObjects() {
    for (auto& [kind, pool] : registry()) {
        pool->clear();
    }
}
