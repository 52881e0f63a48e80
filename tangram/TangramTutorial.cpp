/*
 * Runs a tangram game in which the player is led piece by piece. showTutorial picks the next
 * piece, draws its outline on the board and loops a finger from the piece to the outline;
 * m_current holds the guided index, negative when no piece is left. Touches are accepted only for
 * that piece, and a release keeps it only on its solution place. The order at a release is place,
 * let go, advance the guide, then check the result. Leaving leads to the picture pages even when
 * the game was not opened from them.
 */
#include "tangram/TangramTutorial.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/i18n/Localization.h"
#include "framework/layout/Align.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/scene/TransitionCustom.h"

#include "economy/SkinManager.h"
#include "tangram/BigPuzzleScene.h"

#include <initializer_list>

namespace {

constexpr double kTapSeconds = 0.3;
constexpr int kFingerZOrder = 1001;
// Under the 100 of a resting piece, so a sibling piece laid on the guide covers it.
constexpr int kGuideZOrder = 90;

engine::Color3B colourOf(uint32_t rgb) {
    return {static_cast<uint8_t>((rgb >> 16) & 0xFF), static_cast<uint8_t>((rgb >> 8) & 0xFF),
            static_cast<uint8_t>(rgb & 0xFF)};
}

/// The bottom-left cell of a piece on its solution place.
IVec2 solutionOf(const TangramShape* shape) {
    // Blocks need not start at the piece's origin: with offset (2, 3) and bounds starting at (1,
    // 0) the result is (3, 3), the form that findDestLocation's answer is compared with.
    const TangramShapeData* data = shape->getShapeData();
    const IRect b = computeBounds(*data);
    return data->offset + IVec2{b.x, b.y};
}

engine::Sprite* centredChild(engine::Sprite* parent, const char* picture, uint8_t opacity) {
    engine::Sprite* sprite = engine::Sprite::createWithFrameOrFile(picture);
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setPosition({parent->getContentSize().width / 2, parent->getContentSize().height / 2});
    sprite->setOpacity(opacity);
    parent->addChild(sprite);
    return sprite;
}

} // namespace

// Sized and anchored like the piece, so the same centre lines the two up. Opacity cascading is
// switched on at each level here, because the recursive pass in TangramTutorial::init has already
// run when later guides are made.
bool TutorialShadow::init(TangramShapeData* data, TangramMetrics& metrics, const engine::Color3B& colour) {
    if (!engine::Node::init() || data == nullptr) {
        return false;
    }
    constexpr const char* kCell = "tutorial/block_basic_tutorial.png";
    const float cell = metrics.cell;
    const IRect bounds = computeBounds(*data);
    setContentSize({cell * static_cast<float>(bounds.width), cell * static_cast<float>(bounds.height)});
    setAnchorPoint({0.5f, 0.5f});
    engine::Sprite* probe = engine::Sprite::createWithFrameOrFile(kCell);
    if (probe == nullptr || probe->getTexture() == nullptr) {
        engine::logAt(engine::LogLevel::Error, "tangram tutorial: no picture %s", kCell);
        return false;
    }
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createWithTexture(probe->getTexture(), 29);
    if (batch == nullptr) {
        return false;
    }
    batch->setCascadeOpacityEnabled(true);
    addChild(batch);
    for (const BlockData& block : data->cells) {
        engine::Sprite* sprite = engine::Sprite::createWithFrameOrFile(kCell);
        if (sprite == nullptr) {
            return false;
        }
        sprite->setColor(colour);
        sprite->setScale(cell / sprite->getContentSize().width);
        sprite->setPosition({(static_cast<float>(block.x - bounds.x) + 0.5f) * cell,
                             (static_cast<float>(block.y - bounds.y) + 0.5f) * cell});
        sprite->setCascadeOpacityEnabled(true);
        batch->addChild(sprite);
        // Unlike the mask of a real piece, these two layers are required: if one is missing, init
        // fails and drawShadow logs it.
        if (centredChild(sprite, "block/block_mask.png", 102) == nullptr ||
            centredChild(sprite, "tutorial/cube_tutorial_stroke.png", 153) == nullptr) {
            return false;
        }
    }
    setLocalZOrder(kGuideZOrder);
    setCascadeOpacityEnabled(true);
    return true;
}

