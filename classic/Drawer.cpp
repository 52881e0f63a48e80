/*
 * Keeps up to three pieces in slots and one in a holder, deals new sets and tells the listener
 * when nothing fits any more. The slots and the holder own the tracked pieces beside the scene
 * tree, so dropping a piece means clearing its listener, removing its node and emptying its place.
 * Pieces report back through the onShape methods; placing one ends in updateAllShapeStatus, which
 * tests the pieces against the board, refills empty slots, shows the holder hint or reports a
 * blocked board. m_dealing keeps that refresh from starting another deal while dealSet runs.
 */
#include "classic/Drawer.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/ShallowTouches.h"

#include "classic/DrawerStatusListener.h"
#include "classic/FillData.h"
#include "classic/Shape.h"
#include "classic/ShapeGenerator.h"

#include <algorithm>

namespace {

// In the tray's own coordinates, to the right of the last slot, whose centre is at x 88.
const engine::Vec2 kHolderPlace(276, 0);

} // namespace

Drawer::~Drawer() {
    // A piece kept alive elsewhere (a pending action, a caller's reference) must not call back into a gone tray.
    for (engine::Node* child : getChildren()) {
        // Not every child is a piece: the holder hint is one too, hence the cast.
        if (auto* shape = dynamic_cast<Shape*>(child)) {
            shape->listener = nullptr;
        }
    }
}

// Later pieces are made with this cell size, so zero or less is refused here.
bool Drawer::init(int size) {
    if (!engine::Node::init()) {
        return false;
    }
    if (size <= 0) {
        engine::logAt(engine::LogLevel::Error, "[Drawer] cell size %d: pass the board's cell size", size);
        return false;
    }
    cellSize = size;
    return true;
}

// Without a board the fit tests run against one shared empty FillData, so callers need no null
// test.
const FillData& Drawer::testBoard() const {
    static const FillData empty;
    return board != nullptr ? *board : empty;
}

// shape must not be null; updateShapeStatus and isAllDisabled test it first.
bool Drawer::fitsAnywhere(const Shape* shape) const {
    return testBoard().canPlaceShape(shape->data);
}

void Drawer::initStatus() {
    generateShapes(false);
}

void Drawer::generateShapes(bool animate) {
    dealSet(false, animate);
}

void Drawer::generateLuckyShapes() {
    dealSet(true, false);
}

// Shared by normal and lucky deals. Order matters: the slots are filled and the rotate mode is set
// before the fit test, and the listener hears of the new set last. It may therefore get
// onAllShapeDisabled before onNewShapeGenerated when no dealt piece fits.
void Drawer::dealSet(bool lucky, bool animate) {
    // A deal fills the slots; anything still there would stay on screen untracked.
    removeShapes();
    // A copy for the generator to work on when there is no board; it is declared first so that it
    // outlives the generator.
    FillData scratch = testBoard();
    ShapeGenerator generator(board != nullptr ? board : &scratch, lucky);
    const std::vector<std::string> texts = generator.generateShapes();
    std::vector<Shape*> dealt;
    for (int slot = 0; slot < 3; ++slot) {
        const auto i = static_cast<size_t>(slot);
        // A missing or empty text leaves its slot empty.
        if (i < texts.size() && !texts[i].empty()) {
            m_slots[i] = createShape(texts[i], slot, 0);
            if (m_slots[i] != nullptr) {
                dealt.push_back(m_slots[i].get());
            }
        }
    }
    for (Shape* shape : dealt) {
        shape->setRotateMode(rotateMode);
    }
    ++generatedSets;
    // If the generator gave nothing, the slots are still empty and updateAllShapeStatus would deal
    // again without end. The former value is put back, so a nested deal does not lift the guard of
    // the outer one.
    const bool wasDealing = m_dealing;
    m_dealing = true;
    updateAllShapeStatus();
    m_dealing = wasDealing;
    if (animate) {
        for (Shape* shape : dealt) {
            shape->runGenerateAnim();
        }
    }
    if (listener != nullptr) {
        listener->onNewShapeGenerated();
    }
}

// Lets a piece shrink and remove itself. The tree keeps it alive for that time, but the caller
// must empty the slot or holder, or the tray would go on counting it.
void Drawer::retire(Shape* shape, float seconds) {
    shape->listener = nullptr;
    shape->stopAllActions();
    shape->runAction(engine::Sequence::create(engine::ScaleTo::create(seconds, 0), engine::RemoveSelf::create()));
}

