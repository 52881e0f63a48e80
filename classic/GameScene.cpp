/*
 * Runs one game on the 10 x 10 board: turns touches into piece moves, updates the board model,
 * scores the result and keeps labels, statistics and the saved game in step. init builds the
 * layout, ties the tray to the model and deals or restores a game; onEnter and onExit attach and
 * detach the listeners, and the pieces pop in once the enter transition is over. A drag runs from
 * selectShape through onTouchMoved to onTouchEnded. On a placement the model and the score change
 * at once, while the cell sprites and clear effects wait for onShapeLanded, so in between the
 * model is ahead of the picture.
 */
#include "classic/GameScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchListener.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/anim/SpineAnimation.h"
#include "framework/anim/XmlAction.h"
#include "framework/i18n/Localization.h"
#include "framework/layout/Align.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/scene/SceneState.h"
#include "framework/util/DeviceHelpers.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/FlatButton.h"

#include "analytics/Stats.h"
#include "bridge/AdManager.h"
#include "bridge/Maple.h"
#include "classic/BlockDecorManager.h"
#include "classic/BreakRecordsAnim.h"
#include "classic/CellSprite.h"
#include "classic/Drawer.h"
#include "classic/PointsManager.h"
#include "classic/RedDot.h"
#include "classic/ScoreAnimation.h"
#include "classic/Shape.h"
#include "economy/CoinHud.h"
#include "economy/DailyGiftDialog.h"
#include "economy/MorePropDialog.h"
#include "economy/RewardHelper.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "shell/Settings.h"
#include "shell/Sounds.h"
#include "social/LeaderboardManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

// Set as the last step of a successful init and reset on exit or destruction; not owning.
GameScene* s_current = nullptr;

constexpr const char* kCountUpTimer = "increments";
constexpr int kScoreZOrder = 10;
constexpr float kBlockScoreFontSize = 48;
constexpr float kEdgeColumnShiftLeft = 24;
constexpr float kEdgeColumnShiftRight = 20;
constexpr int kGameThresholds[] = {100, 300, 500, 800, 1000, 1500, 2000, 2500, 3000, 4000, 5000};
constexpr int kDailyThresholds[] = {500, 700, 1000, 1200, 1500, 2000};
constexpr const char* kRotateRefreshTimer = "on_virtual_item_channged_rotate";
constexpr const char* kGenerateShapesTimer = "generate_shapes";
constexpr float kFirstGamePopInDelay = 0.6f;
// A piece with more blocks than this still counts in full for the clear hint, but its further
// blocks get no shadow.
constexpr int kShadowCount = 9;
constexpr const char* kLongClickTimer = "long_click";
constexpr const char* kShowShadowTimer = "showShadow";
constexpr float kLongClickDelay = 0.2f;
constexpr float kShowShadowDelay = 0.06f;
/// Moves of more than this, right or up, turn a rotate-mode touch into a drag (points per event).
constexpr float kRotateDragThreshold = 5;
/// How far above the finger a dragged piece rides, on top of the piece's own margin.
constexpr float kFingerLift = 100;
/// The lowest finger height that still moves a piece down, above bottomInset.
constexpr float kBottomMargin = 30;
// Must stay equal to Drawer::kHolderSlot, since it is passed to the tray as a slot number.
constexpr int kHolderIndex = 100;
constexpr int kDialogZOrder = 500;
constexpr const char* kHintMark = "tutorial/choose.png";
constexpr int kHintCount = 9;
const engine::Vec2 kTopRight(1, 1);
const engine::Vec2 kMoreGameDotOffset(-8, -12);
const engine::Vec2 kMenuDotOffset(-18, -20);

/// A sprite frame of that name, else the picture file; the sprite keeps what it shows when neither exists.
void showPicture(engine::Sprite* sprite, const std::string& name) {
    if (sprite == nullptr) {
        return;
    }
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(name)) {
        sprite->setSpriteFrame(frame);
    } else {
        sprite->setTexture(name);
    }
}

/// Fits a label to `maxWidth`: scaled down when wider, else at scale 1.
void fitWidth(engine::Label* label, float maxWidth) {
    if (label == nullptr) {
        return;
    }
    const float width = label->getContentSize().width;
    if (width > maxWidth && width > 0) {
        label->setScale(maxWidth / width);
    } else {
        label->setScale(1);
    }
}

/// The number a label shows; 0 for none.
int shownNumber(const engine::Label* label) {
    // Text that does not start with a number, such as a blank, also reads as 0.
    return label != nullptr ? std::atoi(label->getString().c_str()) : 0;
}

// Several nodes may carry the same id. The loop ends because each removal takes the found node out
// of the next search.
void removeAllById(engine::Node* node, const std::string& id) {
    while (engine::Node* found = tessera::findChildById<engine::Node>(node, id)) {
        found->removeFromParentAndCleanup(true);
    }
}

} // namespace

GameScene::GameScene() = default;

GameScene::~GameScene() {
    // A scene destroyed without leaving the stage (a failed init) must not stay current.
    if (s_current == this) {
        s_current = nullptr;
    }
}

GameScene* GameScene::getCurrent() {
    return s_current;
}

bool GameScene::init() {
    if (!tessera::StatefulScene::init(static_cast<tessera::SceneState*>(nullptr))) {
        return false;
    }
    tessera::registerKeyboardEvents(this);
    const Skin* skin = SkinManager::shared()->getActiveSkin();
    const nlohmann::json params = skin != nullptr ? skin->getConfig() : nlohmann::json::object();
    if (tessera::makeNodeWithXml(this, getLayoutRes(), params) == nullptr) {
        engine::logAt(engine::LogLevel::Error, "GameScene: '%s' cannot be built", getLayoutRes().c_str());
        return false;
    }
    // The order matters: initContent finds the content node that createCells needs and gives the
    // tray its board, and initGameStatus then deals or restores against that board and fills the
    // cells made by createCells.
    initContent();
    createCells();
    highlightHolder(false);
    initGameStatus();

    if (Settings::getBool(Settings::kFirstFill, true) && Settings::getInt(Settings::kFinishCount, 0) == 0) {
        // While this scene is still being built, the running scene is the one being left. Coming
        // from the tutorial therefore does not count as a first game.
        const auto* running = dynamic_cast<GameScene*>(engine::Director::shared()->getRunningScene());
        isFirstGame = running == nullptr || !running->isTutorial();
    }
    // They pop in once the enter transition is over.
    if (drawer != nullptr) {
        // Empty slots are null in this list.
        for (Shape* shape : drawer->getAllShapes()) {
            if (shape != nullptr) {
                shape->setScale(0);
            }
        }
    }
    s_current = this;
    return true;
}

// The state is not used: the game in progress comes from StateManager in both cases.
bool GameScene::init(tessera::SceneState* /*state*/) {
    return init();
}

tessera::SceneState* GameScene::getState() {
    return tessera::makeState<GameScene>();
}

bool GameScene::isTutorial() const {
    return false;
}

