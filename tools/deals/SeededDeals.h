#pragma once

// Seeded deals of the classic generator, shared by the recorder (tools/deals) and the test that compares a
// run with the recording: the same boards, rounds and rules, one hash per block of sets.
#include "engine/base/Random.h"

#include "classic/FillData.h"
#include "classic/ShapeGenerator.h"
#include "classic/StateManager.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace deals {

constexpr uint32_t kSeed = 20240611;
constexpr int kSets = 10000;
constexpr int kSetsPerBlock = 100;

inline uint64_t fnv1a(uint64_t hash, const std::string& bytes) {
    for (char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    }
    return hash;
}

/// Fill levels from empty to nearly full, every rule in turn, rounds 1 to 60 (one per block). The boards come from a
/// filler of their own, so only the generator draws from the shared engine. Each set's hash covers its pieces and the
/// shared engine's next output (so the number of draws counts too), without drawing it.
inline std::vector<uint64_t> dealBlockHashes(uint32_t seed = kSeed, int sets = kSets) {
    std::mt19937 filler(seed + 1);
    engine::seedRandomEngine(seed);
    ShapeGenerator::badLuckFactor = 1;
    ShapeGenerator::lastBadLuckGroup = 0;
    std::vector<uint64_t> blocks;
    uint64_t hash = 0xcbf29ce484222325ull;
    for (int i = 0; i < sets; ++i) {
        if (i % kSetsPerBlock == 0) {
            StateManager::shared()->setSavedData({{"shct", 1 + (i / kSetsPerBlock) % 60}}); // writes the saved game
        }
        const auto percent = static_cast<uint32_t>(i % 50 == 49 ? 97u : filler() % 80u);
        FillData board;
        for (int cell = 0; cell < 100; ++cell) {
            if (static_cast<uint32_t>(filler() % 100u) < percent) {
                board.fill(cell, 1);
            }
        }
        const int rule = i % 4;
        ShapeGenerator generator(&board, rule == ShapeGenerator::kLucky);
        generator.rule = rule;
        for (const std::string& cells : generator.generateShapes()) {
            hash = fnv1a(hash, cells + ";");
        }
        std::mt19937 peek = engine::randomEngine();
        hash = fnv1a(hash, std::to_string(peek()) + "|");
        if ((i + 1) % kSetsPerBlock == 0) {
            blocks.push_back(hash);
            hash = 0xcbf29ce484222325ull;
        }
    }
    return blocks;
}

} // namespace deals