// Swaps the pieces for a revive: the old ones shrink for 0.2 seconds while the new ones already
// fill the slots at scale 0. The new ones grow only after that time, so the two sets do not
// overlap. A holder piece goes as well, and its coin is not carried over.
void Drawer::replaceForRevive(bool lucky) {
    std::array<int, 3> coins{};
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (Shape* shape = m_slots[i].get()) {
            // Read before the slot is cleared: a coin on the piece in slot 1 goes to the new piece
            // in slot 1.
            coins[i] = shape->getSpecialDecor();
            // No touch may reach the old pieces while they shrink.
            if (auto* cover = tessera::make<tessera::ShallowTouches>(shape)) {
                cover->blockBackKeys = false;
            }
            retire(shape, 0.2f);
            m_slots[i] = nullptr;
        }
    }
    if (m_holder != nullptr) {
        if (auto* cover = tessera::make<tessera::ShallowTouches>(m_holder.get())) {
            cover->blockBackKeys = false;
        }
        retire(m_holder.get(), 0.2f);
        m_holder = nullptr;
    }
    removeHolderHint();

    if (lucky) {
        generateLuckyShapes();
    } else {
        // Three single cells. Unlike a deal, restoring does not refresh the status, so it is done
        // here.
        restoreShapes(nlohmann::json::array({"1", "1", "1"}));
        updateAllShapeStatus();
    }

    for (size_t i = 0; i < m_slots.size(); ++i) {
        engine::RefPtr<Shape> shape = m_slots[i];
        if (shape == nullptr) {
            continue;
        }
        shape->setScale(0);
        // The coin goes on at once, so a save in the meantime keeps it.
        if (coins[i] != 0) {
            shape->setSpecialDecotRandom(coins[i]);
        }
        const std::string key = "revive_" + std::to_string(i);
        // A second revive within 0.2 seconds replaces the pending timer of this slot.
        unschedule(key);
        scheduleOnce(
            [this, i, shape](float) {
                // The captured reference keeps the piece alive, but it may have been placed or
                // replaced by now; it is animated only if it still holds its slot.
                if (m_slots[i] == shape) {
                    shape->runReviveAnim();
                }
            },
            0.2f, key);
    }
}

void Drawer::reviveGenerateShapes() {
    replaceForRevive(false);
}

void Drawer::forceRegenerateShapes(const FillData& /*board*/) {
    replaceForRevive(true);
}

// Makes the piece a child of the tray, sets the place it returns to and connects its callbacks. It
// does not fill the slot: the caller stores the result, which is null for a negative slot or empty
// cells.
Shape* Drawer::createShape(const std::string& cells, int slot, int decor) {
    if (slot < 0 || cells.empty()) {
        return nullptr;
    }
    Shape* shape = tessera::make<Shape>(this, cells, cellSize, decor);
    if (shape == nullptr) {
        return nullptr;
    }
    const engine::Vec2 place = getShapePosition(slot);
    shape->setPosition(place);
    shape->homePosition = place;
    shape->listener = this;
    return shape;
}

// Each entry goes to the slot it names, whatever its position in the list. Only the slots are
// cleared first, so a piece already in the holder stays and a saved one for the holder is skipped.
// The fit status is left to the caller.
void Drawer::restoreShapes(const std::vector<ShapeSaveData>& entries) {
    removeShapes();
    for (const ShapeSaveData& entry : entries) {
        if (entry.cells.empty()) {
            continue;
        }
        engine::RefPtr<Shape>* place = nullptr;
        if (entry.slot == kHolderSlot) {
            place = &m_holder;
        } else if (entry.slot >= 0 && entry.slot < 3) {
            place = &m_slots[static_cast<size_t>(entry.slot)];
        } else {
            engine::logAt(engine::LogLevel::Warning, "[Drawer] a saved piece names slot %d; skipped", entry.slot);
            continue;
        }
        if (*place != nullptr) {
            engine::logAt(engine::LogLevel::Warning, "[Drawer] two saved pieces name slot %d; the later is skipped",
                          entry.slot);
            continue;
        }
        Shape* shape = createShape(entry.cells, entry.slot, entry.decor);
        if (shape == nullptr) {
            continue;
        }
        if (entry.specialDecor != 0) {
            shape->setSpecialDecotRandom(entry.specialDecor);
        }
        *place = shape;
    }
}

// Fills the slots in list order and ignores what follows the third.
void Drawer::restoreShapes(const nlohmann::json& cellsList) {
    removeShapes();
    if (!cellsList.is_array()) {
        engine::logAt(engine::LogLevel::Warning, "[Drawer] the pieces to restore are not a list");
        return;
    }
    size_t slot = 0;
    for (const nlohmann::json& element : cellsList) {
        if (slot >= m_slots.size()) {
            break;
        }
        // For JSON, null and empty lists count as empty but a string does not, not even "". So
        // [null, "1"] puts the cell in slot 0, while ["", "1"] leaves slot 0 empty and uses slot
        // 1.
        if (element.empty()) {
            continue;
        }
        if (element.is_string()) {
            m_slots[slot] = createShape(element.get<std::string>(), static_cast<int>(slot), 0);
            if (m_slots[slot] != nullptr) {
                m_slots[slot]->setRotateMode(rotateMode);
            }
        }
        ++slot;
    }
}

