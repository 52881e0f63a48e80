/*
 * Runs one falling-block game. Three pieces of state must agree: m_board holds the filled cells,
 * m_cells the sprites under the same column + row * m_columns index, and m_shape the falling
 * piece, whose cell is read back from its node position. A piece goes from pickShape through timed
 * moveDown steps and touches to placeShape, which fills and scores, and then to landed, which asks
 * for the next one. Progress is saved after spawning, moving, rotating and landing, so that a
 * later scene can resume. Pause, level-up and game over stop gravity, and resumeGravity refuses to
 * restart it while one lasts.
 */
#include "tetris/TetrisScene.h"

#include "engine/action/Tween.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

#include "framework/anim/AnimUtils.h"
#include "framework/anim/Labels.h"
#include "framework/anim/XmlAction.h"
#include "framework/i18n/TextFormat.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/FlatButton.h"
#include "framework/widgets/ScoreController.h"
#include "framework/widgets/ShallowTouches.h"

#include "analytics/Stats.h"
#include "bridge/AdManager.h"
#include "bridge/Maple.h"
#include "classic/ScoreAnimation.h"
#include "economy/RewardHelper.h"
#include "economy/SkinManager.h"
#include "shell/HomeScene.h"
#include "shell/Settings.h"
#include "shell/Sounds.h"
#include "tetris/TetrisCellSprite.h"
#include "tetris/TetrisDoneDialog.h"
#include "tetris/TetrisDrawer.h"
#include "tetris/TetrisExitDialog.h"
#include "tetris/TetrisLevelManager.h"
#include "tetris/TetrisLevelUpAnimation.h"
#include "tetris/TetrisShape.h"
#include "tetris/TetrisStateManager.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>

namespace {

// Each timer has its own key, so cancelling or querying gravity leaves the start, compact and
// freeze timers alone.
constexpr const char* kGravityKey = "scheduleMoveDown";
constexpr const char* kFreezeKey = "freeze";
constexpr const char* kStartKey = "start";
constexpr const char* kCompactKey = "compact";
constexpr float kStartDelay = 0.5f;
constexpr float kCompactDelay = 0.5f;
constexpr float kFreezeSeconds = 1.2f;
constexpr float kFreezeRowStep = 0.1f;
constexpr float kPopupDelay = 0.5f;
constexpr float kLevelBarWidth = 202;
constexpr float kLevelBarHeight = 34;
constexpr int kSpawnColumn = 6;
constexpr int kScoreZOrder = 10;
constexpr int kBlockerZOrder = 400;
constexpr float kBlockScoreFontSize = 48;
constexpr float kBlockScoreRaise = 30;
constexpr kAdUnit kGameDoneInterstitial = 7;
constexpr int kClearVibrateRows = 3;

} // namespace

bool TetrisScene::init(tessera::SceneState* /*state*/) {
    if (!tessera::StatefulScene::init(static_cast<tessera::SceneState*>(nullptr))) {
        return false;
    }
    // Skin and music are switched before the layout is built, which is why the failure branch
    // below has to switch them back.
    SkinManager::shared()->setDefaultSkin();
    Sounds::playBackgroundMusic(true);
    if (tessera::makeNodeWithXml(this, "layout/tetris/tetris_scene.xml", nlohmann::json::object()) == nullptr ||
        !initContent()) {
        engine::logAt(engine::LogLevel::Error, "TetrisScene: the screen did not build");
        // The scene that stays keeps its own look and music.
        if (dynamic_cast<TetrisScene*>(engine::Director::shared()->getRunningScene()) == nullptr) {
            SkinManager::shared()->restoreSkin();
            Sounds::playBackgroundMusic(false);
        }
        return false;
    }
    return true;
}

