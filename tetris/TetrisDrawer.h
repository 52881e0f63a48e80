#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include "tetris/TetrisShape.h"
#include "tetris/TetrisShapeSaveData.h"

#include <string>
#include <vector>

/// The queue of the falling-block mode: six waiting pieces in a row at scale 0.3, slot 0 (the next piece) on
/// the left. Hands out slot 0 and refills slot 5. The pieces are its children. Main thread only.
class TetrisDrawer : public engine::Node {
public:
    static constexpr float kSlotStep = 112;
    static constexpr float kWaitingScale = 0.3f;

    TetrisDrawer() = default;
    using engine::Node::init;

    bool init() override;
    /// Six new random pieces.
    void initShapes();
    /// The first six saved entries take slots 0 to 5; slots beyond the list keep their pieces. An entry that
    /// makes no piece leaves its slot empty (logged), to be filled when it is handed out.
    void restoreShapes(const std::vector<TetrisShapeSaveData>& saved);
    /// The piece of slot 0 (still a child of the queue), the others moved on and a new one faded in at slot 5.
    /// An empty slot met on the way gets a new random piece first (logged), so the result is never null while
    /// pieces can be made.
    TetrisShape* pickShape();
    /// A new piece at scale 0.3, a child of the queue and in no slot; null for a text that is no pattern.
    TetrisShape* createShape(const std::string& text, int decor);
    TetrisShape* createRamdomShape();
    /// Every non-empty slot in order: decor and current pattern text.
    [[nodiscard]] std::vector<TetrisShapeSaveData> getShapeSaveData() const;

    /// Position of slot i in the queue's coordinates.
    [[nodiscard]] static engine::Vec2 slotPosition(int i);
    /// Null for an empty slot or an index outside 0 to 5.
    [[nodiscard]] TetrisShape* getShape(int i) const;

    int cellSize = 54;

private:
    TetrisShape* fillSlot(size_t i);

    std::vector<engine::RefPtr<TetrisShape>> m_slots;
};
