/*
 * Teaches the classic game in three scripted placements, then replaces itself with the classic
 * scene. showStep drives it: a step clears and refills the board, deals one piece into the middle
 * slot and, a little later, shows the hint marks and the finger. During the steps a touch is
 * accepted only while the finger is visible, canPutDown limits the piece to the step's square, and
 * placeScripted scores the placement and calls showStep again. Delayed work runs on named timers,
 * and a helper cancels its own timer first, so a newer call replaces a waiting one. onSkip leaves
 * early by the same exit.
 */
#include "classic/TutorialScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/event/Touch.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/AnimUtils.h"
#include "framework/anim/Labels.h"
#include "framework/i18n/Localization.h"
#include "framework/layout/Align.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/scene/StatefulScene.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/FlatButton.h"

#include "analytics/Stats.h"
#include "bridge/AdManager.h"
#include "classic/CellSprite.h"
#include "classic/Drawer.h"
#include "classic/Shape.h"
#include "classic/TutorialMask.h"
#include "shell/Sounds.h"

#include <array>
#include <string>

namespace {

constexpr int kOverlayZOrder = 30;
constexpr const char* kTipName = "tutorial_tip";
constexpr int kMiddleSlot = 1;
constexpr const char* kCleanCellsTimer = "cleanCells";
constexpr const char* kShowCellsTimer = "showCells";
constexpr const char* kShowShapesTimer = "showShaps";
constexpr const char* kShowStepTimer = "showStep";
constexpr const char* kEndTimer = "end";
constexpr const char* kFingerTimer = "finger";
constexpr const char* kLongClickTimer = "long_click";
constexpr const char* kShowShadowTimer = "showShadow";
constexpr const char* kHintMark = "tutorial/choose_i.png";
constexpr const char* kFingerFrame = "tutorial/finger_ani_%d.png";
constexpr int kFingerFrames = 3;
constexpr float kFingerFrameTime = 0.2f;
// Shifts from the spot being pointed at to the finger's position, to the right and downwards.
const engine::Vec2 kFromSlot(80, -80);
const engine::Vec2 kOnButton(60, -60);
const engine::Vec2 kButtonSpot(50, 60);

/// One placement of the script: the board, the one dealt piece and where it goes.
struct Step {
    // Indices of the filled cells, column plus ten times the row: 45 is column 5 of row 4.
    std::vector<int> board;
    // Rows of the piece separated by dashes, with 1 for a block: "10-11" is one block above two.
    const char* piece;
    /// The accepted square, inclusive.
    IVec2 low;
    IVec2 high;
    float dealAt;
    // Seconds from the start of the step, like dealAt. It must be the later of the two, because
    // the guide takes the dealt piece from the tray to place its marks.
    float guideAt;
};

// In each step the free cells of the accepted square match the piece exactly, so there is one fit.
// Step 0 leaves (4, 4) open, and a single block completes row 4. Step 1 leaves (4, 4), (4, 5) and
// (5, 5), which complete columns 4 and 5. Step 2 leaves an L of five cells that the dealt piece
// matches only once turned; it completes rows and columns 4 to 6. Change board, piece and square
// together, or the step cannot be finished.
const std::array<Step, 3>& script() {
    static const std::array<Step, 3> steps = {{
        {{40, 41, 42, 43, 45, 46, 47, 48, 49}, "1", {4, 4}, {4, 4}, 0.5f, 0.8f},
        {{4, 5, 14, 15, 24, 25, 34, 35, 45, 64, 65, 74, 75, 84, 85, 94, 95}, "10-11", {4, 4}, {5, 5}, 0.8f, 1.2f},
        {{4,  5,  6,  14, 15, 16, 24, 25, 26, 34, 35, 36, 40, 41, 42, 43, 45, 46, 47, 48, 49, 50, 51,
          52, 53, 55, 56, 57, 58, 59, 60, 61, 62, 63, 67, 68, 69, 74, 75, 76, 84, 85, 86, 94, 95, 96},
         "001-001-111",
         {4, 4},
         {6, 6},
         0.8f,
         1.2f},
    }};
    return steps;
}

/// The board's first steps start at once; later ones wait for the last clear to play out.
constexpr float kBoardAt[] = {0.0f, 0.8f, 0.8f};

// Tries the frame cache first and falls back to loading the name as a texture file.
void showFrame(engine::Sprite* sprite, const std::string& name) {
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(name)) {
        sprite->setSpriteFrame(frame);
    } else {
        sprite->setTexture(name);
    }
}

