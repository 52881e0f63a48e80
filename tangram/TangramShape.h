#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include "classic/IVec2.h"

struct TangramMetrics;
struct TangramShapeData;

namespace engine {
class SpriteBatchNode;
}

/// One piece of a tangram puzzle: a block sprite per cell in the piece's colour. It remembers its drawer
/// place so it can fly back, and turns into the picture's colours when the puzzle is solved. Main thread only.
class TangramShape : public engine::Node {
public:
    using engine::Node::init;
    bool init(TangramShapeData* data, TangramMetrics& metrics, const engine::Color3B& colour);

    /// The drawer place (centre) and scale, applied at once.
    void setInitPosition(const engine::Vec2& position, float scale);
    /// The point in the parent's coordinates: a drawer piece answers for its box grown by 15 points, a
    /// board piece only for its blocks.
    [[nodiscard]] bool contains(const engine::Vec2& point) const;
    void setInContainer(bool onBoard) { m_onBoard = onBoard; }
    void setSelected(bool selected);
    void pickUp();
    /// Home at once; the flight's 0.2 s only delay the drop sound and the end of the returning state. A second
    /// call replaces a running return.
    void dropBack();
    /// Moves every block into `target` in the picture's colour, in a wave from `from` (the parent's points).
    void runDoneAnimation(engine::Node* target, const engine::Vec2& from);

    [[nodiscard]] TangramShapeData* getShapeData() const { return m_data; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] bool isInContainer() const { return m_onBoard; }
    [[nodiscard]] bool isReturning() const { return m_returning; }
    [[nodiscard]] const engine::Vec2& getHomePosition() const { return m_homePosition; }
    [[nodiscard]] float getHomeScale() const { return m_homeScale; }
    [[nodiscard]] IVec2 getBoardCell() const { return m_boardCell; }
    void setBoardCell(IVec2 cell) { m_boardCell = cell; }
    [[nodiscard]] engine::SpriteBatchNode* getBlocks() const { return m_blocks; }

private:
    TangramShapeData* m_data = nullptr;
    bool m_selected = false;
    bool m_onBoard = false;
    bool m_returning = false;
    engine::Vec2 m_homePosition;
    IVec2 m_boardCell;
    float m_homeScale = 1;
    float m_cell = 50;
    engine::SpriteBatchNode* m_blocks = nullptr;
    engine::Vec2 m_origin;
    engine::Size m_size;
};

/// A piece's outline in grey blocks: the snap place under a dragged piece, or a hint. Main thread only.
class TangramShapeShadow : public engine::Node {
public:
    using engine::Node::init;
    /// The colour is not used; the outline is always grey.
    bool init(TangramShapeData* data, TangramMetrics& metrics, const engine::Color3B& colour);
};
