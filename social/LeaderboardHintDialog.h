#pragma once

#include "framework/scene/DialogBase.h"

/// The first-visit hint over the leaderboard of a player without a name: the player's weekly row with a
/// bouncing arrow and the invitation to set up a profile. Reports 1 when the row is tapped, 0 when closed.
/// Created with tessera::show<LeaderboardHintDialog>(0.0f). Main thread only.
class LeaderboardHintDialog : public tessera::DialogBase {
public:
    static constexpr int kResultClosed = 0;
    static constexpr int kResultOwnRow = 1;

    using tessera::DialogBase::init;
    using tessera::DialogBase::showEnterAnimation;
    using tessera::DialogBase::showExitAnimation;

    void makeContent() override;
    void showEnterAnimation(float delay) override;
    void showExitAnimation() override;

    /// The weekly own row again, after the board's first page came.
    void updateSelfInfo();
};
