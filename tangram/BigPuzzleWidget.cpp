/*
 * Builds one page of the picture pager: a picture's solved blocks, its frame and its lock or
 * finish decoration, or a coming-soon page when there is no picture. init() only makes an empty
 * container; the first ensureVisible() loads the picture and draws into it. Everything inside the
 * container is laid out at full size around centre() and kBigPicOffset, and the container's own
 * scale then shrinks the whole. The cell geometry comes from getBlockWidth() and getOrigin(),
 * which both the block drawing and getDestPosition() use, so the two stay aligned.
 * runFinishAnim(), runUnlockAnim() and insetShape() work on what is already in the container.
 */
#include "tangram/BigPuzzleWidget.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/text/Label.h"

#include "framework/anim/AnimUtils.h"
#include "framework/anim/Labels.h"
#include "framework/i18n/Localization.h"

#include "shell/Sounds.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramGameScene.h"
#include "tangram/TangramImage.h"
#include "tangram/TangramPuzzleData.h"

#include <algorithm>

namespace {

constexpr const char* kBlockFrame = "block/list_white.png";
constexpr const char* kBlockMaskFrame = "block/list_mask.png";
// The block picture's own side: blocks are scaled from it to the cell.
constexpr float kBlockArtSide = 72;
// Blocks sit this far (at full scale) below their cell, so their thick bottom edge overlaps the row below.
constexpr float kBlockDrop = 10;
// Base draw order within the block batch: row y gets 1000 - y, so row 0 is at 1000 and row 5 at
// 995. insetShape() uses the same value in the container, where it stays below the frame pieces at
// 1001 and 1002.
constexpr int kFrontZ = 1000;

/// The tangram scene on screen, when it plays a puzzle of this picture (or exactly `puzzle` when given).
const TangramGameScene* solvingSceneOf(const TangramBigPuzzle* picture) {
    const TangramGameScene* game = TangramGameScene::getCurrent();
    // A null picture has to be refused here; otherwise it would match a puzzle whose
    // getBigPuzzle() is null.
    if (game == nullptr || game->getPuzzle() == nullptr || picture == nullptr) {
        return nullptr;
    }
    return game->getPuzzle()->getBigPuzzle() == picture ? game : nullptr;
}

// Logs and returns null when the frame is missing. The callers test the result, so a missing
// picture costs one decoration rather than the page.
engine::Sprite* frameSprite(const char* name) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    if (sprite == nullptr) {
        engine::logAt(engine::LogLevel::Error, "picture page: no picture '%s'", name);
    }
    return sprite;
}

} // namespace

// The cell side comes from the width alone and serves for rows as well: an image 12 cells wide
// gets cells one twelfth of kBigPicSize.width.
float BigPuzzleWidget::getBlockWidth(const TangramImage* image) {
    // A puzzle outside any picture has no image: nothing to scale by.
    if (image == nullptr || image->getWidth() <= 0) {
        return 0;
    }
    return kBigPicSize.width / static_cast<float>(image->getWidth());
}

// Bottom-left corner of the picture in the container's unscaled coordinates. It repeats the page
// size set in init(), so it equals centre() + kBigPicOffset minus half the picture; change one and
// the other must follow.
engine::Vec2 BigPuzzleWidget::getOrigin(const TangramImage* /*image*/) {
    const float visibleHeight = engine::Director::shared()->getVisibleSize().height;
    return {kBigPicFrameSize / 2 - kBigPicSize.width / 2 + kBigPicOffset.x,
            visibleHeight / 2 - kBigPicSize.height / 2 + kBigPicOffset.y};
}

// Bottom-left corner of the puzzle's origin cell: with 40-unit cells, cell (3, 2) lies at the
// picture origin plus (120, 80). The block drop is not included. A null puzzle gives a cell width
// of 0 and so the picture origin itself.
engine::Vec2 BigPuzzleWidget::getDestPosition(const TangramPuzzleData* puzzle) {
    const TangramImage* image = puzzle != nullptr ? puzzle->getImage() : nullptr;
    const engine::Vec2 origin = getOrigin(image);
    const float w = getBlockWidth(image);
    const IVec2 cell = puzzle != nullptr ? puzzle->getOrigin() : IVec2{};
    return origin + engine::Vec2(static_cast<float>(cell.x), static_cast<float>(cell.y)) * w;
}