bool TangramTutorial::init(TangramPuzzleData* puzzle) {
    // The base builds the pieces and the layout that the steps below work on. The cascade pass
    // comes last so that it also reaches the tip, the finger and the first guide.
    if (!TangramGameScene::init(puzzle)) {
        return false;
    }
    SkinManager::shared()->setDefaultSkin();
    hiddenBtnUI();
    showTips(true);
    showTutorial();
    tessera::enableCascadeOpacityRecursively(this);
    return true;
}

void TangramTutorial::hiddenBtnUI() {
    // The hint counter sits beside its button in the layout and goes with it.
    for (const char* id : {"coinHud", "btn_back", "btn_restart", "btn_addcoin", "btn_hint", "hint_num"}) {
        if (auto* node = tessera::findChildById<engine::Node>(this, id)) {
            node->setVisible(false);
        }
    }
}

// The label is built on the first call, and later calls only switch its visibility. If it could
// not be made, the next call tries again.
void TangramTutorial::showTips(bool visible) {
    if (m_tips == nullptr) {
        auto* content = tessera::findChildById<engine::Node>(this, "content");
        m_tips = tessera::makeLabel(content != nullptr ? content : this, tessera::L_STR("TUTORIAL_TIPS"), 48,
                                    engine::Color4B(255, 236, 200, 255));
        if (m_tips == nullptr) {
            engine::logAt(engine::LogLevel::Error, "tangram tutorial: the tip label was not made");
            return;
        }
        m_tips->setName("tutorial_tips");
        // Light on the scene's dark background, its shadow darker still.
        m_tips->enableShadow(engine::Color4B(40, 20, 5, 255), engine::Size(0, -2), 0);
        m_tips->setDimensions(620, 0);
        m_tips->setAlignment(engine::TextHAlignment::Center);
        m_tips->setAnchorPoint({0.5f, 0.5f});
        const engine::Size visibleSize = engine::Director::shared()->getVisibleSize();
        m_tips->setPosition(engine::Vec2(visibleSize.width / 2, visibleSize.height / 2) + engine::Vec2(0, 400));
        m_tips->setCascadeOpacityEnabled(true);
    }
    m_tips->setVisible(visible);
}

void TangramTutorial::showTutorial() {
    if (isGameOver()) {
        return;
    }
    m_current = findNextShapeForHint();
    // With no piece left to guide, the finger stops and m_current stays negative, which makes
    // onTouchBegan refuse touches.
    if (m_current < 0) {
        showFinger(false, {}, {});
        return;
    }
    TutorialShadow* outline = drawShadow(m_current);
    TangramShape* shape = m_shapes[static_cast<size_t>(m_current)];
    const engine::Vec2 from = shape->convertToWorldSpace(tessera::getCenter(shape));
    // Without an outline the finger stays on the piece, still showing which one to pick up.
    const engine::Vec2 to = outline != nullptr ? m_container->convertToWorldSpace(outline->getPosition()) : from;
    showFinger(true, from, to);
}

void TangramTutorial::showFinger(bool visible, engine::Vec2 from, engine::Vec2 to) {
    if (m_finger == nullptr) {
        m_finger = engine::Sprite::createWithFrameOrFile("tutorial/finger_ani_1.png");
        if (m_finger == nullptr) {
            engine::logAt(engine::LogLevel::Error, "tangram tutorial: no finger picture");
            return;
        }
        m_finger->setName("tutorial_finger");
        m_finger->setAnchorPoint({0, 1});
        addChild(m_finger, kFingerZOrder);
    }
    // The loop does not end by itself, so the one for the previous piece must stop before a new
    // one starts, or both would move the finger.
    m_finger->stopAllActions();
    m_finger->setVisible(visible);
    if (!visible) {
        return;
    }
    m_finger->setPosition(from);
    m_finger->setOpacity(0);
    // One round takes 0.1 + 0.3 + 1 + 0.3 + 0.5 = 2.2 s. The jump back to the start comes after
    // the fade-out, so it is not seen.
    m_finger->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::FadeIn::create(0.1f), engine::DelayTime::create(0.3f), engine::MoveTo::create(1, to),
         engine::FadeOut::create(0.3f), engine::Place::create(from), engine::DelayTime::create(0.5f)})));
}