// In rotate mode a touch is undecided at first. It becomes a drag by being held for 0.2 s or by
// moving far enough, and otherwise turns the piece on release. Outside that mode the piece is
// picked up at once.
bool GameScene::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    if (isGameOver || isNoMoves) {
        return false;
    }
    isTouchDown = true;
    if (drawer == nullptr) {
        return true;
    }
    const engine::Vec2 location = touch->getLocation();
    if (drawer->rotateMode) {
        // A press held this long in rotate mode is a drag, not a tap that turns the piece.
        scheduleOnce(
            [this, location](float) {
                // Cleared by a release and also by onTouchMoved when it has already started the
                // drag, so a late timer does not select a second time.
                if (!isTouchDown) {
                    return;
                }
                // Set even when no piece lies under the finger, so that the release after a long
                // press is not taken for a tap.
                isRotateDrag = true;
                Shape* shape = drawer != nullptr ? drawer->getShapeByPos(location) : nullptr;
                // A piece in the middle of its turn cannot be picked up.
                if (shape != nullptr && !shape->rotating) {
                    selectShape(shape, location);
                }
            },
            kLongClickDelay, kLongClickTimer);
    } else {
        selectShapeIfTouched(touch);
    }
    return true;
}

void GameScene::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    if (selectedShape == nullptr) {
        if (drawer == nullptr || !drawer->rotateMode || isRotateDrag) {
            return;
        }
        const engine::Vec2 delta = touch->getDelta();
        // delta is the movement of this one event, not the distance from the start of the touch,
        // so a slow slide is left to the long-press timer.
        if (delta.x > kRotateDragThreshold || delta.y > kRotateDragThreshold) {
            // The long-press timer may still be pending; this makes its callback return without
            // doing anything.
            isTouchDown = false;
            isRotateDrag = true;
            selectShapeIfTouched(touch);
        }
        return;
    }

    if (noviceFinger != nullptr) {
        noviceFinger->stopAllActions();
        noviceFinger->runAction(engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
        // The pointer is dropped at once although the finger fades for another 0.3 s; a later move
        // must not restart the fade or touch a removed node.
        noviceFinger = nullptr;
    }

    const engine::Vec2 location = touch->getLocation();
    // With bottomInset at 100, finger heights below 30 count as too low, and the piece is placed
    // as for a finger at exactly 30 (100 + 30 - 100).
    if (location.y + kFingerLift < bottomInset + kBottomMargin) {
        // The piece goes no lower than it rides for a finger at that height; it follows x only.
        selectedShape->setPosition(
            liftedPosition(selectedShape, {location.x, bottomInset + kBottomMargin - kFingerLift}));
    } else {
        // Moving by the touch's own step keeps whatever distance the piece had from the finger.
        selectedShape->setPosition(selectedShape->getPosition() + touch->getDelta());
    }

    // The marks of the previous position are all removed first, because the branches below only
    // add marks for the new one.
    for (CellSprite* cell : cells) {
        if (cell != nullptr) {
            cell->setHighlight(false, 0);
        }
    }
    hideShadows();
    selectedShape->disHighlight();

    if (canPutDown()) {
        // showShadows must come first: it computes the clear hint flags that showClearHint reads.
        showShadows();
        showClearHint();
        highlightHolder(false);
    } else if (isInRetainRect(selectedShape)) {
        highlightHolder(true);
    } else {
        selectedShape->disHighlight();
        highlightHolder(false);
    }
}

// A release in rotate mode without a drag is a tap and turns the piece under the release point. In
// other cases the board is tried first, then the holder, and a piece that suits neither is just
// deselected.
void GameScene::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    isTouchDown = false;
    hideHint();
    if (drawer != nullptr && drawer->rotateMode && !isRotateDrag) {
        // Stops the pending long press, which would otherwise still fire after a quick tap.
        unschedule(kLongClickTimer);
        if (Shape* shape = drawer->getShapeByPos(touch->getLocation())) {
            shape->rotateShape();
        }
        return;
    }
    isRotateDrag = false;
    if (selectedShape == nullptr) {
        return;
    }
    // A quick release must not leave the pick-up's hint marks behind for a piece nobody holds.
    selectedShape->unschedule(kShowShadowTimer);
    hideShadows();
    if (canPutDown()) {
        placeSelectedShape();
    } else if (isInRetainRect(selectedShape)) {
        selectedShape->moveToHolder();
        StateManager::shared()->increaseHolderUseCount();
        Stats::onEvent("Game_holder_use");
    } else {
        selectedShape->setSelected(false);
    }
    highlightHolder(false);
    // Cleared last, because placeSelectedShape and showScore still read the held piece.
    selectedShape = nullptr;
}

// A cancelled touch is handled like a release, so a piece held over a fitting place is placed.
void GameScene::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    onTouchEnded(touch, event);
}

void GameScene::onNewShapeGenerated() {
    saveStatus();
}

// Each change replaces the pending refresh, so after several quick changes the button is redrawn
// once, after the delay of the last one.
void GameScene::onVirtualItemChanged(VirtualItemType item, float delay) {
    if (item != kRotate) {
        return;
    }
    unschedule(kRotateRefreshTimer);
    scheduleOnce([this](float) { refreshRotateButton(); }, delay, kRotateRefreshTimer);
}

void GameScene::onSkinUnlocked(Skin* /*skin*/) {
    refreshRedDot();
}

void GameScene::onTaskFinished(Task* /*task*/) {
    refreshRedDot();
}

void GameScene::onTaskClaimed(Task* /*task*/) {
    refreshRedDot();
}

std::string GameScene::getLayoutRes() const {
    return "layout/game/game_scene.xml";
}

void GameScene::initContent() {
    content = tessera::findChildById<engine::Node>(this, "content");
    holderFrame = tessera::findChildById<engine::Scale9Sprite>(content, "holder_frame");
    drawer = tessera::findChildById<Drawer>(content, "shape_drawer");
    scoreButton = tessera::findChildById<tessera::FlatButton>(content, "btn_score");
    recordScoreLabel = tessera::findChildById<engine::Label>(content, "record_score");
    rotateButton = tessera::findChildById<tessera::FlatButton>(content, "btn_rotate");
    rotateCountLabel = tessera::findChildById<engine::Label>(content, "rotate_count");
    // The tray needs the board before the first deal, which initGameStatus makes after this
    // method.
    if (drawer != nullptr) {
        drawer->board = &boardModel;
        drawer->listener = this;
    }

    if (auto* menu = tessera::findChildById<tessera::FlatButton>(content, "btn_menu")) {
        menu->setCallBack([this] { onMenuButton(); });
    }
    if (scoreButton != nullptr) {
        scoreButton->setCallBack([this] { onRecordsButton(); });
    }
    if (rotateButton != nullptr) {
        rotateButton->setCallBack([this] { toggleRotateMode(); });
        rotateButton->setPadding({10, 20, 10, 20});
    }
    if (auto* moreGame = tessera::findChildById<tessera::FlatButton>(content, "more_game")) {
        moreGame->setCallBack([this] { onMoreGameButton(); });
    }

    if (scoreButton != nullptr) {
        scoreLabel = tessera::makeBMFontLabel(scoreButton, "0", "fonts/game_scorenumber.fnt");
    }
    if (scoreLabel != nullptr) {
        scoreLabel->setName("score_label");
        scoreLabel->setLocalZOrder(1);
        scoreLabel->setAnchorPoint({0.5f, 0.5f});
        tessera::Align(scoreLabel).centerX(-4).centerY(-2);
    }
    if (recordScoreLabel != nullptr) {
        recordScoreLabel->setString(std::to_string(StateManager::shared()->getSavedData().highScore));
    }
    refreshRotateButton();

    auto* moreGame = tessera::findChildById<engine::Node>(content, "more_game");
    if (Settings::getBool(Settings::kGameMoreGameClick, false)) {
        removeRedDotFromNode(moreGame);
    } else {
        addRedDotToNode(moreGame, kMoreGameDotOffset, kTopRight);
    }

    // The strip reaches 30 points above the area taken by the safe area and the banner.
    if (auto* adBottom = tessera::findChildById<engine::Node>(this, "ad_bottom")) {
        const engine::Size visible = engine::Director::shared()->getVisibleSize();
        adBottom->setContentSize({visible.width, computeBottomInset() + 30});
        // It backs a bottom banner; with none it would be a bare strip.
        adBottom->setVisible(!isBannerOnTop() && getBannerAdHeight() > 0);
    }
    refreshRedDot();
    // Applied to the whole subtree, so it comes after the score label and the red dots have been
    // added.
    tessera::enableCascadeOpacityRecursively(content);
    // Kept for the drag code, which compares each finger position with it.
    bottomInset = computeBottomInset();
}

