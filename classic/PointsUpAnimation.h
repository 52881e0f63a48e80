#pragma once

#include "framework/scene/DialogBase.h"

#include "bridge/AdListener.h"

#include <functional>

/// The page of a points-level rise: the new multiplier, the round reached, and a coin reward (5 coins at once,
/// or 50 after rewarded video 9) paid into the piggy bank. Shown by PointsManager at z 500 of the scene on
/// screen; its exit callback belongs to PointsManager. Its init fails when the layout cannot be built.
/// Listens for ads while it is in a scene. Main thread only.
class PointsUpAnimation : public tessera::DialogBase, public AdListener {
public:
    static constexpr int kClaimCoins = 5;
    static constexpr int kVideoCoins = 50;
    static constexpr int kVideoAmountShown = 10;
    static constexpr kAdUnit kVideoUnit = 9;
    static constexpr kAdUnit kClaimInterstitial = 3;

    using tessera::DialogBase::init;
    bool init(float delay) override;
    void makeContent() override;
    using tessera::DialogBase::showEnterAnimation;
    using tessera::DialogBase::showExitAnimation;
    void showEnterAnimation(float delay) override;
    void showExitAnimation() override;
    void onEnter() override;
    void onExit() override;

    void onRewardReceived(kAdUnit unit) override;
    /// Past points level 2 or after more than 4 finished games, asks for interstitial 3; then runs `then` at
    /// once, not waiting for the ad.
    void showAdIfNeed(const std::function<void()>& then);
    /// Pays `coins` into the piggy bank; with a bank on screen the coins fly to it and it shows the amount.
    void showCoinAnimation(int coins);

private:
    void claim();
};