// The order matters: the drawer and the cell sprites must exist before initGameStatus restores
// pieces and paints cells, and the score is read only after it, because it may clear the stored
// record.
bool TetrisScene::initContent() {
    if (auto* pause = tessera::findChildById<tessera::FlatButton>(this, "btn_pause")) {
        pause->setCallBack([this] { pauseGame(); });
    }
    m_metrics = *TetrisMetrics::shared();
    m_cellSize = static_cast<int>(m_metrics.cellSize);
    m_columns = m_metrics.columns;
    m_rows = m_metrics.rows;
    m_board = TetrisFillData();

    m_cellContainer = tessera::findChildById<engine::Node>(this, "cell_container");
    auto* drawerBg = tessera::findChildById<engine::Node>(this, "drawer_bg");
    if (m_cellContainer == nullptr || drawerBg == nullptr) {
        engine::logAt(engine::LogLevel::Error, "TetrisScene: the layout has no cell_container or drawer_bg");
        return false;
    }
    m_drawer = tessera::make<TetrisDrawer>(drawerBg);
    if (m_drawer == nullptr) {
        return false;
    }
    m_drawer->cellSize = m_cellSize;
    m_drawer->setContentSize(drawerBg->getContentSize());
    m_drawer->setAnchorPoint({0, 0});
    m_drawer->setPosition(0, 0);

    m_scoreDisplay = tessera::ScoreController::create(tessera::findChildById<engine::Label>(this, "label_score"));
    if (m_scoreDisplay != nullptr && m_scoreDisplay->getParent() == nullptr) {
        addChild(m_scoreDisplay);
    }
    createCells();
    initGameStatus();

    TetrisStateManager* state = TetrisStateManager::shared();
    m_score = state->getScore();
    if (m_scoreDisplay != nullptr) {
        m_scoreDisplay->setScore(m_score);
    }
    TetrisLevelManager* levels = TetrisLevelManager::shared();
    // The level manager gets the stored score, level and experience first; the fall delay and the
    // level bar are then read from it.
    levels->initScore(m_score, state->getLevel(), state->getExp());
    m_delay = levels->getDelay();

    m_levelLabel = tessera::findChildById<engine::Label>(this, "label_level");
    m_levelProgress = tessera::findChildById<engine::Node>(this, "progress_level");
    updateLevel();
    // Registered last, after each step that can fail, so a scene that did not build never becomes
    // the listener.
    levels->listener = this;
    return true;
}

// Makes one sprite per cell. A sprite that could not be made leaves a null entry, which
// getCellSprite passes on, so its callers test for null.
void TetrisScene::createCells() {
    m_cells.assign(static_cast<size_t>(m_columns * m_rows), nullptr);
    for (int c = 0; c < m_columns; ++c) {
        for (int r = 0; r < m_rows; ++r) {
            auto* cell = tessera::make<TetrisCellSprite>(m_cellContainer, static_cast<float>(m_cellSize));
            if (cell == nullptr) {
                continue;
            }
            cell->setVisible(true);
            cell->setPosition(m_metrics.getCellCenter({c, r}));
            m_cells[static_cast<size_t>(c + r * m_columns)] = cell;
        }
    }
}

// Either starts a new game with a fresh queue or rebuilds board, queue and falling piece from the
// stored record. The timers are not touched here: play begins in startPlay.
void TetrisScene::initGameStatus() {
    TetrisStateManager* state = TetrisStateManager::shared();
    if (!state->hasSavedGame()) {
        // A record that is no resumable game must not lend its score, level or time to the new one.
        state->clearGameState();
        reportStatsEvent("Tetris_game_enter");
        m_drawer->initShapes();
        return;
    }
    const std::vector<bool>& flags = state->getFillData();
    const std::vector<int>& decors = state->getFillDecors();
    const size_t cells = static_cast<size_t>(m_columns * m_rows);
    // Bounded by both the board and the stored list, so a short list leaves the remaining cells
    // empty and a long one is cut. A filled cell without a stored decor gets 0.
    for (size_t i = 0; i < cells && i < flags.size(); ++i) {
        if (flags[i]) {
            m_board.fill(static_cast<int>(i), i < decors.size() ? decors[i] : 0);
        }
    }
    m_drawer->restoreShapes(state->getShapeData());

    const TetrisSavedData& saved = state->getSavedData();
    const TetrisShapeSaveData& falling = saved.fallingShape;
    if (!falling.raw.empty()) {
        // The pattern is checked before a piece is made from it; an invalid one leads to the log
        // line below and no falling piece.
        TetrisShape* shape =
            TetrisShapeData::isValidPattern(falling.raw) ? m_drawer->createShape(falling.raw, falling.decor) : nullptr;
        if (shape != nullptr) {
            tessera::resetParent(shape, m_cellContainer);
            shape->setScale(1);
            // The stored cell is the one under the piece's centre, as saveGameStatus writes it,
            // not the anchor cell used by the move tests.
            shape->setPosition(m_metrics.getCellCenter(saved.position));
            m_shape = shape;
            // Only a damaged or edited file gets here: the first piece then spawns as in a new game.
            if (!canMove({0, 0})) {
                engine::logAt(engine::LogLevel::Warning,
                              "TetrisScene: the saved piece '%s' does not fit at (%d, %d); it is dropped",
                              falling.raw.c_str(), saved.position.x, saved.position.y);
                shape->removeFromParent();
                m_shape = nullptr;
            }
        } else {
            engine::logAt(engine::LogLevel::Warning, "TetrisScene: the saved piece '%s' is no pattern; it is dropped",
                          falling.raw.c_str());
        }
    }
    updateCells();
}

void TetrisScene::onEnter() {
    tessera::StatefulScene::onEnter();
    // Registered on entering and removed in onExit, so touches reach the scene only while it is on
    // stage.
    tessera::registerTouchEvents(this);
    scheduleUpdate();
}

