/*
 * Builds the list of game screens and the code that brings the running game to each one, draws it
 * and checks the frame. An opener moves the engine's shared Director to a scene through the game's
 * own transitions, may show a dialog there, and lets time pass without drawing. It reports failure
 * through `why`, not through its return value, since null is also a normal result. shoot() must
 * come after the opener: it draws one frame of whatever is then running, inspects the chosen root,
 * and adds board checks when a block scene is the root itself.
 */
#include "GalleryScreens.h"

#include "engine/net/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawOrder.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "engine/text/Label.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/DialogBase.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/scene/StatefulScene.h"
#include "services/feedback/FeedbackDialog.h"
#include "services/feedback/FeedbackHelper.h"
#include "services/feedback/RateDialog.h"
#include "services/feedback/RateUsDialog.h"
#include "services/net/UpdateDialog.h"

#include "bridge/CheatTool.h"
#include "bridge/EasterEgg.h"
#include "classic/BreakRecordsAnim.h"
#include "classic/CellSprite.h"
#include "classic/ContinueDialog.h"
#include "classic/DoneDialog.h"
#include "classic/Drawer.h"
#include "classic/GameScene.h"
#include "classic/LevelUpAnimation.h"
#include "classic/NoMoves.h"
#include "classic/PointsUpAnimation.h"
#include "classic/RecordsDialog.h"
#include "classic/TutorialScene.h"
#include "economy/CoinAnimation.h"
#include "economy/CoinManager.h"
#include "economy/DailyGiftDialog.h"
#include "economy/DailyTaskDialog.h"
#include "economy/MorePropDialog.h"
#include "economy/PiggyBankDialog.h"
#include "economy/ShopDialog.h"
#include "economy/SkinListDialog.h"
#include "shell/AboutDialog.h"
#include "shell/AllowTrackingDialog.h"
#include "shell/AttGuideDialog.h"
#include "shell/BackConfirmDialog.h"
#include "shell/ChristmasDialog.h"
#include "shell/ConfirmDialog.h"
#include "shell/DeleteDataDialog.h"
#include "shell/DialogPushNotification.h"
#include "shell/FacebookLikeDialog.h"
#include "shell/GiftPopup.h"
#include "shell/HomeScene.h"
#include "shell/InsLikeDialog.h"
#include "shell/LanguageList.h"
#include "shell/MenuDialog.h"
#include "shell/MoreGameDialog.h"
#include "shell/OpenSystemSettingDialog.h"
#include "shell/SettingsScene.h"
#include "shell/SplashScene.h"
#include "shell/TermsConfirmDialog.h"
#include "social/LeaderboardDialog.h"
#include "social/LeaderboardHintDialog.h"
#include "social/LeaderboardUnlockDialog.h"
#include "social/LoginGuideDialog.h"
#include "social/SNSRewardDialog.h"
#include "social/SignErrorDialog.h"
#include "social/SignInDialog.h"
#include "social/SignOutDialog.h"
#include "social/SignSuccessDialog.h"
#include "social/UserProfileDialog.h"
#include "tangram/BigPictureDoneDialog.h"
#include "tangram/BigPuzzleScene.h"
#include "tangram/ChallengeMenuDialog.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramGameScene.h"
#include "tangram/TangramPuzzleData.h"
#include "tangram/TangramPuzzleStore.h"
#include "tangram/TangramShape.h"
#include "tangram/TangramTutorial.h"
#include "tetris/TetrisCellSprite.h"
#include "tetris/TetrisDoneDialog.h"
#include "tetris/TetrisDrawer.h"
#include "tetris/TetrisExitDialog.h"
#include "tetris/TetrisLevelUpAnimation.h"
#include "tetris/TetrisScene.h"
#include "tetris/TetrisShape.h"

#include <algorithm>
#include <map>

