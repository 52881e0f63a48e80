// The classic scene's buttons and ways out played through touches and keys: the menu's three results, the
// records and more-games buttons, the back key, the first game's board entry and finger, and the launch tasks,
// which run once per process and so are checked in fresh processes of this binary.

#include "GameSceneFixture.h"
#include "support/Relaunch.h"

#include "engine/event/Event.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"
#include "framework/widgets/ShallowTouches.h"

#include "classic/Drawer.h"
#include "classic/LevelManager.h"
#include "classic/RecordsDialog.h"
#include "classic/RedDot.h"
#include "classic/Shape.h"
#include "shell/BackConfirmDialog.h"
#include "shell/ChristmasDialog.h"
#include "shell/HomeScene.h"
#include "shell/MenuDialog.h"
#include "shell/MoreGameDialog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace classictest {
namespace {

using nlohmann::json;

/// The running scene's dialog of type T at the top, or null.
template <typename T> T* dialogOn(const engine::Node* scene) {
    // A null scene gives null back, so a test can hand over whatever it holds and assert on the
    // dialog alone.
    if (scene == nullptr) {
        return nullptr;
    }
    // The loop doesn't stop at a match, so with two dialogs of the type the later child is
    // returned. Direct children of the scene are searched, not their descendants.
    T* found = nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* dialog = dynamic_cast<T*>(child)) {
            found = dialog;
        }
    }
    return found;
}

// An event is a JSON array with its name at index 0. Order and repeats are kept, so callers can
// compare the whole sequence or count a name; an event without a name makes at() throw and fails
// the test.
std::vector<std::string> eventNames(const json& events) {
    std::vector<std::string> names;
    for (const json& e : events) {
        names.push_back(e.at(0).get<std::string>());
    }
    return names;
}

// The pointer returned points into `events`, so the caller has to keep that array in a variable of
// its own; a temporary would leave it dangling. The first event of the name wins.
const json* findEvent(const json& events, const std::string& name) {
    for (const json& e : events) {
        if (e.at(0) == name) {
            return &e;
        }
    }
    return nullptr;
}

// An entry without a "method" key reads as an empty string and counts as no match, where at()
// would throw.
bool hasCall(const json& calls, const std::string& method) {
    for (const json& call : calls) {
        if (call.value("method", "") == method) {
            return true;
        }
    }
    return false;
}

class NavigationTest : public GameSceneTest {
protected:
    // Asks the Director and not GameScene::getCurrent(), so that a test can check after a change
    // of scene that the two agree.
    engine::Scene* running() const { return engine::Director::shared()->getRunningScene(); }

    /// A game of 140 points with one piece in the tray, entered.
    GameScene* enterGame() {
        // The state has to be written before enter(), which opens the scene on it. Other tests
        // build on the 140: it returns as the day's record after a replay, as the best score in
        // the records dialog and as the untouched score when a replay fails.
        writeState({{"csc", 140}, {"shd", json::array({{{"pos", 0}, {"dec", 1}, {"spe", 0}, {"raw", "1"}}})}});
        return enter();
    }

    // Returns null when no menu has appeared one second after the tap, so callers check the result
    // before they look for a button in it.
    MenuDialog* openMenu(GameScene* game) {
        harness.tapNode(node(game, "btn_menu"));
        harness.advance(1.0f);
        return dialogOn<MenuDialog>(game);
    }

    // A fatal assertion needs a void function and leaves just this helper: when the menu is
    // missing, the calling test goes on and fails at its own later checks.
    void chooseInMenu(GameScene* game, const char* button) {
        MenuDialog* menu = openMenu(game);
        ASSERT_NE(menu, nullptr);
        harness.tapNode(node(menu, button));
        harness.advance(1.0f);
    }

