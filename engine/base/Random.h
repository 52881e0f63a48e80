#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The one process-wide random engine: seeded once from the system's random device on first use.
/// Main thread only. Piece generators, decors and effects all draw from it.
std::mt19937& randomEngine();

/// Reseeds the shared engine (tests, replays).
void seedRandomEngine(uint32_t seed);

/// Uniform integer in [low, high]; returns low when high < low.
int randomInt(int low, int high);
/// Uniform float in [low, high).
float randomFloat(float low, float high);

} // namespace engine