// The height at the bottom of the screen that the game cannot use: the safe area margin, plus the
// banner unless that is shown at the top.
float GameScene::computeBottomInset() {
    float inset = tessera::getSafeAreaRect().getMinY();
    if (!isBannerOnTop()) {
        inset += getBannerAdHeight();
    }
    return inset;
}

void GameScene::createCells() {
    cellContainer = tessera::findChildById<engine::Node>(this, "cell_container");
    if (cellContainer != nullptr && content != nullptr) {
        // Puts the container's origin on the world origin, expressed in content's space, so that
        // cell positions from metrics can be given to its children directly.
        cellContainer->setPosition(content->convertToNodeSpace(engine::Vec2(0, 0)));
    }
    const float shadowSide = static_cast<float>(metrics.cellSize - 4);
    shadowPool.clear();
    for (int i = 0; i < kShadowCount; ++i) {
        engine::Sprite* shadow =
            engine::Sprite::createWithFrameOrFile(BlockDecorManager::shared()->getBlockHintShadow());
        // A shadow that cannot be made is left out, so the pool may be shorter than nine but holds
        // no null; hideShadows relies on that.
        if (shadow == nullptr) {
            continue;
        }
        shadow->setContentSize({shadowSide, shadowSide});
        shadow->setVisible(false);
        if (cellContainer != nullptr) {
            cellContainer->addChild(shadow);
        }
        shadowPool.emplace_back(shadow);
    }
    // Unlike the shadows, hint marks start as null entries and are created by placeHintMarks on
    // first use.
    hintPool.assign(kHintCount, nullptr);

    // Entries stay null for cells that could not be made, so users of the list test each one.
    cells.assign(kCellCount, nullptr);
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            CellSprite* cell = makeCell(metrics.cellSize);
            if (cell == nullptr) {
                continue;
            }
            cell->setPosition(metrics.getCellCenter({x, y}));
            if (cellContainer != nullptr) {
                cellContainer->addChild(cell);
            }
            // The same index as in the board model, which lets the two be read side by side.
            cells[static_cast<size_t>(x + kBoardSize * y)] = cell;
        }
    }
}

CellSprite* GameScene::makeCell(int cellSize) {
    return tessera::create<CellSprite>(static_cast<float>(cellSize));
}

void GameScene::refreshRotateButton() {
    const int count = CoinManager::shared()->getCount(kRotate);
    auto* badge = tessera::findChildById<engine::Sprite>(content, "bg_rotate_count");
    // With nothing left the number goes blank and the badge shows a plus, matching
    // toggleRotateMode, which then opens the offer.
    if (count <= 0) {
        if (rotateCountLabel != nullptr) {
            rotateCountLabel->setString(" ");
        }
        showPicture(badge, "game/btn_label_plus.png");
        return;
    }
    if (rotateCountLabel != nullptr) {
        rotateCountLabel->setString(std::to_string(count));
        // Two digits need the smaller font: 9 is drawn at 30, 10 at 22.
        tessera::setFontSize(rotateCountLabel, count < 10 ? 30.0f : 22.0f);
    }
    showPicture(badge, "game/btn_label_number.png");
    // The bounding box is in the coordinates of the badge's parent, so it can place the label only
    // when both have the same parent.
    if (rotateCountLabel != nullptr && badge != nullptr && rotateCountLabel->getParent() == badge->getParent()) {
        // Centred on its badge at either font size.
        const engine::Rect box = badge->getBoundingBox();
        rotateCountLabel->setAnchorPoint({0.5f, 0.5f});
        rotateCountLabel->setPosition(box.getMidX(), box.getMidY());
    }
}

void GameScene::refreshRedDot() {
    auto* menu = tessera::findChildById<engine::Node>(content, "btn_menu");
    // One dot serves two causes, so it goes only when there is neither an unviewed skin nor an
    // unclaimed reward.
    if (SkinManager::shared()->hasUnviewedSkins() || DailyTaskManager::shared()->isHaveUnclaimedReward()) {
        addRedDotToNode(menu, kMenuDotOffset, kTopRight);
    } else {
        removeRedDotFromNode(menu);
    }
}

void GameScene::initGameStatus() {
    // A saved score of 0 or less counts as no game in progress, and a new one is started.
    if (StateManager::shared()->getSavedData().curScore <= 0) {
        if (drawer != nullptr) {
            drawer->initStatus();
        }
    } else {
        restoreGameStatus();
    }
    updateRecordsButton(score);
    updateRecordLabel(score);
    Stats::onEvent("Game_enter");
}

// Ends the game in the records, the saved state, the model and the tray. The cell sprites keep
// their look until cleanCells is called.
void GameScene::clearGameStatus() {
    // Reported before clearGameState, because the event carries the counters of the saved game.
    reportStatsEvent("Game_done");
    StateManager* state = StateManager::shared();
    state->updateDateRecords(score);
    state->clearGameState();
    for (int i = 0; i < kCellCount; ++i) {
        boardModel.empty(i);
    }
    if (drawer != nullptr) {
        drawer->removeShapes();
        drawer->emptyHolder();
    }
}

