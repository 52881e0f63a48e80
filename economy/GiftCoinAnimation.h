#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

/// One coin granted from a world point, flying to the piggy bank or the coin counter when that is on screen.
/// In this build no target widget exists yet: show() deposits the coin into the piggy bank at once, draws
/// nothing, and logs that once. Main thread only.
class GiftCoinAnimation : public engine::Node {
public:
    using engine::Node::init;
    static void show(const engine::Vec2& from, bool toPiggyBank);

    /// Builds the flight; false in this build (there is no target to fly to).
    bool init(const engine::Vec2& from, const engine::Vec2& to, bool toPiggyBank);
};
