/*
 * Runs one draggable piece, a grid of block sprites that is built, turned, picked up, dropped back
 * and placed. data holds the grid's shape, while blocks holds one sprite pointer per cell in
 * row-major order, null where a cell is empty. createBlocks, updateBlocks and restoreShape each
 * renew that list, the offsets and the anchor together, and the queries rely on them agreeing.
 * Blocks are laid out at full cell size, and the node's scale shrinks them for the tray. A short
 * lock during a turn holds off further turns and selection.
 */
#include "classic/Shape.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Texture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

#include "framework/anim/XmlAction.h"
#include "framework/scene/NodeTemplates.h"

#include "classic/BlockDecorManager.h"
#include "classic/ShapeCellSprite.h"
#include "classic/ShapeStatusListener.h"
#include "classic/detail/ClassicArt.h"
#include "economy/RewardHelper.h"
#include "shell/Sounds.h"

#include <algorithm>
#include <cstdio>

namespace {

// Side of one cell in points while the piece lies in the tray, whatever cellSize it was built
// with.
constexpr float kTrayCell = 24;
constexpr float kDragScale = 1.05f;
constexpr int kRotateIconTag = 100;
constexpr int kBlockMoveTag = 7;

std::string formatFloat(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

std::string formatPosition(engine::Vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "%f, %f", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

} // namespace

// The order matters: cellSize and data feed createBlocks, and coinEnabled must already have its
// value, because coins are rolled there. A newDecor below 1 picks a random decor. A size of zero
// or less is refused, as getTrayScale divides by it.
bool Shape::init(const std::string& cells, int size, int newDecor) {
    if (!engine::Node::init()) {
        return false;
    }
    if (size <= 0 || !isValidCellsText(cells)) {
        engine::logAt(engine::LogLevel::Warning, "[Shape] '%s' at cell size %d is no piece", cells.c_str(), size);
        return false;
    }
    cellSize = size;
    BlockDecorManager* decors = BlockDecorManager::shared();
    decor = newDecor < 1 ? decors->randomDecor() : decors->validDecor(newDecor);
    data.init(cells);

    const auto a = static_cast<float>(cellSize);
    blocksLayer = engine::Node::create();
    blocksLayer->setContentSize({5 * a, 5 * a});
    blocksLayer->setAnchorPoint(engine::Vec2::anchorMiddle());
    addChild(blocksLayer);
    createBlocks();

    // Chosen so that the width comes to 150 points in the tray: with cellSize 48 it is 300, and
    // the tray scale is 0.5.
    setContentSize({a * 150 / kTrayCell, 5 * a + 2 * VERTICLE_MARGIN});
    setAnchorPoint(engine::Vec2::anchorMiddle());
    blocksLayer->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    setScale(getTrayScale());
    return true;
}

bool Shape::init(const std::string& cells, int size) {
    // Cleared before the call, since the blocks are created inside it.
    coinEnabled = false;
    return init(cells, size, 0);
}

float Shape::getTrayScale() const {
    return kTrayCell / static_cast<float>(cellSize);
}

// Centres a grid of up to 5 cells a side in the 5 by 5 layer; a longer side starts at 0. With
// cellSize 48, a piece 3 wide and 2 high gets offsets 48 and 72.
void Shape::computeOffsets() {
    m_offX = data.width < 6 ? cellSize * (5 - data.width) / 2 : 0;
    m_offY = data.height < 6 ? cellSize * (5 - data.height) / 2 : 0;
}

// Centre of a cell inside blocksLayer; computeOffsets must have run for the current grid. Rows
// count down from the top while y grows upwards, so the row is subtracted from the height. With
// cellSize 48 and a piece 3 wide and 2 high, cell (0, 0) lies at (72, 144) and cell (2, 1) at
// (168, 96).
engine::Vec2 Shape::blockPlace(int column, int row) const {
    const int a = cellSize;
    return {static_cast<float>(m_offX + column * a + a / 2),
            static_cast<float>(m_offY + (data.height - row) * a - a / 2)};
}

void Shape::forEachBlock(const std::function<void(ShapeCellSprite*)>& apply) const {
    for (ShapeCellSprite* block : blocks) {
        if (block != nullptr) {
            apply(block);
        }
    }
}

void Shape::createBlocks() {
    // The old sprites leave the layer before their pointers are overwritten; otherwise they would
    // stay on screen out of the piece's reach.
    forEachBlock([](ShapeCellSprite* block) { block->removeFromParent(); });
    blocks.assign(static_cast<size_t>(data.width * data.height), nullptr);
    computeOffsets();
    RewardHelper* rewards = RewardHelper::shared();
    for (int i = 0; i < data.height; ++i) {
        for (int j = 0; j < data.width; ++j) {
            if (!data.isBlock(j, i)) {
                continue;
            }
            // One coin roll per block, in row-major order.
            const int blockDecor = coinEnabled && rewards->isCoinRewardReady() ? BlockDecorManager::kCoinDecor : decor;
            ShapeCellSprite* block = tessera::make<ShapeCellSprite>(blocksLayer, blockDecor);
            if (block == nullptr) {
                continue;
            }
            // Records the cell the block was built in. Turning leaves it alone, so restoreShape
            // can find the way back.
            block->cell = {j, i};
            block->setPosition(blockPlace(j, i));
            block->setLocalZOrder(j + i);
            blocks[static_cast<size_t>(j + i * data.width)] = block;
        }
    }
    anchor = blockPlace(0, 0);
}

// Call after data.rotate(): the sprites are kept and given new slots, not created again. A piece 3
// wide and 2 high becomes 2 wide and 3 high, and its new cell (0, 0) takes the block from old
// index 3, the start of the lower row.
void Shape::updateBlocks() {
    rotating = true;
    const int oldWidth = data.height; // the grid has already turned
    std::vector<ShapeCellSprite*> turned(static_cast<size_t>(data.width * data.height), nullptr);
    computeOffsets();
    for (int i = 0; i < data.height; ++i) {
        for (int j = 0; j < data.width; ++j) {
            // Cell (j, i) of the turned grid was cell (i, W - 1 - j) before the clockwise turn.
            const size_t from = static_cast<size_t>(i + (data.width - 1 - j) * oldWidth);
            ShapeCellSprite* block = from < blocks.size() ? blocks[from] : nullptr;
            if (block == nullptr) {
                continue;
            }
            const engine::Vec2 place = blockPlace(j, i);
            block->stopActionByTag(kBlockMoveTag);
            engine::Action* move = engine::MoveTo::create(0.08f, place);
            move->setTag(kBlockMoveTag);
            block->runAction(move);
            // Blocks further right and lower draw over the others.
            block->setLocalZOrder(static_cast<int>(place.x) - static_cast<int>(place.y));
            turned[static_cast<size_t>(j + i * data.width)] = block;
        }
    }
    blocks = std::move(turned);
    anchor = blockPlace(0, 0);
    // The lock lasts slightly longer than the 0.08 second move, so the blocks can arrive before
    // the next turn or selection. Removing the former timer first keeps it from ending the new
    // lock early.
    unschedule("rotating");
    scheduleOnce([this](float) { rotating = false; }, 0.1f, "rotating");
}

void Shape::rotateShape() {
    if (rotating || !data.canRotate) {
        return;
    }
    data.rotate();
    updateBlocks();
    if (listener != nullptr) {
        listener->onShapeRotated(this);
    }
}

// Undoes the turns at once, without animation, by sending each block back to its built cell. A
// move still running is stopped, or it would carry the block on to its turned place. The listener
// hears of this as a rotation too.
void Shape::restoreShape() {
    data.restore();
    computeOffsets();
    std::vector<ShapeCellSprite*> built(static_cast<size_t>(data.width * data.height), nullptr);
    forEachBlock([&](ShapeCellSprite* block) {
        block->stopActionByTag(kBlockMoveTag);
        block->setPosition(blockPlace(block->cell.x, block->cell.y));
        block->setLocalZOrder(block->cell.x + block->cell.y);
        built[static_cast<size_t>(block->cell.x + block->cell.y * data.width)] = block;
    });
    blocks = std::move(built);
    anchor = blockPlace(0, 0);
    if (listener != nullptr) {
        listener->onShapeRotated(this);
    }
}

// Leaving the mode discards the turns, through restoreShape. A request during a turn is dropped,
// not queued, so the caller may have to ask again.
void Shape::setRotateMode(bool on) {
    if (rotating || !data.canRotate || rotateMode == on) {
        return;
    }
    rotateMode = on;
    if (on) {
        if (rotateIcon == nullptr) {
            rotateIcon = engine::Sprite::createWithFrameOrFile("game/ic_rotate_big.png");
            if (rotateIcon != nullptr) {
                rotateIcon->setPosition(getContentSize().width / 2, getContentSize().height / 2);
                // Undo the piece's scale so the icon keeps its own size.
                rotateIcon->setScale(static_cast<float>(cellSize) / kTrayCell);
                rotateIcon->setTag(kRotateIconTag);
                addChild(rotateIcon, 20);
                rotateIcon->runAction(engine::RepeatForever::create(engine::RotateBy::create(2, 180)));
            }
        }
        return;
    }
    if (rotateIcon != nullptr) {
        rotateIcon->removeFromParent();
        rotateIcon = nullptr;
    }
    restoreShape();
}

bool Shape::canRotate() const {
    return data.canRotate && !rotating;
}

bool Shape::isRotated() const {
    return data.isRotated();
}

void Shape::showRotateIcon(bool visible) {
    if (rotateIcon != nullptr) {
        rotateIcon->setVisible(visible);
    }
}

// A request during a turn is ignored, so the state may differ from what was asked. Running actions
// are stopped first, since a drop still under way would compete with the new one for scale and
// position.
void Shape::setSelected(bool on) {
    if (selected == on || rotating) {
        return;
    }
    selected = on;
    stopAllActions();
    if (on) {
        pickUp();
    } else {
        dropBack(false);
    }
}

void Shape::pickUp() {
    setLocalZOrder(10);
    runAction(engine::ScaleTo::create(0.04f, kDragScale));
    forEachBlock([](ShapeCellSprite* block) { block->pickUp(); });
    showRotateIcon(false);
    if (listener != nullptr) {
        listener->onShapePickedUp(this);
    }
}

// homePosition must hold the tray place before this runs. The listener is told as the flight
// starts, not when it lands; the sound waits for the finish callback.
void Shape::dropBack(bool silent) {
    setLocalZOrder(0);
    const float distance = getPosition().distance(homePosition);
    // A distance of 100 is raised to 0.08 seconds, 600 takes 0.18, and from 1000 on it stays at
    // 0.3.
    const float duration = std::clamp(distance * 0.0003f, 0.08f, 0.3f);
    tessera::runActionWithXml(this, "anim/shape_drop_down",
                              {{"pos", formatPosition(homePosition)},
                               {"scale", formatFloat(getTrayScale())},
                               {"duration", formatFloat(duration)}},
                              {{"finish", [silent] {
                                    if (!silent) {
                                        Sounds::playEffect(Sounds::EffectType::GameDrop, false);
                                    }
                                }}});
    forEachBlock([silent](ShapeCellSprite* block) { block->dropBack(silent); });
    showRotateIcon(true);
    if (listener != nullptr) {
        listener->onShapeDropBack(this);
    }
}

// Clears selected directly, so dropBack and its onShapeDropBack do not run. The listener is called
// before homePosition is read, so a new home it sets there is the one the piece flies to.
void Shape::moveToHolder() {
    selected = false;
    if (listener != nullptr) {
        listener->onShapeMovedToHolder(this);
    }
    stopAllActions();
    Sounds::playEffect(Sounds::EffectType::GameDrop, false);
    tessera::runActionWithXml(this, "anim/shape_drop_down",
                              {{"pos", formatPosition(homePosition)},
                               {"scale", formatFloat(getTrayScale())},
                               {"minScale", formatFloat(getTrayScale() - 0.15f)}});
    forEachBlock([](ShapeCellSprite* block) { block->dropBack(false); });
    showRotateIcon(true);
}

// placed is set at once, while the listener and then done run after the move, before the piece
// fades and removes itself. Opacity has to cascade, or the fade would not reach the blocks. An
// offset of (10, -4) takes 0.05 seconds, and (30, 0) is capped at 0.08.
void Shape::placeTo(const engine::Vec2& offset, const std::function<void(int)>& done) {
    placed = true;
    tessera::enableCascadeOpacityRecursively(this);
    // The larger signed component sets the time; a zero or negative one lands at once.
    const float duration = std::max(0.0f, std::min(0.005f * std::max(offset.x, offset.y), 0.08f));
    runAction(engine::Sequence::create(engine::MoveBy::create(duration, offset), engine::CallFunc::create([this, done] {
                                           if (listener != nullptr) {
                                               listener->onShapePlaced(this);
                                           }
                                           if (done) {
                                               done(decor);
                                           }
                                       }),
                                       engine::FadeOut::create(0.02f), engine::RemoveSelf::create()));
}

void Shape::setEnabled(bool on) {
    if (enabled == on) {
        return;
    }
    enabled = on;
    forEachBlock([on](ShapeCellSprite* block) { block->setEnabled(on); });
}

// Takes a cell of the grid as it is now turned; empty cells and those outside it are ignored.
void Shape::highlightCell(const IVec2& gridCell) {
    if (gridCell.x < 0 || gridCell.y < 0 || gridCell.x >= data.width || gridCell.y >= data.height) {
        return;
    }
    if (ShapeCellSprite* block = blocks[static_cast<size_t>(gridCell.x + gridCell.y * data.width)]) {
        block->setHighlight(true);
    }
}

void Shape::disHighlight() {
    forEachBlock([](ShapeCellSprite* block) { block->setHighlight(false); });
}

// The bounding box is in the parent's coordinates, hence the conversion. It spans the whole
// content size, so empty space around the blocks also counts as a hit.
bool Shape::containsPoint(const engine::Vec2& worldPoint) const {
    const engine::Vec2 local = getParent() != nullptr ? getParent()->convertToNodeSpace(worldPoint) : worldPoint;
    return getBoundingBox().containsPoint(local);
}

// World centres in row-major order. They follow the sprites, so during a turn they are places
// along the way, whereas getShapeAnchorPos already gives the end place.
std::vector<engine::Vec2> Shape::getBlockPositions() const {
    std::vector<engine::Vec2> out;
    forEachBlock(
        [&](ShapeCellSprite* block) { out.push_back(blocksLayer->convertToWorldSpace(block->getPosition())); });
    return out;
}

// Refers to cell (0, 0) even when that cell is empty.
engine::Vec2 Shape::getShapeAnchorPos() const {
    return blocksLayer->convertToWorldSpace(anchor);
}

int Shape::getDecor(int col, int row) const {
    if (col < 0 || row < 0 || col >= data.width || row >= data.height) {
        return 0;
    }
    const ShapeCellSprite* block = blocks[static_cast<size_t>(col + row * data.width)];
    return block != nullptr ? block->decor : 0;
}

int Shape::getSpecialDecor() const {
    for (const ShapeCellSprite* block : blocks) {
        if (block != nullptr && block->decor == BlockDecorManager::kCoinDecor) {
            return BlockDecorManager::kCoinDecor;
        }
    }
    return 0;
}

// Gathers the existing blocks first, so the pick cannot fall on an empty cell.
void Shape::setSpecialDecotRandom(int specialDecor) {
    std::vector<ShapeCellSprite*> present;
    forEachBlock([&](ShapeCellSprite* block) { present.push_back(block); });
    if (present.empty()) {
        return;
    }
    present[static_cast<size_t>(engine::randomInt(0, static_cast<int>(present.size()) - 1))]->setDecor(specialDecor);
}

void Shape::runGenerateAnim() {
    const engine::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    if (engine::ParticleSystem* particle = classic_detail::makeParticle("particle/game_block_brith.plist")) {
        particle->setPosition(centre);
        addChild(particle, -1);
    }
    // With a tray scale of 0.5 the piece swells to 0.6 and settles back at 0.5.
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.14f, 1.2f * getTrayScale()),
                                       engine::ScaleTo::create(0.12f, getTrayScale())));
}