void GameScene::restoreGameStatus() {
    StateManager* state = StateManager::shared();
    const SavedData& saved = state->getSavedData();
    // Taken over before the check below, so that a game ended there is reported and recorded with
    // its own score.
    score = saved.curScore;
    // A damaged file may hold lists of any length: only the board's own 100 entries count, and a missing decor
    // is 0.
    const size_t filled = std::min(saved.fillData.size(), static_cast<size_t>(kCellCount));
    for (size_t i = 0; i < filled; ++i) {
        if (saved.fillData[i]) {
            const int decor = i < saved.fillDecors.size() ? saved.fillDecors[i] : 0;
            boardModel.fill(static_cast<int>(i), decor);
        }
    }
    if (drawer != nullptr) {
        drawer->restoreShapes(saved.shapeData);
    }
    // The board and the pieces must both be restored before this question makes sense. A saved
    // game in which no piece fits is closed as finished instead of being resumed; the tray is then
    // empty and is refilled by updateAllShapeStatus after the transition.
    if (drawer != nullptr && drawer->isAllDisabled()) {
        clearGameStatus();
    } else {
        state->increaseResumeCount();
    }
    // Read again because clearGameStatus may have reset the saved game in the meantime.
    score = state->getSavedData().curScore;
    updateScoreLabel(score);
    if (drawer != nullptr) {
        const int sets = state->getSavedData().shapeCount;
        // Old or empty values fall back to the first set: 0 and 1 both give 1, while 5 stays 5.
        drawer->generatedSets = sets < 2 ? 1 : sets;
    }
    updateCells();
}

// Turning the mode on needs at least one rotate item, otherwise the purchase offer opens. Turning
// it off needs none, which onShapeLanded relies on after the last item is spent.
void GameScene::toggleRotateMode() {
    if (isNoMoves || isGameOver || drawer == nullptr) {
        return;
    }
    if (!drawer->rotateMode && CoinManager::shared()->getCount(kRotate) <= 0) {
        if (auto* offer = tessera::create<MorePropDialog>(static_cast<int>(kRotate))) {
            addChild(offer, kDialogZOrder);
        }
        return;
    }
    drawer->toggleRotateMode();
    if (rotateButton == nullptr) {
        return;
    }
    const engine::Rect insets(15, 36, 6, 7);
    if (drawer->rotateMode) {
        rotateButton->setBackground("game/btn_tools_on.png", insets);
        rotateButton->setClickBackground("game/btn_tools_click.png", insets);
        rotateButton->setIcon("game/icon_rotate_on.png", "game/icon_rotate_click.png");
        Stats::onEvent("Game_rotator_click");
    } else {
        rotateButton->setBackground("game/btn_tools", insets);
        rotateButton->setIcon("game/icon_rotate", "");
    }
}

// The piece's cells count only when no line is cleared. Four cells without a line give 4; one line
// at streak 3 gives 30; two lines at streak 1 give 10 * 1 * 2 * 1 = 20; three lines at streak 2
// give 10 * 2 * 3 * 2 = 120. The score multiple is applied last.
int GameScene::calculateScore(int cellCount, int lines, int streak) const {
    int base = cellCount;
    if (lines == 1) {
        base = 10 * streak;
    } else if (lines >= 2) {
        base = 10 * streak * lines * (lines - 1);
    }
    return base * PointsManager::shared()->getScoreMultiple();
}

void GameScene::increaseScore(int points) {
    // Read before checkHighScore can raise it; trackGameScoreStats needs the best score from
    // before this move.
    const int storedBest = StateManager::shared()->getSavedData().highScore;
    score += points;
    trackGameScoreStats(score, storedBest);
    trackDailyScoreStats(points);
    checkHighScore(points);
    startCountUp();
}

// Counts from the number now on the label, so new points arriving during a count simply extend it.
// 5 points take 0.3 s in five ticks, 20 points take 20 ticks of 1/30 s, and 240 points go in steps
// of 10, which is 24 ticks or 0.8 s.
void GameScene::startCountUp() {
    unschedule(kCountUpTimer);
    if (scoreLabel == nullptr) {
        return;
    }
    const int d = score - shownNumber(scoreLabel);
    // A label already at or above the score is set directly, as there is nothing to count up and
    // the division below needs a positive d.
    if (d <= 0) {
        updateScoreLabel(score);
        return;
    }
    const double ratio = d / 30.0;
    float interval = 1.0f / 30;
    int step = 1;
    if (ratio < 0.3) {
        interval = 0.3f / static_cast<float>(d);
    } else if (ratio > 1.4 && d > 47) {
        step = d / 24;
    }
    schedule(
        [this, step](float) {
            // The step need not divide the difference: 49 points in steps of 2 would end at 50, so
            // the last value is held to the score.
            const int shown = std::min(shownNumber(scoreLabel) + step, score);
            updateScoreLabel(shown);
            // The record number starts to climb with the score only once the shown score has
            // passed it.
            if (recordScoreLabel != nullptr && shown > shownNumber(recordScoreLabel)) {
                updateRecordLabel(shown);
            }
            if (shown >= score) {
                unschedule(kCountUpTimer);
            }
        },
        interval, kCountUpTimer);
}

// True when this very move passed a record.
bool GameScene::checkHighScore(int points) {
    StateManager* state = StateManager::shared();
    if (score > state->getSavedData().highScore) {
        state->setHightScore(score);
    }
    const HighScore broken = state->getBreakHighScore(score);
    // The record must lie between the score before the move and the score after it. With 30 points
    // bringing the score to 120, a record of 100 is announced (90 <= 100 < 120); on the next move,
    // from 120 to 140, it lies below the starting score and is not announced again. A record of 0
    // means there was none to beat.
    if (broken.score == 0 || broken.score >= score || broken.score < score - points) {
        return false;
    }
    BreakRecordsAnim::show(score);
    if (isNoMoves) {
        showNoMovesAnimation();
    }
    static const std::map<int, const char*> kEvents = {
        {HighScore::kToday, "Break_records_today"},     {HighScore::kThisWeek, "Break_records_week"},
        {HighScore::kThisMonth, "Break_records_month"}, {HighScore::kThisYear, "Break_records_year"},
        {HighScore::kAllTime, "Break_records_all"},
    };
    if (const auto found = kEvents.find(broken.type); found != kEvents.end()) {
        Stats::onEvent(found->second);
    }
    return true;
}

// A move that cleared lines gets the large animation over the board; any other gets a small "+N"
// above the piece.
void GameScene::showScore(int points, int lines, int streak, const std::vector<int>& rows, std::vector<int> cols) {
    if (lines != 0 && streak != 0) {
        auto* popUp = tessera::create<ScoreAnimation>(points, lines, streak);
        if (popUp == nullptr) {
            return;
        }
        addChild(popUp, kScoreZOrder);
        const float half = static_cast<float>(metrics.cellSize) / 2;
        engine::Vec2 at = metrics.getCellOrigin({5, 4});
        // Only a single line without a running streak puts the animation on the line itself; all
        // other clears use the fixed place near the middle.
        if (lines == 1 && streak == 1) {
            if (rows.size() == 1) {
                // Half a cell right of the centre of column 4 is the middle of the row, as the
                // board has ten columns.
                at = metrics.getCellCenter({4, rows.front()}) + engine::Vec2(half, 0);
            } else if (cols.size() == 1) {
                const int x = cols.front();
                at = metrics.getCellCenter({x, 4}) - engine::Vec2(0, half);
                // On the outermost columns the animation is moved inward, 24 points left from
                // column 9 and 20 points right from column 0.
                if (x == 9) {
                    at.x -= kEdgeColumnShiftLeft;
                } else if (x == 0) {
                    at.x += kEdgeColumnShiftRight;
                }
            }
        }
        popUp->setPosition(at);
        return;
    }
    engine::Label* label =
        tessera::makeBoldLabel(this, tessera::to_string("+%d", points), kBlockScoreFontSize, engine::Color4B::white());
    if (label == nullptr) {
        return;
    }
    label->enableOutline(engine::Color4B(0, 0, 0, 102), 3);
    const engine::Vec2 half = tessera::getCenter(selectedShape);
    const engine::Vec2 local(half.x, half.y + 30);
    // The piece is still selected here, since onTouchEnded clears the selection only after
    // placeSelectedShape returns. The label starts 30 points above the piece's centre.
    const engine::Vec2 world = selectedShape != nullptr ? selectedShape->convertToWorldSpace(local) : local;
    label->setPosition(convertToNodeSpace(world));
    tessera::runActionWithXml(label, "anim/block_score", nullptr);
}

