/*
 * Stores experiments, the puzzle chosen for each level index, puzzle data and integer preferences
 * in one SQLite file, with a table for each. An experiment's map travels as a MessagePack blob:
 * insertExperiment encodes it and queryOngoingExperiment decodes it, ending any experiment whose
 * blob is unreadable. The tables are not tied together by foreign keys, so removing a puzzle
 * leaves the experiments and level entries that name it.
 */
#include "analytics/ExperimentDB.h"

#include "engine/base/Log.h"

#include "framework/util/StringUtils.h"

#include "analytics/DataRef.h"
#include "analytics/detail/JsonInt32.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

namespace {

constexpr int kSchemaVersion = 1;

/// The puzzle map as the stored MessagePack array of [level, puzzle id] pairs, in level order so that the
/// same map always gives the same bytes.
std::vector<uint8_t> encodeConf(const PuzzleMap& map) {
    // The hash map's order is unspecified, hence the sort: {7: 70, 3: 30} is stored as
    // [[3,30],[7,70]]. An empty map still encodes to a one-byte empty array, which decodes as
    // valid, unlike a NULL blob.
    std::vector<std::pair<int32_t, int32_t>> pairs(map.begin(), map.end());
    std::sort(pairs.begin(), pairs.end());
    nlohmann::json conf = nlohmann::json::array();
    for (const auto& [level, puzzleId] : pairs) {
        conf.push_back({level, puzzleId});
    }
    return nlohmann::json::to_msgpack(conf);
}

/// False when the bytes are not an array of integer pairs; map is then left partly filled.
bool decodeConf(const uint8_t* bytes, int size, PuzzleMap& map) {
    if (bytes == nullptr || size <= 0) {
        return false;
    }
    // Strict mode refuses bytes left over after the array, and with exceptions off a failure gives
    // a discarded value that the array test catches.
    const nlohmann::json conf = nlohmann::json::from_msgpack(bytes, bytes + size, true, false);
    if (!conf.is_array()) {
        return false;
    }
    for (const nlohmann::json& pair : conf) {
        if (!pair.is_array() || pair.size() != 2) {
            return false;
        }
        const std::optional<int32_t> level = tessera::detail::asInt32(pair[0]);
        const std::optional<int32_t> puzzleId = tessera::detail::asInt32(pair[1]);
        if (!level || !puzzleId) {
            return false;
        }
        // If a level occurs twice, the later pair wins.
        map[*level] = *puzzleId;
    }
    return true;
}

} // namespace

ExperimentDB* ExperimentDB::shared() {
    static ExperimentDB* instance = new ExperimentDB();
    return instance;
}

ExperimentDB::ExperimentDB() : tessera::BaseDbHelper(kSchemaVersion) {
    // A damaged file would fail every later call quietly: it is kept aside and the client starts over.
    m_keepDamagedAside = true;
    // Opened from this constructor, so virtual calls made while opening reach this class's table
    // methods; from the base constructor they would not.
    open("abtesting.db");
}

ExperimentDB::~ExperimentDB() = default;

void ExperimentDB::createTables() {
    execSql("CREATE TABLE IF NOT EXISTS experiments (id INTEGER NOT NULL PRIMARY KEY,name TEXT,start INTEGER NOT "
            "NULL,end INTEGER NOT NULL,groupName TEXT NOT NULL,conf BLOB,state INTEGER NOT NULL DEFAULT 0);");
    execSql("CREATE TABLE IF NOT EXISTS apply_list (idx INTEGER NOT NULL PRIMARY KEY,puzzle_id INTEGER NOT NULL);");
    execSql("CREATE TABLE IF NOT EXISTS puzzles (id INTEGER NOT NULL PRIMARY KEY,data BLOB);");
    execSql("CREATE TABLE IF NOT EXISTS prefs (k TEXT NOT NULL PRIMARY KEY,v INTEGER NOT NULL DEFAULT 0);");
}

void ExperimentDB::updateTables(int /*oldVersion*/) {}

// A plain INSERT: an id that is already stored violates the primary key, so the existing row stays
// as it is.
bool ExperimentDB::insertExperiment(Experiment* experiment) {
    return execSql("INSERT INTO experiments (id, name, start, end, groupName, conf, state) VALUES (?,?,?,?,?,?,?)",
                   experiment->id, experiment->name, experiment->scopeMin, experiment->scopeMax, experiment->groupName,
                   encodeConf(experiment->puzzleMap), static_cast<int>(experiment->state));
}

