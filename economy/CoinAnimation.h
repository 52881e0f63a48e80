#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

class CoinHud;

/// The burst of coins that flies to the coin counter when a larger amount is granted: ten coins, an
/// optional amount badge, the counter raised above everything and disabled until the coins have landed,
/// sparked when they arrive. The store is changed at once, before anything is drawn, so the coins are
/// granted even when nothing can be shown. Without a counter on screen it brings a temporary one at the
/// top right. Lives 1.94 s, then removes itself. Main thread only.
class CoinAnimation : public engine::Node {
public:
    /// The counter's delay before it rolls: the coins' flight.
    static constexpr float kArrival = 0.74f;
    /// From the arrival to the end of the animation.
    static constexpr float kHold = 1.2f;
    /// Global drawing order of the coins and the badge (above the raised counter).
    static constexpr int kGlobalOrder = 11;
    /// Local order in its scene (above dialogs at 500).
    static constexpr int kLocalOrder = 1000;
    static constexpr int kCoinCount = 10;

    /// Grants `coins` coins (item 0) and plays the burst over the scene the player sees (a transition's
    /// incoming scene while one runs); showAmount also shows the amount granted. With no scene, only grants.
    static void show(int coins, bool showAmount);

    using engine::Node::init;
    /// Called through show(); grants the coins and builds the flight.
    bool init(int coins, bool showAmount);
    void onExit() override;

    /// The counter the coins fly to (disabled and raised until the end); null when none.
    [[nodiscard]] CoinHud* getCounter() const { return m_counter.get(); }
    [[nodiscard]] bool isCounterOwned() const { return m_counterOwned; }

private:
    void finish();
    /// Enables and lowers the counter this animation disabled, once.
    void releaseCounter();

    // Retained: the counter disabled here is the one given back, whatever counter is current by then.
    engine::RefPtr<CoinHud> m_counter;
    bool m_counterOwned = false;
};
