#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include "classic/IVec2.h"
#include "classic/ShapeData.h"

#include <functional>
#include <string>
#include <vector>

class ShapeCellSprite;
class ShapeStatusListener;
namespace engine {
class Sprite;
}

/// One classic piece on screen: a node holding a block sprite per block of its cell grid. It rests in the tray
/// at the tray scale (24 / cellSize), grows to 1.05 when picked up, and drops back, moves into the holder or
/// lands on the board and removes itself. Reports every change to its listener (the tray). Made with
/// tessera::make<Shape>; owned by its parent; main thread only.
class Shape : public engine::Node {
public:
    /// Margin above and below the blocks inside the piece's content; also how far a dragged piece rides above
    /// the finger.
    static constexpr float VERTICLE_MARGIN = 110;

    Shape() = default;
    using engine::Node::init;

    /// A tray piece: decor below 1 draws a random one, others are made valid; a block may become a coin block.
    /// False for a malformed cells text.
    bool init(const std::string& cells, int cellSize, int decor);
    /// A piece without coin blocks, of a random decor.
    bool init(const std::string& cells, int cellSize);

    void createBlocks();
    /// Moves every block to its cell of the turned grid (0.08 s) and blocks turns for 0.1 s.
    void updateBlocks();

    /// Nothing when unchanged or while turning; on picks up, off drops back.
    void setSelected(bool on);
    void pickUp();
    /// Back to homePosition in 0.08 to 0.3 s by distance; the drop sound unless silent.
    void dropBack(bool silent);
    void moveToHolder();
    /// Lands by offset (from the anchor to the target cell's centre), tells the listener, calls done with the
    /// decor, then fades out and removes itself.
    void placeTo(const engine::Vec2& offset, const std::function<void(int)>& done);

    /// A clockwise quarter turn; nothing while turning or when the grid cannot turn.
    void rotateShape();
    /// Back to the built orientation at once.
    void restoreShape();
    void setRotateMode(bool on);
    [[nodiscard]] bool canRotate() const;
    [[nodiscard]] bool isRotated() const;

    void setEnabled(bool on);
    void highlightCell(const IVec2& gridCell);
    void disHighlight();

    [[nodiscard]] bool containsPoint(const engine::Vec2& worldPoint) const;
    /// World centres of the blocks, in row-major grid order.
    [[nodiscard]] std::vector<engine::Vec2> getBlockPositions() const;
    /// World position of the centre of grid cell (0, 0).
    [[nodiscard]] engine::Vec2 getShapeAnchorPos() const;
    /// 0 for an empty or outside grid cell.
    [[nodiscard]] int getDecor(int col, int row) const;
    /// 100 when a block carries the coin decor, else 0.
    [[nodiscard]] int getSpecialDecor() const;
    /// Gives one block, chosen uniformly, the decor and its normal picture.
    void setSpecialDecotRandom(int decor);

    /// The birth particles and a short pop.
    void runGenerateAnim();
    /// Light and flash over the blocks while the piece grows from nothing; ends dropped back, silently.
    void runReviveAnim();

    engine::Vec2 homePosition;
    bool selected = false;
    bool enabled = true;
    bool rotating = false;
    bool rotateMode = false;
    /// Landing on the board: neither saved nor picked again.
    bool placed = false;
    int cellSize = 70;
    /// Centre of grid cell (0, 0) in the blocks layer.
    engine::Vec2 anchor;
    /// The tray; may be null.
    ShapeStatusListener* listener = nullptr;
    /// Only while rotate mode is on.
    engine::Sprite* rotateIcon = nullptr;
    engine::Node* blocksLayer = nullptr;
    /// Row-major over the current grid; null for empty grid cells. Owned by blocksLayer.
    std::vector<ShapeCellSprite*> blocks;
    int decor = 0;
    bool coinEnabled = true;
    ShapeData data;

    [[nodiscard]] float getTrayScale() const;

private:
    [[nodiscard]] engine::Vec2 blockPlace(int column, int row) const;
    void computeOffsets();
    void showRotateIcon(bool visible);
    void forEachBlock(const std::function<void(ShapeCellSprite*)>& apply) const;

    int m_offX = 0;
    int m_offY = 0;
};
