#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

#include <string>

/// One square of the classic board. Empty: scale 0, opacity 0, decor 0; filled: scale 1, opacity 255, the
/// normal picture of its decor. The highlight and freeze overlays are children, independent of the filled state.
/// Owned by the board node; main thread only.
class CellSprite : public engine::Sprite {
public:
    CellSprite() = default;
    using engine::Sprite::init;

    /// A random decor's picture at scale 0, cascading its opacity to the overlays. False when the picture
    /// cannot be shown.
    bool init(float cellSize);

    /// Nothing on a filled cell: the first decor stays.
    void fill(int decor);
    /// Grows a filled cell of the stored decor to scale 1 over 0.18 s, from whatever scale it has.
    void unfold();
    /// Empty at once; nothing on an empty cell.
    void empty();
    /// Marks the cell empty and plays the skin's clear animation; nothing on an empty cell, so a cell cleared
    /// twice animates once. index 0..9 along the line; lineStyle 1 or 2 for the lines of a move clearing at most
    /// two, 3 for every line of a bigger one; pieceDecor 0 when no piece caused the clear.
    void clearFill(int index, int lineStyle, int pieceDecor);
    /// A coin cell (decor 100) pays one coin first, whatever the clear type. A skin clear type outside 1..3 gives
    /// the empty look at once (logged once per skin).
    virtual void runClearAnim(int index, int lineStyle, int pieceDecor);
    /// Flashes the cube light over the cell; nothing when the cell is not in a scene.
    void showCubeLight();
    /// Fades the freeze overlay in after delay (made when there is none).
    void freeze(float delay);
    /// Fades the overlay out after delay and forgets it at once, so a freeze meanwhile makes a new one.
    void unfreeze(float delay);
    /// Nothing when on equals the current flag, whatever the decor. On shows the highlight of the given decor,
    /// except that a coin cell keeps its own.
    virtual void setHighlight(bool on, int decor);

    [[nodiscard]] std::string getCellRes() const;
    [[nodiscard]] std::string getCellHighlightRes(int decor) const;

    /// The centre of the cell in world points (the visible centre for a cell without size).
    [[nodiscard]] engine::Vec2 getWorldCenter() const;
    [[nodiscard]] engine::Sprite* getHighlightOverlay() const { return m_highlightOverlay.get(); }
    [[nodiscard]] engine::Sprite* getFreezeOverlay() const { return m_freezeOverlay.get(); }

    bool filled = false;
    bool highlighted = false;
    /// Stored as given; each picture name validates it.
    int decor = 0;

private:
    void showEmptyLook();
    void addClearParticle(const std::string& file, engine::Node* parent, int z) const;

    engine::RefPtr<engine::Sprite> m_highlightOverlay;
    engine::RefPtr<engine::Sprite> m_freezeOverlay;
};
