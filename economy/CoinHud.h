#pragma once

#include "engine/base/Geometry.h"

#include "framework/widgets/FlatButton.h"

#include "economy/CoinManager.h"

/// The coin counter of the game scenes, named "coinHud". In this build no layout makes one, so findCurrent()
/// answers null and callers fall back to their own targets. Main thread only.
class CoinHud : public tessera::FlatButton, public CoinListener {
public:
    using tessera::FlatButton::init;

    /// The counter named "coinHud" in the running scene; null in this build.
    static CoinHud* findCurrent();

    void onVirtualItemChanged(VirtualItemType item, float delay) override;
    /// The counter's spark; nothing in this build.
    void showSpark();
    /// The centre of the counter in world coordinates (half the visible size when it has no size).
    [[nodiscard]] engine::Vec2 getWorldPosition() const;
};