    /// Taps "btn_yes" of the confirmation on `on`; false when there is none.
    bool confirm(engine::Scene* on, const std::string& question) {
        // The function returns a bool, so no ASSERT can be used in it; callers wrap the call in
        // ASSERT_TRUE to stop there. A wrong question is reported, yet "btn_yes" is still tapped.
        auto* dialog = dialogOn<BackConfirmDialog>(on);
        if (dialog == nullptr) {
            return false;
        }
        EXPECT_EQ(node<engine::Label>(dialog, "label_back")->getString(), question);
        harness.tapNode(node(dialog, "btn_yes"));
        // The clock has moved two seconds by the time this returns: a save made on the way can be
        // read at once, while the tests give a change of scene more time.
        harness.advance(2.0f);
        return true;
    }
};

TEST_F(NavigationTest, ReplayAsksThenStartsAFreshGameAndStoresTodaysRecord) {
    GameScene* game = enterGame();
    ASSERT_NE(game, nullptr);
    // Empties the Java side's record of what entering the game sent, so the events read below come
    // from the menu and the replay.
    testing_jni::JavaSide::takeCalls();
    chooseInMenu(game, "btn_replay");
    EXPECT_EQ(GameScene::getCurrent(), game) << "nothing happens before the player confirms";
    ASSERT_TRUE(confirm(game, "Replay This Game?"));
    settle();
    harness.advance(2.0f);

    const json events = testing_jni::JavaSide::takeEvents();
    const json* replay = findEvent(events, "Game_menu_replay");
    ASSERT_NE(replay, nullptr);
    // Two elements mean that the name came with parameters; the next check counts 15 entries in
    // them and prints the event when the number differs.
    ASSERT_EQ(replay->size(), 2u);
    EXPECT_EQ(replay->at(1).size(), 15u) << replay->dump();
    const std::vector<std::string> names = eventNames(events);
    EXPECT_NE(std::find(names.begin(), names.end(), "Game_menu"), names.end());

    GameScene* next = GameScene::getCurrent();
    // From here on `game` serves as an address to compare with. Its scene has been replaced and
    // may be released, so nothing may be read through it.
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, game);
    EXPECT_EQ(running(), next);
    EXPECT_EQ(next->score, 0);
    EXPECT_EQ(next->drawer->getAllShapes().size(), 3u) << "a fresh tray";
    // The row is keyed by the day. The 140 is the score of the game that was given up, not the 0
    // of the new one, so the record was taken from the old scene.
    EXPECT_EQ(DbHelper::shared()->queryInt("SELECT record FROM records WHERE date=?;", "2024-03-13"), 140);
}

TEST_F(NavigationTest, AReplayWhoseNewSceneCannotBeBuiltLeavesTheGameRunning) {
    GameScene* game = enterGame();
    ASSERT_NE(game, nullptr);
    // The broken folder repeats the relative path layout/game/game_scene.xml, so that a lookup
    // through the search paths meets it under the name of the real layout.
    const std::filesystem::path broken =
        std::filesystem::path(engine::FileUtils::shared().getWritablePath()) / "broken_layouts";
    std::filesystem::create_directories(broken / "layout" / "game");
    // The text ends inside a tag, so the file is found but can't be parsed as XML.
    std::ofstream(broken / "layout" / "game" / "game_scene.xml") << "<Container><";
    const std::vector<std::string> paths = engine::FileUtils::shared().getSearchPaths();
    // Passing true puts the folder in front of the others: this one layout is shadowed, and other
    // files are still found further down the list. It has to happen after enterGame(), whose own
    // scene needs the intact layout.
    engine::FileUtils::shared().addSearchPath(broken.string() + "/", true);

    chooseInMenu(game, "btn_replay");
    ASSERT_TRUE(confirm(game, "Replay This Game?"));
    harness.advance(2.0f);
    // The paths go back once the replay has had its time to try the new scene; restored any
    // earlier, the real layout would be found and the failure would not occur.
    engine::FileUtils::shared().setSearchPaths(paths);

    EXPECT_EQ(running(), game);
    EXPECT_EQ(game->score, 140);
    EXPECT_FALSE(game->drawer->getAllShapes().empty());
}