void GameScene::uploadRecord() {
    const int type = StateManager::shared()->getBreakHighScore(score).type;
    // Today, month and year records stay local; only weekly and all-time ones are sent to the
    // leaderboard.
    if (type == HighScore::kAllTime || type == HighScore::kThisWeek) {
        LeaderboardManager::shared()->submitScore(score, nullptr);
    }
    if (type == HighScore::kAllTime) {
        Stats::setUserProperty("max_user_score", std::to_string(score));
    }
}

void GameScene::showBestScoreAnim() {
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    const float top = metrics.getCellOrigin({0, 3}).y;
    if (auto* best =
            tessera::make<tessera::SpineAnimation>(this, "spine/newbest_json.json", "spine/newbest_json.atlas")) {
        best->setCascadeOpacityEnabled(true);
        best->setPosition(visible.width / 2 - 375, top + 375);
        best->setAnimation(1, "animation", false);
        best->setOnCompleteCallback([best](const std::string&) {
            best->setOnCompleteCallback({});
            best->runAction(engine::Sequence::create(engine::FadeOut::create(0.6f), engine::RemoveSelf::create()));
        });
    }
    if (engine::ParticleSystem* light = engine::ParticleSystem::create("particle/best_light.plist")) {
        light->setCascadeOpacityEnabled(true);
        light->setPosition(visible.width / 2, top);
        light->stopSystem();
        addChild(light);
        // The light was stopped before being added; it starts after 0.2 s and is removed 1 s
        // later.
        light->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                                  engine::CallFunc::create([light] { light->resetSystem(); }),
                                                  engine::DelayTime::create(1.0f), engine::RemoveSelf::create()));
    }
}

// An anchor outside the board needs no test here, as canPlaceShape refuses it.
bool GameScene::canPutDown() {
    if (selectedShape == nullptr) {
        return false;
    }
    const IVec2 anchor = getAnchorCell();
    return boardModel.canPlaceShape(anchor.x, anchor.y, selectedShape->data);
}

IVec2 GameScene::getAnchorCell() const {
    if (selectedShape == nullptr) {
        // A cell off the board, which the fit test answers with false.
        return {-1, -1};
    }
    return metrics.getCellIndex(selectedShape->getShapeAnchorPos());
}

// Gives the position, in the parent's space, at which a piece rides above the finger.
engine::Vec2 GameScene::liftedPosition(const Shape* shape, const engine::Vec2& touchPoint) const {
    const engine::Node* parent = shape->getParent();
    const engine::Vec2 local = parent != nullptr ? parent->convertToNodeSpace(touchPoint) : touchPoint;
    // Half the height of the rows the piece lacks to five. With cells of 70 a piece 2 high gives
    // 105 and one 5 high gives 0. Subtracting it below makes flat pieces ride as close to the
    // finger as tall ones.
    const int offY = (5 - shape->data.height) * shape->cellSize / 2;
    const float height = shape->getContentSize().height;
    return local + engine::Vec2(0, height / 2 - Shape::VERTICLE_MARGIN - static_cast<float>(offY) + kFingerLift);
}

void GameScene::selectShape(Shape* shape, const engine::Vec2& touchPoint) {
    if (shape == nullptr || shape == selectedShape) {
        return;
    }
    // A second touch can pick up another piece while one is still held; the first is then let go
    // and its pending hint timer stopped.
    if (selectedShape != nullptr) {
        selectedShape->unschedule(kShowShadowTimer);
        selectedShape->setSelected(false);
    }
    selectedShape = shape;
    shape->setSelected(true);
    shape->setPosition(liftedPosition(shape, touchPoint));
    // Scheduled on the piece itself, which is why onTouchEnded unschedules it there. The short
    // wait keeps a mere tap from flashing marks.
    shape->scheduleOnce(
        [this, shape](float) {
            // The selection may have changed before the timer fires.
            if (shape != selectedShape) {
                return;
            }
            if (canPutDown()) {
                showShadows();
            } else {
                drawHintIfNeeded(shape);
            }
        },
        kShowShadowDelay, kShowShadowTimer);
}

void GameScene::selectShapeIfTouched(engine::Touch* touch) {
    if (drawer == nullptr || touch == nullptr) {
        return;
    }
    Shape* shape = drawer->getShapeByPos(touch->getLocation());
    if (shape != nullptr && !shape->rotating) {
        selectShape(shape, touch->getLocation());
    }
}

// One block inside the frame is enough. An occupied holder refuses every piece.
bool GameScene::isInRetainRect(Shape* shape) const {
    if (shape == nullptr || holderFrame == nullptr || drawer == nullptr ||
        drawer->getShapeByIndex(kHolderIndex) != nullptr) {
        return false;
    }
    const engine::Node* frameParent = holderFrame->getParent();
    const engine::Rect box = holderFrame->getBoundingBox();
    for (const engine::Vec2& block : shape->getBlockPositions()) {
        // Block positions are compared with the frame's box in the space of the frame's parent,
        // where that box is measured.
        const engine::Vec2 local = frameParent != nullptr ? frameParent->convertToNodeSpace(block) : block;
        if (box.containsPoint(local)) {
            return true;
        }
    }
    return false;
}

// Expects that canPutDown has just been true; otherwise the anchor may lie off the board and the
// shadows with it.
void GameScene::showShadows() {
    if (selectedShape == nullptr) {
        return;
    }
    const IVec2 anchor = getAnchorCell();
    const ShapeData& grid = selectedShape->data;
    std::vector<IVec2> covered;
    size_t next = 0;
    for (int r = 0; r < grid.height; ++r) {
        for (int c = 0; c < grid.width; ++c) {
            if (!grid.cells[static_cast<size_t>(c + r * grid.width)]) {
                continue;
            }
            const IVec2 cell(anchor.x + c, anchor.y + r);
            if (next < shadowPool.size()) {
                shadowPool[next]->setPosition(metrics.getCellCenter(cell));
                shadowPool[next]->setVisible(true);
                ++next;
            }
            covered.push_back(cell);
        }
    }
    // Passes every covered cell, including those the pool had no shadow for, so the line hints are
    // right for large pieces too.
    boardModel.fillClearHintFlags(covered);
}