void Shape::runReviveAnim() {
    const engine::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    if (engine::Sprite* light = engine::Sprite::createWithFrameOrFile("game/drawer_light.png")) {
        light->setName("light");
        light->setPosition(centre);
        addChild(light, 10);
    }

    // The flash shows only over the blocks: a stencil of copies of them.
    engine::Node* stencil = engine::Node::create();
    stencil->setAnchorPoint(blocksLayer->getAnchorPoint());
    stencil->setContentSize(blocksLayer->getContentSize());
    stencil->setPosition(blocksLayer->getPosition());
    // Copies the blocks' places at this moment; later moves are not followed.
    forEachBlock([&](ShapeCellSprite* block) {
        if (engine::Sprite* copy = engine::Sprite::createWithFrameOrFile(block->getNormalRes())) {
            copy->setPosition(block->getPosition());
            stencil->addChild(copy);
        }
    });
    engine::ClippingNode* clipping = engine::ClippingNode::create(stencil);
    clipping->setName("clipping");
    clipping->setAlphaThreshold(0.05f);
    clipping->setContentSize({getContentSize().width * getScale(), getContentSize().height * getScale()});
    addChild(clipping, 5);
    if (engine::Sprite* flash = engine::Sprite::createWithFrameOrFile("game/drawer_splashlight.png")) {
        flash->setName("flash");
        flash->setAnchorPoint(engine::Vec2::anchorMiddle());
        flash->setPosition(blocksLayer->getPosition());
        clipping->addChild(flash);
    }

    const float trayScale = getTrayScale();
    // With a tray scale of 0.5 the three values are 0.9, 0.46 and 0.5. The finish callback goes
    // through dropBack, so the piece also flies home without the drop sound and the listener gets
    // onShapeDropBack.
    tessera::runActionWithXml(this, "anim/generate_cell",
                              {{"scale1", formatFloat(trayScale * 1.8f)},
                               {"scale2", formatFloat(trayScale * 0.92f)},
                               {"scale3", formatFloat(trayScale)}},
                              {{"particle",
                                [this, centre] {
                                    if (engine::ParticleSystem* particle =
                                            classic_detail::makeParticle("particle/game_revive.plist")) {
                                        particle->setPosition(centre);
                                        addChild(particle, -1);
                                    }
                                }},
                               {"finish", [this] { dropBack(true); }}});
}