std::string fingerFrame(int n) {
    return tessera::to_string(kFingerFrame, n);
}

} // namespace

// The classic init must succeed first, since the rest hides or changes what it set up. showStep
// comes last because it works on the prepared tray.
bool TutorialScene::init() {
    if (!GameScene::init()) {
        return false;
    }

    m_skipButton = tessera::create<tessera::FlatButton>();
    if (m_skipButton != nullptr) {
        m_skipButton->setName("btn_skip");
        addChild(m_skipButton, kOverlayZOrder);
        m_skipButton->setBackground("tutorial/btn_skip.png", engine::Rect(45, 28, 5, 5));
        m_skipButton->setText(tessera::L_STR("SKIP"), 32);
        m_skipButton->enableBold();
        m_skipButton->setTextColor(engine::Color4B::white());
        m_skipButton->setContentSize({170, 56});
        m_skipButton->enableAutoScale(150);
        tessera::Align(m_skipButton).centerX(240).centerY(600);
        m_skipButton->setCallBack([this] { onSkip(); });
    }

    // The rotate count goes with its badge: turning is free here.
    for (const char* id : {"top_container", "piggy_bank", "bg_rotate_count", "rotate_count", "more_game"}) {
        if (auto* hidden = tessera::findChildById<engine::Node>(this, id)) {
            hidden->setVisible(false);
        }
    }
    if (drawer != nullptr) {
        // The script deals each piece itself; an automatic refill would add pieces it does not
        // expect.
        drawer->autoRefill = false;
    }
    AdManager::shared()->hideBanner();

    m_mask = tessera::create<TutorialMask>();
    if (m_mask != nullptr) {
        addChild(m_mask);
        // An empty window and zero opacity keep the mask unseen from the start, and by default it
        // swallows no touches.
        m_mask->highLight(engine::Rect(0, 0, 0, 0));
        m_mask->setOpacity(0);
    }
    if (drawer != nullptr) {
        tessera::resetParent(drawer, this);
    }

    // The classic deal must not show. Fading the tray itself would not do: a piece dealt later takes the tray's
    // 0 as soon as its own cascade is switched on again, and landing does that, so the piece would vanish at
    // release. The first pieces are faded one by one instead and the tray stays opaque.
    if (drawer != nullptr) {
        for (Shape* shape : drawer->getAllShapes()) {
            if (shape != nullptr) {
                tessera::enableCascadeOpacityRecursively(shape);
                shape->setOpacity(0);
            }
        }
    }
    showStep(0);
    return true;
}

bool TutorialScene::isTutorial() const {
    return true;
}

bool TutorialScene::checkHighScore(int /*points*/) {
    return false;
}

// Every block of the held piece must lie on the board, on a free cell and, during the steps,
// inside the accepted square. The bounds test has to precede the lookup in the model, because a
// piece held beside the board gives indices outside the array. In step 1 a block over (6, 5) is
// refused although that cell is free: the square ends at column 5.
bool TutorialScene::canPutDown() {
    if (selectedShape == nullptr) {
        return false;
    }
    for (const engine::Vec2& block : selectedShape->getBlockPositions()) {
        const IVec2 cell = metrics.getCellIndex(block);
        if (cell.x < 0 || cell.y < 0 || cell.x >= kBoardSize || cell.y >= kBoardSize) {
            return false;
        }
        if (boardModel.filled[static_cast<size_t>(cell.x + kBoardSize * cell.y)]) {
            return false;
        }
        if (m_step < kLastStep) {
            const Step& step = script()[static_cast<size_t>(m_step)];
            if (cell.x < step.low.x || cell.x > step.high.x || cell.y < step.low.y || cell.y > step.high.y) {
                return false;
            }
        }
    }
    return true;
}

// Works in the turning step only. After the switch the finger points at what to tap next: the
// piece while the mode is on, the button while it is off.
void TutorialScene::toggleRotateMode() {
    if (m_step != 2 || drawer == nullptr) {
        return;
    }
    drawer->toggleRotateMode();
    setRotateLook(drawer->rotateMode);
    showFinger(drawer->rotateMode ? middleSlotPoint() : rotateButtonPoint(), 0);
}

