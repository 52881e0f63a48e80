#pragma once

#include "framework/scene/DialogBase.h"

#include "bridge/AdListener.h"

/// The reward for a finished picture: 100 coins at once, or the rewarded video of unit 15, whose 300 coins
/// the ad manager pays; the dialog then only closes. It reports no result: its opener acts when it leaves the
/// scene. Hears ad rewards only while in the scene. Main thread only.
class BigPictureDoneDialog : public tessera::DialogBase, public AdListener {
public:
    static constexpr int kCollectCoins = 100;
    static constexpr int kAdCoins = 300;
    static constexpr kAdUnit kAdUnitId = 15;

    void makeContent() override;
    void onRewardReceived(kAdUnit unit) override;
    void onEnter() override;
    void onExit() override;
};
