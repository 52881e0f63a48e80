#pragma once

#include "framework/scene/DialogBase.h"

#include "bridge/AdListener.h"

#include <functional>

namespace engine {
class Label;
}

/// The popup of a falling-block level-up: the level reached and a coin reward, 5 coins at once or 50 after
/// rewarded video 10; it pays at most once. Over the falling-block scene its exit sweeps a light over the
/// board. Listens for ads from entering until it is dismissed. Made with init(0.5); main thread only.
class TetrisLevelUpAnimation : public tessera::DialogBase, public AdListener {
public:
    static constexpr int kClaimCoins = 5;
    static constexpr int kVideoCoins = 50;
    static constexpr int kVideoAmountShown = 10;
    static constexpr kAdUnit kVideoUnit = 10;
    static constexpr kAdUnit kClaimInterstitial = 6;

    using tessera::DialogBase::init;
    using tessera::DialogBase::showEnterAnimation;
    using tessera::DialogBase::showExitAnimation;
    void makeContent() override;
    /// The label "label_round" ("LEVEL n") on the content root, 250 above its centre; null without a font.
    engine::Label* makeLevelLabel();
    /// The delay is not used: the page builds up over 1.15 s.
    void showEnterAnimation(float delay) override;
    void showExitAnimation() override;
    void onEnter() override;
    void onExit() override;

    /// Unit 10 pays 50 and dismisses, once; other units and reports after the popup closed are ignored.
    void onRewardReceived(kAdUnit unit) override;
    /// Above level 2, asks for interstitial 6; then runs `then` at once.
    void showAdIfNeed(const std::function<void()>& then);

private:
    void claim();
    void sweepBoard();
    void stopListening();

    bool m_paid = false;
    bool m_listening = false;
};