namespace gallery {
namespace {

using engine::Node;

// Must stay the same colour as the renderer's clear colour, which the test environment sets to {1,
// 0, 1, 1}: 1 there is 255 here. shoot() passes it to uncovered() to find pixels that no
// background painted, so changing one without the other makes that check look for the wrong
// colour.
constexpr engine::Color3B kClear{255, 0, 255};

engine::Scene* running() { return engine::Director::shared()->getRunningScene(); }

/// The running scene once it is a T (a transition has ended on it), or null after 10 s of frames.
template <typename T> T* arrive(Stage& stage, float rest) {
    // The cast fails while some other scene is the running one, and it also copes with no running
    // scene, because a dynamic_cast of null gives null.
    const bool there = stage.waitFor([] { return dynamic_cast<T*>(running()) != nullptr; });
    if (!there) {
        return nullptr;
    }
    stage.settle(rest);
    // Asks the Director again instead of keeping a pointer from before the wait: frames ran during
    // settle(), and the scene may have moved on by itself in them. The caller then gets null, not
    // a stale pointer.
    return dynamic_cast<T*>(running());
}

/// Closes what the scene opened by itself (the daily gift, notices) so that the scene is what is shot.
void clearDialogs() {
    // The dialogs are gathered first and removed in a second loop, because removeFromParent()
    // changes the child list that the first loop walks. Only direct children of the scene are
    // looked at. There must be a running scene, which holds for the callers here since they have
    // just arrived on one.
    std::vector<Node*> dialogs;
    for (Node* child : running()->getChildren()) {
        if (dynamic_cast<tessera::DialogBase*>(child) != nullptr) {
            dialogs.push_back(child);
        }
    }
    for (Node* dialog : dialogs) {
        dialog->removeFromParent();
    }
}

/// A fresh scene of kind T, entered through the game's transition, settled with no dialog on it.
template <typename T, typename... Args> T* enter(Stage& stage, const char* transition, bool push, Args&&... args) {
    // Only one branch of the conditional runs, so forwarding the same arguments in both does not
    // move from them twice. With `push` the scene before stays beneath the new one; without it,
    // that scene is replaced.
    T* scene = push ? tessera::pushSceneWithAnim<T>(transition, std::forward<Args>(args)...)
                    : tessera::replaceSceneWithAnim<T>(transition, std::forward<Args>(args)...);
    if (scene == nullptr) {
        return nullptr;
    }
    // `scene` only tells that the scene was made. The pointer handed back comes from arrive(),
    // after the transition and two seconds of settling, by which time dialogs that the scene opens
    // on entry are there for clearDialogs() to remove.
    T* there = arrive<T>(stage, 2.0f);
    if (there != nullptr) {
        clearDialogs();
    }
    return there;
}

GameScene* classic(Stage& stage) { return enter<GameScene>(stage, "trans/home_game", false); }
HomeScene* home(Stage& stage) { return enter<HomeScene>(stage, "trans/tangram_to_home", false); }
// Goes through home() first, so that the settings are pushed over a new home scene and not over
// whatever the previous screen left running. If home is not reached, the push is never tried.
SettingsScene* settings(Stage& stage) {
    return home(stage) != nullptr ? enter<SettingsScene>(stage, "trans/home_to_settings", true) : nullptr;
}
// Does by hand what enter() does, because this scene is entered without a transition. The result
// of the replace call is dropped: arrive() decides whether the scene came up, and gives null if it
// did not.
TetrisScene* tetris(Stage& stage) {
    if (home(stage) == nullptr) {
        return nullptr;
    }
    (void)tessera::replaceSceneWithoutAnim<TetrisScene>();
    TetrisScene* scene = arrive<TetrisScene>(stage, 2.0f);
    if (scene != nullptr) {
        clearDialogs();
    }
    return scene;
}
BigPuzzleScene* pictures(Stage& stage) {
    return home(stage) != nullptr ? enter<BigPuzzleScene>(stage, "trans/fade_in", true) : nullptr;
}
// Returns null when the store has no big puzzles, when the first has no data after loading, or
// when that data holds no sub-puzzles. The raw pointer is taken from a smart pointer in the
// sub-puzzle list, so the caller does not own it and must not delete it.
TangramPuzzleData* firstPuzzle() {
    const auto& bigs = TangramPuzzleStore::shared()->getBigPuzzles();
    if (bigs.empty()) {
        return nullptr;
    }
    // Loading has to come before getData() on the next line, which reads the result at once.
    bigs.front()->loadData(nullptr);
    TangramBigPuzzleData* data = bigs.front()->getData();
    return data != nullptr && !data->getSubPuzzles().empty() ? data->getSubPuzzles().front().get() : nullptr;
}
// Builds up three levels: home, the picture pages pushed over it, then T pushed over those with
// the first sub-puzzle. The puzzle is looked up only after the pages are reached, and a null at
// any level ends the chain with null.
template <typename T> T* tangram(Stage& stage) {
    TangramPuzzleData* puzzle = pictures(stage) != nullptr ? firstPuzzle() : nullptr;
    return puzzle != nullptr ? enter<T>(stage, "trans/big_pic_to_tangram", true, puzzle) : nullptr;
}

/// A dialog shown over the scene `reach` gets to, settled open.
template <typename D, typename Reach, typename... Args>
Node* over(Stage& stage, std::string& why, Reach reach, Args&&... args) {
    // Each way to fail sets `why` before returning null. The test asserts that `why` is empty, so
    // a null without a reason would be taken as "inspect the topmost dialog or the scene".
    if (reach(stage) == nullptr) {
        why = "the scene under the dialog was not reached";
        return nullptr;
    }
    D* dialog = tessera::show<D>(std::forward<Args>(args)...);
    if (dialog == nullptr) {
        why = "the dialog did not open";
        return nullptr;
    }
    // The opening gets its time first, then quiet() waits for requests still unanswered, including
    // those sent while the dialog was opening. In the other order, such a request could still be
    // pending when the frame is shot.
    stage.settle(1.5f);
    stage.quiet();
    return dialog;
}

// The opener returns null on success too, which leaves the choice of root to shoot(): a dialog
// that opened on the scene in the meantime is inspected instead of the scene.
template <typename Reach> Screen sceneScreen(const char* name, bool main, Reach reach) {
    return {name, main, [reach](Stage& stage, std::string& why) -> Node* {
                if (reach(stage) == nullptr) {
                    why = "the scene was not reached";
                }
                stage.quiet();
                return nullptr;
            }};
}

// D is named by the caller and the rest is deduced. The arguments are taken by value and copied
// into the opener, because it runs long after this call has returned and, for a main screen, once
// per language. They are evaluated while the list is being built, not when the screen opens.
template <typename D, typename Reach, typename... Args>
Screen dialogScreen(const char* name, bool main, Reach reach, Args... args) {
    return {name, main, [reach, args...](Stage& stage, std::string& why) -> Node* {
                return over<D>(stage, why, reach, args...);
            }};
}

/// A played animation over the classic scene, shot `at` seconds into it.
Screen animationScreen(const char* name, float at, std::function<void()> play) {
    // quiet() is left out here, as the frames it may run would carry the animation past `at`. The
    // drawn frame is one step later than `at`, since shoot() steps the harness once before
    // capturing.
    return {name, false, [at, play](Stage& stage, std::string& why) -> Node* {
                if (classic(stage) == nullptr) {
                    why = "the classic scene was not reached";
                    return nullptr;
                }
                play();
                stage.settle(at);
                return nullptr;
            }};
}

Screen classicTutorialStep(const char* name, int step) {
    return {name, false, [step](Stage& stage, std::string& why) -> Node* {
                TutorialScene* tutorial = enter<TutorialScene>(stage, "trans/home_game", false);
                if (tutorial == nullptr) {
                    why = "the tutorial was not reached";
                    return nullptr;
                }
                // Step 0 makes no call: the scene is shot as enter() left it. Later steps are
                // jumped to directly, without playing through those before, and get two seconds to
                // settle.
                if (step > 0) {
                    tutorial->showStep(step);
                    stage.settle(2.0f);
                }
                return nullptr;
            }};
}

/// The tangram tutorial with the first `placed` guided pieces dropped on their places, as a player drags them.
Screen tangramTutorialStep(const char* name, int placed) {
    return {name, false, [placed](Stage& stage, std::string& why) -> Node* {
                TangramTutorial* tutorial = tangram<TangramTutorial>(stage);
                if (tutorial == nullptr) {
                    why = "the tangram tutorial was not reached";
                    return nullptr;
                }
                for (int i = 0; i < placed; ++i) {
                    // Read afresh on each pass, since a successful drop moves the guide to another
                    // piece. The index is checked against the shapes before use, so asking for
                    // more drops than the tutorial guides ends with a reason instead of an access
                    // out of range.
                    const int guided = tutorial->getGuidedIndex();
                    if (guided < 0 || guided >= static_cast<int>(tutorial->getShapes().size())) {
                        why = "the tutorial has fewer steps";
                        return nullptr;
                    }
                    TangramShape* piece = tutorial->getShapes()[static_cast<size_t>(guided)];
                    const TangramMetrics& m = tutorial->getMetrics();
                    // The shape's cells need not start at its own (0, 0), so the corner of their
                    // bounds is added to the offset to get the board cell where the piece's corner
                    // belongs.
                    const IRect bounds = computeBounds(*piece->getShapeData());
                    const IVec2 cell = piece->getShapeData()->offset + IVec2{bounds.x, bounds.y};
                    // Turns that cell into the position of the piece's centre. For example, with
                    // the origin at (100, 200), cells of 60, cell (2, 1) and a piece of 120 x 60,
                    // the target is (100 + 120 + 60, 200 + 60 + 30) = (280, 290). The finger is
                    // then released 200 lower, at (280, 90).
                    const engine::Vec2 target =
                        m.origin + engine::Vec2(static_cast<float>(cell.x), static_cast<float>(cell.y)) * m.cell +
                        engine::Vec2(piece->getContentSize().width / 2, piece->getContentSize().height / 2);
                    // The piece rides above the finger while dragged.
                    stage.harness.drag({piece->getPosition(), target - engine::Vec2(0, 200)});
                    // Gives the drop time to take effect before the next pass asks for the guided
                    // piece again, or before the frame is shot after the last one.
                    stage.settle(1.0f);
                }
                return nullptr;
            }};
}

// Every scene and dialog class of the game's folders is here. Not here: the loading overlays (shell's
// LoadingLayer, bridge's LoadingAdLayer), which are neither, and the classic tutorial's step 3, which only
// hands over to a new game after a second.
std::vector<Screen> makeScreens() {
    using std::string;
    // The order here is the order of the test cases. Each name becomes part of a GoogleTest case
    // name and of the kept frame's name, so it must be unique and use only letters, digits and
    // underscores.
    std::vector<Screen> s;
    // The splash is shot as the launch first draws it (in the other languages, made again).
    s.push_back({"splash", true, [](Stage& stage, std::string& why) -> Node* {
                     SplashScene* splash = tessera::create<SplashScene>(static_cast<tessera::SceneState*>(nullptr));
                     if (splash == nullptr) {
                         why = "the splash did not initialise";
                         return nullptr;
                     }
                     // No transition and no settling: the splash leads on to the game by itself,
                     // so letting time pass could leave another scene running. In English this
                     // opener is not used, as the test takes the frame kept from the launch.
                     engine::Director::shared()->replaceScene(splash);
                     stage.harness.step();
                     return nullptr;
                 }});
    s.push_back(sceneScreen("home", true, home));
    s.push_back(sceneScreen("classic", true, classic));
    s.push_back(sceneScreen("settings", true, settings));
    s.push_back(sceneScreen("tetris", true, tetris));
    s.push_back(sceneScreen("tangram_pages", true, pictures));
    // The scene kind is a template argument, so tangram<T> names a plain function that can be
    // passed as `reach` just like home or classic.
    s.push_back(sceneScreen("tangram_game", true, tangram<TangramGameScene>));
    s.push_back(sceneScreen("tangram_tutorial", false, tangram<TangramTutorial>));
    s.push_back(tangramTutorialStep("tangram_tutorial_1", 1));
    s.push_back(tangramTutorialStep("tangram_tutorial_2", 2));
    s.push_back(tangramTutorialStep("tangram_tutorial_3", 3));
    s.push_back(tangramTutorialStep("tangram_tutorial_4", 4));
    s.push_back(classicTutorialStep("classic_tutorial_0", 0));
    s.push_back(classicTutorialStep("classic_tutorial_1", 1));
    s.push_back(classicTutorialStep("classic_tutorial_2", 2));

    // The classic game's dialogs and animations.
    s.push_back(dialogScreen<DoneDialog>("game_over", true, classic, 120));
    s.push_back(dialogScreen<DoneDialog>("game_over_record", false, classic, 99999));
    s.push_back(dialogScreen<RecordsDialog>("records", true, classic, 0.0f));
    s.push_back(dialogScreen<ShopDialog>("shop", true, classic, 0.0f));
    s.push_back(dialogScreen<DailyTaskDialog>("daily_tasks", true, classic));
    s.push_back(dialogScreen<LeaderboardDialog>("leaderboard", true, classic, 0.0f));
    s.push_back(dialogScreen<MenuDialog>("menu", false, classic, 0.0f));
    // Written out instead of using dialogScreen because the dialog needs the drawer of the game
    // scene just reached, and that does not exist yet when the list is built.
    s.push_back({"continue", false, [](Stage& stage, std::string& why) -> Node* {
                     GameScene* game = classic(stage);
                     if (game == nullptr) {
                         why = "the classic scene was not reached";
                         return nullptr;
                     }
                     Node* dialog = tessera::show<ContinueDialog>(game->drawer, 0.0f);
                     stage.settle(1.5f);
                     return dialog;
                 }});
    s.push_back(dialogScreen<NoMoves>("no_moves", false, classic, tessera::L_STR("NO MOVES")));
    s.push_back(dialogScreen<PointsUpAnimation>("points_up", false, classic, 0.0f));
    s.push_back(dialogScreen<PiggyBankDialog>("piggy_bank", false, classic, 0.0f));
    s.push_back(dialogScreen<SkinListDialog>("skins", false, classic, 0.0f));
    s.push_back(dialogScreen<MorePropDialog>("more_rotates", false, classic, kRotate));
    s.push_back(dialogScreen<DailyGiftDialog>("daily_gift", false, classic, 0.0f));
    // The vector type is spelled out because a template parameter cannot be deduced from a bare
    // braced list.
    s.push_back(dialogScreen<GiftPopup>("gift_popup", false, classic,
                                        std::vector<RewardItem>{{kCoins, 100, -1}, {kRotate, 2, -1}}));
    // Wrapped in a string so that the opener's copy is a std::string. A bare literal would be
    // deduced, and stored, as a const char*.
    s.push_back(dialogScreen<BackConfirmDialog>("back_confirm", false, classic, string("Back Home?")));
    s.push_back(dialogScreen<ConfirmDialog>("confirm", false, classic, string("The reward is expired.")));
    s.push_back(dialogScreen<ChristmasDialog>("christmas", false, classic, 0.0f));
    s.push_back(dialogScreen<RateDialog>("rate", false, classic, 0.0f));
    s.push_back(dialogScreen<UpdateDialog>("update", false, classic, 0.0f));
    s.push_back(dialogScreen<LeaderboardHintDialog>("leaderboard_hint", false, classic, 0.0f));
    s.push_back(dialogScreen<LeaderboardUnlockDialog>("leaderboard_unlock", false, classic, 0.0f));
    s.push_back(dialogScreen<LoginGuideDialog>("login_guide", false, classic, 0.0f));
    s.push_back(dialogScreen<DialogPushNotification>("push_notification", false, classic, 0.0f));
    s.push_back(dialogScreen<MoreGameDialog>("more_games", false, classic, 0.0f));
    // Nothing in the game opens the framework's rate-us pages and the game has none of its own: drawn with the
    // framework tests' pages.
    s.push_back({"rate_us", false, [](Stage& stage, std::string& why) -> Node* {
                     tessera::RateUsDialogOption option;
                     option.bgOpacity = 160;
                     option.filledStarIcon = "rate/img_star.png";
                     option.greetLayout = TESSERA_SOURCE_DIR "/tests/services/feedback/pages/rate_greet.xml";
                     option.commentLayout = TESSERA_SOURCE_DIR "/tests/services/feedback/pages/rate_comment.xml";
                     option.thanksLayout = TESSERA_SOURCE_DIR "/tests/services/feedback/pages/rate_thanks.xml";
                     return over<tessera::RateUsDialog>(
                         stage, why, classic, static_cast<tessera::FeedbackHelperBase*>(FeedbackHelper::shared()),
                         option, 0.0f);
                 }});
    s.push_back(animationScreen("level_up", 1.0f, [] { (void)LevelUpAnimation::show(); }));
    s.push_back(animationScreen("record_banner", 1.0f, [] { BreakRecordsAnim::show(1500); }));
    s.push_back(animationScreen("coin_flight", 0.4f, [] { CoinAnimation::show(50, true); }));

    // Home's, the settings' and the accounts' dialogs.
    s.push_back(dialogScreen<FacebookLikeDialog>("facebook_like", false, home, false));
    s.push_back(dialogScreen<InsLikeDialog>("instagram_follow", false, home, 0.0f));
    s.push_back(dialogScreen<SNSRewardDialog>("social_reward", false, home, string("Thanks for liking us!")));
    s.push_back(dialogScreen<SignInDialog>("sign_in", false, home, 0.0f));
    s.push_back(dialogScreen<SignOutDialog>("sign_out", false, home, 0.0f));
    s.push_back(dialogScreen<SignErrorDialog>("sign_error", false, home, 0.0f));
    s.push_back(dialogScreen<SignSuccessDialog>("sign_success", false, home, 0.0f));
    s.push_back(dialogScreen<UserProfileDialog>("profile", false, home, 0.0f));
    s.push_back(dialogScreen<tessera::EasterEggDialog>("easter_egg", false, home, 0.0f));
    s.push_back(dialogScreen<tessera::CheatPasswordDialog>("cheat_password", false, home, 0.0f));
    s.push_back(dialogScreen<AllowTrackingDialog>("allow_tracking", false, home, 0.0f));
    s.push_back(dialogScreen<AttGuideDialog>("tracking_guide", false, home, 0.0f));
    s.push_back(dialogScreen<OpenSystemSettingDialog>("open_system_settings", false, home));
    s.push_back(dialogScreen<TermsConfirmDialog>("terms", false, home, 0.0f));
    s.push_back(dialogScreen<AboutDialog>("about", false, settings, 0.0f));
    s.push_back(dialogScreen<LanguageList>("languages", false, settings, 0.0f));
    s.push_back(dialogScreen<DeleteDataDialog>("delete_data", false, settings, DeleteDataDialog::kWarningPage));
    s.push_back(dialogScreen<DeleteDataDialog>("delete_data_confirm", false, settings, DeleteDataDialog::kWarningPage + 1));
    // The helper is fetched inside the opener, so shared() is first called when the screen is
    // opened. GoogleTest builds the list before the environment launches the game.
    s.push_back({"feedback", false, [](Stage& stage, std::string& why) -> Node* {
                     return over<tessera::FeedbackDialog>(
                         stage, why, settings, static_cast<tessera::FeedbackHelperBase*>(FeedbackHelper::shared()));
                 }});

    // The falling-block and tangram modes' dialogs.
    s.push_back(dialogScreen<TetrisExitDialog>("tetris_pause", false, tetris, 0.0f));
    s.push_back(dialogScreen<TetrisDoneDialog>("tetris_over", false, tetris, 1200));
    s.push_back(dialogScreen<TetrisLevelUpAnimation>("tetris_level_up", false, tetris, 0.0f));
    s.push_back(dialogScreen<ChallengeMenuDialog>("tangram_menu", false, tangram<TangramGameScene>, 0.0f));
    s.push_back({"tangram_picture_done", false, [](Stage& stage, std::string& why) -> Node* {
                     // The dialog is created and added by hand, at the z-order used for dialogs,
                     // instead of through show(). A missing scene leaves `dialog` null as well, so
                     // the one check below covers both failures.
                     BigPuzzleScene* scene = pictures(stage);
                     BigPictureDoneDialog* dialog =
                         scene != nullptr ? tessera::create<BigPictureDoneDialog>() : nullptr;
                     if (dialog == nullptr) {
                         why = "the picture scene or its dialog was not made";
                         return nullptr;
                     }
                     scene->addChild(dialog, tessera::kDialogZOrder);
                     stage.settle(1.5f);
                     return dialog;
                 }});
    return s;
}

/// The topmost shown dialog on the scene, or null.
Node* topDialog(engine::Scene* scene) {
    // Draw order runs from back to front, so the walk goes backwards and the first match is the
    // one drawn last. Hidden dialogs are passed over, as the player cannot see them.
    std::vector<Node*> order;
    engine::collectInDrawOrder(scene, order);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (dynamic_cast<tessera::DialogBase*>(*it) != nullptr && engine::testing::FrameInspector::isShown(*it)) {
            return *it;
        }
    }
    return nullptr;
}

// A node counts as under itself. A null `maybeParent` never matches, because the loop stops before
// `n` becomes null, so callers may pass a list that has null entries.
bool under(const Node* node, const Node* maybeParent) {
    for (const Node* n = node; n != nullptr; n = n->getParent()) {
        if (n == maybeParent) {
            return true;
        }
    }
    return false;
}

/// The HUD against a board: nothing of it over the board's cells, no cell outside the board's frame.
void checkBoard(Node* content, Node* frame, Node* cellContainer, const std::vector<Node*>& cells,
                const std::vector<Node*>& outOfHud, std::vector<engine::testing::FrameFinding>& out) {
    using engine::testing::FrameInspector;
    // A missing part is reported as a finding and not passed over. Otherwise a renamed layout node
    // or an empty board would switch these checks off while the test still passed.
    if (content == nullptr || frame == nullptr || cellContainer == nullptr || cells.empty()) {
        out.push_back({"board", "(scene)", "", "the board frame or its cells were not found"});
        return;
    }
    // Starts from a real cell and not from an empty rectangle, which could pull the world's origin
    // into the union. Two cells 60 wide at x = 100 and x = 160 give a board from 100 to 220.
    // Hidden cells count too, so the area is that of the whole board, whatever is filled.
    engine::Rect board = FrameInspector::worldBox(cells.front());
    for (Node* cell : cells) {
        board = board.unionWithRect(FrameInspector::worldBox(cell));
    }
    std::vector<Node*> hud;
    std::vector<Node*> order;
    // The layout's nodes: what animations add on top of the scene flies over the board by design.
    engine::collectInDrawOrder(content, order);
    for (Node* node : order) {
        // Only labels and widgets count as HUD; plain sprites and containers may overlap the board
        // without a finding.
        const bool readable = dynamic_cast<engine::Label*>(node) != nullptr ||
                              dynamic_cast<engine::ui::Widget*>(node) != nullptr;
        // Leaves out whole subtrees that the caller names, such as the drawer. The next condition
        // does the same for the cells and the frame, which would otherwise be reported for meeting
        // their own board.
        const bool part = std::any_of(outOfHud.begin(), outOfHud.end(), [node](Node* n) { return under(node, n); });
        if (readable && !part && !under(node, cellContainer) && !under(node, frame)) {
            hud.push_back(node);
        }
    }
    for (auto& f : FrameInspector::meeting(hud, board, "hud-over-board")) {
        out.push_back(f);
    }
    std::vector<Node*> shown;
    // Unlike the union above, this check takes only the cells that are shown, since a hidden cell
    // outside the frame is nothing the player would see.
    for (Node* cell : cells) {
        if (FrameInspector::isShown(cell)) {
            shown.push_back(cell);
        }
    }
    for (auto& f : FrameInspector::outside(shown, FrameInspector::worldBox(frame), "cell-outside-frame")) {
        out.push_back(f);
    }
}

} // namespace

