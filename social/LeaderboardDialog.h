#pragma once

#include "framework/scene/DialogBase.h"

#include "social/LeaderboardContent.h"

#include <memory>

class LeaderboardHintDialog;
class LeaderboardTags;

/// The full-screen leaderboard: the tab bar, the weekly and the all-time board, and the player's own row.
/// Opened with tessera::show<LeaderboardDialog>(delay); keeps the banner on screen while it is open. The own
/// row opens the profile editor; a nameless player's first visit shows the hint that invites them to it.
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
    /// The open first-visit hint; null when none.
    [[nodiscard]] LeaderboardHintDialog* getHintDialog() const { return m_hint; }

private:
    void openProfileEditor();
    void showFirstVisitHint();
    /// After a profile change: the own row and both boards, bypassing the throttle.
    void reloadAfterProfile();

    LeaderboardContent* contents[2] = {nullptr, nullptr};
    int current = 0;
    engine::Node* m_self = nullptr;
    LeaderboardTags* m_tags = nullptr;
    LeaderboardHintDialog* m_hint = nullptr;
    bool m_bannerWasShowing = false;
    // Expires with the dialog: the hint and the profile editor live in the scene and may outlast it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
