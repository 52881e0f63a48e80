#pragma once

#include <cstddef>
#include <memory>
#include <string>

class ExperimentDB;

namespace tessera {

class ABTestingManagerImpl;
class DataRef;

/// The largest puzzle reply that is stored, in bytes: a setting (4 MiB); a larger one is a failed download.
extern size_t kMaxPuzzleBytes;

/// The A/B experiment client as a level-based game drives it: with the index of the level about to be played,
/// it fetches the experiments and the apply list that concern the player, downloads their puzzles ahead,
/// chooses the puzzle played at each level and tags every analytics event with the running experiment.
/// Main thread only; server replies arrive on it too.
class ABTestingManager {
public:
    /// The process-wide client on `ExperimentDB::shared()`, created on first use; never freed.
    static ABTestingManager* shared();

    /// A client on `db`, which must outlive it.
    explicit ABTestingManager(ExperimentDB& db);
    ~ABTestingManager();
    ABTestingManager(const ABTestingManager&) = delete;
    ABTestingManager& operator=(const ABTestingManager&) = delete;

    /// Asks the server for experiments from the right start index, unless a request is in flight or nothing
    /// is left to ask.
    void preloadTests(int levelIndex);
    /// Call when the level with this index starts: ends the experiments it has passed and starts the one that
    /// begins here when its puzzles are stored.
    void startExperiment(int levelIndex);
    /// The first running experiment whose scope holds the level index: its id, 0 when none.
    int getExperimentId(int levelIndex);
    /// Its group, "" when none.
    std::string getExperimentGroup(int levelIndex);
    /// The puzzle to play at that level index; 0 for the default puzzle.
    int getVarientPuzzleId(int levelIndex);
    /// The stored bytes of a puzzle, autoreleased; null when not stored.
    DataRef* loadPuzzleData(int puzzleId);

    [[nodiscard]] ABTestingManagerImpl& getImpl() { return *m_impl; }

private:
    std::unique_ptr<ABTestingManagerImpl> m_impl;
};

} // namespace tessera
