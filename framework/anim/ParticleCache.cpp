/*
 * Wraps a single ParticleCacheImpl, so each system handed out has been reset by its get, and the
 * cast turns a failed request into null.
 */
#include "framework/anim/ParticleCache.h"

#include "engine/scene/ParticleSystem.h"

ParticleCache* ParticleCache::shared() {
    static auto* instance = new ParticleCache();
    return instance;
}

engine::ParticleSystem* ParticleCache::getParticle(const std::string& file) {
    return dynamic_cast<engine::ParticleSystem*>(m_pool.get({file}));
}

void ParticleCache::preload(const std::string& file, int32_t count) {
    m_pool.preload({file}, count);
}
