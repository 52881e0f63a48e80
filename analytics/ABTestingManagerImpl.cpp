/*
 * Runs experiments from server reply to played puzzle. A reply is parsed, its apply list and
 * experiments are stored and listed, and their puzzles are downloaded; an experiment whose puzzles
 * are all stored can start when its first level does, and ends once a level beyond its scope
 * starts or a reply omits it. State changes go through updateExperimentState, which also stores
 * them, drops unneeded puzzles and moves the analytics tags. Puzzle choice asks the running
 * experiments first and the apply list second.
 */
#include "analytics/ABTestingManagerImpl.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

#include "services/net/NetworkUtils.h"

#include "analytics/ABTestingManager.h"
#include "analytics/DataRef.h"
#include "analytics/ExperimentDB.h"
#include "analytics/ExperimentReply.h"
#include "analytics/Stats.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace tessera {

// A reply of exactly this size, 4194304 bytes, is still stored; only a larger one is refused.
size_t kMaxPuzzleBytes = 4u << 20;

namespace {

constexpr const char* kCacheEndKey = "cacheEnd";
// How far ahead of the level the stored experiments must reach before the server is asked again.
constexpr int64_t kLookAhead = 5;

bool isEnded(const Experiment* experiment) {
    return experiment->state == Experiment::State::Ended;
}

} // namespace

ABTestingManagerImpl::ABTestingManagerImpl(ExperimentDB& db) : m_db(db) {
    m_applyList.max_load_factor(1.0f);
    m_puzzlesInDownload.max_load_factor(1.0f);
    m_db.queryOngoingExperiment(m_experiments);
    // There is one pair of tags for the whole client, so the loop stops at the first running
    // experiment.
    for (Experiment* experiment : m_experiments) {
        if (experiment->state == Experiment::State::Running) {
            setStatsParamsOfExperiment(experiment);
            break;
        }
    }
    m_cacheEnd = m_db.queryPrefs(kCacheEndKey);
    // Comes last because it walks the list loaded above and can change states at once when puzzles
    // are already stored. It also resumes downloads that an earlier process did not finish.
    preloadExperimentPuzzles();
}

ABTestingManagerImpl::~ABTestingManagerImpl() = default;

void ABTestingManagerImpl::preloadTests(int levelIndex) {
    if (m_requestInFlight) {
        return;
    }
    // Runs before the request so that the stored levels are in memory when the reply's apply list
    // is compared with them.
    loadApplyListIfNeed(levelIndex);
    const int start = getPreloadStartIndex(levelIndex);
    if (start < 0) {
        return;
    }
    // Set before the request goes out and cleared by the reply whether it succeeded or not, so a
    // failed request can be repeated by the next call.
    m_requestInFlight = true;
    std::weak_ptr<bool> alive = m_alive;
    NetworkUtils::GET("experiment?index=" + std::to_string(start), [this, alive](bool ok, const std::string& body) {
        // Tested before any member is touched, since `this` may be gone by the time the reply
        // lands.
        if (alive.expired()) {
            return;
        }
        m_requestInFlight = false;
        if (ok) {
            handleReply(body);
        }
    });
}

bool ABTestingManagerImpl::handleReply(const std::string& body) {
    ExperimentReply reply;
    if (!parseExperimentReply(body, reply)) {
        engine::logAt(engine::LogLevel::Warning, "Experiment reply is not a JSON object; ignored");
        return false;
    }
    // One commit for all the reply's writes instead of one per row: a reply of many experiments would
    // otherwise hold the main thread for a file sync per experiment.
    const bool batched = m_db.execSql("BEGIN;");
    // The apply list goes first: merging can end experiments, and ending one keeps the puzzles
    // that the apply list names, including those this reply has just added.
    updateApplyList(reply.applyList);
    mergeExperiments(reply.experiments);
    // The cache end only moves forward, so a reply reaching less far leaves it alone.
    if (reply.endIndex > m_cacheEnd) {
        m_cacheEnd = reply.endIndex;
        m_db.updatePrefs(kCacheEndKey, m_cacheEnd);
    }
    if (batched && !m_db.execSql("COMMIT;")) {
        // Closes the transaction that failed to commit, so the connection does not stay inside it.
        m_db.execSql("ROLLBACK;");
    }
    return true;
}

