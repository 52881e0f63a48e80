/*
 * Keeps tangram progress in two SQL tables and mirrors it in memory, so that questions about it
 * seldom reach the database. loadData() fills the id sets and the total, while a picture's count
 * is read from its table on the first request. New finishes go through saveFinished(), which
 * updates tables and mirrors together, and updateData() replays a downloaded save through that
 * same path. Whether a picture is unlocked is worked out from the picture before it, not from the
 * stored unlock marks.
 */
#include "tangram/TangramUserData.h"

#include "analytics/Stats.h"
#include "engine/base/Clock.h"
#include "services/db/Cursor.h"
#include "services/db/DbHelper.h"
#include "shell/Settings.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramPuzzleData.h"
#include "tangram/TangramPuzzleStore.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// Any integer; 0 for anything else (a downloaded value read as far as it goes).
int asInt(const json& v) {
    if (v.is_number_integer()) {
        const int64_t n = v.get<int64_t>();
        // A value beyond 32 bits becomes 0 instead of wrapping: 3000000000 reads 0.
        return n < INT32_MIN || n > INT32_MAX ? 0 : static_cast<int>(n);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The range is checked before the cast, which is undefined for a double that does not fit;
        // 3.9 reads 3.
        return d < INT32_MIN || d > INT32_MAX ? 0 : static_cast<int>(d);
    }
    return 0;
}

// Event names count positions from 1: the picture at index 0 gives "BV_unlock_1".
std::string positionEvent(const char* prefix, const TangramBigPuzzle* big) {
    return prefix + std::to_string(TangramPuzzleStore::shared()->indexOf(big) + 1);
}

} // namespace

TangramUserData* TangramUserData::shared() {
    // Never deleted, so code that runs during process exit can still use it.
    static TangramUserData* instance = new TangramUserData();
    return instance;
}

TangramUserData::TangramUserData() {
    loadData();
}

void TangramUserData::loadData() {
    DbHelper* db = DbHelper::shared();
    m_totalFinished = db->queryInt("SELECT COUNT(1) FROM tangram_small WHERE finish_count > 0");
    {
        auto cursor = db->query("SELECT big_id FROM tangram_big WHERE finish_at > 0;");
        while (cursor->next()) {
            m_finished.insert(cursor->getInt(0));
        }
    }
    auto cursor = db->query("SELECT big_id FROM tangram_big WHERE unlocked > 0;");
    while (cursor->next()) {
        m_unlocked.insert(cursor->getInt(0));
    }
}

void TangramUserData::clearData() {
    // loadData() only inserts into the sets, so they are emptied first; the counts refill picture
    // by picture on request.
    m_finished.clear();
    m_unlocked.clear();
    m_finishedCounts.clear();
    m_totalFinished = 0;
    loadData();
}

bool TangramUserData::isFinished(const TangramBigPuzzle* puzzle) {
    if (puzzle == nullptr) {
        return false;
    }
    // The count decides as well: a picture with enough small puzzles stored is finished even when
    // its id is not in the set.
    return m_finished.count(puzzle->getId()) > 0 || getFinishedCount(puzzle) >= puzzle->getCount();
}

bool TangramUserData::isFinished(const TangramPuzzleData* puzzle) {
    if (puzzle == nullptr) {
        return false;
    }
    const TangramBigPuzzle* big = puzzle->getBigPuzzle();
    // Without a picture, or with picture id 0, there is no stored progress (saveFinished() skips
    // these too), so the puzzle reads as finished.
    if (big == nullptr || big->getId() == 0) {
        return true;
    }
    // The count is read as a prefix of the indexes: 3 finished means that indexes 0, 1 and 2 are
    // done.
    return isFinished(big) || puzzle->getIndex() < getFinishedCount(big);
}

int TangramUserData::getFinishedCount(const TangramBigPuzzle* puzzle) {
    if (puzzle == nullptr) {
        return 0;
    }
    const int id = puzzle->getId();
    auto it = m_finishedCounts.find(id);
    if (it == m_finishedCounts.end()) {
        // The reload writes an entry even when the table has no rows, so the second find always
        // succeeds.
        reloadFinishedCount(id);
        it = m_finishedCounts.find(id);
    }
    return it->second;
}

void TangramUserData::reloadFinishedCount(int bigId) {
    m_finishedCounts[bigId] =
        DbHelper::shared()->queryInt("SELECT COUNT(1) FROM tangram_small WHERE finish_count > 0 AND big_id = ?", bigId);
}

bool TangramUserData::isUnlocked(const TangramBigPuzzle* puzzle) {
    // With no picture before it there is nothing to finish first. m_unlocked is not consulted.
    const TangramBigPuzzle* previous = TangramPuzzleStore::shared()->getPreviousBigPuzzle(puzzle);
    return previous == nullptr || isFinished(previous);
}

TangramBigPuzzle* TangramUserData::getNextLockedBigPuzzle() {
    for (const auto& big : TangramPuzzleStore::shared()->getBigPuzzles()) {
        if (!isUnlocked(big.get())) {
            return big.get();
        }
    }
    return nullptr;
}