void TetrisScene::onEnterTransitionDidFinish() {
    tessera::StatefulScene::onEnterTransitionDidFinish();
    // The flag lets the start timer be set once per scene, even if this callback comes again.
    if (!m_started) {
        m_started = true;
        scheduleOnce([this](float) { startPlay(); }, kStartDelay, kStartKey);
    }
    AdManager::shared()->showBanner();
}

// A restored piece goes on falling from its stored cell; without one, the first piece is taken
// from the queue.
void TetrisScene::startPlay() {
    if (m_over) {
        return;
    }
    if (m_shape != nullptr) {
        resumeGravity();
    } else {
        pickShape();
    }
}

void TetrisScene::onExit() {
    getEventDispatcher()->removeEventListenersForTarget(this);
    // A scene made before this one left has already taken the manager over.
    TetrisLevelManager* levels = TetrisLevelManager::shared();
    if (levels->listener == this) {
        levels->listener = nullptr;
    }
    tessera::StatefulScene::onExit();
}

void TetrisScene::update(float dt) {
    // Counts the seconds since the last save; saveGameStatus moves them into the stored duration
    // and starts again from 0.
    m_elapsed += dt;
}

// ---- play ----------------------------------------------------------------------------------------------

IVec2 TetrisScene::getAnchorCell(const TetrisShape* shape) const {
    // The anchor is the piece's top-left cell: pattern cell (x, y) covers board cell anchor + (x,
    // y).
    return shape != nullptr ? m_metrics.getCellIndex(shape->getShapeAnchorPos()) : IVec2{-1, -1};
}

TetrisCellSprite* TetrisScene::getCellSprite(int col, int row) const {
    // Both axes are checked because the index alone would not show the error: column 12 of row 0
    // would give index 12, which is column 0 of row 1.
    if (col < 0 || row < 0 || col >= m_columns || row >= m_rows) {
        return nullptr;
    }
    return m_cells[static_cast<size_t>(col + row * m_columns)];
}

bool TetrisScene::isGravityRunning() const {
    return isScheduled(kGravityKey);
}

// Takes the next piece from the queue and puts it at the top. If it fits, steering and gravity
// start; if not, the game ends here.
void TetrisScene::pickShape() {
    if (m_over) {
        return;
    }
    TetrisShape* shape = m_drawer->pickShape();
    if (shape == nullptr) {
        engine::logAt(engine::LogLevel::Error, "TetrisScene: the queue gave no piece");
        return;
    }
    tessera::resetParent(shape, m_cellContainer);
    m_shape = shape;
    // Steering stays off until the piece is known to fit.
    m_steerable = false;
    shape->setScale(1);
    shape->setPosition(m_metrics.getCellCenter({kSpawnColumn, 0}));

    // Tested where the piece is drawn and every later move is tested: its anchor cell.
    const IVec2 at = getAnchorCell(shape);
    if (m_board.canPlaceShape(at.x, at.y, shape->data)) {
        m_steerable = true;
        resumeGravity();
        saveGameStatus({kSpawnColumn, 0});
        return;
    }
    // The blocked piece is painted onto the sprites only, clipped to the board, so the player sees
    // what did not fit. m_board is left alone, and the node can then be removed.
    m_over = true;
    for (int y = 0; y < shape->data.height; ++y) {
        for (int x = 0; x < shape->data.width; ++x) {
            TetrisCellSprite* cell = getCellSprite(at.x + x, at.y + y);
            if (shape->data.getValue(x, y) && cell != nullptr) {
                cell->fill(shape->getDecor(x, y));
            }
        }
    }
    shape->removeFromParent();
    m_shape = nullptr;
    unscheduleMoveDown();
    // Saved before gameOver, which clears the record; the other way round a finished game would be
    // stored again.
    saveGameStatus({kSpawnColumn, 0});
    gameOver();
}

void TetrisScene::scheduleMoveDown() {
    // The timer fires once and moveDown arms it again after each step, so a new m_delay takes
    // effect from the next step. Removing the old timer first restarts the wait in full.
    unschedule(kGravityKey);
    scheduleOnce([this](float) { moveDown(); }, m_delay, kGravityKey);
}

void TetrisScene::unscheduleMoveDown() {
    unschedule(kGravityKey);
}

// The common way back to falling. Callers may use it without checking the state, since it does
// nothing while paused, under a popup, without a piece or after the end. Whoever ends such a state
// must therefore reset its flag before calling.
void TetrisScene::resumeGravity() {
    if (m_paused || m_popup != nullptr || m_shape == nullptr || m_over) {
        return;
    }
    scheduleMoveDown();
}