int ABTestingManagerImpl::getPreloadStartIndex(int levelIndex) const {
    // The first listed experiment not ended sets the start, one below its scope: scopeMin 12 asks
    // from 11. Its presence also skips the look-ahead test below, so the server is asked again
    // while an experiment is ongoing.
    for (const Experiment* experiment : m_experiments) {
        if (!isEnded(experiment)) {
            const int64_t start = static_cast<int64_t>(experiment->scopeMin) - 1;
            return start < 0 ? -1 : static_cast<int>(start);
        }
    }
    // With a cache end of 20, level 15 needs no request (20 >= 20), while level 16 does (20 < 21)
    // and asks from 20. The sum is made in 64 bits so a huge level index cannot overflow.
    if (m_cacheEnd >= static_cast<int64_t>(levelIndex) + kLookAhead) {
        return -1;
    }
    const int start = std::max(m_cacheEnd, levelIndex);
    return start < 0 ? -1 : start;
}

void ABTestingManagerImpl::loadApplyListIfNeed(int levelIndex) {
    // A level below every one read so far (a replay, or a first read from a later level) reads again from it.
    if (m_applyListLoaded && levelIndex >= m_applyListFrom) {
        return;
    }
    m_applyListLoaded = true;
    m_applyListFrom = levelIndex;
    PuzzleMap stored;
    m_db.queryApplyList(levelIndex, stored);
    std::vector<int32_t> puzzleIds;
    for (const auto& [level, puzzleId] : stored) {
        // emplace leaves a level already in memory unchanged, so a repeated read neither
        // overwrites its puzzle nor asks for it again.
        if (m_applyList.emplace(level, puzzleId).second) {
            puzzleIds.push_back(puzzleId);
        }
    }
    for (int32_t puzzleId : puzzleIds) {
        preloadPuzzleData(puzzleId);
    }
}

void ABTestingManagerImpl::updateApplyList(const std::map<int32_t, int32_t>& entries) {
    std::map<int32_t, int32_t> added;
    for (const auto& [level, puzzleId] : entries) {
        // If level 12 already plays 301, a reply of {12: 305, 15: 306} adds only level 15.
        if (m_applyList.find(level) == m_applyList.end()) {
            added.emplace(level, puzzleId);
        }
    }
    if (added.empty()) {
        return;
    }
    m_db.insertApplyList(added);
    for (const auto& [level, puzzleId] : added) {
        m_applyList[level] = puzzleId;
    }
    for (const auto& [level, puzzleId] : added) {
        preloadPuzzleData(puzzleId);
    }
}

bool ABTestingManagerImpl::isInApplyList(int32_t puzzleId) const {
    // The map is keyed by level, so finding a puzzle means scanning the values.
    return std::any_of(m_applyList.begin(), m_applyList.end(),
                       [puzzleId](const auto& entry) { return entry.second == puzzleId; });
}

void ABTestingManagerImpl::mergeExperiments(const engine::RefVector<Experiment>& records) {
    const auto isInReply = [&records](int32_t id) {
        return std::any_of(records.begin(), records.end(), [id](const Experiment* r) { return r->id == id; });
    };
    // A copy: ending one may not change the list, but a state change should never walk a list being grown.
    const engine::RefVector<Experiment> listed = m_experiments;
    // Absence from a reply is the signal to end, so a valid reply with no experiments ends every
    // listed one.
    for (Experiment* experiment : listed) {
        if (!isInReply(experiment->id)) {
            updateExperimentState(experiment, Experiment::State::Ended);
        }
    }
    for (Experiment* record : records) {
        const bool known = std::any_of(m_experiments.begin(), m_experiments.end(),
                                       [record](const Experiment* e) { return e->id == record->id; });
        // A known experiment keeps its listed object and the state it has reached; the fresh
        // record is dropped.
        if (known) {
            continue;
        }
        engine::logAt(engine::LogLevel::Info, "New Experiment: %s, group:%s", record->name.c_str(),
                      record->groupName.c_str());
        if (!m_db.insertExperiment(record)) {
            // Stored before (ended in an earlier process, or repeated in this reply): the stored row decides.
            engine::logAt(engine::LogLevel::Warning, "Experiment %d is already stored; not listed again", record->id);
            continue;
        }
        m_experiments.pushBack(record);
    }
    // Covers the older experiments too, so one still New after a failed download gets another try
    // with each merged reply.
    preloadExperimentPuzzles();
}

void ABTestingManagerImpl::preloadExperimentPuzzles() {
    const engine::RefVector<Experiment> listed = m_experiments;
    for (Experiment* experiment : listed) {
        preloadPuzzleData(experiment);
    }
}