// Gives the entries that restoreShapes takes back. A piece already marked as placed is left out,
// as it no longer belongs to the tray.
std::vector<ShapeSaveData> Drawer::getShapeSaveData() const {
    std::vector<ShapeSaveData> out;
    auto save = [&out](const Shape* shape, int slot) {
        if (shape != nullptr && !shape->placed) {
            out.push_back({slot, shape->decor, shape->getSpecialDecor(), shape->data.text});
        }
    };
    for (size_t i = 0; i < m_slots.size(); ++i) {
        save(m_slots[i].get(), static_cast<int>(i));
    }
    save(m_holder.get(), kHolderSlot);
    return out;
}

// Removes the slot pieces at once, without animation, and leaves the holder alone. The listener is
// cleared first, so a piece that lives on elsewhere cannot report to this tray.
void Drawer::removeShapes() {
    for (engine::RefPtr<Shape>& shape : m_slots) {
        if (shape != nullptr) {
            shape->listener = nullptr;
            shape->removeFromParent();
            shape = nullptr;
        }
    }
}

void Drawer::emptyHolder() {
    if (m_holder != nullptr) {
        m_holder->listener = nullptr;
        m_holder->removeFromParent();
        m_holder = nullptr;
    }
}

// The animated way to empty slots and holder. It does not refresh the status, so no new set is
// dealt by this call.
void Drawer::clearShapes() {
    if (m_holder != nullptr) {
        retire(m_holder.get(), 0.1f);
        m_holder = nullptr;
    }
    for (engine::RefPtr<Shape>& shape : m_slots) {
        if (shape != nullptr) {
            retire(shape.get(), 0.1f);
            shape = nullptr;
        }
    }
    removeHolderHint();
}

void Drawer::updateAllShapeStatus() {
    // Only the slots count as empty; a piece in the holder does not hold back the refill.
    if (isEmpty() && autoRefill && !m_dealing) {
        // The deal refreshes the new pieces itself.
        dealSet(false, true);
        return;
    }
    bool anyFits = false;
    // The loop does not stop at the first fit, because updateShapeStatus also has to enable or
    // grey the remaining pieces.
    for (Shape* shape : getAllShapes()) {
        if (shape != nullptr && updateShapeStatus(shape)) {
            anyFits = true;
        }
    }
    // Dropped on each refresh and shown again below only while it still applies.
    removeHolderHint();
    if (anyFits) {
        return;
    }
    if (needShowHolderHint()) {
        // Parking the last piece empties the slots and brings a new set.
        showHolderHint();
    } else if (autoRefill && listener != nullptr) {
        listener->onAllShapeDisabled();
    }
}

bool Drawer::updateShapeStatus(Shape* shape) {
    if (shape == nullptr) {
        return false;
    }
    const bool fits = fitsAnywhere(shape);
    shape->setEnabled(fits);
    return fits;
}

// Tests the board anew instead of reading the pieces' enabled state. One unfitting piece beside a
// free holder is not yet the end, since parking it is still a move.
bool Drawer::isAllDisabled() const {
    for (const Shape* shape : getAllShapes()) {
        if (shape != nullptr && fitsAnywhere(shape)) {
            return false;
        }
    }
    return !needShowHolderHint();
}

// With exactly one slot piece, parking it empties the slots; with two, a piece would remain and no
// set would follow.
bool Drawer::needShowHolderHint() const {
    return m_holder == nullptr && getShapeCount() == 1;
}

void Drawer::showHolderHint() {
    const Shape* last = nullptr;
    for (const engine::RefPtr<Shape>& shape : m_slots) {
        if (shape != nullptr) {
            last = shape.get();
        }
    }
    if (last == nullptr) {
        return;
    }
    if (m_holderHint == nullptr) {
        engine::Sprite* hint = engine::Sprite::createWithFrameOrFile("tutorial/finger_ani_1.png");
        if (hint == nullptr) {
            return;
        }
        hint->setAnchorPoint({0, 1});
        addChild(hint, 500);
        m_holderHint = hint;
    }
    const engine::Vec2 from = last->getPosition();
    // Three milliseconds per unit, but at least one second: from slot 0 it is 540 units and 1.62
    // seconds, from slot 2 only 188 units, so the minimum holds.
    const float seconds = std::max(1.0f, from.distance(kHolderPlace) * 0.003f);
    m_holderHint->stopAllActions();
    m_holderHint->setPosition(from);
    // Place puts the finger back on the piece at the start of each round; without it the second
    // round would begin at the holder and not move.
    m_holderHint->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::Place::create(from), engine::MoveTo::create(seconds, kHolderPlace), engine::DelayTime::create(0.3f))));
}