// Moves the piece one row down or, if the next row is blocked, lands it.
void TetrisScene::moveDown() {
    if (m_popup != nullptr || m_shape == nullptr) {
        return;
    }
    const IVec2 at = getAnchorCell(m_shape);
    const TetrisShapeData& data = m_shape->data;
    // The row limit is strict because the row below is tested: on 16 rows a piece 2 high may step
    // from anchor row 13 to 14, and at 14 it lands.
    if (at.x >= 0 && at.x <= m_columns - data.width && at.y < m_rows - data.height &&
        m_board.canPlaceShape(at.x, at.y + 1, data)) {
        m_shape->setPositionY(m_shape->getPositionY() - static_cast<float>(m_cellSize));
        scheduleMoveDown();
        // A column of -1 tells saveGameStatus to work out the cell from the piece itself.
        saveGameStatus({-1, -1});
        return;
    }
    unscheduleMoveDown();
    placeShape();
}

// Tests the piece shifted by whole cells; {0, 0} tests it where it stands. A piece 4 wide may have
// its anchor in columns 0 to 12 - 4 = 8.
bool TetrisScene::canMove(IVec2 step) const {
    if (m_shape == nullptr) {
        return false;
    }
    const IVec2 at = getAnchorCell(m_shape) + step;
    const TetrisShapeData& data = m_shape->data;
    return at.x >= 0 && at.x <= m_columns - data.width && at.y <= m_rows - data.height &&
           m_board.canPlaceShape(at.x, at.y, data);
}

// Tries the turn on a temporary copy, so a refused turn leaves the real piece untouched. The copy
// must go through the same steps as the real piece in onTouchEnded, rotateShape and then
// validRotatePosition, or the answer would be about another position.
bool TetrisScene::canRotate() {
    if (m_shape == nullptr || !m_shape->canRotate()) {
        return false;
    }
    // Without coin cells: a trial must neither ask the coin roll nor spend the coin score.
    auto* trial = tessera::make<TetrisShape>(m_cellContainer, m_shape->data.raw, m_cellSize);
    if (trial == nullptr) {
        return false;
    }
    trial->setScale(m_shape->getScale());
    // The copy shares the piece's parent, so the position can be taken over without conversion.
    trial->setPosition(m_shape->getPosition());
    trial->rotateShape(false);
    validRotatePosition(trial);
    const IVec2 at = getAnchorCell(trial);
    const bool fits = m_board.canPlaceShape(at.x, at.y, trial->data);
    trial->removeFromParent();
    return fits;
}

// Pushes a turned piece back inside the left and right walls and the floor. It compares anchor
// centres but moves the node, which works because both shift by the same distance. A piece 4 wide
// with its anchor in column 9 is 54 points past column 8 and moves 54 to the left. Filled cells
// are not considered; canRotate tests those afterwards.
void TetrisScene::validRotatePosition(TetrisShape* shape) const {
    if (shape == nullptr) {
        return;
    }
    const engine::Vec2 anchor = shape->getShapeAnchorPos();
    engine::Vec2 position = shape->getPosition();
    const int width = shape->data.width;
    const int height = shape->data.height;
    const float left = m_metrics.getCellCenter({0, 0}).x;
    const float right = m_metrics.getCellCenter({m_columns - width, 0}).x;
    if (anchor.x < left) {
        position.x += left - anchor.x;
    } else if (anchor.x > right) {
        position.x -= anchor.x - right;
    }
    const float floor = m_metrics.getCellCenter({0, m_rows - height}).y;
    if (anchor.y < floor) {
        position.y += floor - anchor.y;
    }
    shape->setPosition(position);
}

// Writes the landed piece into the board, scores it and hands over to landed. The board must be
// filled before fillCells, which reads each decor back from it, and before the completed rows are
// collected. m_shape must stay set until showScore has run, since the "+10" label is placed by it.
void TetrisScene::placeShape() {
    if (m_shape == nullptr) {
        return;
    }
    const IVec2 at = getAnchorCell(m_shape);
    const TetrisShapeData& data = m_shape->data;
    std::vector<IVec2> placed;
    for (int y = 0; y < data.height; ++y) {
        for (int x = 0; x < data.width; ++x) {
            if (!data.getValue(x, y)) {
                continue;
            }
            const IVec2 cell{at.x + x, at.y + y};
            m_board.fill(cell, m_shape->getDecor(x, y));
            placed.push_back(cell);
        }
    }
    fillCells(placed);

    std::vector<int> cleared;
    m_board.clearCompletedUnit(cleared);
    const int points = calculateScore(static_cast<int>(cleared.size()));
    showScore(points, static_cast<int>(cleared.size()), cleared);
    increaseScore(points);
    if (m_levelUpContinuePending) {
        m_levelUpContinuePending = false;
        Stats::onEvent("Tetris_level_up_continue");
    }
    TetrisShape* shape = m_shape;
    // Cleared before the piece's own placeShape starts, so that the next piece, set by pickShape
    // from within landed, cannot be overwritten.
    m_shape = nullptr;
    // The row list is captured by value because the local one ends with this call.
    shape->placeShape([this, cleared](int decor) { landed(cleared, decor); });
    saveGameStatus({-1, -1});
}