// Takes the renderer away from the Director while the harness advances, so game time passes but
// nothing is drawn. It must be put back before returning: later frames, including the one shoot()
// captures, are drawn with it.
void Stage::settle(float seconds) {
    engine::Director* director = engine::Director::shared();
    engine::Renderer* renderer = director->getRenderer();
    director->setRenderer(nullptr);
    harness.advance(seconds);
    director->setRenderer(renderer);
}

// With no request pending it returns at once and adds no time. The result of the wait is dropped,
// so a request still unanswered at the time limit does not fail the screen; the half second runs
// and the shot goes on.
void Stage::quiet() {
    if (engine::HttpClient::shared().getPendingCount() == 0) {
        return;
    }
    (void)waitFor([] { return engine::HttpClient::shared().getPendingCount() == 0; });
    settle(0.5f);
}

const std::vector<Screen>& screens() {
    // Built once, on the first call, and never freed. The test cases keep pointers to its
    // elements, so the list must not be changed or rebuilt after that.
    static const std::vector<Screen>* all = new std::vector<Screen>(makeScreens());
    return *all;
}

Shot shoot(engine::testing::Harness& harness, Node* subject) {
    // Draws the state the opener left, with the renderer back in place. The capture must follow
    // directly, so that the pixels and the node positions inspected below belong to the same
    // frame.
    harness.step();
    Shot shot;
    shot.frame = harness.captureFrame();
    engine::Scene* scene = running();
    // Returns with no findings, which alone would look like a pass; the test therefore asserts
    // separately that there is a frame.
    if (shot.frame == nullptr || scene == nullptr) {
        return shot;
    }
    Node* root = subject != nullptr ? subject : topDialog(scene);
    root = root != nullptr ? root : scene;
    engine::Director* director = engine::Director::shared();
    const engine::Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
    // Nodes are measured in points and the frame in pixels, and the transform links the two. On
    // the phone shape 750 points span 375 pixels, so x = 200 falls on pixel 100; on the tall one
    // they span 540, which puts it on pixel 144.
    engine::testing::FrameInspector inspector(root, shot.frame.get(), director->getWorldToFrameTransform(), visible);
    // A dialog the subject opened over itself (a first-visit hint) dims it as the player sees it.
    inspector.drawnAbove(scene);
    // All five checks run before the loop starts, and their findings are appended in this order.
    // They must return the same type to share one braced list.
    for (auto&& part : {inspector.clipped(), inspector.overlapping(), inspector.unreadable(),
                        inspector.steppedNineSlices(), inspector.uncovered(kClear)}) {
        shot.findings.insert(shot.findings.end(), part.begin(), part.end());
    }
    // When a dialog or another given node is the root, the board behind it is not the subject, so
    // its checks are skipped.
    if (root != scene) {
        return shot;
    }
    if (auto* game = dynamic_cast<GameScene*>(scene)) {
        std::vector<Node*> cells(game->cells.begin(), game->cells.end());
        checkBoard(game->content, tessera::findChildById<Node>(scene, "frame"), game->cellContainer, cells,
                   std::vector<Node*>{game->drawer}, shot.findings);
    } else if (auto* falling = dynamic_cast<TetrisScene*>(scene)) {
        // Cells are picked out of the container by type, as it may have other children. If the
        // container is missing, the list stays empty and checkBoard() reports that.
        std::vector<Node*> cells;
        if (Node* container = falling->getCellContainer()) {
            for (Node* child : container->getChildren()) {
                if (dynamic_cast<TetrisCellSprite*>(child) != nullptr) {
                    cells.push_back(child);
                }
            }
        }
        // The falling shape is left out of the HUD along with the drawer, since it moves over the
        // cells in normal play. There may be none at this moment; under() treats a null entry as
        // no match.
        checkBoard(tessera::findChildById<Node>(scene, "content"), tessera::findChildById<Node>(scene, "board_bg"),
                   falling->getCellContainer(), cells,
                   std::vector<Node*>{falling->getDrawer(), falling->getFallingShape()}, shot.findings);
    }
    return shot;
}

