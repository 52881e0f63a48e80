#pragma once

#include <functional>

/// The leaderboards of classic scores on the game's server, process-wide; created on first use and never freed.
/// In this build it has no boards: a submitted score goes nowhere and the unlock notice is never due. Main thread
/// only.
class LeaderboardManager {
public:
    enum Type : int { kWeekly = 0, kAllTime = 1 };

    static LeaderboardManager* shared();

    /// Sends the score to both boards; done (when set) hears whether the server took it. Nothing in this build.
    void submitScore(int score, const std::function<void(bool)>& done);
    /// Whether the one-time notice that leaderboards exist should show now; false in this build.
    [[nodiscard]] bool isShowHintable() const;
    /// Remembers that the notice was shown; nothing in this build.
    void showHinting();

private:
    LeaderboardManager() = default;
};