// Continues after a piece has landed: the game ends, the next piece comes at once, or full rows
// are animated first.
void TetrisScene::landed(const std::vector<int>& cleared, int decor) {
    Sounds::playEffect(Sounds::EffectType::TetrisFill, false);
    // Set by fillCells when the piece covered a filled cell or lay partly outside the board.
    if (m_over) {
        gameOver();
        return;
    }
    if (cleared.empty()) {
        pickShape();
        return;
    }
    // The rows stay in place for 0.5 s while they animate. The next piece is picked only after the
    // rows are compacted, so its fit is tested against the final board.
    runClearAnimation(cleared, decor);
    scheduleOnce(
        [this, cleared](float) {
            removeClearLines(cleared);
            pickShape();
        },
        kCompactDelay, kCompactKey);
}

int TetrisScene::calculateScore(int rows) {
    // A landing without a full row gives 10 points; 1, 2, 3 and 4 rows give 100, 300, 600 and
    // 1000.
    return rows <= 0 ? 10 : 50 * rows * (rows + 1);
}

// Shows a small "+n" label above the piece when no row was completed, otherwise a ScoreAnimation
// at the row or in the middle of the board.
void TetrisScene::showScore(int points, int rows, const std::vector<int>& cleared) {
    if (rows <= 0) {
        engine::Label* label = tessera::makeBoldLabel(this, tessera::to_string("+%d", points), kBlockScoreFontSize,
                                                      engine::Color4B::white());
        if (label == nullptr) {
            return;
        }
        label->enableOutline(engine::Color4B(0, 0, 0, 102), 3);
        // The piece's position is relative to its own parent, so it goes through world space
        // before being converted to this scene's space for the label.
        const engine::Vec2 centre = m_shape != nullptr
                                        ? m_shape->getParent()->convertToWorldSpace(m_shape->getPosition())
                                        : m_metrics.getCellCenter({kSpawnColumn, 0});
        label->setPosition(convertToNodeSpace({centre.x, centre.y + kBlockScoreRaise}));
        tessera::runActionWithXml(label, "anim/block_score", nullptr);
        return;
    }
    auto* popUp = tessera::create<ScoreAnimation>(points, rows, 1);
    if (popUp == nullptr) {
        return;
    }
    addChild(popUp, kScoreZOrder);
    if (rows == 1 && !cleared.empty()) {
        const engine::Vec2 centre = m_metrics.getCellCenter({kSpawnColumn, cleared.front()});
        popUp->setPosition(centre.x + m_metrics.cellSize / 2, centre.y);
    } else {
        // The exact centre of the board: with 16 rows this is the bottom-left corner of column 6,
        // row 7, which has 6 columns to its left and 8 rows above its lower edge.
        popUp->setPosition(m_metrics.getCellOrigin({kSpawnColumn, m_rows / 2 - 1}));
    }
}

// Passes one gain on in two forms: the display and the state manager take the new total, while the
// level manager and the reward helper take only the points added.
void TetrisScene::increaseScore(int points) {
    m_score += points;
    if (m_scoreDisplay != nullptr) {
        m_scoreDisplay->increaseTo(m_score, engine::tween::linear);
    }
    TetrisLevelManager::shared()->addScore(points);
    TetrisStateManager::shared()->setScore(m_score);
    RewardHelper::shared()->increaseScore(points);
}

void TetrisScene::runClearAnimation(const std::vector<int>& cleared, int decor) {
    if (Settings::getBool(Settings::kVibrateOn, true) && static_cast<int>(cleared.size()) >= kClearVibrateRows) {
        maple::vibrate();
    }
    for (size_t i = 0; i < cleared.size(); ++i) {
        // The style rises with the position in the list and stops at 3: four rows get 1, 2, 3 and
        // 3.
        runClearRowAnimation(cleared[i], i < 2 ? static_cast<int>(i) + 1 : 3, decor);
    }
}

void TetrisScene::runClearRowAnimation(int row, int style, int decor) {
    for (int c = 0; c < m_columns; ++c) {
        if (TetrisCellSprite* cell = getCellSprite(c, row)) {
            cell->clearFill(c, style, decor);
        }
    }
}

void TetrisScene::removeClearLines(const std::vector<int>& cleared) {
    // The board decides which cells move, and this callback repeats each move on the sprites. Both
    // indices are column + row * m_columns, and from is not used when clear is set. The result
    // tells whether the target cell ended up filled.
    m_board.removeClearLines(cleared, [this](int from, int to, bool clear) {
        TetrisCellSprite* target = m_cells[static_cast<size_t>(to)];
        if (clear) {
            target->empty();
            return false;
        }
        const TetrisCellSprite* source = m_cells[static_cast<size_t>(from)];
        if (source->filled) {
            target->fill(source->decor);
            return true;
        }
        target->empty();
        return false;
    });
}

