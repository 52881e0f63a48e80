// The classic scene's end of a game: the blocked board, the continue offer, game over and the board's exit.

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

#include "framework/anim/AnimUtils.h"
#include "framework/anim/XmlAction.h"
#include "framework/i18n/Localization.h"
#include "framework/layout/Align.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/scene/SceneState.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/ShallowTouches.h"

#include "analytics/Stats.h"
#include "bridge/AdManager.h"
#include "bridge/Maple.h"
#include "classic/CellSprite.h"
#include "classic/ContinueDialog.h"
#include "classic/DoneDialog.h"
#include "classic/Drawer.h"
#include "classic/GameScene.h"
#include "classic/NoMoves.h"
#include "classic/PointsManager.h"
#include "classic/detail/SceneTouchBlock.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "shell/Settings.h"
#include "shell/Sounds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

using classic_detail::addTouchBlock;
using classic_detail::pointText;

namespace {

// Rows start one after another by this step: row 9 begins 9 * 0.12 = 1.08 s after row 0, which is
// well within the 2 s that freezeBoard waits before it goes on.
constexpr float kRowDelay = 0.12f;
constexpr float kFreezeSeconds = 2.0f;
constexpr float kReviveBlockSeconds = 1.0f;
constexpr float kContinueDelay = 0.3f;
constexpr kAdUnit kGameOverInterstitial = 2;
constexpr const char* kFreezeTimer = "freeze_board";
// Blocks are taken down by name, so each use keeps its own and removing one leaves the others in
// place.
constexpr const char* kFreezeTouches = "freeze_touches";
constexpr const char* kDoneTouches = "done_touches";
constexpr std::array<int, 4> kFinishMilestones = {15, 20, 25, 30};
constexpr std::array<int, 4> kDailyFinishMilestones = {8, 10, 12, 15};
const engine::Rect kShadowInsets(45, 45, 2, 2);

// N is deduced from the argument, so a milestone list can grow by changing its array alone.
template <size_t N> bool contains(const std::array<int, N>& values, int n) {
    return std::find(values.begin(), values.end(), n) != values.end();
}

} // namespace

// Entry to the end of a game. isNoMoves latches the first report, so later ones for the same
// blocked board return at once. From here the path is showNoMovesAnimation, freezeBoard, then
// either the continue offer or gameOver.
void GameScene::onAllShapeDisabled() {
    if (isNoMoves) {
        return;
    }
    isNoMoves = true;
    PointsManager* points = PointsManager::shared();
    if (!points->isLevelUpShowing) {
        showNoMovesAnimation();
        return;
    }
    // The points-up pages end first; a scene that left the stage meanwhile starts nothing.
    points->onLevelUpFinished = [this] {
        // The callback is kept by the shared PointsManager and can run after this scene has gone,
        // so the pointer is compared before any member is touched.
        if (GameScene::getCurrent() == this) {
            showNoMovesAnimation();
        }
    };
}

// Needs isNoMoves set, and runs once per blocked board. Both flags are reset together by the
// revive in showContinue, which lets a second blocked board come through here again.
void GameScene::showNoMovesAnimation() {
    if (!isNoMoves || isNoMovesShown) {
        return;
    }
    isNoMovesShown = true;
    // A game gets one continue. Once it is used, the next blocked board goes from the freeze
    // straight to gameOver, with no offer.
    const bool continued = StateManager::shared()->getSavedData().continueUsed;
    (void)tessera::show<NoMoves>(continued ? std::string() : tessera::L_STR("NO MOVES"));
    if (continued) {
        freezeBoard([this] { gameOver(); });
    } else {
        freezeBoard([this] { showContinue(); });
    }
}

// Runs then from a timer on this scene, after the touch block is gone, so whatever then opens can
// take touches. A second call replaces the first: the old block and the old timer are dropped
// before new ones are set, and the earlier then is not run.
void GameScene::freezeBoard(const std::function<void()>& then) {
    removeChildByName(kFreezeTouches);
    addTouchBlock(this, kFreezeTouches);
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            // Until the cell list holds its full 100 sprites no index is valid, so the loop then
            // does nothing. Index example: x = 3, y = 2 gives 3 + 10 * 2 = 23.
            if (CellSprite* cell =
                    cells.size() == kCellCount ? cells[static_cast<size_t>(x + kBoardSize * y)] : nullptr) {
                cell->freeze(kRowDelay * static_cast<float>(y));
            }
        }
    }
    unschedule(kFreezeTimer);
    scheduleOnce(
        [this, then](float) {
            removeChildByName(kFreezeTouches);
            // Calling an empty std::function throws, hence the test.
            if (then) {
                then();
            }
        },
        kFreezeSeconds, kFreezeTimer);
}

