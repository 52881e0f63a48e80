/*
 * Builds a tangram piece and its shadow from block sprites in a batch, and animates the piece's
 * lift, return and final recolouring. The node is the piece's bounding box with a centred anchor,
 * so its position means its centre. Selecting lifts the piece; deselecting settles it at scale 1
 * or sends it home, depending on the on-board flag, which therefore has to be set before the
 * release. Each block's tag stores its solution cell, and the closing animation decodes it to look
 * up the picture's colours.
 */
#include "tangram/TangramShape.h"

#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

#include "framework/anim/AnimUtils.h"

#include "shell/Sounds.h"
#include "tangram/TangramMetrics.h"
#include "tangram/TangramPuzzleData.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kReturnActionTag = 0x7a01;
constexpr int kLiftActionTag = 0x7a02;
constexpr float kDrawerMargin = 15;
constexpr float kLiftScale = 1.05f;

// The probe sprite only supplies the texture. Blocks added later must share it, since a batch
// draws its children with one texture.
engine::SpriteBatchNode* makeBatch(const std::string& picture, size_t capacity) {
    engine::Sprite* probe = engine::Sprite::createWithFrameOrFile(picture);
    if (probe == nullptr || probe->getTexture() == nullptr) {
        engine::logAt(engine::LogLevel::Error, "tangram piece: no picture %s", picture.c_str());
        return nullptr;
    }
    return engine::SpriteBatchNode::createWithTexture(probe->getTexture(), capacity);
}

/// The centre of cell (c, r) inside a node whose bottom-left is the piece's bounding box.
engine::Vec2 blockCentre(const BlockData& block, const IRect& bounds, float cell) {
    // Bounds may start away from 0: with bounds.x = 1 and a 50-point cell, a block at x = 2 gets
    // its centre at 1.5 * 50 = 75.
    return {(static_cast<float>(block.x - bounds.x) + 0.5f) * cell,
            (static_cast<float>(block.y - bounds.y) + 0.5f) * cell};
}

void sizeLikePiece(engine::Node* node, const IRect& bounds, float cell) {
    node->setContentSize({cell * static_cast<float>(bounds.width), cell * static_cast<float>(bounds.height)});
    node->setAnchorPoint({0.5f, 0.5f});
}

} // namespace

bool TangramShape::init(TangramShapeData* data, TangramMetrics& metrics, const engine::Color3B& colour) {
    if (!engine::Node::init() || data == nullptr) {
        return false;
    }
    m_data = data;
    m_cell = metrics.cell;
    m_origin = metrics.origin;
    m_size = metrics.size;
    const IRect bounds = computeBounds(*data);
    sizeLikePiece(this, bounds, m_cell);
    setLocalZOrder(100);
    // Room for a block and a mask per cell.
    m_blocks = makeBatch("block/block_basic.png", data->cells.size() * 2);
    if (m_blocks == nullptr) {
        return false;
    }
    addChild(m_blocks);
    for (const BlockData& block : data->cells) {
        engine::Sprite* sprite = engine::Sprite::createWithFrameOrFile("block/block_basic.png");
        if (sprite == nullptr) {
            return false;
        }
        // One pixel of overlap each side hides the seams between neighbouring blocks.
        sprite->setScale(m_cell / (sprite->getContentSize().width - 2));
        sprite->setColor(colour);
        sprite->setPosition(blockCentre(block, bounds, m_cell));
        const int row = block.y + data->offset.y;
        // Lower rows draw in front. The tag packs the solution cell as column + 256 * row, so
        // column 3 in row 2 gives 515; columns must stay within 0 to 255 for runDoneAnimation to
        // unpack them.
        m_blocks->addChild(sprite, 100 - row, (block.x + data->offset.x) + 256 * row);
        // The mask is optional, a block is not. runDoneAnimation finds the mask again by this
        // name.
        if (engine::Sprite* mask = engine::Sprite::createWithFrameOrFile("block/block_mask.png")) {
            mask->setName("mask");
            mask->setPosition({sprite->getContentSize().width / 2, sprite->getContentSize().height / 2});
            sprite->addChild(mask);
        }
    }
    return true;
}

void TangramShape::setInitPosition(const engine::Vec2& position, float scale) {
    m_homePosition = position;
    m_homeScale = scale;
    setPosition(position);
    setScale(scale);
}

bool TangramShape::contains(const engine::Vec2& point) const {
    // The box is already in the parent's coordinates. A 60 by 40 box at (100, 200) answers from 85
    // to 175 across and from 185 to 255 up.
    if (!m_onBoard) {
        engine::Rect box = getBoundingBox();
        box.origin = box.origin - engine::Vec2(kDrawerMargin, kDrawerMargin);
        box.size = {box.size.width + 2 * kDrawerMargin, box.size.height + 2 * kDrawerMargin};
        return box.containsPoint(point);
    }
    // Going through world space removes the piece's own position and scale, so the point can be
    // compared with the block boxes. A gap inside the bounding box is not a hit.
    const engine::Vec2 local =
        getParent() != nullptr ? convertToNodeSpace(getParent()->convertToWorldSpace(point)) : point;
    for (engine::Node* block : m_blocks->getChildren()) {
        if (block->getBoundingBox().containsPoint(local)) {
            return true;
        }
    }
    return false;
}

void TangramShape::pickUp() {
    stopActionByTag(kLiftActionTag);
    engine::Action* lift = engine::ScaleTo::create(0.04f, kLiftScale);
    lift->setTag(kLiftActionTag);
    runAction(lift);
}