// A null picture is valid and makes this the coming-soon page. Nothing is drawn or loaded yet.
bool BigPuzzleWidget::init(TangramBigPuzzle* picture) {
    if (!engine::ui::Widget::init()) {
        return false;
    }
    m_picture = picture;
    setAnchorPoint({0.5f, 0.5f});
    const engine::Size size(kBigPicFrameSize, engine::Director::shared()->getVisibleSize().height);
    setContentSize(size);
    m_container = engine::Node::create();
    if (m_container == nullptr) {
        return false;
    }
    m_container->setAnchorPoint({0.5f, 0.5f});
    m_container->setContentSize(size);
    // Centred anchor and position make the scale below shrink the content towards the middle of
    // the page.
    m_container->setPosition(centre());
    m_container->setScale(kContentScale);
    addChild(m_container, 1001);
    return true;
}

engine::Vec2 BigPuzzleWidget::centre() const {
    return {getContentSize().width / 2, getContentSize().height / 2};
}

void BigPuzzleWidget::ensureVisible() {
    if (m_drawn) {
        return;
    }
    // Set before loading, so a second call while the load is pending cannot draw everything twice.
    // It also means a failed load is not tried again by this widget.
    m_drawn = true;
    if (!m_picture) {
        showComingSoon();
        drawFrame();
        return;
    }
    // The callback holds a strong reference, so the widget outlives a load that ends after the
    // page was dropped.
    const engine::RefPtr<BigPuzzleWidget> self(this);
    m_picture->loadData([self](bool loaded) {
        if (!loaded) {
            engine::logAt(engine::LogLevel::Warning, "picture page: picture %d did not load; the page stays empty",
                          self->m_picture->getId());
            return;
        }
        // Blocks go first because the first ensureBatch() call fixes the batch capacity, and only
        // drawBlocks() knows the cell count.
        self->drawBlocks();
        self->drawFrame();
        if (self->m_picture->isLocked()) {
            self->setLocked(self->m_picture->canUnlock());
        } else if (self->m_picture->isFinished()) {
            self->showFinish();
        }
    });
}

// Picks the first unfinished puzzle in stored order, or the first one again when all are finished.
// Null means no picture, no puzzles, or data not available right after the load request. The
// pointer is borrowed from the picture's data.
TangramPuzzleData* BigPuzzleWidget::getSelected() const {
    if (!m_picture) {
        return nullptr;
    }
    m_picture->loadData(nullptr);
    const TangramBigPuzzleData* data = m_picture->getData();
    if (data == nullptr || data->getSubPuzzles().empty()) {
        return nullptr;
    }
    for (const auto& puzzle : data->getSubPuzzles()) {
        if (!puzzle->isFinished()) {
            return puzzle.get();
        }
    }
    return data->getSubPuzzles().front().get();
}

// Only the first successful call uses its capacity; later calls return at once. After a failure
// the pointer stays null, drawCell() does nothing, and the next call tries again.
void BigPuzzleWidget::ensureBatch(size_t capacity) {
    if (m_blockBatch != nullptr) {
        return;
    }
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(kBlockFrame);
    m_blockBatch =
        frame != nullptr ? engine::SpriteBatchNode::createWithTexture(frame->getTexture(), capacity) : nullptr;
    if (m_blockBatch == nullptr) {
        engine::logAt(engine::LogLevel::Error, "picture page: no block picture '%s'", kBlockFrame);
        return;
    }
    m_container->addChild(m_blockBatch);
}