void GameScene::unfreezeBoard() {
    if (tessera::ShallowTouches* block = addTouchBlock(this, "revive_touches")) {
        // The block removes itself through its own action, so no timer or later lookup by name is
        // needed.
        block->runAction(
            engine::Sequence::create(engine::DelayTime::create(kReviveBlockSeconds), engine::RemoveSelf::create()));
    }
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            if (CellSprite* cell =
                    cells.size() == kCellCount ? cells[static_cast<size_t>(x + kBoardSize * y)] : nullptr) {
                // Mirrors the freeze: row 9 waits 0 s and row 0 waits 9 * 0.12 = 1.08 s.
                cell->unfreeze(kRowDelay * static_cast<float>(kBoardSize - 1 - y));
            }
        }
    }
    Sounds::playEffect(Sounds::EffectType::Revival, false);
}

void GameScene::showContinue() {
    Sounds::playEffect(Sounds::EffectType::GameContinue, false);
    auto* dialog = tessera::show<ContinueDialog>(drawer, kContinueDelay);
    if (dialog == nullptr) {
        return;
    }
    // Result 1 revives the game and 0 ends it; other values change nothing.
    dialog->setCallback([this](int result) {
        if (result == 1) {
            // Both flags go back before the tray is refilled. Left set, they would make
            // onAllShapeDisabled and showNoMovesAnimation return early, and the next blocked board
            // would never end the game.
            isNoMoves = false;
            isNoMovesShown = false;
            unfreezeBoard();
            if (drawer != nullptr) {
                drawer->reviveGenerateShapes();
            }
            // Marked before saveStatus, so the save that follows is made with the continue already
            // spent.
            StateManager::shared()->setContinueUsed();
            saveStatus();
        } else if (result == 0) {
            gameOver();
        }
    });
}

// Books a finished game exactly once: isGameOver guards the counters and events below, and also
// stops the back key and the menu's way home from saving this game.
void GameScene::gameOver() {
    if (isGameOver) {
        return;
    }
    isGameOver = true;
    // update() counts play time, so a finished game stops adding to it.
    unscheduleUpdate();
    reportStatsEvent("Game_done");
    uploadRecord();

    const int finished = Settings::getInt(Settings::kFinishCount, 0, 0, Settings::kCountMax) + 1;
    Settings::set(Settings::kFinishCount, finished);
    // Finishes 1 to 10 each get an event of their own, later ones only at a milestone: the 10th
    // sends Game_finish_10, the 11th none, the 15th Game_finish_15. The general game_finish event
    // below goes out every time.
    if (finished <= 10 || contains(kFinishMilestones, finished)) {
        Stats::onEvent(tessera::to_string("Game_finish_%d", finished));
    }
    Stats::onEvent("game_finish", nlohmann::json{{"finished", finished}});
    Stats::setUserProperty("max_game_lv", std::to_string(finished));

    const int today = Settings::getInt(Settings::kDailyFinishCount, 0, 0, Settings::kCountMax) + 1;
    Settings::set(Settings::kDailyFinishCount, today);
    if (contains(kDailyFinishMilestones, today)) {
        Stats::onEvent(tessera::to_string("Game_daily_finish_%d", today));
    }
    // Takes today's count, not the total, and comes before showGameDone, which asks for the
    // interstitial.
    maple::setGameLevelForAd(today);
    showGameDone();
}

void GameScene::showGameDone() {
    Sounds::playEffect(Sounds::EffectType::GameDone, false);
    if (!isTutorial()) {
        AdManager::shared()->show(kGameOverInterstitial);
    }
    auto* dialog = tessera::show<DoneDialog>(score);
    if (dialog == nullptr) {
        return;
    }
    // Result 1 plays the board's exit, which ends in a new scene; any other result leaves this
    // scene on stage.
    dialog->setCallback([this](int result) {
        if (result == 1) {
            showDoneAnimation();
        }
    });
}

float GameScene::getBoardFrameHeight() const {
    const auto* frame = tessera::findChildById<engine::Node>(content, "frame");
    if (frame == nullptr) {
        return engine::Director::shared()->getVisibleSize().height;
    }
    // For example, a content height of 600 at a y scale of 0.5 gives 300.
    return frame->getContentSize().height * frame->getScaleY();
}

