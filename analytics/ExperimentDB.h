#pragma once

#include "engine/base/RefVector.h"

#include "services/db/BaseDbHelper.h"

#include "analytics/Experiment.h"

#include <map>
#include <string>
#include <vector>

namespace tessera {
class DataRef;
}

/// The experiment client's store "abtesting.db" (schema version 1): experiments with their state, the apply
/// list, downloaded puzzles and integer preferences. Every failure is logged and reported by the base and
/// answers false, 0, null or no rows. Main thread only; one connection.
class ExperimentDB : public tessera::BaseDbHelper {
public:
    /// The process-wide store in the writable directory, opened on first use; never freed.
    static ExperimentDB* shared();

    /// Opens (or creates) "abtesting.db" in the writable directory.
    ExperimentDB();
    ~ExperimentDB() override;

    void createTables() override;
    /// Version 1 is the only schema.
    void updateTables(int oldVersion) override;

    /// False when the row was not stored (an id already stored keeps its row).
    [[nodiscard]] bool insertExperiment(Experiment* experiment);
    /// Appends one new experiment per stored one not ended. One whose stored puzzle map does not decode is
    /// ended in the file instead (logged) and not appended.
    void queryOngoingExperiment(engine::RefVector<Experiment>& list);
    bool updateExperimentState(Experiment* experiment);

    /// Stores (or replaces) every entry in one statement; an empty map sends nothing.
    void insertApplyList(const std::map<int32_t, int32_t>& entries);
    /// 0 when the level index has no entry.
    int queryAppliedPuzzleId(int idx);
    /// Sets map[idx] for every stored entry from fromIdx on.
    void queryApplyList(int fromIdx, PuzzleMap& map);

    void insertPuzzle(int id, tessera::DataRef* data);
    bool isPuzzleCached(int id);
    /// Whether every id (repeats counted once) is stored; true for none without a query.
    bool isPuzzleCached(const std::vector<int32_t>& ids);
    /// A copy of the stored bytes, autoreleased; null when not stored.
    tessera::DataRef* queryPuzzleData(int id);
    bool removePuzzle(int id);

    /// 0 when absent.
    int queryPrefs(const std::string& k);
    void updatePrefs(const std::string& k, int v);
};