void BigPuzzleWidget::drawBlocks() {
    const TangramBigPuzzleData* data = m_picture ? m_picture->getData() : nullptr;
    if (data == nullptr) {
        return;
    }
    const TangramImage* image = data->getImage();
    const size_t cells = image != nullptr ? static_cast<size_t>(image->getWidth() * image->getHeight()) : 0;
    // Each cell can need two sprites, the block and its mask, so a 10 by 10 image asks for 204.
    ensureBatch(cells * 2 + 4);
    const TangramGameScene* solving = solvingSceneOf(m_picture.get());
    for (const auto& puzzle : data->getSubPuzzles()) {
        // Cells of unsolved puzzles are left empty, which lets the background show through.
        if (!puzzle->isFinished()) {
            continue;
        }
        if (solving != nullptr && solving->getPuzzle() == puzzle.get()) {
            // Just solved: its figure is still flying in; its blocks appear once it has landed.
            const engine::RefPtr<TangramPuzzleData> keep(puzzle);
            scheduleOnce([this, keep](float) { drawPuzzle(keep.get()); }, kJustSolvedDelay, "drawTamgram");
            continue;
        }
        drawPuzzle(puzzle.get());
    }
}

// Piece cells are relative to the piece, and pieces to the puzzle: origin (4, 2), offset (1, 0)
// and block (0, 1) give picture cell (5, 3).
void BigPuzzleWidget::drawPuzzle(const TangramPuzzleData* puzzle) {
    const IVec2 origin = puzzle->getOrigin();
    for (const TangramShapeData& piece : puzzle->getPieces()) {
        for (const BlockData& block : piece.cells) {
            const IVec2 cell = origin + piece.offset + block.toIVec2();
            drawCell(puzzle, cell.x, cell.y);
        }
    }
}

// x and y are picture cells, with y growing upwards. Without a batch nothing is drawn.
void BigPuzzleWidget::drawCell(const TangramPuzzleData* puzzle, int x, int y) {
    if (m_blockBatch == nullptr) {
        return;
    }
    const TangramImage* image = puzzle->getImage();
    const float w = getBlockWidth(image);
    // Also scales the drop: a 36-unit cell gives 0.5, so the block sits 5 units low instead of 10.
    const float s = w / kBlockArtSide;
    const engine::Vec2 origin = getOrigin(image);
    engine::Sprite* block = engine::Sprite::createWithSpriteFrameName(kBlockFrame);
    if (block == nullptr) {
        return;
    }
    // The colour is looked up by picture cell, not puzzle cell, and unpacked as 0xRRGGBB: 0xFF8040
    // becomes 255, 128, 64.
    const uint32_t rgb = puzzle->getColor({x, y});
    block->setColor(engine::Color3B(static_cast<uint8_t>((rgb >> 16) & 0xFF), static_cast<uint8_t>((rgb >> 8) & 0xFF),
                                    static_cast<uint8_t>(rgb & 0xFF)));
    // Sprites are placed by their centre, hence the half cell. With 36-unit cells, cell (2, 1)
    // lands at the origin plus (90, 49): 54 up, less the drop of 5.
    block->setPosition(
        {origin.x + static_cast<float>(x) * w + w / 2, origin.y + static_cast<float>(y) * w + w / 2 - kBlockDrop * s});
    block->setScale(s);
    if (engine::Sprite* mask = engine::Sprite::createWithSpriteFrameName(kBlockMaskFrame)) {
        // Child coordinates are in the block's unscaled size, so the mask is centred by content
        // size and shrinks with its parent.
        mask->setPosition({block->getContentSize().width / 2, block->getContentSize().height / 2});
        block->addChild(mask);
    }
    // Lower rows get a higher order, so each block's thick bottom edge covers the row beneath it
    // only if that row is drawn earlier; the order here decides which of the two wins.
    m_blockBatch->addChild(block, kFrontZ - y);
}