void GameScene::hideShadows() {
    for (const auto& shadow : shadowPool) {
        shadow->setVisible(false);
    }
}

// Shows which cells would be cleared, using the flags left by the last showShadows for the same
// anchor.
void GameScene::showClearHint() {
    if (selectedShape == nullptr) {
        return;
    }
    const IVec2 anchor = getAnchorCell();
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            const auto index = static_cast<size_t>(x + kBoardSize * y);
            CellSprite* cell = cells[index];
            if (!boardModel.clearHints[index]) {
                if (cell != nullptr) {
                    cell->setHighlight(false, 0);
                }
            } else if (!boardModel.filled[index]) {
                // An empty cell in a line about to be completed can only be one the piece covers,
                // so the mark goes on the piece's own block. With the anchor at (3, 2), cell (4,
                // 2) is block (1, 0) of the piece.
                selectedShape->highlightCell({x - anchor.x, y - anchor.y});
            } else if (cell != nullptr) {
                // Cells already on the board take the held piece's decor for as long as the hint
                // lasts.
                cell->setHighlight(true, selectedShape->decor);
            }
        }
    }
}

// Shows a hint only when the piece has exactly one place left. The search stops at the second fit,
// since the answer is then known.
void GameScene::drawHintIfNeeded(Shape* shape) {
    if (shape == nullptr) {
        return;
    }
    int fits = 0;
    IVec2 place;
    for (int x = 0; x < kBoardSize && fits < 2; ++x) {
        for (int y = 0; y < kBoardSize && fits < 2; ++y) {
            if (boardModel.canPlaceShape(x, y, shape->data)) {
                ++fits;
                place = {x, y};
            }
        }
    }
    if (fits == 1) {
        showHint(shape, place.x, place.y);
    }
}

void GameScene::showHint(Shape* shape, int x, int y) {
    (void)placeHintMarks(shape, x, y, kHintMark, engine::Rect(7, 6, 2, 2));
}

// Marks each block of the piece with its grid at (x, y) and returns the marks used. Marks are kept
// and reused, so the picture and insets matter only when a pool entry is first created; later
// calls with another picture show the old one.
std::vector<engine::Scale9Sprite*> GameScene::placeHintMarks(Shape* shape, int x, int y, const char* picture,
                                                             const engine::Rect& insets) {
    std::vector<engine::Scale9Sprite*> shown;
    if (shape == nullptr) {
        return shown;
    }
    const ShapeData& grid = shape->data;
    size_t next = 0;
    for (int c = 0; c < grid.width; ++c) {
        for (int r = 0; r < grid.height; ++r) {
            // Blocks beyond the size of the pool are left unmarked.
            if (!grid.cells[static_cast<size_t>(c + r * grid.width)] || next >= hintPool.size()) {
                continue;
            }
            engine::RefPtr<engine::Scale9Sprite>& slot = hintPool[next++];
            if (slot == nullptr) {
                engine::Scale9Sprite* mark = engine::Scale9Sprite::createWithFrameOrFile(picture, insets);
                if (mark == nullptr) {
                    // The entry stays null and creation is tried again the next time it is needed;
                    // this block goes without a mark.
                    continue;
                }
                const auto side = static_cast<float>(metrics.cellSize - 2);
                mark->setContentSize({side, side});
                if (cellContainer != nullptr) {
                    cellContainer->addChild(mark);
                }
                slot = mark;
            }
            slot->setVisible(true);
            slot->setPosition(metrics.getCellCenter({x + c, y + r}));
            shown.push_back(slot.get());
        }
    }
    return shown;
}

void GameScene::hideHint() {
    for (const auto& mark : hintPool) {
        if (mark != nullptr) {
            mark->setVisible(false);
        }
    }
}

void GameScene::fillCells(const std::vector<IVec2>& list) {
    for (const IVec2& cell : list) {
        if (cell.x < 0 || cell.x >= kBoardSize || cell.y < 0 || cell.y >= kBoardSize) {
            continue;
        }
        const auto index = static_cast<size_t>(cell.x + kBoardSize * cell.y);
        if (CellSprite* sprite = cells[index]) {
            // The model may already have cleared this cell, but clearing leaves its decor in
            // place, so the sprite still shows the placed block before its clear effect runs.
            sprite->fill(boardModel.decors[index]);
            sprite->showCubeLight();
        }
    }
}

// With three or more lines all use style 3 and the phone may vibrate. With one or two, the lines
// take styles 1 and 2 in order, rows first: a row and a column together get 1 for the row and 2
// for the column.
void GameScene::runClearAnimation(const std::vector<int>& rows, std::vector<int> cols, int pieceDecor) {
    if (rows.size() + cols.size() > 2) {
        for (const int row : rows) {
            runClearRowAnimation(row, 3, pieceDecor);
        }
        for (const int col : cols) {
            runClearColAnimation(col, 3, pieceDecor);
        }
        if (Settings::getBool(Settings::kVibrateOn, true)) {
            maple::vibrate();
        }
        return;
    }
    int style = 1;
    for (const int row : rows) {
        runClearRowAnimation(row, style++, pieceDecor);
    }
    for (const int col : cols) {
        runClearColAnimation(col, style++, pieceDecor);
    }
}

void GameScene::runClearRowAnimation(int row, int style, int pieceDecor) {
    if (row < 0 || row >= kBoardSize) {
        return;
    }
    for (int i = 0; i < kBoardSize; ++i) {
        if (CellSprite* cell = cells[static_cast<size_t>(i + kBoardSize * row)]) {
            // The position along the line goes with each call, so a cell can tell its place in the
            // sequence. A cell where a cleared row and column cross is called once for each.
            cell->clearFill(i, style, pieceDecor);
        }
    }
}

void GameScene::runClearColAnimation(int col, int style, int pieceDecor) {
    if (col < 0 || col >= kBoardSize) {
        return;
    }
    for (int i = 0; i < kBoardSize; ++i) {
        if (CellSprite* cell = cells[static_cast<size_t>(col + kBoardSize * i)]) {
            cell->clearFill(i, style, pieceDecor);
        }
    }
}

