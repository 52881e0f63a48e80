/*
 * Fetches the leaderboards page by page, uploads the player's score and works out when the week
 * ends. LeaderboardManager owns one LeaderboardData per type, and each of those holds its rows and
 * reports to a listener. A first-page load may start with a score upload: submitScore records the
 * outcome in the settings, then loadTopUsers runs again and sends the request. The loading flag
 * lets one request run at a time per board and covers that upload too; a forced reload that
 * arrives meanwhile is remembered and started by finishRequest.
 */
#include "social/LeaderboardManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

#include "framework/util/JsonUtils.h"
#include "services/net/NetworkUtils.h"

#include "classic/StateManager.h"
#include "shell/Settings.h"
#include "social/AccountStore.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace {

const std::map<LeaderboardManager::Type, std::string> kLeaderboardTypeNames = {
    {LeaderboardManager::kWeekly, "weekly"},
    {LeaderboardManager::kAllTime, "normal"},
};

constexpr int kPageSize = 100;
constexpr size_t kMaxRows = 1000;
constexpr float kReloadSeconds = 30.f;

const std::string& typeName(LeaderboardManager::Type type) {
    return kLeaderboardTypeNames.at(type);
}

double wallSeconds() {
    return static_cast<double>(engine::wallclock::nowMs()) / 1000.0;
}

// A number inside T's range (booleans count as 0 and 1); anything else leaves `out` alone.
template <typename T> void readNumber(const nlohmann::json& j, const char* key, T& out) {
    const auto it = j.find(key);
    if (it == j.end()) {
        return;
    }
    if (it->is_boolean()) {
        out = it->get<bool>() ? 1 : 0;
        return;
    }
    if (it->is_number_integer()) {
        if (it->is_number_unsigned()) {
            const auto v = it->get<uint64_t>();
            if (v <= static_cast<uint64_t>(std::numeric_limits<T>::max())) {
                out = static_cast<T>(v);
            }
            return;
        }
        const auto v = it->get<int64_t>();
        if (v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max()) {
            out = static_cast<T>(v);
        }
        return;
    }
    // For a 32-bit T the accepted floats run from -2147483648 up to, but not including,
    // 2147483648, and the fraction is cut off: 12.7 becomes 12. The upper bound is written as
    // -min(), which needs a signed T.
    if (it->is_number_float()) {
        const double v = it->get<double>();
        // The upper bound is exclusive: max() + 1 is exact as a double, max() may not be.
        if (std::isfinite(v) && v >= static_cast<double>(std::numeric_limits<T>::min()) &&
            v < -static_cast<double>(std::numeric_limits<T>::min())) {
            out = static_cast<T>(v);
        }
    }
}

void readString(const nlohmann::json& j, const char* key, std::string& out) {
    const auto it = j.find(key);
    if (it != j.end() && it->is_string()) {
        out = it->get<std::string>();
    }
}

std::vector<RankUser> readRows(const nlohmann::json& reply, const char* key) {
    std::vector<RankUser> rows;
    const auto it = reply.find(key);
    if (it == reply.end() || !it->is_array()) {
        return rows;
    }
    rows.reserve(it->size());
    for (const nlohmann::json& row : *it) {
        // A row that is not an object still becomes a default entry, so the count matches what the
        // server sent; both noMore and the next page's range depend on that count.
        rows.push_back(row.get<RankUser>());
    }
    return rows;
}

} // namespace

void from_json(const nlohmann::json& j, RankUser& user) {
    if (!j.is_object()) {
        return;
    }
    readNumber(j, "id", user.id);
    readNumber(j, "score", user.score);
    readNumber(j, "rank", user.rank);
    readString(j, "name", user.name);
    readString(j, "avatar", user.avatar);
}

LeaderboardManager* LeaderboardManager::shared() {
    static auto* instance = new LeaderboardManager();
    return instance;
}

LeaderboardManager::LeaderboardManager() {
    getLeaderboardData(kWeekly);
    getLeaderboardData(kAllTime);
}

LeaderboardData* LeaderboardManager::getLeaderboardData(Type type) {
    // The slot is created empty on first use, and again after clearData. The board lives on the
    // heap, so the pointer handed out stays valid as the map changes.
    std::unique_ptr<LeaderboardData>& board = m_boards[type];
    if (!board) {
        board = std::make_unique<LeaderboardData>(type);
    }
    return board.get();
}

void LeaderboardManager::submitScore(int score, const std::function<void(bool)>& done) {
    if (!AccountStore::shared()->hasName()) {
        engine::log("User doesn't have a name");
        if (done) {
            done(false);
        }
        return;
    }
    tessera::NetworkUtils::POST("user/ranking", nlohmann::json{{"score", score}},
                                [done](bool ok, const std::string& body) {
                                    // Stored before done runs: loadTopUsers reads this setting on
                                    // its second pass and would otherwise upload again.
                                    Settings::set(Settings::kLastUploadRecordsSuccess, ok);
                                    engine::log("submitScore => %s", body.c_str());
                                    if (done) {
                                        done(ok);
                                    }
                                });
}

int LeaderboardManager::getBestScore(Type type) const {
    // The current score counts too: with 500 in the saved data now and a stored best of 420 the
    // result is 500. A negative current score counts as 0.
    const int running = std::max(0, StateManager::shared()->getSavedData().curScore);
    const int best =
        type == kWeekly ? StateManager::shared()->getBestOfThisWeek() : StateManager::shared()->getBestOfAll();
    return std::max(running, best);
}

bool LeaderboardManager::isHinted() const {
    return Settings::getBool(Settings::kLeaderBoardHint, false);
}

