/*
 * Feeds the range helpers from one shared engine, so reseeding it makes later draws repeatable.
 */
#include "engine/base/Random.h"

namespace engine {

std::mt19937& randomEngine() {
    static std::mt19937* engine = [] {
        std::random_device device;
        return new std::mt19937(device());
    }();
    return *engine;
}

void seedRandomEngine(uint32_t seed) { randomEngine().seed(seed); }

int randomInt(int low, int high) {
    // The distribution requires low <= high. An empty or single-value range returns here without
    // advancing the engine.
    if (high <= low) {
        return low;
    }
    return std::uniform_int_distribution<int>(low, high)(randomEngine());
}

float randomFloat(float low, float high) {
    if (high <= low) {
        return low;
    }
    return std::uniform_real_distribution<float>(low, high)(randomEngine());
}

} // namespace engine