TEST_F(NavigationTest, HomeSavesTheGameUnlessItIsOver) {
    struct Case {
        const char* name;
        bool over;
        bool saved;
    };
    // `saved` also stands for the way home: during a game the file is written and HomeScene runs,
    // while after game over neither happens.
    const Case kCases[] = {{"during a game", false, true}, {"after game over", true, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        GameScene* game = enterGame();
        ASSERT_NE(game, nullptr);
        // 150 differs from the 140 that was loaded, so finding it in the file shows that the
        // current score was written and not the old one copied.
        game->score = 150;
        game->isGameOver = c.over;
        settle();
        // A file left from entering the game would make the check below pass by itself. With it
        // removed, a file that exists afterwards was written on the way home.
        std::filesystem::remove(statePath());
        chooseInMenu(game, "btn_home");
        settle();
        harness.advance(2.0f);
        EXPECT_EQ(std::filesystem::exists(statePath()), c.saved);
        EXPECT_EQ(dynamic_cast<HomeScene*>(running()) != nullptr, c.saved) << "home through its transition";
        if (c.saved) {
            EXPECT_EQ(savedFile().value("csc", 0), 150);
        }
        // An empty scene takes over before the next pass, so the next game doesn't start on top of
        // this one's scene and dialogs.
        harness.runScene(engine::Scene::create());
        settle();
    }
}

TEST_F(NavigationTest, LeaderboardSendsItsEventFromTheGame) {
    GameScene* game = enterGame();
    ASSERT_NE(game, nullptr);
    testing_jni::JavaSide::takeCalls();
    chooseInMenu(game, "btn_rank");
    const json events = testing_jni::JavaSide::takeEvents();
    const json* click = findEvent(events, "leaderboard_click");
    ASSERT_NE(click, nullptr) << events.dump();
    // The parameters are compared as a whole object, so an extra key would fail as well as a wrong
    // value.
    EXPECT_EQ(click->at(1), (json{{"from", 2}}));
}

TEST_F(NavigationTest, EachMenuResultRefreshesTheMenusRedDot) {
    // Skins seen and tasks claimed stay so for the run: the dot needs a player who saw none.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    // An unseen skin marks the menu; the dot taken off by hand comes back only through the refresh.
    SkinManager::shared()->unlockSkin(SkinManager::shared()->getSkinById(1));
    GameScene* game = enterGame();
    ASSERT_NE(game, nullptr);
    engine::Node* menuButton = node(game, "btn_menu");
    // The dot has to be there at first. That shows that the unseen skin counts in this process;
    // without it, a dot missing at the end could simply mean that nothing was due.
    ASSERT_NE(node(menuButton, "_redDot"), nullptr);
    removeRedDotFromNode(menuButton);
    // The leaderboard leaves the game scene in place, so `menuButton` can still be looked into
    // after the choice.
    chooseInMenu(game, "btn_rank");
    EXPECT_NE(node(menuButton, "_redDot"), nullptr);
}

TEST_F(NavigationTest, TheRecordsButtonOpensTheRecords) {
    GameScene* game = enterGame();
    ASSERT_NE(game, nullptr);
    testing_jni::JavaSide::takeCalls();
    harness.tapNode(node(game, "btn_score"));
    harness.advance(1.0f);
    auto* records = dialogOn<RecordsDialog>(game);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(node<engine::Label>(records, "score_best")->getString(), "140");
    // Comparing the whole list proves that the tap sent this one event, once, and nothing besides
    // it.
    EXPECT_EQ(eventNames(testing_jni::JavaSide::takeEvents()), (std::vector<std::string>{"Game_records_click"}));
}

TEST_F(NavigationTest, MoreGamesOpensTheDialogAndItsRedDotGoesForGood) {
    GameScene* game = enterGame();
    ASSERT_NE(game, nullptr);
    // The dot must be seen before the tap; its absence afterwards would prove nothing otherwise.
    ASSERT_NE(node(node(game, "more_game"), "_redDot"), nullptr);
    harness.tapNode(node(game, "more_game"));
    harness.advance(1.0f);
    EXPECT_NE(dialogOn<MoreGameDialog>(game), nullptr);
    // The default is false, so the check passes just when the click was really stored.
    EXPECT_TRUE(Settings::getBool(Settings::kGameMoreGameClick, false));
    EXPECT_EQ(node(node(game, "more_game"), "_redDot"), nullptr);

    harness.runScene(engine::Scene::create());
    // This scene is built anew and never had its dot taken off, so a missing dot here comes from
    // the stored click and not from the removal on the first scene.
    GameScene* next = enter();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(node(node(next, "more_game"), "_redDot"), nullptr);
}

TEST_F(NavigationTest, BackKeyAsksBeforeGoingHome) {
    struct Case {
        const char* name;
        int key;
        bool pressOnly;
        bool over;
        bool asks;
    };
    // `asks` is the expected outcome. The third row differs from the first by the missing release
    // alone, and the last by the game being over, so each failure points to one condition.
    const Case kCases[] = {
        {"back", static_cast<int>(engine::KeyCode::Back), false, false, true},
        {"backspace", static_cast<int>(engine::KeyCode::Backspace), false, false, true},
        {"a press without release", static_cast<int>(engine::KeyCode::Back), true, false, false},
        {"another key", 30, false, false, false},
        {"after game over", static_cast<int>(engine::KeyCode::Back), false, true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        GameScene* game = enterGame();
        ASSERT_NE(game, nullptr);
        game->isGameOver = c.over;
        harness.pressKey(c.key);
        // The question opens on the release of the key and not on the press: the case that skips
        // this line expects no dialog.
        if (!c.pressOnly) {
            harness.releaseKey(c.key);
        }
        harness.advance(1.0f);
        auto* dialog = dialogOn<BackConfirmDialog>(game);
        EXPECT_EQ(dialog != nullptr, c.asks);
        if (dialog != nullptr) {
            EXPECT_EQ(node<engine::Label>(dialog, "label_back")->getString(), "Back Home?");
        }
        harness.runScene(engine::Scene::create());
        settle();
    }
}

TEST_F(NavigationTest, ASecondBackClosesTheConfirmationAndConfirmingSaves) {
    GameScene* game = enterGame();
    ASSERT_NE(game, nullptr);
    harness.pressBack();
    harness.advance(1.0f);
    ASSERT_NE(dialogOn<BackConfirmDialog>(game), nullptr);

    // The open dialog and the game behind it could both answer this key. If the game did too, a
    // new confirmation would be found one second later.
    harness.pressBack();
    harness.advance(1.0f);
    EXPECT_EQ(dialogOn<BackConfirmDialog>(game), nullptr) << "closed, and no other opened";

    // A score other than the loaded 140, with the old file removed below, ties the saved 160 to
    // the confirmation that follows.
    game->score = 160;
    settle();
    std::filesystem::remove(statePath());
    harness.pressBack();
    harness.advance(1.0f);
    ASSERT_TRUE(confirm(game, "Back Home?"));
    EXPECT_EQ(savedFile().value("csc", 0), 160);
    harness.advance(2.0f);
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
}

TEST_F(NavigationTest, TheFirstGameEntersTheBoardAndShowsTheFinger) {
    // Both values must be set before enter(): the scene has already decided that this is a first
    // game when enter() returns.
    Settings::set(Settings::kFirstFill, true);
    Settings::set(Settings::kFinishCount, 0);
    GameScene* game = enter();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isFirstGame);
    // The default passed here is true, so a missing entry would fail too: the scene must have
    // stored false.
    EXPECT_FALSE(Settings::getBool(Settings::kFirstFill, true)) << "cleared at once";
    EXPECT_NE(node<tessera::ShallowTouches>(game, "enter_touches"), nullptr);
    EXPECT_NE(node(game, "frame_board"), nullptr);
    ASSERT_NE(game->noviceFinger, nullptr);
    EXPECT_EQ(game->noviceFinger->getOpacity(), 0);
    // Y grows upwards, so the finger starts 80 to the right of the first tray slot and 80 below
    // it.
    const engine::Vec2 start = game->drawer->getShapeWorldPosition(0) + engine::Vec2(80, -80);
    EXPECT_EQ(game->noviceFinger->getPosition(), start);
    // The waits add up from here: at 0.5 s the pieces are still at scale 0, at 0.7 s they have
    // begun to pop in, at 1.0 s the finger shows and the entry's nodes are gone, and at 2.4 s the
    // finger is at its target.
    harness.advance(0.5f);
    for (Shape* shape : game->drawer->getAllShapes()) {
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->getScale(), 0.0f) << "the pieces wait";
    }

    harness.advance(0.2f);
    for (Shape* shape : game->drawer->getAllShapes()) {
        EXPECT_GT(shape->getScale(), 0.0f) << "popped in after 0.6 s";
    }
    EXPECT_EQ(game->noviceFinger->getOpacity(), 0) << "the finger waits 0.8 s";
    harness.advance(0.3f);
    EXPECT_GT(game->noviceFinger->getOpacity(), 0);
    EXPECT_EQ(node<tessera::ShallowTouches>(game, "enter_touches"), nullptr) << "the entry is over";
    EXPECT_EQ(game->cellContainer->getParent(), game->content) << "the cells are back under content";
    for (const char* prop : {"frame_shadow_b", "frame_shadow_c", "frame_board"}) {
        EXPECT_EQ(node(game, prop), nullptr) << prop << " is gone with the entry";
    }

    harness.advance(1.4f);
    const engine::Vec2 target = game->metrics.getCellOrigin({5, 4});
    // The position is the result of a movement in floating point, so it is compared with a small
    // tolerance, unlike the start, which must match exactly.
    EXPECT_NEAR(game->noviceFinger->getPosition().x, target.x, 0.01);
    EXPECT_NEAR(game->noviceFinger->getPosition().y, target.y, 0.01);
    // At 4.4 s in all, one trip to the target is long over; a finger that played just once would
    // be gone by now.
    harness.advance(2.0f);
    ASSERT_NE(game->noviceFinger, nullptr) << "it loops until the first drag";

    // The first drag takes it away.
    const engine::Vec2 from = game->drawer->getShapeWorldPosition(0);
    harness.drag({from, from + engine::Vec2(0, 100), from + engine::Vec2(0, 200)});
    harness.advance(0.5f);
    // The member and the node are checked apart: a pointer left behind would dangle, and a node
    // left behind would stay on screen.
    EXPECT_EQ(game->noviceFinger, nullptr);
    EXPECT_EQ(node(game, "novice_finger"), nullptr);
}

