#pragma once

#include "framework/scene/DialogBase.h"

namespace engine {
class Label;
}

/// The daily gift of 300 coins, opened by the classic scene on the first showing of a new local day.
/// "btn_ok" grants the coins with the coin burst, records the day's collection and closes the dialog; the
/// back key closes it without granting (the gift stays ready). Main thread only.
class DailyGiftDialog : public tessera::DialogBase {
public:
    static constexpr int kGiftCoins = 300;

    /// True when no gift was collected yet or the last collection lies on another local day than now.
    [[nodiscard]] static bool isReady();

    void makeContent() override;
    using tessera::DialogBase::showEnterAnimation;
    /// Content from scale 0.2 through 1.15 to 1 after `delay`, fading in at once; the backdrop fades
    /// from clear to 102 after `delay`.
    void showEnterAnimation(float delay) override;

    /// The "+300" label under "bg_coins"; null when the layout did not build.
    [[nodiscard]] engine::Label* getAmountLabel() const { return amountLabel; }

private:
    void collect();

    // Owned by the scene graph.
    engine::Label* amountLabel = nullptr;
};