// Expects a held piece for which canPutDown is true. Everything that depends on the rules is
// settled here, before the piece has visibly landed.
void GameScene::placeSelectedShape() {
    Shape* shape = selectedShape;
    const IVec2 anchor = getAnchorCell();
    const ShapeData& grid = shape->data;
    std::vector<IVec2> placed;
    for (int r = 0; r < grid.height; ++r) {
        for (int c = 0; c < grid.width; ++c) {
            if (!grid.cells[static_cast<size_t>(c + r * grid.width)]) {
                continue;
            }
            const IVec2 cell(anchor.x + c, anchor.y + r);
            // The decor is taken per block, as blocks of one piece may differ.
            boardModel.fill(cell, shape->getDecor(c, r));
            placed.push_back(cell);
        }
    }
    // The distance from where the piece is held to the centre of its anchor cell, so that it snaps
    // to the grid.
    const engine::Vec2 offset = metrics.getCellCenter(anchor) - shape->getShapeAnchorPos();
    const bool rotated = shape->isRotated();

    std::vector<int> rows;
    std::vector<int> cols;
    boardModel.clearCompletedUnit(rows, cols);
    lineCount = static_cast<int>(rows.size() + cols.size());
    // Updated before the score is computed, so the first clearing move already counts as streak 1
    // and a move without a line resets it to 0.
    combo = lineCount >= 1 ? combo + 1 : 0;

    const int points = calculateScore(static_cast<int>(placed.size()), lineCount, combo);
    RewardHelper::shared()->increaseScore(points);
    PointsManager::shared()->increaseScore(points);
    DailyTaskManager::shared()->onGotScore(points);
    // Must run while the piece is still selected and held in place, because the label is
    // positioned from it.
    showScore(points, lineCount, combo, rows, cols);
    increaseScore(points);
    StateManager::shared()->increaseCombo(lineCount);
    if (lineCount >= 1 && Settings::getBool(Settings::kFirstClear, true)) {
        Settings::set(Settings::kFirstClear, false);
        Stats::onEvent("Game_first_clear");
    }

    // The scene outlives its pieces: a piece landing after the scene left is removed with it.
    shape->placeTo(offset, [this, placed, rows, cols, rotated](int pieceDecor) {
        onShapeLanded(placed, rows, cols, rotated, pieceDecor);
    });
}

void GameScene::onShapeLanded(const std::vector<IVec2>& placed, const std::vector<int>& rows,
                              const std::vector<int>& cols, bool rotated, int pieceDecor) {
    Sounds::playEffect(Sounds::EffectType::GameFill, false);
    // The placed cells are filled first; the clear effects then start from a complete line.
    fillCells(placed);
    runClearAnimation(rows, cols, pieceDecor);
    // A rotate item is spent only when a turned piece is really placed; turning it in the tray
    // costs nothing.
    if (rotated) {
        (void)CoinManager::shared()->use(kRotate, 1);
        // With the last item gone the mode is switched off. The call takes the "off" path because
        // the mode is on at this point.
        if (CoinManager::shared()->getCount(kRotate) <= 0 && drawer != nullptr && drawer->rotateMode) {
            toggleRotateMode();
        }
        StateManager::shared()->increaseRotateUseCount();
        Stats::onEvent("Game_rotator_use");
    }
    // After the end of the game a late landing must not write the old board back into the saved
    // state.
    if (!isGameOver) {
        saveStatus();
    }
}

void GameScene::saveStatus() {
    StateManager* state = StateManager::shared();
    if (score > state->getSavedData().highScore) {
        state->setHightScore(score);
    }
    state->increaseDuration(pendingDuration);
    state->saveGameState(boardModel, drawer, score);
    // The seconds have been handed over above; without the reset they would be counted again at
    // the next save.
    pendingDuration = 0;
}

void GameScene::updateScoreLabel(int value) {
    if (scoreLabel == nullptr) {
        return;
    }
    scoreLabel->setString(std::to_string(value));
    fitWidth(scoreLabel, kScoreLabelMaxWidth);
}

void GameScene::updateRecordLabel(int value) {
    const HighScore next = StateManager::shared()->getNextHighScore(value);
    if (recordScoreLabel != nullptr) {
        // While the score is below the next record, that record is shown as the goal: score 120
        // and next record 300 show 300. Once no higher record is left, the counting value itself
        // is shown.
        recordScoreLabel->setString(std::to_string(score < next.score ? next.score : value));
        fitWidth(recordScoreLabel, kRecordLabelMaxWidth);
    }
    updateRecordsButton(value);
}

void GameScene::updateRecordsButton(int value) {
    const HighScore next = StateManager::shared()->getNextHighScore(value);
    auto* caption = tessera::findChildById<engine::Label>(content, "record_label");
    // No record left to beat: the number stands alone in the middle of the button.
    if (next.type == HighScore::kNone) {
        if (recordScoreLabel != nullptr) {
            tessera::Align(recordScoreLabel).centerX(0).centerY(0);
        }
        return;
    }
    if (caption == nullptr) {
        return;
    }
    caption->setString(getRecordsConfig(static_cast<HighScore::TYPE>(next.type)));
    fitWidth(caption, kRecordCaptionMaxWidth);
    // The label may have been scaled down by fitWidth, so the height is taken as shown.
    const float numberHeight = recordScoreLabel != nullptr
                                   ? recordScoreLabel->getContentSize().height * recordScoreLabel->getScaleY()
                                   : engine::Director::shared()->getVisibleSize().height;
    // Each moves by half the height of the other, which centres the pair. With a number 40 high
    // and a caption 20 high, the caption goes to +20 and the number to -10, and together they span
    // -30 to +30.
    tessera::Align(caption).centerY(numberHeight / 2);
    if (recordScoreLabel != nullptr) {
        tessera::Align(recordScoreLabel).centerY(-caption->getContentSize().height / 2);
    }
}

// The duration adds the seconds not yet saved, so the event is right between two saves.
void GameScene::reportStatsEvent(const std::string& name) {
    const SavedData& saved = StateManager::shared()->getSavedData();
    const Skin* skin = SkinManager::shared()->getActiveSkin();
    Stats::onEvent(name, nlohmann::json{
                             {"score", score},
                             {"duration", static_cast<int>(saved.duration + pendingDuration)},
                             {"holder", saved.holderUsed},
                             {"rotate", saved.rotateUsed},
                             {"exchange", saved.exchangeUsed},
                             {"resume", saved.resumeCount},
                             {"revive", saved.continueUsed ? 1 : 0},
                             {"combo2", saved.combo2},
                             {"combo3", saved.combo3},
                             {"combo4", saved.combo4},
                             {"combo5", saved.combo5},
                             {"combo6", saved.combo6},
                             {"finish", Settings::getInt(Settings::kFinishCount, 0)},
                             {"level", PointsManager::shared()->pointLevel},
                             {"skin", skin != nullptr ? skin->getId() : 0},
                         });
}

void GameScene::highlightHolder(bool show) {
    if (holderFrame != nullptr) {
        holderFrame->setVisible(show);
    }
}

// In world coordinates; (0, 0) for an item that has no button or whose button is missing.
engine::Vec2 GameScene::getItemBtnPosition(VirtualItemType item) const {
    if (item == kCoins) {
        const CoinHud* hud = CoinHud::findCurrent();
        return hud != nullptr ? hud->getWorldPosition() : engine::Vec2(0, 0);
    }
    if (item == kRotate && rotateButton != nullptr) {
        return rotateButton->convertToWorldSpace(tessera::getCenter(rotateButton));
    }
    return {0, 0};
}

engine::Vec2 GameScene::getMenuPosition() const {
    const auto* menu = tessera::findChildById<engine::Node>(content, "btn_menu");
    return menu != nullptr ? menu->convertToWorldSpace(tessera::getCenter(menu)) : engine::Vec2(0, 0);
}