// Changes the pictures only; the mode itself is kept by the tray.
void TutorialScene::setRotateLook(bool on) {
    if (rotateButton == nullptr) {
        return;
    }
    const engine::Rect insets(15, 36, 6, 7);
    if (on) {
        rotateButton->setBackground("game/btn_tools_on.png", insets);
        rotateButton->setClickBackground("game/btn_tools_click.png", insets);
        rotateButton->setIcon("game/icon_rotate_on.png", "game/icon_rotate_click.png");
    } else {
        rotateButton->setBackground("game/btn_tools", insets);
        rotateButton->setIcon("game/icon_rotate", "");
    }
}

bool TutorialScene::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // Until the guide shows, the player cannot know where the piece goes.
    if (m_step < kLastStep && (m_finger == nullptr || !m_finger->isVisible())) {
        return false;
    }
    return GameScene::onTouchBegan(touch, event);
}

void TutorialScene::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    GameScene::onTouchMoved(touch, event);
}

// In rotate mode a tap without a drag turns the piece under it and updates the guide. Otherwise
// the held piece is placed if canPutDown agrees, or deselected if not.
void TutorialScene::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    isTouchDown = false;
    if (drawer != nullptr && drawer->rotateMode && !isRotateDrag) {
        // The touch ended as a tap, so a waiting long press must not fire afterwards.
        unschedule(kLongClickTimer);
        Shape* shape = drawer->getShapeByPos(touch->getLocation());
        if (shape == nullptr) {
            return;
        }
        shape->rotateShape();
        // Rotation 1 is the one that fits the gap, so the finger now leads from the tray to the
        // board; at other rotations it keeps asking for a tap.
        if (shape->data.rotation == 1) {
            showFingerMoveAnim(middleSlotPoint(), metrics.getCellCenter({4, 6}) + engine::Vec2(60, 10), 0);
        } else {
            showFinger(middleSlotPoint(), 0);
        }
        return;
    }
    isRotateDrag = false;
    if (selectedShape == nullptr) {
        return;
    }
    // Cancelled before hiding, or the delayed shadow could appear after the piece has been
    // dropped.
    selectedShape->unschedule(kShowShadowTimer);
    hideShadows();
    if (!canPutDown()) {
        selectedShape->setSelected(false);
        highlightHolder(false);
        selectedShape = nullptr;
        return;
    }
    placeScripted();
}

// Handled like a lifted finger: a held piece is still placed or deselected.
void TutorialScene::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    onTouchEnded(touch, event);
}

// Both key handlers are empty overrides, so the classic scene's key handling does not run during
// the tutorial.
void TutorialScene::onKeyPressed(engine::KeyCode /*code*/, engine::Event* /*event*/) {}

void TutorialScene::onKeyReleased(engine::KeyCode /*code*/, engine::Event* /*event*/) {}

void TutorialScene::onEnterTransitionDidFinish() {
    // The classic scene's launch work (gifts, the pop-in of its deal) is skipped on purpose.
    tessera::StatefulScene::onEnterTransitionDidFinish();
    if (drawer != nullptr) {
        drawer->updateAllShapeStatus();
    }
}

// Needs a selected piece that canPutDown has accepted. The model is filled and its complete lines
// are cleared at once, while the cells are drawn by the landing callback. The callback therefore
// works from copies of the placed cells and cleared lines, since the model no longer holds them.
void TutorialScene::placeScripted() {
    Shape* shape = selectedShape;
    const ShapeData& grid = shape->data;
    const std::vector<engine::Vec2> blocks = shape->getBlockPositions();
    std::vector<IVec2> placed;
    engine::Vec2 offset;
    // Pairs the n-th filled cell, read row by row, with the n-th block position, so both must
    // follow the same order.
    size_t next = 0;
    for (int r = 0; r < grid.height; ++r) {
        for (int c = 0; c < grid.width; ++c) {
            if (!grid.cells[static_cast<size_t>(c + r * grid.width)] || next >= blocks.size()) {
                continue;
            }
            const engine::Vec2& block = blocks[next++];
            const IVec2 cell = metrics.getCellIndex(block);
            // The piece moves as a whole, so the distance from any of its blocks to the cell
            // centre serves as the snap; the last one is kept.
            offset = metrics.getCellCenter(cell) - block;
            if (cell.x >= 0 && cell.y >= 0 && cell.x < kBoardSize && cell.y < kBoardSize) {
                boardModel.fill(cell, shape->getDecor(c, r));
                placed.push_back(cell);
            }
        }
    }
    std::vector<int> rows;
    std::vector<int> cols;
    boardModel.clearCompletedUnit(rows, cols);
    const int lines = static_cast<int>(rows.size() + cols.size());
    // Rows and columns count alike: the last placement has 5 cells and 3 + 3 = 6 lines.
    const int points = calculateScore(static_cast<int>(placed.size()), lines, 1);
    score += points;
    // The corner of step 1 clears two columns but is shown as a single line, the way it is taught.
    showScore(points, m_step == 1 ? 1 : lines, 1, rows, cols);

    shape->placeTo(offset, [this, placed, rows, cols](int pieceDecor) {
        Sounds::playEffect(Sounds::EffectType::GameFill, false);
        fillCells(placed);
        runClearAnimation(rows, cols, pieceDecor);
    });
    selectedShape = nullptr;
    highlightHolder(false);
    // Reported steps count from 1, so finishing step 0 sends "Tutorial_finish_step_1".
    Stats::onEvent(tessera::to_string("Tutorial_finish_step_%d", m_step + 1));
    showStep(m_step + 1);
}

