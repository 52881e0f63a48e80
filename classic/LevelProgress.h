#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include "classic/LevelManager.h"

namespace engine {
class Label;
class ProgressTimer;
} // namespace engine

/// The player-level bar: the fill toward the next level with a light at its tip, the level number and the chest.
/// Made by the layout element "LevelProgress" from "layout/common/level_progress.xml"; its content size is the
/// bar's. Follows LevelManager while it is on stage. Main thread only.
class LevelProgress : public engine::Node, public LevelListener {
public:
    LevelProgress() = default;
    ~LevelProgress() override;
    LevelProgress(const LevelProgress&) = delete;
    LevelProgress& operator=(const LevelProgress&) = delete;

    using engine::Node::init;
    /// False when the node cannot be initialised; a missing layout leaves an empty bar.
    bool init() override;
    void makeContent();

    void onEnter() override;
    void onExit() override;
    /// Animates the fill, the light and the number to the current level and progress.
    void onGetExperience() override;

    /// A flash on the head; the experience trails call it when they arrive.
    void showSpark();
    /// Centres of "chest" and "head" in world coordinates; (0, 0) when the node is missing.
    [[nodiscard]] engine::Vec2 getChestWorldPosition() const;
    [[nodiscard]] engine::Vec2 getHeadWorldPosition() const;
    /// The fill in percent (0..100), the light at that fraction of the bar's width.
    void setPercentage(float percent);
    void setLevel(int level);

    [[nodiscard]] engine::Label* getLevelLabel() const { return m_level; }
    [[nodiscard]] engine::ProgressTimer* getProgress() const { return m_progress; }
    [[nodiscard]] engine::Node* getLight() const { return m_light; }

private:
    // Nodes of the built layout, owned by the tree; borrowed here. "chest" and "head" are looked up when needed.
    engine::Label* m_level = nullptr;
    engine::ProgressTimer* m_progress = nullptr;
    engine::Node* m_light = nullptr;
    bool m_listening = false;
};