void GameScene::showSpark(engine::Node* node) {
    if (node == nullptr) {
        return;
    }
    if (engine::ParticleSystem* spark = engine::ParticleSystem::create("particle/hud_spark.plist")) {
        spark->setAutoRemoveOnFinish(true);
        spark->setPosition(tessera::getCenter(node));
        spark->setGlobalZOrder(getGlobalZOrder());
        node->addChild(spark);
    }
    // The pulse ends at scale 1 whatever the node's scale was before.
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.8f), engine::ScaleTo::create(0.1f, 1.1f),
                                             engine::ScaleTo::create(0.1f, 1.0f)));
}

void GameScene::showItemSpark(VirtualItemType item) {
    if (item == kCoins) {
        if (CoinHud* hud = CoinHud::findCurrent()) {
            hud->showSpark();
        }
    } else if (item == kRotate) {
        showSpark(rotateButton);
    }
}

void GameScene::showMenuSpark() {
    showSpark(tessera::findChildById<engine::Node>(content, "btn_menu"));
}

// Only fills. Sprites of cells that are empty in the model are left alone, so a board that has
// lost cells needs cleanCells first.
void GameScene::updateCells() {
    for (int i = 0; i < kCellCount; ++i) {
        CellSprite* cell = cells.size() == kCellCount ? cells[static_cast<size_t>(i)] : nullptr;
        if (cell != nullptr && boardModel.filled[static_cast<size_t>(i)]) {
            cell->fill(boardModel.decors[static_cast<size_t>(i)]);
        }
    }
}

void GameScene::cleanCells() {
    for (CellSprite* cell : cells) {
        if (cell != nullptr) {
            cell->empty();
        }
    }
}

void GameScene::clearScoreLabel() {
    updateScoreLabel(0);
}

void GameScene::updateDebugInfo() {}

// Each registration here has its counterpart in onExit; a listener added here and not removed
// there would be called after the scene has gone.
void GameScene::onEnter() {
    tessera::StatefulScene::onEnter();
    m_touchListener = tessera::registerTouchEvents(this);
    CoinManager::shared()->addListener(this);
    SkinManager::shared()->listeners.push_back(this);
    DailyTaskManager::shared()->addListener(this);
    scheduleUpdate();
}

void GameScene::update(float dt) {
    // Collects playing time until saveStatus hands it over.
    pendingDuration += dt;
}

void GameScene::onEnterTransitionDidFinish() {
    tessera::StatefulScene::onEnterTransitionDidFinish();
    onAppLaunch();
    if (drawer != nullptr) {
        // Comes before the pop-in, so that a tray left empty by a closed saved game has its pieces
        // by then.
        drawer->updateAllShapeStatus();
    }
    if (isFirstGame) {
        showNoviceAnimation();
    }
    // The same test as in init. The setting is cleared only here, so both see the same answer, and
    // the finger is shown for one game only.
    if (Settings::getBool(Settings::kFirstFill, true) && Settings::getInt(Settings::kFinishCount, 0) == 0) {
        setNoviceFinger(true);
        Settings::set(Settings::kFirstFill, false);
    }
    if (!isTutorial()) {
        if (DailyGiftDialog::isReady()) {
            (void)tessera::show<DailyGiftDialog>(0.0f);
        }
        showLeaderboardNoticeIfDue();
    }
    unschedule(kGenerateShapesTimer);
    if (isFirstGame) {
        // The first game waits 0.6 s, leaving the opening animation some time before the pieces
        // appear.
        scheduleOnce([this](float) { popInShapes(); }, kFirstGamePopInDelay, kGenerateShapesTimer);
    } else {
        popInShapes();
    }
    showNotificationAuthIfNeeded([] {});
    AdManager::shared()->showBanner();
}

// Brings up the pieces that init had set to scale 0.
void GameScene::popInShapes() {
    if (drawer == nullptr) {
        return;
    }
    for (Shape* shape : drawer->getAllShapes()) {
        if (shape != nullptr) {
            shape->runReviveAnim();
        }
    }
    Sounds::playEffect(Sounds::EffectType::GenerateShapes, false);
}

void GameScene::onExitTransitionDidStart() {
    tessera::StatefulScene::onExitTransitionDidStart();
    // Removed as the transition starts, so that the effects do not play on over the next scene.
    removeAllById(this, "particle");
    removeAllById(this, "lv_particle");
    if (noviceFinger != nullptr) {
        noviceFinger->stopAllActions();
        noviceFinger->runAction(engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
        noviceFinger = nullptr;
    }
}

void GameScene::onExit() {
    getEventDispatcher()->removeEventListenersForTarget(this);
    m_touchListener = nullptr;
    if (drawer != nullptr) {
        drawer->listener = nullptr;
    }
    CoinManager::shared()->removeListener(this);
    std::vector<SkinListener*>& skinListeners = SkinManager::shared()->listeners;
    // The list may no longer hold this scene, so erasing depends on finding it.
    if (auto it = std::find(skinListeners.begin(), skinListeners.end(), this); it != skinListeners.end()) {
        skinListeners.erase(it);
    }
    DailyTaskManager::shared()->removeListener(this);
    // The next scene may be a GameScene too, and its init has then already made itself current;
    // only this scene's own entry may be reset.
    if (s_current == this) {
        s_current = nullptr;
    }
    tessera::StatefulScene::onExit();
}

// Copies the position as it is, which puts both nodes in the same place only when they share a
// parent.
void setNodeAlignWithNode(engine::Node* node, const engine::Node* model) {
    if (node == nullptr || model == nullptr) {
        return;
    }
    node->setAnchorPoint(model->getAnchorPoint());
    node->setContentSize(model->getContentSize());
    node->setPosition(model->getPosition());
}

// Reports the thresholds that the best score passes with this move. From a best of 280 to a score
// of 520 it reports 300 and 500; in later games below the best nothing is sent.
void trackGameScoreStats(int newScore, int highScore) {
    for (const int threshold : kGameThresholds) {
        if (highScore < threshold && threshold <= newScore) {
            Stats::onEvent(tessera::to_string("Game_score_%d", threshold));
        }
    }
}

void trackDailyScoreStats(int points) {
    const int before = Settings::getInt(Settings::kDailyScore, 0, 0, Settings::kCountMax);
    // Added in 64 bits and then capped, so a large total stops at the maximum instead of
    // overflowing.
    const int after = static_cast<int>(std::min<int64_t>(int64_t{before} + points, Settings::kCountMax));
    for (const int threshold : kDailyThresholds) {
        // A total going from 480 to 710 reports 500 and 700, each once, as the next call starts
        // from the stored 710.
        if (before < threshold && threshold <= after) {
            Stats::onEvent(tessera::to_string("Daily_score_%d", threshold));
        }
    }
    Settings::set(Settings::kDailyScore, after);
}

// The caption is translated after the lookup, so the English text serves as its key. A type
// without a caption, such as kNone, gives an empty string.
std::string getRecordsConfig(HighScore::TYPE type) {
    const std::map<int, std::string> captions = {
        {HighScore::kToday, "Best Today"},          {HighScore::kThisWeek, "Best This Week"},
        {HighScore::kThisMonth, "Best This Month"}, {HighScore::kThisYear, "Best This Year"},
        {HighScore::kAllTime, "Best of All Time"},
    };
    const auto found = captions.find(type);
    return found != captions.end() ? tessera::L_STR(found->second) : std::string();
}
