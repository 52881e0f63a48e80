#pragma once

#include "framework/scene/DialogBase.h"

#include "social/LeaderboardContent.h"

class LeaderboardTags;

/// The full-screen leaderboard: the tab bar, the weekly and the all-time board, and the player's own row.
/// Opened with tessera::show<LeaderboardDialog>(delay); keeps the banner on screen while it is open.
/// Main thread only.
class LeaderboardDialog : public tessera::DialogBase, public LeaderboardContentListener {
public:
    using tessera::DialogBase::init;
    using tessera::DialogBase::showEnterAnimation;
    using tessera::DialogBase::showExitAnimation;

    void onEnter() override;
    void onExit() override;
    void makeContent() override;
    void showEnterAnimation(float delay) override;
    void showExitAnimation() override;
    void onLoadRankUsersFinished(bool ok) override;

    /// The own row for the board shown: rank or medal, avatar, name and best.
    void updateSelfInfo();
    /// The spinner on the own row while its rank is not known.
    void loadingAnimation(bool on);
    void switchToLeaderboard(int index);
    /// Nothing: the views keep their own countdown.
    void updateTopInfo() {}

    [[nodiscard]] LeaderboardContent* getContent(int index) const { return contents[index]; }
    [[nodiscard]] int getCurrent() const { return current; }

private:
    LeaderboardContent* contents[2] = {nullptr, nullptr};
    int current = 0;
    engine::Node* m_self = nullptr;
    LeaderboardTags* m_tags = nullptr;
    bool m_bannerWasShowing = false;
};
