#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

/// One coin granted from a world point, flying to the piggy bank or the coin counter when that is on
/// screen; the store is changed at once, with the flight as the change's delay. Without its target on
/// screen (or without a scene) the coin goes into the piggy bank at once and nothing is drawn. Removes
/// itself 0.6 s after the coin lands. Main thread only.
class GiftCoinAnimation : public engine::Node {
public:
    /// Seconds of flight per point of distance.
    static constexpr float kSecondsPerPoint = 0.0015f;
    /// The counter's delay for a coin flying to it.
    static constexpr float kCounterDelay = 0.9f;
    static constexpr int kLocalOrder = 500;

    using engine::Node::init;
    static void show(const engine::Vec2& from, bool toPiggyBank);

    /// Called through show(): the coin's flight from `from` to `to` (world points), the target's spark and
    /// the "+ 1" above it.
    bool init(const engine::Vec2& from, const engine::Vec2& to, bool toPiggyBank);
};