void ABTestingManagerImpl::preloadPuzzleData(Experiment* experiment) {
    if (experiment->state != Experiment::State::New) {
        return;
    }
    // With no puzzles to wait for, no download callback would ever advance the state, so it is
    // moved here.
    if (experiment->puzzleMap.empty()) {
        updateExperimentState(experiment, Experiment::State::PuzzlesCached);
        return;
    }
    std::vector<int32_t> puzzleIds = experiment->getPuzzleIds();
    // Several levels may share a puzzle; sorting brings equal ids together for unique, so 7, 9, 7
    // becomes 7, 9 and each puzzle gets one callback.
    std::sort(puzzleIds.begin(), puzzleIds.end());
    puzzleIds.erase(std::unique(puzzleIds.begin(), puzzleIds.end()), puzzleIds.end());
    // The callbacks can run long after this call returns, so they hold a reference to the
    // experiment.
    engine::RefPtr<Experiment> held(experiment);
    for (int32_t puzzleId : puzzleIds) {
        preloadPuzzleData(puzzleId, [this, held](bool ok) {
            // Each finished puzzle tests the whole set. With 7 stored and 9 still downloading, the
            // callback for 7 changes nothing and the one for 9 advances the state. The New test
            // stops a late download from acting on an experiment that has since moved on or ended.
            if (ok && held->state == Experiment::State::New && isAllPuzzleCached(held.get())) {
                updateExperimentState(held.get(), Experiment::State::PuzzlesCached);
            }
        });
    }
}

void ABTestingManagerImpl::preloadPuzzleData(int32_t puzzleId, std::function<void(bool ok)> done) {
    if (m_db.isPuzzleCached(puzzleId)) {
        if (done) {
            done(true);
        }
        return;
    }
    // A puzzle shared by two experiments, or by an experiment and the apply list, joins the
    // pending request instead of starting a second one.
    if (auto pending = m_puzzlesInDownload.find(puzzleId); pending != m_puzzlesInDownload.end()) {
        if (done) {
            pending->second.push_back(std::move(done));
        }
        return;
    }
    // The entry is made even without a callback, because its presence is what marks the puzzle as
    // in download.
    auto& waiting = m_puzzlesInDownload[puzzleId];
    if (done) {
        waiting.push_back(std::move(done));
    }
    std::weak_ptr<bool> alive = m_alive;
    NetworkUtils::GET("generalPuzzle/" + std::to_string(puzzleId) + "/data",
                      [this, alive, puzzleId](bool ok, const std::string& body) {
                          if (!alive.expired()) {
                              onPuzzleReply(puzzleId, ok, body);
                          }
                      });
}

void ABTestingManagerImpl::onPuzzleReply(int32_t puzzleId, bool ok, const std::string& body) {
    std::vector<std::function<void(bool)>> waiting;
    if (auto it = m_puzzlesInDownload.find(puzzleId); it != m_puzzlesInDownload.end()) {
        // The callbacks are taken out and the entry erased before any of them runs, so a callback
        // that asks for the same puzzle starts a new request and does not alter the list being
        // walked.
        waiting = std::move(it->second);
        m_puzzlesInDownload.erase(it);
    }
    bool stored = false;
    if (ok && body.empty()) {
        engine::logAt(engine::LogLevel::Warning, "Puzzle %d: empty reply; not stored", puzzleId);
    } else if (ok && body.size() > kMaxPuzzleBytes) {
        engine::logAt(engine::LogLevel::Warning, "Puzzle %d: reply of %zu bytes is above the limit of %zu", puzzleId,
                      body.size(), kMaxPuzzleBytes);
    } else if (ok) {
        m_db.insertPuzzle(puzzleId, DataRef::copy(body.data(), body.size()));
        stored = true;
    }
    // Callbacks run after the insert, since they query the store to see whether the whole set is
    // there. An empty, oversized or failed reply gives them false.
    for (const auto& done : waiting) {
        done(stored);
    }
}

bool ABTestingManagerImpl::isAllPuzzleCached(Experiment* experiment) {
    return m_db.isPuzzleCached(experiment->getPuzzleIds());
}

void ABTestingManagerImpl::startExperiment(int levelIndex) {
    const engine::RefVector<Experiment> listed = m_experiments;
    for (Experiment* experiment : listed) {
        if (isEnded(experiment)) {
            continue;
        }
        // The scope includes its last level: with scopeMax 20, level 20 keeps the experiment and
        // level 21 ends it, even if it never ran.
        if (experiment->scopeMax < levelIndex) {
            // An experiment starts only on its exact first level. If its puzzles are not stored by
            // then, entering a later level of the scope does not start it.
            updateExperimentState(experiment, Experiment::State::Ended);
        } else if (experiment->state == Experiment::State::PuzzlesCached && experiment->scopeMin == levelIndex) {
            updateExperimentState(experiment, Experiment::State::Running);
            setStatsParamsOfExperiment(experiment);
        }
    }
}