// Paints the landed cells and detects the end of the game on the way. A cell outside the board or
// already filled sets m_over, but the loop goes on so that the rest of the piece is still shown.
void TetrisScene::fillCells(const std::vector<IVec2>& cells) {
    for (const IVec2& cell : cells) {
        TetrisCellSprite* sprite = getCellSprite(cell.x, cell.y);
        if (sprite == nullptr) {
            m_over = true;
            continue;
        }
        // Has to be read before fill, which would hide that the cell was taken.
        if (sprite->filled) {
            m_over = true;
        }
        sprite->fill(m_board.getCellDecor(cell.x, cell.y));
        sprite->showCubeLight();
    }
}

// Ends the game from pickShape, when a piece cannot enter, or from landed, when one overlapped.
void TetrisScene::gameOver() {
    m_over = true;
    m_steerable = false;
    unscheduleMoveDown();
    Sounds::playEffect(Sounds::EffectType::GameContinue, false);
    // Reported before the record is cleared, because the event reads the stored duration. The
    // "finish" count it sends does not include this game yet; it is raised further down.
    reportStatsEvent("Tetris_game_done");
    clearGameStatus();
    // The stored game and m_board are already empty here, but the sprites still show the last
    // position, and m_score is kept for the end dialog.
    freezeBoard([this] { showDoneDialog(); });
    Settings::set(Settings::kTetrisFinish, Settings::getInt(Settings::kTetrisFinish, 0, 0, Settings::kCountMax) + 1);
    AdManager::shared()->show(kGameDoneInterstitial);
}

void TetrisScene::freezeBoard(const std::function<void()>& done) {
    m_freezeBlocker = tessera::create<tessera::ShallowTouches>();
    if (m_freezeBlocker) {
        addChild(m_freezeBlocker.get(), kBlockerZOrder);
    }
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            if (TetrisCellSprite* cell = getCellSprite(c, r)) {
                cell->freeze(kFreezeRowStep * static_cast<float>(r));
            }
        }
    }
    scheduleOnce(
        [this, done](float) {
            // Removed before done runs, so the dialog that done opens does not appear under the
            // blocker.
            if (m_freezeBlocker) {
                m_freezeBlocker->removeFromParent();
                m_freezeBlocker = nullptr;
            }
            // The timer holds its own copy of done, as the reference passed in may be gone by
            // then.
            if (done) {
                done();
            }
        },
        kFreezeSeconds, kFreezeKey);
}

// ---- flow ----------------------------------------------------------------------------------------------

void TetrisScene::pauseGame() {
    if (m_paused) {
        return;
    }
    // Gravity stops before the dialog opens. m_paused is set only once the dialog exists;
    // otherwise the resumeGravity call in the failure branch would be refused.
    unscheduleMoveDown();
    auto* dialog = tessera::show<TetrisExitDialog>(0.0f);
    if (dialog == nullptr) {
        resumeGravity();
        return;
    }
    m_paused = true;
    dialog->setCallback([this](int result) {
        // Reset before the result is handled, because resumeGravity does nothing while the flag is
        // set.
        m_paused = false;
        switch (result) {
        case TetrisExitDialog::kReplay:
            // The stored game is dropped first, or the new scene would resume it instead of
            // starting over. The exit case keeps it, so the game can be continued later.
            clearGameStatus();
            (void)tessera::replaceSceneWithoutAnim<TetrisScene>();
            break;
        case TetrisExitDialog::kExit:
            leaveForHome();
            break;
        default:
            resumeGravity();
            break;
        }
    });
}

void TetrisScene::showDoneDialog() {
    unscheduleMoveDown();
    auto* dialog = tessera::show<TetrisDoneDialog>(m_score);
    if (dialog == nullptr) {
        engine::logAt(engine::LogLevel::Error, "TetrisScene: the end dialog did not open");
        return;
    }
    dialog->setCallback([this](int result) {
        // Nothing needs clearing for the new game, since gameOver has already dropped the stored
        // one.
        if (result == TetrisDoneDialog::kNewGame) {
            (void)tessera::replaceSceneWithoutAnim<TetrisScene>();
        } else if (result == TetrisDoneDialog::kBack) {
            leaveForHome();
        } else {
            resumeGravity();
        }
    });
}