void ExperimentDB::queryOngoingExperiment(engine::RefVector<Experiment>& list) {
    // Collects the rows to end, because updating the table while the SELECT is still stepping
    // through it could disturb the scan. The vector's reference keeps each one alive past the
    // release in the loop.
    engine::RefVector<Experiment> undecodable;
    {
        std::unique_ptr<tessera::Cursor> cursor =
            query("SELECT id, name, start, end, groupName, conf, state  FROM experiments WHERE state < ?",
                  static_cast<int>(Experiment::State::Ended));
        while (cursor->next()) {
            auto* experiment = new Experiment();
            experiment->id = cursor->getInt(0);
            experiment->name = cursor->getString(1);
            experiment->scopeMin = cursor->getInt(2);
            experiment->scopeMax = cursor->getInt(3);
            experiment->groupName = cursor->getString(4);
            int size = 0;
            const uint8_t* conf = cursor->getBlob(5, size);
            // The query already excludes 3 and above, so the clamp matters for negative values: a
            // stored -1 becomes 0, New, instead of a value outside the enum.
            const int state = std::clamp(cursor->getInt(6), 0, static_cast<int>(Experiment::State::Ended));
            experiment->state = static_cast<Experiment::State>(state);
            if (decodeConf(conf, size, experiment->puzzleMap)) {
                list.pushBack(experiment);
            } else {
                undecodable.pushBack(experiment);
            }
            experiment->release();
        }
    }
    // Written once the query's statement is finalized.
    for (Experiment* experiment : undecodable) {
        engine::logAt(engine::LogLevel::Error, "Experiment %d: its stored puzzle map does not decode; ended",
                      experiment->id);
        // An ended row no longer matches the query above, so once the update is stored the
        // experiment is not loaded or logged again.
        experiment->state = Experiment::State::Ended;
        updateExperimentState(experiment);
    }
}

// Writes whatever state the object holds; keeping it from going backwards is up to the caller.
bool ExperimentDB::updateExperimentState(Experiment* experiment) {
    return execSql("UPDATE experiments SET state=? WHERE id=? ", static_cast<int>(experiment->state), experiment->id);
}

void ExperimentDB::insertApplyList(const std::map<int32_t, int32_t>& entries) {
    // Without rows the statement would end at VALUES, which is a syntax error.
    if (entries.empty()) {
        return;
    }
    std::string sql = "INSERT OR REPLACE INTO apply_list(idx, puzzle_id) VALUES";
    bool first = true;
    // All rows go into one statement, so they are stored together or not at all: {3: 30, 4: 40}
    // gives VALUES(3, 30),(4, 40). Only integers are joined into the text, so no quoting is
    // needed.
    for (const auto& [idx, puzzleId] : entries) {
        if (!first) {
            sql += ",";
        }
        first = false;
        sql += "(" + std::to_string(idx) + ", " + std::to_string(puzzleId) + ")";
    }
    execSql(sql);
}

int ExperimentDB::queryAppliedPuzzleId(int idx) {
    return queryInt("SELECT puzzle_id FROM apply_list WHERE idx=?", idx);
}

// Merges into the given map: stored entries from fromIdx on overwrite equal keys, and the others
// stay.
void ExperimentDB::queryApplyList(int fromIdx, PuzzleMap& map) {
    std::unique_ptr<tessera::Cursor> cursor = query("SELECT idx, puzzle_id FROM apply_list WHERE idx>=?", fromIdx);
    while (cursor->next()) {
        map[cursor->getInt(0)] = cursor->getInt(1);
    }
}

// A puzzle id that is already stored keeps its old data; removePuzzle has to come first to replace
// it.
void ExperimentDB::insertPuzzle(int id, tessera::DataRef* data) {
    execSql("INSERT INTO puzzles(id, data) VALUES(?, ?)", id, data);
}

bool ExperimentDB::isPuzzleCached(int id) {
    return queryInt("SELECT COUNT(1) FROM puzzles WHERE id=?", id) > 0;
}

bool ExperimentDB::isPuzzleCached(const std::vector<int32_t>& ids) {
    // COUNT sees each stored row once however often IN names it. For {5, 5, 9} with both puzzles
    // stored the count is 2, which matches the two distinct ids but not the three given.
    std::vector<int32_t> distinct = ids;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // Nothing to fetch counts as cached, which fits an experiment with an empty map; it also
    // avoids an empty IN list.
    if (distinct.empty()) {
        return true;
    }
    const std::string list = tessera::join(distinct.begin(), distinct.end(), ",");
    return queryInt("SELECT COUNT(1) FROM puzzles WHERE id IN (" + list + ")") == static_cast<int>(distinct.size());
}

tessera::DataRef* ExperimentDB::queryPuzzleData(int id) {
    std::unique_ptr<tessera::Cursor> cursor = query("SELECT data FROM puzzles WHERE id=?", id);
    if (!cursor->next()) {
        return nullptr;
    }
    int size = 0;
    const uint8_t* bytes = cursor->getBlob(0, size);
    // The blob's memory belongs to the cursor, which is destroyed on return, so the bytes are
    // copied. A row without data gives an empty DataRef, while null means there is no row.
    return tessera::DataRef::copy(bytes, bytes != nullptr ? static_cast<size_t>(size) : 0);
}

bool ExperimentDB::removePuzzle(int id) {
    return execSql("DELETE FROM puzzles WHERE id=?", id);
}

int ExperimentDB::queryPrefs(const std::string& k) {
    return queryInt("SELECT v FROM prefs WHERE k=?", k);
}

void ExperimentDB::updatePrefs(const std::string& k, int v) {
    // The key is the primary key, so an existing value is replaced and never duplicated.
    execSql("INSERT OR REPLACE INTO prefs(k, v) VALUES (?, ?)", k, v);
}
