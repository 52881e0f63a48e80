// The classic scene's ways out and what runs once it is on screen: the menu, records and more-games buttons,
// the back key, the launch tasks, the first game's board entry and finger, and the notification prompt.

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include "framework/anim/AnimUtils.h"
#include "framework/anim/XmlAction.h"
#include "framework/i18n/Localization.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/scene/TransitionCustom.h"
#include "services/net/UpdateChecker.h"
#include "services/net/UpdateDialog.h"

#include "analytics/Stats.h"
#include "bridge/IntentDispatcher.h"
#include "bridge/Maple.h"
#include "classic/Drawer.h"
#include "classic/GameScene.h"
#include "classic/RecordsDialog.h"
#include "classic/RedDot.h"
#include "classic/StateManager.h"
#include "classic/detail/SceneTouchBlock.h"
#include "shell/BackConfirmDialog.h"
#include "shell/ChristmasDialog.h"
#include "shell/HomeScene.h"
#include "shell/MenuDialog.h"
#include "shell/MoreGameDialog.h"
#include "shell/Settings.h"
#include "shell/Sounds.h"
#include "social/AccountStore.h"
#include "social/LeaderboardDialog.h"
#include "social/LeaderboardManager.h"
#include "social/LeaderboardUnlockDialog.h"

#include <nlohmann/json.hpp>

namespace {

// The launch tasks belong to the process, not to a scene: a relaunch is a new process.
bool s_launchTasksDone = false;

// Shared by the replay and by both ways home, the menu's and the back key's.
constexpr const char* kHomeTransition = "trans/home_game";
constexpr const char* kEnterTouches = "enter_touches";
constexpr const char* kFingerTimer = "finger";
constexpr const char* kFingerPicture = "tutorial/finger_ani_1.png";
constexpr float kFingerDelay = 0.8f;
const engine::Vec2 kFingerOffset(80, -80);
// Column and row count from 0, so this is the sixth column and the fifth row.
const IVec2 kFingerTarget{5, 4};

/// Above the board, the tray and the HUD; below the touch blocks (400) and the dialogs (500).
constexpr int kFingerZOrder = 300;

} // namespace

// The choice arrives later through the callback, as does the answer of the replay's confirmation.
// The Game_menu event is therefore sent when the button is tapped, before anything is chosen.
void GameScene::onMenuButton() {
    auto* menu = tessera::show<MenuDialog>(0.0f);
    if (menu != nullptr) {
        menu->setCallback([this](int result) {
            switch (result) {
            case MenuDialog::kResultReplay:
                if (auto* confirm = tessera::show<BackConfirmDialog>(tessera::L_STR("Replay This Game?"))) {
                    confirm->setCallback([this](int answer) {
                        // In both confirmations of this scene 0 means yes; any other answer keeps
                        // the game running.
                        if (answer != 0) {
                            return;
                        }
                        // The order matters. The event, the record and the day's score belong to
                        // the running game, so they are dealt with before the stored state is
                        // cleared. The clearing must in turn come before the new scene is created,
                        // because a classic scene starts from the saved game and would otherwise
                        // carry the old one on.
                        reportStatsEvent("Game_menu_replay");
                        uploadRecord();
                        StateManager::shared()->updateDateRecords(score);
                        StateManager::shared()->clearGameState();
                        AccountStore::shared()->uploadDataToServer(nullptr);
                        // A new scene that cannot be built leaves this one playing.
                        auto* next = tessera::create<GameScene>();
                        if (next == nullptr) {
                            engine::logAt(engine::LogLevel::Error, "GameScene: the replay's new scene cannot be built");
                            return;
                        }
                        if (auto* transition = tessera::TransitionCustom::create(next, kHomeTransition)) {
                            engine::Director::shared()->replaceScene(transition);
                        }
                    });
                }
                break;
            case MenuDialog::kResultHome:
                // A finished game must not be written back as one to go on with. This return also
                // skips the red dot refresh below.
                if (isGameOver) {
                    return;
                }
                uploadRecord();
                saveStatus();
                (void)tessera::replaceSceneWithAnim<HomeScene>(kHomeTransition);
                break;
            case MenuDialog::kResultLeaderboard:
                uploadRecord();
                (void)tessera::show<LeaderboardDialog>(0.0f);
                Stats::onEvent("leaderboard_click", {{"from", 2}});
                break;
            default:
                break;
            }
            // Reached for every result except Home on a finished game. After Replay it runs while
            // the confirmation is still unanswered, since showing a dialog does not wait for it.
            refreshRedDot();
        });
    }
    Stats::onEvent("Game_menu");
}