void BigPuzzleWidget::drawFrame() {
    // This capacity counts only when drawBlocks() has not made the batch, as on the coming-soon
    // page.
    ensureBatch(29);
    const engine::Vec2 c = centre() + kBigPicOffset;
    // Half the width is used vertically too, so the top and bottom pieces meet the picture's edge
    // only while kBigPicSize is square.
    const float half = kBigPicSize.width / 2;
    if (engine::Sprite* bg = frameSprite("res/tangram_pic_bg.png")) {
        bg->setPosition(c);
        m_container->addChild(bg, -1);
    }
    struct Piece {
        const char* name;
        engine::Vec2 anchor;
        engine::Vec2 position;
        int z;
    };
    // The sides lie just outside the picture, so no column or row is hidden under them; the top and the bottom
    // span both sides, so the corners meet.
    const Piece pieces[] = {
        {"big_lv/frame_left.png", {1, 0.5f}, {c.x - half, c.y}, 1002},
        {"big_lv/frame_right.png", {0, 0.5f}, {c.x + half, c.y}, 1002},
        {"big_lv/frame_top.png", {0.5f, 0}, {c.x, c.y + half}, 1001},
        {"big_lv/frame_bottom.png", {0.5f, 1}, {c.x, c.y - half}, 1001},
    };
    // Measured from the side pieces, which must therefore stay first in the array. With a 600-unit
    // picture and 20-unit sides, the top and bottom are stretched to 640.
    float sideWidth = 0;
    for (const Piece& piece : pieces) {
        if (engine::Sprite* sprite = frameSprite(piece.name)) {
            sprite->setAnchorPoint(piece.anchor);
            sprite->setPosition(piece.position);
            m_container->addChild(sprite, piece.z);
            // The order value doubles as the mark of a side piece; changing it in the table
            // changes which branch a piece takes.
            if (piece.z == 1002) {
                sideWidth = std::max(sideWidth, sprite->getContentSize().width);
            } else if (sprite->getContentSize().width > 0) {
                sprite->setScaleX((kBigPicSize.width + 2 * sideWidth) / sprite->getContentSize().width);
            }
        }
    }
}

// May be called again when the key count changes: existing nodes get the new text and scale in
// place, and are created only if still null. An unlockable picture shows the smaller lock.
void BigPuzzleWidget::setLocked(bool canUnlock) {
    const std::string text = tessera::L_STR(canUnlock ? "COLLECT_KEYS_CURRENT_DESC" : "COLLECT_KEYS_DESC");
    const float scale = canUnlock ? 0.4f : 1.0f;
    const engine::Vec2 c = centre();
    if (m_lockIcon != nullptr) {
        if (engine::SpriteFrame* frame =
                engine::SpriteFrameCache::shared().getSpriteFrameByName("big_lv/icon_lock.png")) {
            m_lockIcon->setSpriteFrame(frame);
        }
        m_lockIcon->setScale(scale);
    } else if ((m_lockIcon = frameSprite("big_lv/icon_lock.png")) != nullptr) {
        m_lockIcon->setScale(scale);
        m_lockIcon->setPosition({c.x, c.y + kBigPicOffset.y + 24});
        m_container->addChild(m_lockIcon);
    }
    if (m_lockText != nullptr) {
        m_lockText->setString(text);
    } else if ((m_lockText = tessera::makeBoldLabel(nullptr, text, 28, engine::Color4B::white())) != nullptr) {
        m_lockText->setAnchorPoint({0.5f, 1});
        m_lockText->setAlignment(engine::TextHAlignment::Center);
        m_lockText->setDimensions(440, 0);
        m_lockText->setPosition({c.x, c.y + kBigPicOffset.y - 24});
        m_container->addChild(m_lockText);
    }
}

void BigPuzzleWidget::showFinish() {
    const engine::Vec2 c = centre();
    if (engine::Sprite* badge = frameSprite("big_lv/icon_blockpuzzle.png")) {
        // runFinishAnim() finds the badge by this name, so the two strings must match.
        badge->setName("icon_finish");
        badge->setPosition(c + engine::Vec2(260, kBigPicOffset.y - 280));
        // Coming back from this picture's last puzzle: the finish sequence reveals it.
        badge->setVisible(solvingSceneOf(m_picture.get()) == nullptr);
        m_container->addChild(badge, 1001);
    }
    engine::Node* stencil = engine::Node::create();
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    if (stencil == nullptr || clip == nullptr) {
        return;
    }
    stencil->setContentSize(kBigPicSize);
    // The stencil node itself draws nothing; this sprite, stretched over the whole picture,
    // supplies the pixels that let the light through.
    if (engine::Sprite* line = frameSprite("frame/frame_line_white.png")) {
        line->setAnchorPoint({0, 0});
        line->setPosition({0, 0});
        line->setScaleX(kBigPicSize.width / line->getContentSize().width);
        line->setScaleY(kBigPicSize.height / line->getContentSize().height);
        stencil->addChild(line);
    }
    clip->setInverted(false);
    clip->setAlphaThreshold(0.5f);
    clip->setAnchorPoint({0.5f, 0.5f});
    clip->setContentSize(kBigPicSize);
    clip->setPosition({c.x, c.y + kBigPicOffset.y});
    m_container->addChild(clip);
    engine::Sprite* light = frameSprite("big_lv/light.png");
    if (light == nullptr) {
        return;
    }
    // The light's left edge starts at -565 and travels to 630 in 0.7 seconds. After a 2.4 second
    // pause a zero-length move takes it back by the same distance, so repeated sweeps do not
    // drift.
    constexpr float kSweep = 1195;
    light->setPosition(
        {light->getAnchorPoint().x * light->getContentSize().width * light->getScaleX() - 565, kBigPicSize.height / 2});
    clip->addChild(light);
    light->runAction(engine::RepeatForever::create(engine::Sequence::create(engine::MoveBy::create(0.7f, {kSweep, 0}),
                                                                            engine::DelayTime::create(2.4f),
                                                                            engine::MoveBy::create(0, {-kSweep, 0}))));
}