// Queues a whole step and returns. Step 1, for example, swaps the board and deals at 0.8 s, brings
// the guide at 1.2 s and the finger at 1.4 s. kLastStep has no script entry: it only waits a
// second and ends the tutorial.
void TutorialScene::showStep(int step) {
    m_step = step;
    if (step < 0 || step > kLastStep) {
        return;
    }
    if (step > 0) {
        hideHint();
        // Also blocks new touches, because onTouchBegan refuses them until the next guide shows
        // the finger.
        hideFinger();
        removeChildByName(kTipName);
    }
    if (step == kLastStep) {
        setRotateLook(false);
        unschedule(kEndTimer);
        scheduleOnce([this](float) { endTutorial(); }, 1.0f, kEndTimer);
        return;
    }
    const Step& scripted = script()[static_cast<size_t>(step)];
    const float boardAt = kBoardAt[step];
    // Clearing is requested before filling: both get the same delay, and a clear that ran last
    // would wipe the new board.
    cleanCells(boardAt);
    showCells(scripted.board, boardAt);
    showShaps(nlohmann::json::array({"", scripted.piece, ""}), scripted.dealAt);
    unschedule(kShowStepTimer);
    scheduleOnce([this](float) { showGuide(); }, scripted.guideAt, kShowStepTimer);
}

void TutorialScene::startTutorial() {
    showStep(0);
}

void TutorialScene::showGuide() {
    if (m_step == 2) {
        // Only its cells count: it shows where the dealt piece goes once turned.
        engine::RefPtr<Shape> turned(tessera::create<Shape>(std::string("100-100-111"), metrics.cellSize));
        // This piece never joins the scene and is released when the block ends; it only gives the
        // marks their shape.
        showHint(turned.get(), 4, 4);
        showFinger(rotateButtonPoint(), 0.2f);
        // The finger alone does not say that the piece must be turned: the step says it, between board and tray.
        if (getChildByName(kTipName) == nullptr) {
            const engine::Color4B brown(90, 50, 18, 255);
            if (engine::Label* tip = tessera::makeBoldLabel(this, tessera::L_STR("TUTORIAL_ROTATE"), 32, brown)) {
                tip->setName(kTipName);
                tip->setLocalZOrder(kOverlayZOrder);
                tip->setAlignment(engine::TextHAlignment::Center);
                tip->setDimensions(600, 0);
                // The y axis points up: ten cells below the board's top edge, then 70 points
                // further down.
                tip->setPosition(engine::Director::shared()->getVisibleSize().width / 2,
                                 static_cast<float>(metrics.boardTop - 10 * metrics.cellSize) - 70);
            }
        }
        return;
    }
    if (m_step < 0 || m_step > 1 || drawer == nullptr) {
        return;
    }
    showHint(drawer->getShapeByIndex(kMiddleSlot), 4, 4);
    const engine::Vec2 to = m_step == 0 ? metrics.getCellCenter({4, 4}) + engine::Vec2(60, -60)
                                        : metrics.getCellCenter({4, 5}) + engine::Vec2(60, 10);
    showFingerMoveAnim(middleSlotPoint(), to, 0.2f);
}

void TutorialScene::endTutorial() {
    (void)replaceWithClassic();
}