std::string languageCode(engine::LanguageType lang) {
    using L = engine::LanguageType;
    static const std::map<L, const char*> kCodes = {
        {L::English, "en"},    {L::Russian, "ru"},    {L::Japanese, "ja"},           {L::German, "de"},
        {L::French, "fr"},     {L::Portuguese, "pt"}, {L::Spanish, "es"},            {L::Italian, "it"},
        {L::ChineseTraditional, "zh_Hant"}, {L::ChineseSimplified, "zh_Hans"}};
    const auto it = kCodes.find(lang);
    // A language missing from the table still gets a usable name, but a second missing one would
    // get the same name and make the case names clash. Add a code here for each newly offered
    // language.
    return it != kCodes.end() ? it->second : "xx";
}

// Compares the finding with each row in turn and returns the reason of the first that fits. With
// the table empty the result is null, so every finding fails its test.
const char* knownFailure(const std::string& screen, const engine::testing::FrameFinding& finding,
                         const std::string& shape) {
    struct Known {
        const char* screen; // "" for every screen
        const char* check;
        const char* node;   // a part of the node's id, "" for any
        const char* shape;  // "" for every shape
        const char* reason;
    };
    // Reported on every run, not failed; each goes when its mend lands.
    static const std::vector<Known> kKnown = {};
    for (const Known& k : kKnown) {
        // Screen, check and shape must match exactly, while `node` may be any part of the id; an
        // empty `node` is found in every string. A row for "classic", "hud-over-board", "" and
        // "tall" would excuse that finding on the tall shape only, and the phone would still fail.
        // `check` has no wildcard.
        if ((k.screen[0] == '\0' || screen == k.screen) && finding.check == k.check &&
            finding.node.find(k.node) != std::string::npos && (k.shape[0] == '\0' || shape == k.shape)) {
            // A row's reason must not be null, because the caller reads null as "not known" and
            // counts the finding as a failure.
            return k.reason;
        }
    }
    return nullptr;
}

} // namespace gallery