void BigPuzzleWidget::showComingSoon() {
    const engine::Vec2 c = centre();
    if (engine::Sprite* clock = frameSprite("big_lv/icon_clock.png")) {
        clock->setPosition({c.x, c.y + kBigPicOffset.y + 70});
        m_container->addChild(clock);
    }
    if (engine::Label* text =
            tessera::makeBoldLabel(m_container, tessera::L_STR("COMING SOON"), 30, engine::Color4B::white())) {
        text->setOpacity(191);
        text->setPosition({c.x, c.y + kBigPicOffset.y - 20});
    }
}

void BigPuzzleWidget::runFinishAnim() {
    const engine::RefPtr<BigPuzzleWidget> self(this);
    // The page pauses, shrinks, overshoots and settles in 0.83 seconds, and only then are the
    // flowers created. The captured reference keeps the widget alive until that callback.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::ScaleTo::create(0.17f, 0.6f), engine::ScaleTo::create(0.08f, 1.25f),
        engine::ScaleTo::create(0.08f, 1.0f), engine::CallFunc::create([self] {
            engine::ParticleSystem* flowers = engine::ParticleSystem::create("particle/brick_done_flower.plist");
            if (flowers == nullptr) {
                return;
            }
            flowers->setCascadeOpacityEnabled(true);
            flowers->setPosition(self->centre());
            // Held back here and restarted 0.08 seconds later, once it is in the scene; the node
            // removes itself two seconds after that.
            flowers->stopSystem();
            self->addChild(flowers, 1002);
            flowers->runAction(engine::Sequence::create(engine::DelayTime::create(0.08f),
                                                        engine::CallFunc::create([flowers] { flowers->resetSystem(); }),
                                                        engine::DelayTime::create(2.0f), engine::RemoveSelf::create()));
        })));
    // The badge exists only if showFinish() has run. It is made visible at zero opacity so that
    // the fade, starting at 0.8 seconds as the bounce ends, has something to bring in.
    if (engine::Node* badge = m_container->getChildByName("icon_finish")) {
        badge->setVisible(true);
        badge->setOpacity(0);
        badge->runAction(engine::Sequence::create(engine::DelayTime::create(0.8f), engine::FadeIn::create(0.5f)));
    }
    Sounds::playEffect(Sounds::EffectType::TangramDone, false);
}

// Fades the lock and its text where they exist. Both nodes stay in the container, merely
// transparent.
void BigPuzzleWidget::runUnlockAnim() {
    for (engine::Node* node : {static_cast<engine::Node*>(m_lockIcon), static_cast<engine::Node*>(m_lockText)}) {
        if (node != nullptr) {
            node->stopAllActions();
            node->runAction(engine::FadeOut::create(0.3f));
        }
    }
}

void BigPuzzleWidget::insetShape(engine::Node* node) {
    if (node == nullptr) {
        return;
    }
    tessera::resetParent(node, m_container);
    // The figure was sized for the page, not for the container's smaller scale.
    node->setScale(node->getScale() / kContentScale);
    node->setLocalZOrder(kFrontZ);
}