// Shared by the timed end and by skipping. The end timer goes first, so that a skip during the
// final second is not followed by a second replacement. Returns false when no new scene came up.
bool TutorialScene::replaceWithClassic() {
    unschedule(kEndTimer);
    if (auto* popUp = tessera::findChildById<engine::Node>(this, "score_animation")) {
        popUp->runAction(engine::FadeOut::create(0.3f));
    }
    return tessera::replaceSceneWithAnim<GameScene>("trans/home_game") != nullptr;
}

void TutorialScene::onSkip() {
    // The button's own guard lasts 0.5 s and the transition's input lock may not have begun: skip only once.
    if (m_skipping) {
        return;
    }
    m_skipping = true;
    Stats::onEvent("Tutorial_skip");
    if (m_mask != nullptr) {
        m_mask->stopAllActions();
        m_mask->runAction(engine::FadeOut::create(0.3f));
    }
    // Nothing of the script may come back while the classic scene fades in.
    unschedule(kShowCellsTimer);
    unschedule(kShowStepTimer);
    // The remaining timers need no line of their own: cleanCells, hideFinger and showShaps cancel
    // theirs, and replaceWithClassic cancels the end timer. The zero delays make the clearing
    // happen before the transition is requested.
    cleanCells(0);
    hideHint();
    hideFinger();
    showShaps(nlohmann::json::array({"", "", ""}), 0);
    if (!replaceWithClassic()) {
        // The scene stays, so the guard is released and the button can be pressed again.
        m_skipping = false;
        return;
    }
    if (m_skipButton != nullptr) {
        m_skipButton->runAction(engine::FadeOut::create(0.2f));
    }
}

// Empties the pictures and the model together; if they differed, canPutDown would refuse cells
// that look free. A delay of 0 or less acts before returning, without going through the scheduler.
void TutorialScene::cleanCells(float delay) {
    unschedule(kCleanCellsTimer);
    auto clean = [this] {
        for (CellSprite* cell : cells) {
            if (cell != nullptr) {
                cell->empty();
            }
        }
        for (int i = 0; i < kCellCount; ++i) {
            boardModel.empty(i);
        }
    };
    if (delay <= 0) {
        clean();
        return;
    }
    scheduleOnce([clean](float) { clean(); }, delay, kCleanCellsTimer);
}

// Fills the pictures and the model alike and skips indices outside the board. The list is copied
// into the lambda, which may run after the caller's vector has gone.
void TutorialScene::showCells(const std::vector<int>& indices, float delay) {
    unschedule(kShowCellsTimer);
    auto show = [this, indices] {
        for (const int index : indices) {
            if (index < 0 || index >= kCellCount) {
                continue;
            }
            if (CellSprite* cell = cells[static_cast<size_t>(index)]) {
                cell->unfold();
            }
            boardModel.fill(index, 1);
        }
    };
    if (delay <= 0) {
        show();
        return;
    }
    scheduleOnce([show](float) { show(); }, delay, kShowCellsTimer);
}

// Takes one cells text per slot and ignores entries after the third. An empty text or a non-string
// deals nothing but still uses up its slot, so "", "1", "" puts the piece into slot 1, the middle.
void TutorialScene::showShaps(const nlohmann::json& shapes, float delay) {
    unschedule(kShowShapesTimer);
    auto deal = [this, shapes] {
        if (drawer == nullptr) {
            return;
        }
        std::vector<ShapeSaveData> entries;
        int slot = 0;
        for (const nlohmann::json& element : shapes) {
            if (slot >= 3) {
                break;
            }
            if (element.is_string() && !element.get<std::string>().empty()) {
                entries.push_back({slot, 0, 0, element.get<std::string>()});
            }
            ++slot;
        }
        for (Shape* old : drawer->getAllShapes()) {
            if (old != nullptr) {
                old->runAction(engine::ScaleTo::create(0.08f, 0));
            }
        }
        drawer->restoreShapes(entries);
        drawer->updateAllShapeStatus();
        for (Shape* shape : drawer->getAllShapes()) {
            if (shape == nullptr) {
                continue;
            }
            // Read before the scale is set to 0, since the pop-in has to end on the tray's own
            // size. With a normal scale of 0.5 the piece grows to 0.55 in 0.1 s and settles at 0.5
            // in another 0.08 s.
            const float normal = shape->getScale();
            shape->setScale(0);
            shape->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, normal * 1.1f),
                                                      engine::ScaleTo::create(0.08f, normal)));
        }
    };
    if (delay <= 0) {
        deal();
        return;
    }
    scheduleOnce([deal](float) { deal(); }, delay, kShowShapesTimer);
}

