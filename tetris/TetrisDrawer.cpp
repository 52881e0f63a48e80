/*
 * Keeps the row of waiting pieces and hands out the one at the front. init sizes m_slots from the
 * metrics and must come first, since the slots start out empty; initShapes or restoreShapes then
 * fills them. pickShape takes slot 0, shifts the rest by one and draws a new last piece through
 * fillSlot. A piece is held twice, as a child of this node and by its slot, so replacing one means
 * detaching it as well.
 */
#include "tetris/TetrisDrawer.h"

#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"

#include "framework/scene/NodeTemplates.h"

#include "classic/BlockDecorManager.h"
#include "tetris/TetrisMetrics.h"
#include "tetris/TetrisShapeGenerator.h"

bool TetrisDrawer::init() {
    if (!engine::Node::init()) {
        return false;
    }
    const TetrisMetrics* metrics = TetrisMetrics::shared();
    cellSize = static_cast<int>(metrics->cellSize);
    m_slots.assign(static_cast<size_t>(metrics->queueLength), nullptr);
    return true;
}

engine::Vec2 TetrisDrawer::slotPosition(int i) {
    // Slot 0 is at x = 50, slot 1 at 162 and slot 5 at 610.
    return {50 + kSlotStep * static_cast<float>(i), 50};
}

TetrisShape* TetrisDrawer::getShape(int i) const {
    return i >= 0 && static_cast<size_t>(i) < m_slots.size() ? m_slots[static_cast<size_t>(i)].get() : nullptr;
}

TetrisShape* TetrisDrawer::createShape(const std::string& text, int decor) {
    if (text.empty()) {
        return nullptr;
    }
    auto* shape = tessera::make<TetrisShape>(this, text, cellSize, decor);
    if (shape != nullptr) {
        shape->setScale(kWaitingScale);
    }
    return shape;
}

TetrisShape* TetrisDrawer::createRamdomShape() {
    const std::string text = TetrisShapeGenerator::generateShape();
    return createShape(text, BlockDecorManager::shared()->randomDecor());
}

// Overwrites the slot without detaching the piece it held, so the caller removes or moves that
// piece first. The slot becomes empty when no piece can be made.
TetrisShape* TetrisDrawer::fillSlot(size_t i) {
    TetrisShape* shape = createRamdomShape();
    if (shape != nullptr) {
        shape->setPosition(slotPosition(static_cast<int>(i)));
    }
    m_slots[i] = shape;
    return shape;
}

void TetrisDrawer::initShapes() {
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i] != nullptr) {
            m_slots[i]->removeFromParent();
        }
        fillSlot(i);
    }
}

void TetrisDrawer::restoreShapes(const std::vector<TetrisShapeSaveData>& saved) {
    for (size_t i = 0; i < m_slots.size() && i < saved.size(); ++i) {
        if (m_slots[i] != nullptr) {
            m_slots[i]->removeFromParent();
        }
        TetrisShape* shape = createShape(saved[i].raw, saved[i].decor);
        if (shape == nullptr) {
            engine::logAt(engine::LogLevel::Warning, "[TetrisDrawer] saved entry %zu ('%s') makes no piece", i,
                          saved[i].raw.c_str());
        } else {
            shape->setPosition(slotPosition(static_cast<int>(i)));
        }
        // Stored even when null, since the old piece has already been detached and must not stay
        // in the slot.
        m_slots[i] = shape;
    }
}

TetrisShape* TetrisDrawer::pickShape() {
    if (m_slots.empty()) {
        return nullptr;
    }
    if (m_slots[0] == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "[TetrisDrawer] the next slot had no piece; a new one is drawn");
        fillSlot(0);
    }
    // Keeps the piece referenced while its slot is overwritten by the shift below.
    engine::RefPtr<TetrisShape> picked = m_slots[0];
    if (m_slots.size() >= 2) {
        for (size_t i = 1; i < m_slots.size(); ++i) {
            m_slots[i - 1] = m_slots[i];
            if (TetrisShape* moving = m_slots[i - 1].get()) {
                // A relative move: one step left takes a piece resting at its old slot exactly to
                // slotPosition(i - 1).
                moving->runAction(engine::MoveBy::create(0.2f, {-kSlotStep, 0}));
            } else {
                // Held empty until now: it gets its piece in place, without the slide.
                engine::logAt(engine::LogLevel::Warning, "[TetrisDrawer] slot %zu had no piece; a new one is drawn", i);
                fillSlot(i - 1);
            }
        }
        const size_t last = m_slots.size() - 1;
        if (TetrisShape* fresh = fillSlot(last)) {
            fresh->setCascadeOpacityEnabled(true);
            if (fresh->contentNode != nullptr) {
                // The fade passes down one level at a time, so contentNode needs cascading as well
                // for its children to fade.
                fresh->contentNode->setCascadeOpacityEnabled(true);
            }
            fresh->setOpacity(0);
            fresh->runAction(engine::FadeIn::create(0.2f));
        }
    } else {
        // A queue of one has nothing to shift; the next call finds the slot empty and draws its
        // piece then.
        m_slots[0] = nullptr;
    }
    return picked.get();
}

std::vector<TetrisShapeSaveData> TetrisDrawer::getShapeSaveData() const {
    std::vector<TetrisShapeSaveData> out;
    for (const auto& slot : m_slots) {
        // Empty slots leave no gap in the list: if slot 2 is empty, the piece of slot 3 becomes
        // entry 2 and is restored into slot 2.
        if (slot != nullptr) {
            out.push_back({slot->decor, slot->data.raw});
        }
    }
    return out;
}