bool LeaderboardManager::isShowHintable() const {
    if (isHinted() || Settings::getInt(Settings::kFinishCount, 0) < 3) {
        return false;
    }
    return getBestScore(kWeekly) > 0;
}

void LeaderboardManager::showHinting() {
    // Stores the flag that makes isShowHintable answer false; displays nothing itself.
    Settings::set(Settings::kLeaderBoardHint, true);
}

void LeaderboardManager::clearData() {
    for (auto& [type, board] : m_boards) {
        // Kept rather than destroyed, since a request under way holds a raw pointer to its board
        // and will still write to it when the reply comes.
        m_retired.push_back(std::move(board));
    }
    m_boards.clear();
}

int LeaderboardManager::getRemainTimeThisWeek(long t) {
    const auto start = static_cast<std::time_t>(t);
    std::tm next = engine::timezone::toLocal(start);
    // tm_wday counts from Sunday as 0, so this lands on the coming Sunday's midnight. Wednesday
    // the 31st gives 31 + 7 - 3 = 35, and a Sunday gives the one a week later, not the same day.
    next.tm_mday += 7 - next.tm_wday;
    // The conversion back normalises the day past the month's end and decides daylight saving itself.
    next.tm_hour = 0;
    next.tm_min = 0;
    next.tm_sec = 0;
    next.tm_isdst = -1;
    return static_cast<int>(engine::timezone::fromLocal(next) - start);
}

void LeaderboardData::loadTopUsers(bool force) {
    if (loading) {
        // A forced call is not lost: the running request starts it through finishRequest. The
        // listener still gets its answer now, with false meaning no new rows.
        m_forcedPending = m_forcedPending || force;
        notifyTop(false);
        return;
    }
    // lastLoad is set when a page arrives, so a failed load does not hold back the next. After a
    // load at 100 s, an unforced call at 120 s is refused and one at 130 s goes out.
    if (!force && static_cast<float>(wallSeconds() - lastLoad) < kReloadSeconds) {
        notifyTop(false);
        return;
    }
    // noMore is reset by the reply: a failed first page keeps the board as it was.
    loading = true;
    LeaderboardManager* manager = LeaderboardManager::shared();
    const int best = manager->getBestScore(type);

    if (AccountStore::shared()->hasName() && !Settings::getBool(Settings::kLastUploadRecordsSuccess, false)) {
        manager->submitScore(best, [this, force](bool ok) {
            loading = false;
            if (ok) {
                // This load is as fresh as a forced one that waited for the submission.
                const bool forced = force || m_forcedPending;
                m_forcedPending = false;
                loadTopUsers(forced);
                return;
            }
            notifyTop(false);
            finishRequest();
        });
        return;
    }

    const std::string path =
        "user/ranking/top/" + std::to_string(kPageSize) + "?type=" + typeName(type) + "&score=" + std::to_string(best);
    tessera::NetworkUtils::GET(path, [this](bool ok, const std::string& body) {
        if (ok) {
            const nlohmann::json reply = tessera::parseJson(body);
            if (reply.is_object()) {
                rows = readRows(reply, "top");
                readNumber(reply, "rank", rank);
                readNumber(reply, "ts", ts);
                noMore = rows.size() < static_cast<size_t>(kPageSize);
                lastLoad = wallSeconds();
            } else {
                // A garbled page must not wipe the rows or hold back the next load.
                engine::logAt(engine::LogLevel::Error, "Leaderboard: the first page of '%s' is not a JSON object",
                              typeName(type).c_str());
                ok = false;
            }
        }
        // Sent while loading is still set, so a forced reload asked for by the listener is queued
        // instead of starting inside its own callback.
        notifyTop(ok);
        loading = false;
        finishRequest();
    });
}

void LeaderboardData::loadMoreUsers() {
    if (loading || noMore || rows.size() >= kMaxRows) {
        notifyMore(false);
        return;
    }
    loading = true;
    const size_t n = rows.size();
    // Ranks count from 1: with 100 rows held this asks for 101 to 200.
    const std::string path = "user/ranking/range?type=" + typeName(type) + "&low=" + std::to_string(n + 1) +
                             "&high=" + std::to_string(n + kPageSize);
    tessera::NetworkUtils::GET(path, [this](bool ok, const std::string& body) {
        if (ok) {
            const nlohmann::json reply = tessera::parseJson(body);
            if (reply.is_object()) {
                std::vector<RankUser> page = readRows(reply, "range");
                // An exactly full last page leaves noMore unset, so one more request, answered
                // with fewer rows, ends the board.
                if (page.size() < static_cast<size_t>(kPageSize)) {
                    noMore = true;
                }
                rows.insert(rows.end(), page.begin(), page.end());
            } else {
                engine::logAt(engine::LogLevel::Error, "Leaderboard: a page of '%s' is not a JSON object",
                              typeName(type).c_str());
                ok = false;
            }
        }
        notifyMore(ok);
        loading = false;
        finishRequest();
    });
}

void LeaderboardData::finishRequest() {
    // The listener may have started a new load already, in which case the pending reload waits for
    // that one. The flag is cleared before the call, so several forced requests end in one reload.
    if (!loading && std::exchange(m_forcedPending, false)) {
        loadTopUsers(true);
    }
}

void LeaderboardData::notifyTop(bool ok) {
    if (listener != nullptr) {
        listener->onLoadTopUsersFinished(ok);
    }
}

void LeaderboardData::notifyMore(bool ok) {
    if (listener != nullptr) {
        listener->onLoadMoreUsersFinished(ok);
    }
}