// Makes the marks pulse, one second in and one second out. Running actions are stopped first, so a
// mark that already pulses does not get a second loop.
void TutorialScene::showHint(Shape* shape, int x, int y) {
    for (engine::Scale9Sprite* mark : placeHintMarks(shape, x, y, kHintMark, {5, 4, 6, 6})) {
        mark->setOpacity(0);
        mark->stopAllActions();
        mark->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeIn::create(1.0f), engine::FadeOut::create(1.0f))));
    }
}

// Made on first use and afterwards only shown or hidden. Callers must check for null, which means
// the picture could not be loaded.
engine::Sprite* TutorialScene::ensureFinger() {
    if (m_finger == nullptr) {
        m_finger = engine::Sprite::createWithFrameOrFile(fingerFrame(1));
        if (m_finger == nullptr) {
            return nullptr;
        }
        m_finger->setTag(1);
        addChild(m_finger, kOverlayZOrder);
    }
    return m_finger;
}

// Shows a finger tapping in one place. Stopping all actions first ends an earlier tap or move
// loop, which would otherwise go on changing the same sprite.
void TutorialScene::showFinger(const engine::Vec2& point, float delay) {
    unschedule(kFingerTimer);
    auto show = [this, point] {
        engine::Sprite* finger = ensureFinger();
        if (finger == nullptr) {
            return;
        }
        finger->stopAllActions();
        finger->setTag(1);
        showFrame(finger, fingerFrame(1));
        finger->setVisible(true);
        finger->setPosition(point);
        finger->setOpacity(0);
        finger->runAction(engine::FadeIn::create(0.4f));
        finger->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(kFingerFrameTime), engine::CallFunc::create([finger] {
                                         // The tag holds the number of the frame on show: 1 % 3 +
                                         // 1 gives 2, then 3, and 3 % 3 + 1 returns to 1.
                                         const int frame = finger->getTag() % kFingerFrames + 1;
                                         finger->setTag(frame);
                                         showFrame(finger, fingerFrame(frame));
                                     }))));
    };
    if (delay <= 0) {
        show();
        return;
    }
    scheduleOnce([show](float) { show(); }, delay, kFingerTimer);
}

// Repeats a drag from one point to the other, about 1.6 s a round: 0.2 s fading in, 1.2 s moving,
// 0.2 s fading out. Each round starts by jumping back at zero opacity, so the return is not seen.
void TutorialScene::showFingerMoveAnim(const engine::Vec2& from, const engine::Vec2& to, float delay) {
    unschedule(kFingerTimer);
    auto show = [this, from, to] {
        engine::Sprite* finger = ensureFinger();
        if (finger == nullptr) {
            return;
        }
        finger->stopAllActions();
        finger->setTag(1);
        showFrame(finger, fingerFrame(1));
        finger->setVisible(true);
        finger->setPosition(from);
        finger->setOpacity(0);
        finger->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::Place::create(from), engine::FadeTo::create(0, 0), engine::FadeIn::create(0.2f),
            engine::MoveTo::create(1.2f, to), engine::FadeOut::create(0.2f))));
    };
    if (delay <= 0) {
        show();
        return;
    }
    scheduleOnce([show](float) { show(); }, delay, kFingerTimer);
}

void TutorialScene::hideFinger() {
    // A finger still waiting to appear belongs to the guide being taken down.
    unschedule(kFingerTimer);
    if (m_finger != nullptr) {
        m_finger->setVisible(false);
    }
}

// Converts a spot inside the button to world coordinates. The result is used as a position within
// the scene, so it relies on the scene lying at the world's origin.
engine::Vec2 TutorialScene::rotateButtonPoint() const {
    const engine::Vec2 spot = rotateButton != nullptr ? rotateButton->convertToWorldSpace(kButtonSpot) : kButtonSpot;
    return spot + kOnButton;
}

// Without a tray the point is the bare shift from the origin, so callers need no null check.
engine::Vec2 TutorialScene::middleSlotPoint() const {
    return (drawer != nullptr ? drawer->getShapeWorldPosition(kMiddleSlot) : engine::Vec2()) + kFromSlot;
}