void TangramShape::setSelected(bool selected) {
    // Without this a repeated deselect would send the piece home or play the fill sound again.
    if (selected == m_selected) {
        return;
    }
    m_selected = selected;
    if (selected) {
        setLocalZOrder(1000);
        pickUp();
        return;
    }
    setLocalZOrder(100);
    // A lift still running would overwrite the scale set below.
    stopActionByTag(kLiftActionTag);
    if (!m_onBoard) {
        dropBack();
        return;
    }
    setScale(1);
    Sounds::playEffect(Sounds::EffectType::GameFill, false);
}

void TangramShape::dropBack() {
    stopActionByTag(kLiftActionTag);
    // Also drops the old flight's callback, so a replaced return plays no sound of its own.
    stopActionByTag(kReturnActionTag);
    setScale(m_homeScale);
    setPosition(m_homePosition);
    m_onBoard = false;
    m_returning = true;
    engine::Action* flight = engine::Sequence::create(
        engine::EaseCircOut::create(engine::Spawn::create(engine::MoveTo::create(0.2f, m_homePosition),
                                                          engine::ScaleTo::create(0.2f, m_homeScale))),
        engine::CallFunc::create([this] {
            Sounds::playEffect(Sounds::EffectType::GameDrop, false);
            m_returning = false;
        }));
    flight->setTag(kReturnActionTag);
    runAction(flight);
}

void TangramShape::runDoneAnimation(engine::Node* target, const engine::Vec2& from) {
    const TangramPuzzleData* puzzle = m_data->puzzle;
    const IVec2 origin = puzzle != nullptr ? puzzle->getOrigin() : IVec2{};
    const float cell = m_cell;
    // The list changes as blocks leave for the target, so take it first.
    const std::vector<engine::Node*> blocks(m_blocks->getChildren().begin(), m_blocks->getChildren().end());
    for (engine::Node* node : blocks) {
        auto* block = dynamic_cast<engine::Sprite*>(node);
        if (block == nullptr) {
            continue;
        }
        const int tc = block->getTag() % 256;
        const int tr = block->getTag() / 256;
        // The tag holds the solution cell, so taking off the offset and adding the board cell
        // moves it to where the piece lies: offset 2, tag column 3 and board column 4 give 5,
        // before the picture's origin is added.
        const IVec2 pictureCell{m_boardCell.x - m_data->offset.x + tc + origin.x,
                                m_boardCell.y - m_data->offset.y + tr + origin.y};
        const uint32_t rgb = puzzle != nullptr ? puzzle->getColor(pictureCell) : 0xFFFFFFu;
        const engine::Vec2 at = block->getPosition() + getPosition();
        // Horizontal plus vertical distance at 1200 points a second: 300 across and 300 up wait
        // 0.5 s.
        const float delay = (std::abs(from.x - at.x) + std::abs(from.y - at.y)) / 1200.0f;
        // The counted reference keeps the target alive until the delayed callback has run.
        engine::RefPtr<engine::Node> keepTarget(target);
        block->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay), engine::CallFunc::create([block, keepTarget, rgb, cell] {
                // The block leaves the batch first, because its next frame may sit in another
                // texture. The stacking order then uses the position before the small shift down:
                // at y 225 with a 50-point cell it is 200 - 9 = 191.
                tessera::resetParent(block, keepTarget.get());
                block->setLocalZOrder(200 - static_cast<int>(block->getPositionY() * 2 / cell));
                block->setSpriteFrame("block/list_white.png");
                block->setColor(engine::Color3B(static_cast<uint8_t>((rgb >> 16) & 0xFF),
                                                static_cast<uint8_t>((rgb >> 8) & 0xFF),
                                                static_cast<uint8_t>(rgb & 0xFF)));
                const float scale = cell / 72;
                block->setScale(scale);
                block->setPositionY(block->getPositionY() - 10 * scale);
                if (auto* mask = block->getChildByName<engine::Sprite>("mask")) {
                    mask->setSpriteFrame("block/list_mask.png");
                    mask->setPosition({block->getContentSize().width / 2, block->getContentSize().height / 2});
                }
            })));
    }
    if (engine::ParticleSystem* sparks = engine::ParticleSystem::create("particle/coin_shine_list.plist")) {
        sparks->setName("particals");
        sparks->setScale(2);
        sparks->setPosition({getContentSize().width / 2, getContentSize().height / 2});
        // The sparks belong to the piece, not to the target, so they do not leave with the blocks.
        addChild(sparks, 100);
    }
}

bool TangramShapeShadow::init(TangramShapeData* data, TangramMetrics& metrics, const engine::Color3B& /*colour*/) {
    if (!engine::Node::init() || data == nullptr) {
        return false;
    }
    const float cell = metrics.cell;
    const IRect bounds = computeBounds(*data);
    sizeLikePiece(this, bounds, cell);
    engine::SpriteBatchNode* batch = makeBatch("block/block_shadow.png", 29);
    if (batch == nullptr) {
        return false;
    }
    batch->setCascadeOpacityEnabled(true);
    addChild(batch);
    for (const BlockData& block : data->cells) {
        engine::Sprite* sprite = engine::Sprite::createWithFrameOrFile("block/block_shadow.png");
        if (sprite == nullptr) {
            return false;
        }
        // No overlap here, unlike the piece's own blocks: translucent neighbours would show it as
        // darker seams.
        sprite->setScale(cell / sprite->getContentSize().width);
        sprite->setPosition(blockCentre(block, bounds, cell));
        batch->addChild(sprite);
    }
    setLocalZOrder(500);
    // Opacity has to cascade through both this node and the batch to reach the blocks; 153 of 255
    // is 60 percent.
    setCascadeOpacityEnabled(true);
    setOpacity(153);
    return true;
}
