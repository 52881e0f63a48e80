#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// One row of a board as the server sends it.
struct RankUser {
    int32_t id = 0;
    int32_t rank = 0;
    int32_t score = 0;
    std::string name;
    /// A URL or the name of a packaged picture.
    std::string avatar;
};

/// Tolerant: every key optional; numbers take any finite JSON number (or a boolean) inside the 32-bit range,
/// texts only strings; anything else leaves the field at its default.
void from_json(const nlohmann::json& j, RankUser& user);

/// The view that shows a board. Not owned by the board; it clears itself before it goes.
class LeaderboardListener {
public:
    virtual void onLoadTopUsersFinished(bool ok) = 0;
    virtual void onLoadMoreUsersFinished(bool ok) = 0;

protected:
    ~LeaderboardListener() = default;
};

class LeaderboardData;

/// The leaderboards of classic scores on the game's server, process-wide; created on first use and never freed.
/// Main thread only.
class LeaderboardManager {
public:
    enum Type : int { kWeekly = 0, kAllTime = 1 };

    static LeaderboardManager* shared();

    /// The board of that type; after clearData a fresh empty one. The pointer stays valid for the whole run,
    /// also once clearData has retired the board.
    LeaderboardData* getLeaderboardData(Type type);
    /// Sends the score to the server; done (when set) hears whether the server took it. A nameless account sends
    /// nothing and hears false.
    void submitScore(int score, const std::function<void(bool)>& done);
    /// The larger of the running classic game's score and the board's best (this week's or of all time).
    [[nodiscard]] int getBestScore(Type type) const;
    [[nodiscard]] bool isHinted() const;
    /// Whether the one-time notice that leaderboards exist should show now.
    [[nodiscard]] bool isShowHintable() const;
    /// Remembers that the notice was shown.
    void showHinting();
    /// Drops the boards (the account wipe). Boards handed out before stay readable; their late replies reach only
    /// them and their listeners.
    void clearData();
    /// Seconds from `t` to the start of the next Sunday in local time (a Sunday counts a whole week).
    [[nodiscard]] static int getRemainTimeThisWeek(long t);

private:
    LeaderboardManager();

    std::map<Type, std::unique_ptr<LeaderboardData>> m_boards;
    // Retired boards are kept: views and requests may still point at them.
    std::vector<std::unique_ptr<LeaderboardData>> m_retired;
};

/// One board: the rows loaded so far and its paging state. Owned by the manager, never freed.
class LeaderboardData {
public:
    explicit LeaderboardData(LeaderboardManager::Type boardType) : type(boardType) {}

    /// Loads the first page (100 rows). Refused (listener hears false at once) while a request is under way or,
    /// unforced, within 30 s of the last successful load; a refused forced load runs when the request ends.
    /// A named account whose last submission failed resubmits its best first.
    void loadTopUsers(bool force);
    /// Appends the next 100 rows, up to 1000; false at once while loading, at the end or at 1000 rows.
    void loadMoreUsers();

    LeaderboardManager::Type type;
    /// Wall-clock seconds of the last successful first page.
    double lastLoad = 0;
    /// The server's time of the last first page.
    int64_t ts = 0;
    bool loading = false;
    int32_t rank = 1;
    bool noMore = false;
    std::vector<RankUser> rows;
    LeaderboardListener* listener = nullptr;

private:
    void finishRequest();
    void notifyTop(bool ok);
    void notifyMore(bool ok);

    bool m_forcedPending = false;
};
