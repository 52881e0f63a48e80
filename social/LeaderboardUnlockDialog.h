#pragma once

#include "framework/scene/DialogBase.h"

/// The one-time notice that the leaderboards are open; its button dismisses it. The classic scene shows it
/// and opens the leaderboard when it leaves. Main thread only.
class LeaderboardUnlockDialog : public tessera::DialogBase {
public:
    using tessera::DialogBase::init;
    using tessera::DialogBase::showEnterAnimation;
    using tessera::DialogBase::showExitAnimation;

    void makeContent() override;
    void showEnterAnimation(float delay) override;
    void showExitAnimation() override;
};