// Stops play and puts music and skin back before home is created, so that home is built with the
// restored skin.
void TetrisScene::leaveForHome() {
    Sounds::playBackgroundMusic(false);
    m_steerable = false;
    unscheduleMoveDown();
    SkinManager::shared()->restoreSkin();
    if (tessera::replaceSceneWithoutAnim<HomeScene>() == nullptr) {
        engine::logAt(engine::LogLevel::Error, "TetrisScene: home did not open");
    }
}

// Stores board, queue, falling piece and playing time. An explicit cell is stored as given; with
// column -1 the cell under the piece's centre is used, and if there is no piece, (-1, -1) is
// stored unchanged.
void TetrisScene::saveGameStatus(IVec2 position) {
    if (position.x == -1 && m_shape != nullptr) {
        position = m_metrics.getCellIndex(m_shape->getPosition());
    }
    TetrisStateManager* state = TetrisStateManager::shared();
    state->increaseDuration(m_elapsed);
    state->saveGameState(m_board, *m_drawer, position, m_shape);
    // Already added to the stored duration, so keeping it would count the same seconds again at
    // the next save.
    m_elapsed = 0;
}

// Empties the stored game and m_board but not the sprites, so the picture stays on screen.
void TetrisScene::clearGameStatus() {
    TetrisStateManager::shared()->clearGameState();
    for (int i = 0; i < m_columns * m_rows; ++i) {
        m_board.empty(i);
    }
}

void TetrisScene::reportStatsEvent(const std::string& name) {
    // The time since the last save is not in the record yet and is added here.
    const float duration = TetrisStateManager::shared()->getSavedData().duration + m_elapsed;
    Stats::onEvent(name, nlohmann::json{{"finish", std::to_string(Settings::getInt(Settings::kTetrisFinish, 0))},
                                        {"score", m_score},
                                        {"duration", static_cast<int>(duration)}});
}

// Draws level number and bar from the level manager's current values. With 50 of 200 experience
// the bar is 0.25 * 202 = 50.5 wide. The conversion to float comes before the division, which
// would otherwise drop the fraction, and a need of 0 gives an empty bar.
void TetrisScene::updateLevel() {
    TetrisLevelManager* levels = TetrisLevelManager::shared();
    if (m_levelLabel != nullptr) {
        m_levelLabel->setString(tessera::formatLocalized("LEVEL_NUMBER", {levels->level}));
    }
    if (m_levelProgress != nullptr) {
        m_levelProgress->stopAllActions();
        const int need = levels->getLevelUpNeedExp(levels->level);
        const float width =
            need > 0 ? static_cast<float>(levels->exp) / static_cast<float>(need) * kLevelBarWidth : 0.0f;
        m_levelProgress->setContentSize({width, kLevelBarHeight});
        // A nine-slice narrower than its caps draws them over each other.
        m_levelProgress->setVisible(width >= 1);
    }
}

// Paints the restored board. It only fills, relying on the other sprites being as createCells made
// them.
void TetrisScene::updateCells() {
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            TetrisCellSprite* cell = getCellSprite(c, r);
            if (cell != nullptr && m_board.isFilled(c, r)) {
                cell->fill(m_board.getCellDecor(c, r));
            }
        }
    }
}

void TetrisScene::cleanCells() {
    for (TetrisCellSprite* cell : m_cells) {
        if (cell != nullptr) {
            cell->empty();
        }
    }
}

// Without a parent the label is returned unattached; without the font the result is null.
engine::Label* TetrisScene::makeScoreLabel(engine::Node* parent, const std::string& text) {
    engine::Label* label = engine::Label::createWithBMFont("fonts/number_normal.fnt", text);
    if (label != nullptr && parent != nullptr) {
        parent->addChild(label);
    }
    return label;
}

// ---- level listener ------------------------------------------------------------------------------------

void TetrisScene::onTetrisDelayChanged(float delay) {
    // A timer already running keeps its old delay; the new one applies when gravity is next armed.
    m_delay = delay;
}

// Called by the level manager when experience changes. Normally it only redraws the bar. On a
// level-up it shows a full bar, stops steering and gravity and opens the popup; done is run only
// in this case, after the popup has left.
void TetrisScene::onTetrisScoreChanged(int level, int exp, bool levelUp, std::function<void()> done) {
    if (m_levelProgress != nullptr) {
        m_levelProgress->stopAllActions();
    }
    if (!levelUp) {
        updateLevel();
    } else {
        Stats::onEvent("Tetris_level_up");
        if (m_levelProgress != nullptr) {
            m_levelProgress->setContentSize({kLevelBarWidth, kLevelBarHeight});
            m_levelProgress->setVisible(true);
        }
        m_steerable = false;
        m_levelUpContinuePending = true;
        unscheduleMoveDown();
        m_popup = tessera::show<TetrisLevelUpAnimation>(kPopupDelay);
        if (m_popup != nullptr) {
            // done is moved into the callback here; the other branch still owns it and can pass it
            // on directly.
            m_popup->setOnExitCallback([this, done = std::move(done)] { onPopupLeft(done); });
        } else {
            engine::logAt(engine::LogLevel::Error, "TetrisScene: the level-up popup did not open");
            onPopupLeft(done);
        }
    }
    // Saved without waiting for the popup, so the new level is kept even if the game is left while
    // it is open.
    TetrisStateManager::shared()->saveLevel(level, exp);
}

