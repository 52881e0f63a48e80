#pragma once

#include "engine/base/RefVector.h"

#include "analytics/Experiment.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class ExperimentDB;

namespace tessera {

class DataRef;

/// The experiment client's working state over its store. Everything it learns is stored at once, so a later
/// process on the same store picks up where this one stopped. Main thread only. Replies that land after the
/// client is destroyed are dropped.
class ABTestingManagerImpl {
public:
    /// Loads the stored experiments not ended (and tags the first running one), the cache end, and starts
    /// their puzzle downloads. `db` must outlive the client.
    explicit ABTestingManagerImpl(ExperimentDB& db);
    ~ABTestingManagerImpl();
    ABTestingManagerImpl(const ABTestingManagerImpl&) = delete;
    ABTestingManagerImpl& operator=(const ABTestingManagerImpl&) = delete;

    void preloadTests(int levelIndex);
    void startExperiment(int levelIndex);
    int getExperimentId(int levelIndex);
    std::string getExperimentGroup(int levelIndex);
    int getVarientPuzzleId(int levelIndex);
    DataRef* loadPuzzleData(int puzzleId);

    /// Tags every later analytics event with the experiment's "exp_id" and "exp_group".
    void setStatsParamsOfExperiment(Experiment* experiment);
    void clearStatsParams();
    /// Raises the state (a lower or equal one changes nothing) and stores it. Ending an experiment removes its
    /// puzzles that nothing else maps and, when it was the tagged one, moves the tags to the first listed
    /// experiment still running.
    void updateExperimentState(Experiment* experiment, Experiment::State state);
    /// The first listed experiment in state Running whose scope holds the level index; null when none.
    Experiment* getRunningExperiment(int levelIndex);
    /// Reads the stored apply list from the level index on, unless an earlier read started at or below it, and
    /// downloads the puzzles of the entries it adds.
    void loadApplyListIfNeed(int levelIndex);
    /// Adds the entries whose level has none yet (a level keeps its puzzle), stores them and downloads them.
    void updateApplyList(const std::map<int32_t, int32_t>& entries);
    /// Whether some apply-list entry plays this puzzle.
    bool isInApplyList(int32_t puzzleId) const;
    /// Ends the listed experiments missing from `records`, stores and lists the new ones (an id stored before,
    /// even ended, is not listed again), then preloads the puzzles of every listed one.
    void mergeExperiments(const engine::RefVector<Experiment>& records);
    /// Nothing once its puzzles are stored; else downloads them and moves it to PuzzlesCached when all are.
    void preloadPuzzleData(Experiment* experiment);
    /// Downloads the puzzle unless it is stored (then done(true) at once). One request per puzzle: callers
    /// while it is pending wait for it, and every waiting `done` runs, in call order, when it ends.
    void preloadPuzzleData(int32_t puzzleId, std::function<void(bool ok)> done = nullptr);
    void preloadExperimentPuzzles();
    bool isAllPuzzleCached(Experiment* experiment);
    /// The index the next experiment request starts from; -1 when no request is needed.
    int getPreloadStartIndex(int levelIndex) const;

    /// Handles the body of a successful experiment request; false, and nothing changed, when it is not a JSON
    /// object (a failed request).
    bool handleReply(const std::string& body);

    [[nodiscard]] const engine::RefVector<Experiment>& getExperiments() const { return m_experiments; }
    [[nodiscard]] const PuzzleMap& getApplyList() const { return m_applyList; }
    [[nodiscard]] int32_t getCacheEnd() const { return m_cacheEnd; }
    /// No experiment request and no puzzle download is waiting for its reply.
    [[nodiscard]] bool isIdle() const { return !m_requestInFlight && m_puzzlesInDownload.empty(); }

private:
    void onPuzzleReply(int32_t puzzleId, bool ok, const std::string& body);
    /// Whether a listed experiment not ended, other than `except`, maps the puzzle.
    bool isMappedByOngoing(int32_t puzzleId, const Experiment* except) const;

    ExperimentDB& m_db;
    engine::RefVector<Experiment> m_experiments;
    PuzzleMap m_applyList;
    bool m_applyListLoaded = false;
    /// The lowest level index the stored apply list was read from.
    int m_applyListFrom = 0;
    bool m_requestInFlight = false;
    int32_t m_cacheEnd = 0;
    /// Puzzles in download, each with the callbacks that wait for it.
    std::unordered_map<int32_t, std::vector<std::function<void(bool)>>> m_puzzlesInDownload;
    /// The experiment whose tags are set; null when none.
    Experiment* m_tagged = nullptr;
    /// Reply callbacks hold a weak copy and do nothing once the client is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace tessera