void Drawer::removeHolderHint() {
    if (m_holderHint != nullptr) {
        m_holderHint->removeFromParent();
        m_holderHint = nullptr;
    }
}

void Drawer::toggleRotateMode() {
    rotateMode = !rotateMode;
    for (Shape* shape : getAllShapes()) {
        if (shape != nullptr) {
            shape->setRotateMode(rotateMode);
        }
    }
    updateAllShapeStatus();
}

// The first three entries match the slots and may be null, so callers test them; the holder is
// added only when it is filled.
std::vector<Shape*> Drawer::getAllShapes() const {
    std::vector<Shape*> out;
    for (const engine::RefPtr<Shape>& shape : m_slots) {
        out.push_back(shape.get());
    }
    if (m_holder != nullptr) {
        out.push_back(m_holder.get());
    }
    return out;
}

int Drawer::getShapeCount() const {
    return static_cast<int>(
        std::count_if(m_slots.begin(), m_slots.end(), [](const engine::RefPtr<Shape>& s) { return s != nullptr; }));
}

// Says nothing about the holder, which may still be filled.
bool Drawer::isEmpty() const {
    return getShapeCount() == 0;
}

Shape* Drawer::getShapeByPos(const engine::Vec2& worldPoint) const {
    for (const engine::RefPtr<Shape>& shape : m_slots) {
        if (shape != nullptr && !shape->placed && shape->containsPoint(worldPoint)) {
            return shape.get();
        }
    }
    if (m_holder != nullptr && !m_holder->placed && m_holder->containsPoint(worldPoint)) {
        return m_holder.get();
    }
    return nullptr;
}

int Drawer::getShapeIndex(const Shape* shape) const {
    // Empty places are null as well, so without this test a null shape would be taken for the
    // piece in the holder or in the first empty slot.
    if (shape == nullptr) {
        return kNoSlot;
    }
    if (shape == m_holder.get()) {
        return kHolderSlot;
    }
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].get() == shape) {
            return static_cast<int>(i);
        }
    }
    return kNoSlot;
}

Shape* Drawer::getShapeByIndex(int index) const {
    if (index == kHolderSlot) {
        return m_holder.get();
    }
    return index >= 0 && index < 3 ? m_slots[static_cast<size_t>(index)].get() : nullptr;
}

engine::Vec2 Drawer::getShapePosition(int slot) const {
    if (slot == kHolderSlot) {
        return kHolderPlace;
    }
    // Slots stand 176 apart: -264, -88 and 88 for slots 0, 1 and 2.
    return {static_cast<float>(176 * slot - 264), 0};
}

engine::Vec2 Drawer::getShapeWorldPosition(int slot) const {
    return convertToWorldSpace(getShapePosition(slot));
}

void Drawer::onShapePickedUp(Shape* /*shape*/) {}

void Drawer::onShapeDropBack(Shape* /*shape*/) {}

// Forgets the placed piece first, so that the refresh neither tests it nor counts its slot as
// filled.
void Drawer::onShapePlaced(Shape* shape) {
    if (shape != nullptr && shape == m_holder.get()) {
        m_holder = nullptr;
    } else {
        for (engine::RefPtr<Shape>& slot : m_slots) {
            if (slot.get() == shape) {
                slot = nullptr;
            }
        }
    }
    // Deals with animation when that emptied the slots.
    updateAllShapeStatus();
}

void Drawer::onShapeMovedToHolder(Shape* shape) {
    if (shape == nullptr) {
        return;
    }
    // The home position changes along with the place, or a later drop back would lead to the old
    // slot.
    shape->homePosition = kHolderPlace;
    shape->setPosition(kHolderPlace);
    for (engine::RefPtr<Shape>& slot : m_slots) {
        if (slot.get() == shape) {
            slot = nullptr;
        }
    }
    m_holder = shape;
    // Checked after the slot was cleared, so parking the last piece brings the next set. With
    // pieces left in the slots nothing is refreshed here.
    if (autoRefill && isEmpty()) {
        dealSet(false, true);
    }
}

// Turning changes only this piece, so only it is tested again. If it now fits there is a move on
// the board and the hint can go.
void Drawer::onShapeRotated(Shape* shape) {
    if (updateShapeStatus(shape)) {
        removeHolderHint();
    }
}
