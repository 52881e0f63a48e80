#pragma once

#include "framework/scene/DialogBase.h"

#include "bridge/AdListener.h"

class Drawer;

/// The continue offer of a blocked board: the pieces that no longer fit, greyed, over the three single cells a
/// revive deals, and three choices: 60 coins, rewarded ad unit 11, or close. Reports 1 for a revive and 0 for
/// the close (the first result only). Listens to the ad manager while it is in a scene. Main thread only.
class ContinueDialog : public tessera::DialogBase, public AdListener {
public:
    using tessera::DialogBase::init;
    using tessera::DialogBase::showEnterAnimation;
    using tessera::DialogBase::showExitAnimation;

    static constexpr int kPrice = 60;
    static constexpr int kReviveAdUnit = 11;

    /// drawer: the tray whose pieces are shown; borrowed for the build only, may be null.
    bool init(Drawer* drawer, float delay);
    void makeContent() override;
    /// The copies of the tray's pieces and the three single cells, inside "drawer".
    void showDrawerContent();
    /// The coin button stays untouchable until "anim/continue_dialog_enter" calls "coin_show".
    void showEnterAnimation(float delay) override;
    void showExitAnimation() override;
    void onEnter() override;
    void onExit() override;
    /// Unit 11 revives; every other unit is someone else's.
    void onRewardReceived(kAdUnit unit) override;

    Drawer* drawer = nullptr;
    bool closedByButton = false;

private:
    void onCoinButton();
    bool m_listening = false;
};
