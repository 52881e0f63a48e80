#pragma once

#include "framework/widgets/FlatButton.h"

#include "economy/CoinManager.h"

/// The piggy bank's button in the game's HUD, named "piggy_bank". Not built yet: no layout makes one, so
/// findCurrent() answers null and coins meant for it go into the bank at once. Main thread only.
class PiggyBank : public tessera::FlatButton, public CoinListener {
public:
    using tessera::FlatButton::init;

    /// The bank named "piggy_bank" in the running scene; null in this build.
    static PiggyBank* findCurrent();

    void onVirtualItemChanged(VirtualItemType item, float delay) override;
    /// The bank's centre in world coordinates (half the visible size when it has no size yet).
    [[nodiscard]] engine::Vec2 getWorldPosition() const;
    /// The bank's spark; nothing in this build.
    void showSpark();
};
