#pragma once

#include "framework/anim/NodeCaches.h"

#include <cstdint>
#include <string>

namespace engine {
class ParticleSystem;
}

/// A particle pool of its own, apart from TesseraCache's. Process-wide, created on first use and never
/// freed. Main thread only.
class ParticleCache {
public:
    static ParticleCache* shared();

    /// A free, reset particle system of the file (the pool keeps its reference); null when it cannot be made.
    engine::ParticleSystem* getParticle(const std::string& file);
    void preload(const std::string& file, int32_t count);

    ParticleCache(const ParticleCache&) = delete;
    ParticleCache& operator=(const ParticleCache&) = delete;

private:
    ParticleCache() = default;
    ~ParticleCache() = default;

    ParticleCacheImpl m_pool;
};