TEST_F(NavigationTest, ALaterGameHasNoBoardEntryNorFinger) {
    GameScene* game = enter();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->isFirstGame);
    EXPECT_EQ(node(game, "enter_touches"), nullptr);
    EXPECT_EQ(game->noviceFinger, nullptr);
    // After 0.1 s the pieces of a first game would still be at scale 0, as they wait 0.6 s, so a
    // scale above 0 tells the two kinds of start apart.
    harness.advance(0.1f);
    for (Shape* shape : game->drawer->getAllShapes()) {
        ASSERT_NE(shape, nullptr);
        EXPECT_GT(shape->getScale(), 0.0f) << "no wait outside the first game";
    }
}

TEST_F(NavigationTest, TheBannerIsAskedForAndTheNotificationFollowUpRunsWhetherOrNotItIsDue) {
    struct Case {
        const char* name;
        int showNotification;
        bool due;
    };
    // The prompt is due once "finish_count" (3 here) reaches the remote threshold.
    const Case kCases[] = {{"not due", 10, false}, {"due", 1, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        testing_jni::JavaSide::set("intConfig.show_notification", c.showNotification);
        // Checks the setup before the scene is used: with three finished games, a threshold of 10
        // is not reached and a threshold of 1 is.
        ASSERT_EQ(StateManager::shared()->isNeedShowNotification(), c.due);
        testing_jni::JavaSide::takeCalls();
        GameScene* game = enterGame();
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(hasCall(testing_jni::JavaSide::takeCalls(), "showBannerAd"));
        // This platform's permission answer comes at once.
        int followUps = 0;
        // The callback holds `followUps` by reference, so it must run before this pass of the loop
        // ends. The count read on the next line shows that it ran within the call, and once.
        game->showNotificationAuthIfNeeded([&followUps] { ++followUps; });
        EXPECT_EQ(followUps, 1);
        harness.runScene(engine::Scene::create());
        settle();
    }
    // The value is held by the Java side and not by this test, so the 1 of the last case is taken
    // back.
    testing_jni::JavaSide::set("intConfig.show_notification", 0);
}

// The launch tasks, each case in a process of its own: FreshProcess runs under CLASSIC_LAUNCH_CASE.
struct LaunchCase {
    // Goes to the child process as an environment value and is looked up there again, so the names
    // have to differ from one another.
    const char* name;
    bool trackingTask;
    // Milliseconds since 1970, the unit that the test clock takes.
    int64_t nowMs;
    bool christmas;
};
constexpr int64_t kMarchMs = 1710331200000;    // 2024-03-13 12:00 UTC
constexpr int64_t kDecemberMs = 1734091200000; // 2024-12-13 12:00 UTC
const LaunchCase kLaunchCases[] = {
    {"tracking_task", true, kMarchMs, false},
    {"no_tracking_task", false, kMarchMs, false},
    {"christmas", false, kDecemberMs, true},
};

TEST(ClassicLaunchTasksTest, RunOncePerProcess) {
    for (const LaunchCase& c : kLaunchCases) {
        SCOPED_TRACE(c.name);
        // The string is the suite and name of the test below and has to change along with them. An
        // exit code of 0 means that the child's run succeeded.
        EXPECT_EQ(
            testsupport::runThisBinary("NavigationTest.LaunchTasksInAFreshProcess", {{"CLASSIC_LAUNCH_CASE", c.name}}),
            0);
    }
}

TEST_F(NavigationTest, LaunchTasksInAFreshProcess) {
    // In an ordinary run of the binary the variable is not set and the test skips itself, so the
    // code below runs just with a case to play.
    const char* wanted = std::getenv("CLASSIC_LAUNCH_CASE");
    if (wanted == nullptr) {
        GTEST_SKIP() << "run by ClassicLaunchTasksTest in a process of its own";
    }
    const LaunchCase* found = nullptr;
    for (const LaunchCase& c : kLaunchCases) {
        if (std::string(c.name) == wanted) {
            found = &c;
        }
    }
    ASSERT_NE(found, nullptr) << wanted;
    const LaunchCase& c = *found;
    // Clock and tracking flag are set before the scene is entered, because the launch tasks run
    // with the first classic scene and find their conditions then.
    engine::wallclock::setForTesting(c.nowMs);
    Settings::set(Settings::kHaveAllowTrackingTask, c.trackingTask);
    LevelManager::shared()->curLevel = 5;
    testing_jni::JavaSide::takeCalls();

    GameScene* game = enterGame();
    ASSERT_NE(game, nullptr);
    harness.advance(1.0f);
    const std::vector<std::string> names = eventNames(testing_jni::JavaSide::takeEvents());
    // Counting catches a task that ran twice, which a plain search for the name would miss.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Lat_success"), c.trackingTask ? 1 : 0);
    // Holds in every case for two reasons: the scene cleared the flag where it was set, and left
    // it false where it wasn't.
    EXPECT_FALSE(Settings::getBool(Settings::kHaveAllowTrackingTask, false));
    EXPECT_EQ(dialogOn<ChristmasDialog>(game) != nullptr, c.christmas);

    // A second classic scene of the process skips them.
    Settings::set(Settings::kHaveAllowTrackingTask, true);
    harness.runScene(engine::Scene::create());
    GameScene* second = enter();
    ASSERT_NE(second, nullptr);
    harness.advance(1.0f);
    // The first batch of events was taken above, so these belong to the time after it.
    const std::vector<std::string> later = eventNames(testing_jni::JavaSide::takeEvents());
    EXPECT_EQ(std::count(later.begin(), later.end(), "Lat_success"), 0);
    EXPECT_TRUE(Settings::getBool(Settings::kHaveAllowTrackingTask, false));
    EXPECT_EQ(dialogOn<ChristmasDialog>(second), nullptr);
}

} // namespace
} // namespace classictest
