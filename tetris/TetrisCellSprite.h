#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

#include <string>

/// One cell of the falling-block board, made once by the scene and never moved to another cell. Empty: scale 0,
/// opacity 0, decor 0; filled: the normal picture of its decor at the base scale. Plays the cell's effects
/// (landing flash, clear, freeze, falling away). Owned by the board node; main thread only.
class TetrisCellSprite : public engine::Sprite {
public:
    static constexpr float kHighlightRaise = 10;
    static constexpr float kHighlightScale = 1.05f;

    TetrisCellSprite() = default;
    using engine::Sprite::init;

    /// Scale 0, cascading opacity; false when the block picture cannot be shown.
    bool init(float cellSize);

    [[nodiscard]] std::string getCellRes() const;
    [[nodiscard]] std::string getCellHighlightRes(int decor) const;

    /// From outside, the cell's centre: recorded as the home position. The sprite's own moves (the highlight's
    /// raise) go around it, so they never move the home.
    void setPosition(const engine::Vec2& position) override;
    using engine::Sprite::setPosition;

    /// Nothing when already filled with that decor; otherwise stops every action and shows the block.
    void fill(int decor);
    /// Nothing when not filled.
    void empty();
    /// The landing flash over the cell; nothing outside a running scene.
    void showCubeLight();
    /// Filled becomes false at once and the clear animation runs; nothing when not filled.
    void clearFill(int index, int style, int decor);
    /// index: the column (0.03 s of delay each); style 1 or 2 for the first two rows of a clear, 3 for others.
    /// A coin block pays one coin first.
    virtual void runClearAnim(int index, int style, int decor);
    /// The frozen overlay fades in after delay (made on the first call).
    void freeze(float delay);
    /// The overlay fades out after delay and is forgotten; nothing without one.
    void unfreeze(float delay);
    /// Grows the block to the base scale over 0.18 s; nothing when filled.
    void unfold(int decor);
    /// A copy of the block arcs up and drops off the screen while the cell empties; a filled cell of scale 0
    /// empties at once. The cell sprite itself stays on the board at home.
    void fall(float delay);
    /// Nothing when the state does not change. On: 10 above home, the highlight picture (a coin block's own when
    /// either decor is the coin), 1.05 times the base scale, the light particles running.
    virtual void setHighlight(bool on, int decor);

    [[nodiscard]] const engine::Vec2& getHomePosition() const { return m_home; }
    [[nodiscard]] engine::Sprite* getFreezeOverlay() const { return m_freezeOverlay.get(); }
    [[nodiscard]] engine::ParticleSystem* getHighlightParticles() const { return m_particles.get(); }
    /// The centre of the cell in world points.
    [[nodiscard]] engine::Vec2 getWorldCenter() const;

    int cellSize = 54;
    int decor = 0;
    bool filled = false;
    bool highlighted = false;
    float baseScale = 1;

private:
    void showPicture(const std::string& name);
    void goHome();
    void addSceneParticle(const std::string& file) const;

    engine::Vec2 m_home;
    // Counts fills, so that a falling copy's late callback leaves a block filled after it alone.
    int m_fillGeneration = 0;
    engine::RefPtr<engine::Sprite> m_freezeOverlay;
    engine::RefPtr<engine::ParticleSystem> m_particles;
};
