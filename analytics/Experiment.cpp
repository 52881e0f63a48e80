/*
 * Looks up replacement puzzles with find rather than operator[], so asking for an unmapped level
 * does not add an entry that getPuzzleIds would then report.
 */
#include "analytics/Experiment.h"

Experiment::Experiment() {
    puzzleMap.max_load_factor(1.0f);
}

Experiment::~Experiment() = default;

int32_t Experiment::getPuzzleId(int32_t levelIndex) const {
    const auto it = puzzleMap.find(levelIndex);
    return it == puzzleMap.end() ? 0 : it->second;
}

std::vector<int32_t> Experiment::getPuzzleIds() const {
    std::vector<int32_t> ids;
    ids.reserve(puzzleMap.size());
    for (const auto& [level, puzzleId] : puzzleMap) {
        ids.push_back(puzzleId);
    }
    return ids;
}