void GameScene::onRecordsButton() {
    (void)tessera::show<RecordsDialog>(0.0f);
    Stats::onEvent("Game_records_click");
}

void GameScene::onMoreGameButton() {
    (void)tessera::show<MoreGameDialog>(0.0f);
    // The click is remembered in Settings, outside the scene; the dot already on this scene's
    // button has to be taken off separately.
    Settings::set(Settings::kGameMoreGameClick, true);
    removeRedDotFromNode(tessera::findChildById<engine::Node>(content, "more_game"));
}

// Nothing happens on the press: the back key acts on release, in onKeyReleased.
void GameScene::onKeyPressed(engine::KeyCode /*code*/, engine::Event* /*event*/) {}

// Backspace counts as Back. After gameOver the key does nothing, so a finished game cannot be
// saved from here.
void GameScene::onKeyReleased(engine::KeyCode code, engine::Event* /*event*/) {
    if ((code != engine::KeyCode::Back && code != engine::KeyCode::Backspace) || isGameOver) {
        return;
    }
    // Lets a change of the scene's opacity reach its descendants; without it they would stay fully
    // opaque while the scene fades.
    tessera::enableCascadeOpacityRecursively(this);
    auto* confirm = tessera::show<BackConfirmDialog>(tessera::L_STR("Back Home?"));
    if (confirm == nullptr) {
        return;
    }
    confirm->setCallback([this](int answer) {
        if (answer != 0) {
            return;
        }
        // Saved before the scene is replaced, since the next classic scene picks the game up from
        // the saved state.
        saveStatus();
        (void)tessera::replaceSceneWithAnim<HomeScene>(kHomeTransition);
    });
}

void GameScene::onAppLaunch() {
    if (s_launchTasksDone) {
        return;
    }
    // Set before the tasks run, so a second call returns at once even if it comes while they are
    // still in progress.
    s_launchTasksDone = true;
    IntentDispatcher::processCachedUrl();
    (void)tessera::UpdateChecker::showUpdateIfAny(
        []() -> tessera::BaseUpdateDialog* { return tessera::create<UpdateDialog>(0.0f); });
    // The event goes out once per pending flag, which is cleared right after it. While tracking is
    // denied the flag stays set, so a later launch can still send the event.
    if (!maple::isAdTrackingDenied() && Settings::getBool(Settings::kHaveAllowTrackingTask, false)) {
        Stats::onEvent("Lat_success");
        Settings::set(Settings::kHaveAllowTrackingTask, false);
    }
    if (!isTutorial() && ChristmasDialog::isReady()) {
        (void)tessera::show<ChristmasDialog>(0.0f);
    }
}

void GameScene::showLeaderboardNoticeIfDue() {
    LeaderboardManager* boards = LeaderboardManager::shared();
    // A stored score of 1 or more means a game is being continued, and the notice is kept for new
    // games.
    if (!boards->isShowHintable() || StateManager::shared()->getSavedData().curScore >= 1) {
        return;
    }
    boards->showHinting();
    if (auto* notice = tessera::show<LeaderboardUnlockDialog>(0.0f)) {
        // Captures nothing, so the leaderboard can open whatever has become of this scene by then.
        notice->setOnExitCallback([] { (void)tessera::show<LeaderboardDialog>(0.0f); });
    }
}

