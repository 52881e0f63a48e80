/*
 * Supplies the type-specific parts of three node pools: how a node is made from its keys, when a
 * pooled node counts as free, and what is restored before reuse. The pooling itself is in
 * CacheBase.
 */
#include "framework/anim/NodeCaches.h"

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

#include "framework/anim/SpineAnimation.h"
#include "framework/scene/NodeTemplates.h"

namespace {
// A node without a parent counts as free, so removing a node from the scene is what makes it
// available for reuse.
bool isOffScreen(const engine::Node* node) {
    return node->getParent() == nullptr;
}
} // namespace

void ParticleCacheImpl::clear() {
    releaseAllPools();
}

engine::Node* ParticleCacheImpl::get(const Keys& keys) {
    engine::Node* node = CacheBase::get(keys);
    // A reused system may have finished emitting, so it is restarted. The cast also lets a null
    // node pass through.
    if (auto* particles = dynamic_cast<engine::ParticleSystem*>(node)) {
        particles->resetSystem();
    }
    return node;
}

engine::Node* ParticleCacheImpl::create(const Keys& keys) {
    return engine::ParticleSystem::create(keys.at(0));
}

bool ParticleCacheImpl::isObjectValid(engine::Node* node) {
    return isOffScreen(node);
}

void ParticleCacheImpl::clearCacheForFile(const std::string& file) {
    releasePool(file);
}

void SpineAnimationCache::clear() {
    releaseAllPools();
}

engine::Node* SpineAnimationCache::get(const Keys& keys) {
    engine::Node* node = CacheBase::get(keys);
    if (node != nullptr) {
        // Only rotation and opacity are restored here; a user who changes the skin or colour must
        // set them again on the next use.
        node->setRotation(0);
        node->setOpacity(255);
    }
    return node;
}

engine::Node* SpineAnimationCache::create(const Keys& keys) {
    // A missing second key becomes an empty path, which makes SpineAnimation::init derive the
    // atlas name.
    return tessera::create<tessera::SpineAnimation>(keys.at(0), keys.size() > 1 ? keys[1] : std::string());
}

bool SpineAnimationCache::isObjectValid(engine::Node* node) {
    return isOffScreen(node);
}

void SpriteCache::clear() {
    releaseAllPools();
}

engine::Node* SpriteCache::create(const Keys& keys) {
    return engine::Sprite::createWithFrameOrFile(keys.at(0));
}

bool SpriteCache::isObjectValid(engine::Node* node) {
    return isOffScreen(node);
}