void TangramUserData::saveFinished(const TangramPuzzleData* puzzle, int seconds, int hints) {
    if (puzzle == nullptr) {
        return;
    }
    const TangramBigPuzzle* big = puzzle->getBigPuzzle();
    const int id = big != nullptr ? big->getId() : 0;
    if (id == 0) {
        return;
    }
    const int index = puzzle->getIndex();
    // The helper binds 32-bit integers: seconds fit until 2038.
    const auto now = static_cast<int>(engine::wallclock::now());
    DbHelper* db = DbHelper::shared();
    // A replay, meaning an index below the count or a picture already finished, leaves tables and
    // totals alone and only sends the event at the end.
    if (m_finished.count(id) == 0 && index >= getFinishedCount(big)) {
        const bool ran = db->execSql(
            "INSERT or ignore INTO tangram_small (big_id, sub_idx, best_time, finish_at, finish_count) VALUES "
            "(?,?,?,?,?)",
            id, index, seconds, now, 1);
        // An ignored insert means the row was there already: it is counted.  A failed statement still
        // counts this session's finish, so the player is not held back by a database error.
        if (!ran || db->getChanges() > 0) {
            m_finishedCounts[id] += 1;
            m_totalFinished += 1;
        }
        // Indexes start at 0: in a picture of 7, index 6 is the last one and finishes it.
        if (index + 1 >= big->getCount()) {
            db->execSql("INSERT or ignore INTO tangram_big (big_id, finish_at) VALUES(?,?)", id, now);
            m_finished.insert(id);
            Stats::onEvent(positionEvent("BV_finish_big_", big));
        }
    }
    Stats::onEvent("Game_bv_finish", json{{"lv", puzzle->getStatKey()},
                                          {"release", TangramPuzzleStore::shared()->getReleaseTag()},
                                          {"duration", seconds},
                                          {"hint", hints}});
}

void TangramUserData::unlockBigPuzzle(const TangramBigPuzzle* puzzle) {
    if (puzzle == nullptr) {
        return;
    }
    DbHelper::shared()->execSql("INSERT or ignore INTO tangram_big (big_id, unlocked) VALUES(?,?);", puzzle->getId(), 1);
    m_unlocked.insert(puzzle->getId());
    Stats::onEvent(positionEvent("BV_unlock_", puzzle));
}

json TangramUserData::getSavedDataByJson() {
    if (Settings::getBool(Settings::kFirstTangram, true)) {
        return nullptr;
    }
    json finished = json::array();
    int currentId = 0;
    const TangramBigPuzzle* current = nullptr;
    for (const auto& big : TangramPuzzleStore::shared()->getBigPuzzles()) {
        // Pictures open in order, so the first locked one ends the walk. With picture 1 finished
        // and 3 small puzzles done in picture 2, the result is finishedBigIds [1], currentBigId 2,
        // maxCurrentSubIndex 3.
        if (!isUnlocked(big.get())) {
            break;
        }
        current = big.get();
        currentId = big->getId();
        if (isFinished(big.get())) {
            finished.push_back(big->getId());
        }
    }
    return json{{"finishedBigIds", std::move(finished)},
                {"currentBigId", currentId},
                {"maxCurrentSubIndex", current != nullptr ? getFinishedCount(current) : 0}};
}

void TangramUserData::updateData(const json& value) {
    if (!value.is_object()) {
        return;
    }
    TangramPuzzleStore* store = TangramPuzzleStore::shared();
    // Replays the first upTo small puzzles as finishes of 1 second without hints. The callers set
    // the count to 0 beforehand, so saveFinished() tries every index: with rows 0 to 2 stored and
    // upTo 5, the first three inserts are ignored and rows 3 and 4 are new.
    auto restore = [&](TangramBigPuzzle* big, int upTo, bool clearFirstTangram) {
        big->loadData([&](bool ok) {
            if (!ok || big->getData() == nullptr) {
                return;
            }
            const auto& subs = big->getData()->getSubPuzzles();
            // A finished picture passes INT32_MAX, so the picture's own count and its loaded list
            // are what end the loop.
            for (int i = 0; i < upTo && i < big->getCount() && i < static_cast<int>(subs.size()); ++i) {
                if (clearFirstTangram) {
                    Settings::set(Settings::kFirstTangram, false);
                }
                saveFinished(subs[static_cast<size_t>(i)].get(), 1, 0);
            }
        });
        // The restore counted from 0 over rows that may have existed: take the count the table holds.
        reloadFinishedCount(big->getId());
    };

    if (auto it = value.find("finishedBigIds"); it != value.end() && it->is_array()) {
        for (const json& element : *it) {
            Settings::set(Settings::kFirstTangram, false);
            const int id = asInt(element);
            TangramBigPuzzle* big = store->getBigPuzzleById(id);
            if (m_finished.count(id) > 0 || big == nullptr) {
                continue;
            }
            m_finishedCounts[id] = 0;
            restore(big, INT32_MAX, false);
        }
    }
    auto current = value.find("currentBigId");
    auto maxSub = value.find("maxCurrentSubIndex");
    if (current != value.end() && maxSub != value.end()) {
        const int id = asInt(*current);
        const int m = asInt(*maxSub);
        TangramBigPuzzle* big = store->getBigPuzzleById(id);
        // A picture already finished here is left alone, so an older save cannot reset its count.
        if (big != nullptr && !isFinished(big) && m >= 0) {
            m_finishedCounts[id] = 0;
            if (big->getCount() > 0) {
                restore(big, m, true);
            } else {
                reloadFinishedCount(id);
            }
        }
    }
    // Totals and finished pictures as the table now holds them.
    m_totalFinished = DbHelper::shared()->queryInt("SELECT COUNT(1) FROM tangram_small WHERE finish_count > 0");
}