// The counterpart of showDoneAnimation, with the same props and the same origin and end points.
// Here the scene stays in use afterwards, so the finish handler has to take the props down and put
// the cells back where they were.
void GameScene::showNoviceAnimation() {
    if (!isFirstGame) {
        return;
    }
    // Held until the finish handler removes it, so no piece can be dragged while the cells still
    // hang under the moving frame.
    classic_detail::addTouchBlock(this, kEnterTouches);
    const float h = getBoardFrameHeight();
    engine::Sprite* board = addBoardFrame();
    const engine::Vec2 origin = board != nullptr ? board->getPosition() : engine::Vec2();
    const nlohmann::json params = {{"origin", classic_detail::pointText(origin)},
                                   {"end", classic_detail::pointText(origin - engine::Vec2(0, h))}};
    tessera::runActionWithXml(
        this, "anim/game_enter", params,
        {
            {"effect_frame", [] { Sounds::playEffect(Sounds::EffectType::RestartFrame, false); }},
            {"effect_board_up", [] { Sounds::playEffect(Sounds::EffectType::RestartBoardGoingUp, false); }},
            {"finish",
             [this] {
                 removeChildByName(kEnterTouches);
                 // The slide's props go: the shadows would stay as a strip above the board, and the unscaled
                 // board picture would draw wider than the frame.
                 if (auto* frames = tessera::findChildById<engine::Node>(content, "frame_container")) {
                     for (const char* name : {"frame_shadow_b", "frame_shadow_c"}) {
                         frames->removeChildByName(name);
                     }
                     if (auto* sliding = tessera::findChildById<engine::Node>(frames, "frame_board")) {
                         // The picture's parent is the clip made by addBoardFrame; removing that
                         // takes both away.
                         sliding->getParent()->removeFromParentAndCleanup(true);
                     }
                 }
                 if (cellContainer != nullptr && content != nullptr) {
                     // Undoes the move made by addBoardFrame. The scale returns to 1 because the
                     // inverse of the frame's scale is only right under the frame.
                     tessera::resetParent(cellContainer, content);
                     cellContainer->setScale(1);
                     // Back between the frame and the tray, so that a dragged piece stays above the cells.
                     if (auto* frames = tessera::findChildById<engine::Node>(content, "frame_container")) {
                         frames->setLocalZOrder(-2);
                     }
                     cellContainer->setLocalZOrder(-1);
                 }
             }},
        });
}

// Showing twice keeps the finger that is already there, and hiding with none does nothing.
void GameScene::setNoviceFinger(bool show) {
    if (!show) {
        if (noviceFinger != nullptr) {
            // The loop never ends by itself and has its own fades, which would work against the
            // fade-out, so it is stopped first.
            noviceFinger->stopAllActions();
            noviceFinger->runAction(
                engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
            // Forgotten at once, while the sprite still fades: the delayed start below then finds
            // null, and a new finger can be shown without waiting for the old one to go.
            noviceFinger = nullptr;
        }
        return;
    }
    // The start point comes from the first tray slot, so without a drawer there is nowhere to
    // begin.
    if (noviceFinger != nullptr || drawer == nullptr) {
        return;
    }
    noviceFinger = engine::Sprite::createWithFrameOrFile(kFingerPicture);
    if (noviceFinger == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "GameScene: no finger picture '%s'", kFingerPicture);
        return;
    }
    noviceFinger->setName("novice_finger");
    addChild(noviceFinger, kFingerZOrder);
    const engine::Vec2 start = drawer->getShapeWorldPosition(0) + kFingerOffset;
    const engine::Vec2 target = metrics.getCellOrigin(kFingerTarget);
    noviceFinger->setPosition(start);
    // Invisible until the loop starts 0.8 s later and fades it in.
    noviceFinger->setOpacity(0);
    scheduleOnce(
        [this, start, target](float) {
            // The finger may have been hidden during the delay.
            if (noviceFinger == nullptr) {
                return;
            }
            // One round takes 0.4 + 1.2 + 0.4 = 2 s. Place comes first because each round ends at
            // the target; it brings the finger back while it is transparent, so the jump is not
            // seen.
            noviceFinger->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::Place::create(start), engine::FadeIn::create(0.4f),
                                         engine::MoveTo::create(1.2f, target), engine::FadeOut::create(0.4f))));
        },
        kFingerDelay, kFingerTimer);
}

void GameScene::showNotificationAuthIfNeeded(const std::function<void()>& then) {
    if (StateManager::shared()->isNeedShowNotification()) {
        // Hands then over to the request and returns, so that it is not run here as well.
        maple::requestNotificationAuthorization(then);
        return;
    }
    // An empty function is allowed when nothing is asked; calling it would throw.
    if (then) {
        then();
    }
}
