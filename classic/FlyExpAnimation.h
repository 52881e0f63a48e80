#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

/// Six light trails flying from a point to the player-level bar, then the game's experience added to the level.
/// A child of the game-over dialog: it shields the dialog from touches until the level chain (with its level-up
/// animations) has ended, and stays, empty, until the dialog goes. Main thread only.
class FlyExpAnimation : public engine::Node {
public:
    using engine::Node::init;
    /// amount of experience; from in world coordinates. False without a running scene or a "level_progress"
    /// bar in it: the experience is then added at once, with no flight.
    bool init(int amount, const engine::Vec2& from);
};

/// The rotation (degrees) of a trail from `from` toward `to`: asin of the horizontal distance over the distance,
/// 0 when the two points are the same.
[[nodiscard]] float trailRotation(const engine::Vec2& from, const engine::Vec2& to);
