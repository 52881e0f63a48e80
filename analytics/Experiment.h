#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

/// Level index to the puzzle id played there instead of the default one.
using PuzzleMap = std::unordered_map<int32_t, int32_t>;

/// One A/B experiment of the server: a range of level indices whose puzzles the player's group replaces.
/// Reference counted; main thread only.
class Experiment : public engine::Ref {
public:
    /// Only ever rises: New -> PuzzlesCached -> Running -> Ended, or straight to Ended.
    enum class State : int32_t {
        New = 0,
        PuzzlesCached = 1, // every puzzle of the map is stored (or the map is empty)
        Running = 2,       // its first level started while its puzzles were stored
        Ended = 3,         // a level above its scope started, or a reply no longer lists it
    };

    Experiment();
    ~Experiment() override;

    /// The mapped puzzle id; 0 when the level index is not mapped.
    [[nodiscard]] int32_t getPuzzleId(int32_t levelIndex) const;
    /// One id per map entry, in the map's iteration order (two levels may share one).
    [[nodiscard]] std::vector<int32_t> getPuzzleIds() const;

    int32_t id = 0;
    std::string name;
    int32_t scopeMin = 0; // first level index, inclusive
    int32_t scopeMax = 0; // last level index, inclusive
    State state = State::New;
    std::string groupName;
    PuzzleMap puzzleMap;
};
