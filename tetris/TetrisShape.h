#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include "tetris/TetrisShapeData.h"

#include <functional>
#include <string>
#include <vector>

class TetrisShapeCellSprite;

/// A falling-block piece on screen: one sprite per filled cell, laid out in a 5 x 5 box of `cellSize` squares
/// whose centre is the piece's position. Serves the queue (scale 0.3) and the board (scale 1). Made with
/// tessera::make<TetrisShape>; owned by its parent; main thread only.
class TetrisShape : public engine::Node {
public:
    TetrisShape() = default;
    using engine::Node::init;

    /// False when the node cannot be made or the text is no valid pattern (the factory then gives null).
    bool init(const std::string& text, int cellSize, int decor);
    /// A piece without coin cells, decor 0.
    bool init(const std::string& text, int cellSize);

    /// Rebuilds the sprites for the current pattern; asks for a coin cell once per filled cell, in row order,
    /// while coin cells are on.
    void createBlocks();
    /// The centre of the pattern's top-left cell in world points.
    [[nodiscard]] engine::Vec2 getShapeAnchorPos() const;
    /// 0 for an empty or outside cell.
    [[nodiscard]] int getDecor(int x, int y) const;
    [[nodiscard]] bool canRotate() const;
    /// A clockwise quarter turn; nothing while an animated turn runs or when the pattern cannot turn.
    void rotateShape(bool animated);
    /// Moves the sprites to the cells of the turned pattern (0.08 s when animated, which blocks turns 0.1 s).
    void updateBlocks(bool animated);
    /// Fades out in 0.02 s, calls done with the piece decor, then removes itself.
    void placeShape(const std::function<void(int)>& done);

    int cellSize = 54;
    int offsetY = 0;
    int decor = 0;
    float cellScale = 54.0f / 70.0f;
    bool rotating = false;
    bool coinCells = true;
    /// Centre of cell (0, 0) in the content node.
    engine::Vec2 anchor;
    TetrisShapeData data;
    engine::Node* contentNode = nullptr;
    /// x + y * width; null for empty cells. Owned by contentNode.
    std::vector<TetrisShapeCellSprite*> blocks;

private:
    [[nodiscard]] int offsetFor(int extent) const;
    [[nodiscard]] engine::Vec2 cellPlace(int x, int y) const;
};