void ABTestingManagerImpl::updateExperimentState(Experiment* experiment, Experiment::State state) {
    // Relies on the enumerators being declared in lifecycle order. It makes repeated calls
    // harmless and keeps an ended experiment from being revived.
    if (state <= experiment->state) {
        return;
    }
    engine::logAt(engine::LogLevel::Info, "Experiment state => %d", static_cast<int>(state));
    experiment->state = state;
    m_db.updateExperimentState(experiment);
    if (state != Experiment::State::Ended) {
        return;
    }
    std::vector<int32_t> puzzleIds = experiment->getPuzzleIds();
    std::sort(puzzleIds.begin(), puzzleIds.end());
    puzzleIds.erase(std::unique(puzzleIds.begin(), puzzleIds.end()), puzzleIds.end());
    for (int32_t puzzleId : puzzleIds) {
        // A puzzle stays while an apply-list level or another experiment not ended, even one still
        // New, maps it. This experiment is passed as the exception so that its own map does not
        // count.
        if (!isInApplyList(puzzleId) && !isMappedByOngoing(puzzleId, experiment)) {
            m_db.removePuzzle(puzzleId);
        }
    }
    if (m_tagged == experiment) {
        clearStatsParams();
        // The experiment just ended already has state Ended, so this search cannot pick it again.
        for (Experiment* other : m_experiments) {
            if (other->state == Experiment::State::Running) {
                setStatsParamsOfExperiment(other);
                break;
            }
        }
    }
}

bool ABTestingManagerImpl::isMappedByOngoing(int32_t puzzleId, const Experiment* except) const {
    return std::any_of(m_experiments.begin(), m_experiments.end(), [&](const Experiment* e) {
        if (e == except || isEnded(e)) {
            return false;
        }
        const auto& map = e->puzzleMap;
        return std::any_of(map.begin(), map.end(), [puzzleId](const auto& entry) { return entry.second == puzzleId; });
    });
}

void ABTestingManagerImpl::setStatsParamsOfExperiment(Experiment* experiment) {
    Stats::addCommonParameters({{"exp_id", experiment->id}, {"exp_group", experiment->groupName}});
    // A plain pointer without a reference. Ended experiments stay in m_experiments, so for a
    // listed experiment it remains valid.
    m_tagged = experiment;
}

void ABTestingManagerImpl::clearStatsParams() {
    Stats::clearCommonParameters({"exp_id", "exp_group"});
    m_tagged = nullptr;
}

Experiment* ABTestingManagerImpl::getRunningExperiment(int levelIndex) {
    for (Experiment* experiment : m_experiments) {
        // Both ends belong to the scope: 10 to 20 holds levels 10 and 20. Where running scopes
        // overlap, list order decides.
        if (experiment->state == Experiment::State::Running && experiment->scopeMin <= levelIndex &&
            levelIndex <= experiment->scopeMax) {
            return experiment;
        }
    }
    return nullptr;
}

int ABTestingManagerImpl::getExperimentId(int levelIndex) {
    const Experiment* experiment = getRunningExperiment(levelIndex);
    return experiment != nullptr ? experiment->id : 0;
}

std::string ABTestingManagerImpl::getExperimentGroup(int levelIndex) {
    const Experiment* experiment = getRunningExperiment(levelIndex);
    return experiment != nullptr ? experiment->groupName : std::string();
}

int ABTestingManagerImpl::getVarientPuzzleId(int levelIndex) {
    for (const Experiment* experiment : m_experiments) {
        if (experiment->state != Experiment::State::Running) {
            continue;
        }
        // Asks each running experiment for this level's puzzle instead of using
        // getRunningExperiment, so one that gives no positive id lets the next one, and then the
        // apply list, decide.
        const int32_t puzzleId = experiment->getPuzzleId(levelIndex);
        if (puzzleId > 0) {
            engine::logAt(engine::LogLevel::Info, "Use varient puzzle id: %d at index:%d from exp: %s", puzzleId,
                          levelIndex, experiment->name.c_str());
            return puzzleId;
        }
    }
    // Makes the lookup work even when preloadTests has not run yet or the player goes back to a
    // lower level.
    loadApplyListIfNeed(levelIndex);
    if (auto it = m_applyList.find(levelIndex); it != m_applyList.end()) {
        engine::logAt(engine::LogLevel::Info, "Use varient puzzle id: %d at index:%d from apply list", it->second,
                      levelIndex);
        return it->second;
    }
    return 0;
}

DataRef* ABTestingManagerImpl::loadPuzzleData(int puzzleId) {
    return m_db.queryPuzzleData(puzzleId);
}

} // namespace tessera
