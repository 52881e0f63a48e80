#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace engine {
class Sprite;
}

class Skin;

/// The reward of one player level: grants a new skin or one rotate item and flies its icon from the level bar's
/// chest over the board to the button where the reward is found. Lives on the classic scene from show() until
/// its flight ends. Main thread only.
class LevelUpAnimation : public engine::Node {
public:
    LevelUpAnimation() = default;
    ~LevelUpAnimation() override;
    LevelUpAnimation(const LevelUpAnimation&) = delete;
    LevelUpAnimation& operator=(const LevelUpAnimation&) = delete;

    /// Made and granted on the current classic scene (z 500, the visible size at the origin); null, granting
    /// nothing, without one.
    static LevelUpAnimation* show();

    using engine::Node::init;
    bool init() override;
    /// Runs "anim/level_up_animation" on the icon; nothing without an icon or a classic scene.
    void FlyIcon();

    bool skinReward = false;
    /// A child of this node; null before init.
    engine::Sprite* rewardIcon = nullptr;
    /// Called at the flight's "callback" point: the level chain goes on from there.
    std::function<void()> onFinished;
};

/// Grants the reward of one level: the first skin the level unlocks (returned, and unlocked), else one rotate
/// item whose count shows after 3.5 s (null).
Skin* grantLevelReward();