engine::Sprite* GameScene::addBoardFrame() {
    auto* container = tessera::findChildById<engine::Node>(this, "frame_container");
    if (container == nullptr) {
        return nullptr;
    }
    auto* frame = tessera::findChildById<engine::Node>(container, "frame");
    const float h = getBoardFrameHeight();
    for (const auto& [picture, name] : {std::pair{"game/shadow_scale.png", "frame_shadow_b"},
                                        std::pair{"game/shadow_scale_mask.png", "frame_shadow_c"}}) {
        if (engine::Scale9Sprite* shadow = engine::Scale9Sprite::createWithFrameOrFile(picture, kShadowInsets)) {
            shadow->setName(name);
            setNodeAlignWithNode(shadow, frame);
            container->addChild(shadow, 2);
        }
    }

    engine::Sprite* stencil = engine::Sprite::createWithFrameOrFile("res/board_mask.png");
    engine::ClippingNode* clip = stencil != nullptr ? engine::ClippingNode::create(stencil) : nullptr;
    if (clip == nullptr) {
        return nullptr;
    }
    // The clip takes the frame's size and position below, so a stencil at its lower left corner
    // with the frame's content size outlines the same area.
    stencil->setAnchorPoint({0, 0});
    stencil->setPosition(0, 0);
    if (frame != nullptr) {
        stencil->setContentSize(frame->getContentSize());
    }
    setNodeAlignWithNode(clip, frame);
    container->addChild(clip, 3);

    const Skin* skin = SkinManager::shared()->getActiveSkin();
    const std::string skinName = skin != nullptr ? skin->getString("name") : std::string();
    engine::Sprite* board =
        engine::Sprite::createWithFrameOrFile(tessera::to_string("res/skins/%s/board.jpg", skinName.c_str()));
    if (board == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "GameScene: skin '%s' has no board picture", skinName.c_str());
        return nullptr;
    }
    board->setName("frame_board");
    clip->addChild(board);
    // The negative top margin hides the picture above the clip. With h = 600 it is -596; moved
    // down by h, the picture ends with a margin of 4.
    tessera::Align(board).centerX(0).topMargin(4 - h);

    if (cellContainer != nullptr && frame != nullptr) {
        // Under the frame the cells travel with it; its scale is undone so that they do not jump.
        tessera::resetParent(cellContainer, frame);
        const float sx = frame->getScaleX();
        const float sy = frame->getScaleY();
        // The inverse scale cancels the frame's: 0.5 is met by 2, giving 1 on screen. A zero scale
        // has no inverse, so 1 is used.
        cellContainer->setScale(sx != 0 ? 1 / sx : 1, sy != 0 ? 1 / sy : 1);
    }
    return board;
}

// Blocks touches, adds the board picture and lets the action call the named handlers below. The
// block is not removed on success, because the scene itself is replaced.
void GameScene::showDoneAnimation() {
    addTouchBlock(this, kDoneTouches);
    const float h = getBoardFrameHeight();
    engine::Sprite* board = addBoardFrame();
    const engine::Vec2 origin = board != nullptr ? board->getPosition() : engine::Vec2();
    // The end point lies one frame height below the origin: (0, 300) with h = 600 gives (0, -300).
    // Without a board picture the origin is (0, 0).
    const nlohmann::json params = {{"origin", pointText(origin)}, {"end", pointText(origin - engine::Vec2(0, h))}};
    tessera::runActionWithXml(
        this, "anim/game_done", params,
        {
            {"effect_frame", [] { Sounds::playEffect(Sounds::EffectType::RestartFrame, false); }},
            {"effect_board_down", [] { Sounds::playEffect(Sounds::EffectType::RestartBoardGoingDown, false); }},
            {"effect_board_up", [] { Sounds::playEffect(Sounds::EffectType::RestartBoardGoingUp, false); }},
            {"clear",
             [this] {
                 cleanCells();
                 // Only the label is set here; the score member is not assigned.
                 updateScoreLabel(0);
                 if (drawer != nullptr) {
                     drawer->clearShapes();
                 }
             }},
            {"finish",
             [this] {
                 tessera::SceneState* state = getState();
                 engine::Scene* next = state != nullptr ? state->restore() : nullptr;
                 if (next == nullptr) {
                     // Nothing to run: stay, and let the menu's replay work.
                     engine::logAt(engine::LogLevel::Error, "GameScene: the finished game restores to no scene");
                     removeChildByName(kDoneTouches);
                     return;
                 }
                 engine::Director::shared()->replaceScene(next);
             }},
        });
}