void TetrisScene::onPopupLeft(const std::function<void()>& done) {
    // A popup left up while the scene is replaced goes with it: nothing of this game may follow.
    if (!isRunning()) {
        return;
    }
    // Must come before resumeGravity, which refuses to run while m_popup is set.
    m_popup = nullptr;
    if (m_levelProgress != nullptr) {
        m_levelProgress->setContentSize({0, kLevelBarHeight});
    }
    updateLevel();
    m_steerable = true;
    resumeGravity();
    // Runs last, when bar, steering and gravity are back in their normal state.
    if (done) {
        done();
    }
}

// ---- touches -------------------------------------------------------------------------------------------

bool TetrisScene::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // A touch that begins while steering is off is refused, for example during the level-up popup.
    if (m_over || !m_steerable) {
        return false;
    }
    m_lastTouch = touch->getLocation();
    m_moved = false;
    return true;
}

// Turns a drag into whole-cell steps along its stronger axis. Nothing happens until the finger is
// more than one cell from the last handled point. That point then jumps to the finger, so the part
// beyond whole cells is dropped: 130 points to the right are 2 columns, and the remaining 22 are
// not carried over.
void TetrisScene::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    const engine::Vec2 point = touch->getLocation();
    if (m_over || m_shape == nullptr) {
        // With no piece to move, the start point follows the finger, so a drag held across a
        // landing counts from here for the next piece.
        m_lastTouch = point;
        m_moved = false;
        return;
    }
    const engine::Vec2 d = point - m_lastTouch;
    const auto cell = static_cast<float>(m_cellSize);
    if (std::abs(d.x) <= cell && std::abs(d.y) <= cell) {
        return;
    }
    // Set even if the piece is blocked or the drag goes upwards, so that lifting the finger
    // afterwards does not rotate it.
    m_moved = true;
    m_lastTouch = point;
    const TetrisShapeData& data = m_shape->data;
    IVec2 at = getAnchorCell(m_shape);
    int stepped = 0;
    int fallen = 0;
    if (std::abs(d.x) > std::abs(d.y)) {
        const int columns = static_cast<int>(d.x / cell);
        const int dir = columns < 0 ? -1 : 1;
        // Each column is tested in turn, so the piece stops at the first obstacle and cannot jump
        // over one.
        for (int i = 0; i < std::abs(columns); ++i) {
            const int next = at.x + dir;
            if (next < 0 || next > m_columns - data.width || at.y > m_rows - data.height ||
                !m_board.canPlaceShape(next, at.y, data)) {
                break;
            }
            m_shape->setPositionX(m_shape->getPositionX() + static_cast<float>(dir) * cell);
            at.x = next;
            ++stepped;
        }
    } else if (d.y < 0) {
        // Downward drags count double: 60 points give 2 rows and 120 give 4.
        const int rows = 2 * static_cast<int>(-d.y / cell);
        for (int i = 0; i < rows; ++i) {
            if (at.x < 0 || at.x > m_columns - data.width || at.y >= m_rows - data.height ||
                !m_board.canPlaceShape(at.x, at.y + 1, data)) {
                break;
            }
            m_shape->setPositionY(m_shape->getPositionY() - cell);
            // The local cell is advanced together with the node, so the next test starts from the
            // new row.
            ++at.y;
            ++fallen;
        }
    }
    if (stepped + fallen > 0) {
        // One save covers all steps of this event; a blocked drag saves nothing.
        saveGameStatus({-1, -1});
    }
    if (fallen > 0) {
        // After a pulled drop the piece gets a full delay before its next fall or its landing.
        // Sideways steps leave the running timer as it is.
        unscheduleMoveDown();
        resumeGravity();
    }
}

void TetrisScene::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // Only a touch that never counted as a drag rotates. canRotate comes last because it builds a
    // temporary piece.
    if (!m_over && m_shape != nullptr && !m_moved && canRotate()) {
        Sounds::playEffect(Sounds::EffectType::TetrisRotate, false);
        m_shape->rotateShape(false);
        // Repeats the push from the walls and floor that canRotate applied to its copy, so the
        // piece ends where the fit was tested.
        validRotatePosition(m_shape);
        saveGameStatus({-1, -1});
    }
    m_moved = false;
}

void TetrisScene::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    // A cancelled touch is handled like a lifted finger, so it too rotates a piece that was not
    // dragged.
    onTouchEnded(touch, event);
}