TutorialShadow* TangramTutorial::drawShadow(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_shapes.size()) {
        return nullptr;
    }
    TangramShape* shape = m_shapes[static_cast<size_t>(index)];
    // Colours repeat after 20 pieces: index 23 uses entry 3.
    auto* outline = tessera::make<TutorialShadow>(m_container, shape->getShapeData(), m_metrics,
                                                  colourOf(TANGRAM_SHAPE_COLORS[static_cast<size_t>(index) % 20]));
    if (outline == nullptr) {
        engine::logAt(engine::LogLevel::Error, "tangram tutorial: the guide outline of piece %d was not made", index);
        return nullptr;
    }
    const IVec2 cell = solutionOf(shape);
    // The anchor is the centre, hence half the size on top of the bottom-left cell. With origin
    // (0, 0), 50-point cells, cell (3, 2) and an outline of 100 by 50, the centre is (200, 125).
    outline->setPosition(m_metrics.origin +
                         engine::Vec2(static_cast<float>(cell.x), static_cast<float>(cell.y)) * m_metrics.cell +
                         engine::Vec2(outline->getContentSize().width / 2, outline->getContentSize().height / 2));
    outline->setTag(index);
    // A guide counts as that piece's hint, at the finish too.
    m_hintOutlines.push_back(outline);
    return outline;
}

bool TangramTutorial::isCurrentPlaced() const {
    if (m_current < 0 || static_cast<size_t>(m_current) >= m_shapes.size()) {
        return false;
    }
    TangramShape* shape = m_shapes[static_cast<size_t>(m_current)];
    return shape->isInContainer() && findDestLocation(shape) == solutionOf(shape);
}

void TangramTutorial::checkAnswer() {
    if (isCurrentPlaced()) {
        showTutorial();
    }
}

bool TangramTutorial::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // A second touch is refused while a piece is held, so m_selected is not replaced in mid-drag.
    if (isGameOver() || m_selected != nullptr) {
        return false;
    }
    m_touchStart = engine::steadyclock::now();
    TangramShape* shape = findShapeAt(touch->getLocation());
    // The test for a negative m_current has to come before it is used as an index. A piece still
    // flying home is refused until its return ends.
    if (shape == nullptr || m_current < 0 || shape != m_shapes[static_cast<size_t>(m_current)] ||
        shape->isReturning()) {
        return false;
    }
    pickUp(shape, touch);
    return true;
}

void TangramTutorial::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    TangramGameScene::onTouchMoved(touch, event);
}

void TangramTutorial::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    TangramShape* shape = m_selected;
    if (shape == nullptr) {
        return;
    }
    // A 0.2 s touch of a board piece sends it home, while the same touch of a drawer piece goes on
    // to the place test.
    if (engine::steadyclock::now() - m_touchStart < kTapSeconds && m_touchBeganOnBoard) {
        shape->dropBack();
    } else if (const IVec2 at = findDestLocation(shape); at != solutionOf(shape)) {
        // Only its own place holds the guided piece.
        shape->setInContainer(false);
    } else {
        placeSelected(shape, at);
    }
    // Comes after the branches, because the on-board flag they leave decides whether a deselected
    // piece settles or returns home.
    releaseSelected();
    if (isCurrentPlaced()) {
        showTutorial();
    }
    checkResult();
}

void TangramTutorial::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    // A cancelled touch has to let go of the piece too: while m_selected is set, onTouchBegan
    // refuses further touches.
    onTouchEnded(touch, event);
}

void TangramTutorial::backToBigPicture(engine::Node* figure) {
    if (wasOpenedFromPictures()) {
        TangramGameScene::backToBigPicture(figure);
        return;
    }
    // Built while this scene still runs, so the pages open on this puzzle's picture. Home's state stays on the
    // stack under them: their back goes home.
    auto* pictures = tessera::create<BigPuzzleScene>(static_cast<tessera::SceneState*>(nullptr));
    if (pictures == nullptr) {
        engine::logAt(engine::LogLevel::Error, "tangram tutorial: no picture scene; back to the scene below");
        // The call without a figure, as there is no picture scene to hand it to.
        TangramGameScene::backToBigPicture();
        return;
    }
    tessera::detail::replaceWithTransition(pictures, "trans/tangram_to_big_pic");
    handFigureTo(pictures, figure);
}
