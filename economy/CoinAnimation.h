#pragma once

#include "engine/scene/Node.h"

/// The burst of coins that flies to the coin counter when a larger amount is granted. The store is changed
/// at once, before anything is drawn, so the coins are granted even when nothing can be shown.
///
/// So far only the grant: show() credits the coins and draws nothing; the animation comes with the coin
/// displays.
class CoinAnimation : public engine::Node {
public:
    /// Grants `coins` coins (item 0); showAmount also shows the amount granted.
    static void show(int coins, bool showAmount);

    using engine::Node::init;
    bool init(int coins, bool showAmount);
};
