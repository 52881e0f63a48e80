#pragma once

#include "framework/scene/DialogBase.h"

#include "bridge/AdListener.h"

namespace engine {
class Label;
class ProgressTimer;
} // namespace engine

/// The piggy bank opened: its fill and count, "btn_collect" to take the coins out and "btn_ad" to take them
/// doubled after rewarded video 17. The coins leave the bank once per dialog: after the first withdraw a
/// collect or a late reward changes nothing. While it is in the scene it hears the ad manager. Building it
/// clears "first_piggy_full". Main thread only.
class PiggyBankDialog : public tessera::DialogBase, public AdListener {
public:
    /// Key of the count-down tick.
    static constexpr const char* kEasingKey = "easing";
    /// Seconds from the withdraw to the "+ n" at the counter.
    static constexpr float kFlightSeconds = 0.9f;

    void makeContent() override;
    /// The count-down, the flight of coins to the coin counter and "+ n" there (2n when doubled), with the
    /// shown balance as n; without a counter on screen the dialog only closes. Runs once per dialog.
    void runWithdrawAnimation(bool doubled);
    void onRewardReceived(kAdUnit unit) override;

    void onEnter() override;
    void onExit() override;

    /// The balance the label counts down from (the bank's, when built).
    [[nodiscard]] int getShownBalance() const { return m_shown; }

private:
    /// Empties the bank into the coins and plays the withdraw, unless that already happened; false then.
    bool withdraw(bool doubled);
    void flyCoins(int balance, bool doubled);

    int m_shown = 0;
    bool m_withdrawn = false;
    bool m_animated = false;
    // Owned by the content.
    engine::ProgressTimer* m_progress = nullptr;
    engine::Label* m_label = nullptr;
};
