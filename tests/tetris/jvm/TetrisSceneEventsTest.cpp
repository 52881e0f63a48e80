// What the falling-block scene tells the Java side: the game events with their parameters, the level-up pair,
// the end's interstitial and the vibration of a big clear.
#include "support/JavaSide.h"

#include "engine/scene/Director.h"

#include "shell/HomeScene.h"
#include "shell/Settings.h"
#include "tetris/TetrisExitDialog.h"
#include "tetris/TetrisLevelUpAnimation.h"
#include "tetris/TetrisSceneFixture.h"

#include <string>
#include <vector>

namespace {

using nlohmann::json;
using tetristest::bottom;
using tetristest::Game;

// The mode's own events, in order (the coin store reports its own).
std::vector<std::string> names(const json& events) {
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    std::vector<std::string> out;
    for (const json& e : events) {
        const std::string name = e.at(0).get<std::string>();
        if (name.rfind("Tetris_", 0) == 0) {
            out.push_back(name);
        }
    }
    return out;
}

// Returns the parameters of the first event with that name. An event sent without parameters gives
// an empty object and a missing event gives null, so comparing with nullptr asserts that the event
// was not sent.
json paramsOf(const json& events, const std::string& name) {
    for (const json& e : events) {
        if (e.at(0) == name) {
            return e.size() > 1 ? e.at(1) : json::object();
        }
    }
    return nullptr;
}

// A negative unit counts every call of the method. The first argument is looked at only when the
// method matches and a unit was given, so counting "vibrate" never reads its arguments.
int calls(const json& log, const std::string& method, int unit = -1) {
    int n = 0;
    for (const json& call : log) {
        n += call.value("method", "") == method && (unit < 0 || call["args"].at(0) == unit) ? 1 : 0;
    }
    return n;
}

class TetrisSceneEventsTest : public tetristest::TetrisSceneTest {
protected:
    void SetUp() override {
        tetristest::TetrisSceneTest::SetUp();
        testing_jni::JavaSide::set("adsReady", true);
        testing_jni::JavaSide::set("adSdkInited", true);
        testing_jni::JavaSide::set("adReady", json{{"7", true}});
        // Three games count as finished before each test. The events report this as the string
        // "3", and a game that ends raises the setting to 4.
        Settings::set(Settings::kTetrisFinish, 3);
        testing_jni::JavaSide::takeCalls();
    }
    void TearDown() override {
        // Settings outlive a test. The vibration test finishes with its setting off, so both
        // values are put back here.
        Settings::set(Settings::kTetrisFinish, 0);
        Settings::set(Settings::kVibrateOn, true);
        tetristest::TetrisSceneTest::TearDown();
    }
    // Takes seconds, not a frame count: steps run until the summed frame time reaches the given
    // length, the Java side following each engine step.
    void frames(float seconds) {
        for (float t = 0; t < seconds; t += engine::testing::Harness::kFrame) {
            harness.step();
            testing_jni::JavaSide::runFrame();
        }
    }
};

TEST_F(TetrisSceneEventsTest, AGameLeftBeforeItsFirstPlacementLendsNoTimeToTheNext) {
    tetristest::forgetGame();
    TetrisScene* s = enter(0.6f);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(paramsOf(testing_jni::JavaSide::takeEvents(), "Tetris_game_enter"),
              (json{{"finish", "3"}, {"score", 0}, {"duration", 0}}));
    // Eight seconds go by and the game is left without points. The second Tetris_game_enter must
    // still say duration 0, which fails if this time is carried over.
    frames(8);
    s->pauseGame();
    frames(0.5f);
    harness.tapNode(tessera::findChildById<engine::Node>(s, "btn_exit"));
    frames(1);
    ASSERT_NE(dynamic_cast<HomeScene*>(engine::Director::shared()->getRunningScene()), nullptr);
    EXPECT_FALSE(TetrisStateManager::shared()->hasSavedGame()) << "no points yet: nothing to resume";
    // Removes the events of the first game and of the exit, because paramsOf returns the first
    // match and must find the second game's entry.
    testing_jni::JavaSide::takeEvents();
    enter(0.6f);
    EXPECT_EQ(paramsOf(testing_jni::JavaSide::takeEvents(), "Tetris_game_enter"),
              (json{{"finish", "3"}, {"score", 0}, {"duration", 0}}));
}

// The restored game is over as soon as it is played. Its 30.25 seconds are reported as 30, and
// "finish" is 3, the count before this game, while the setting read at the end is already 4.
TEST_F(TetrisSceneEventsTest, TheEndReportsTheScoreTimeAndGamesBeforeIt) {
    Game game;
    game.board = bottom({});
    game.board[0] = "111111111.11";
    game.board[1] = "111111111.11";
    game.score = 480;
    game.duration = 30.25f;
    TetrisScene* s = play(game, 0.55f);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->isOver());
    frames(0.1f);
    // The log is taken once and the events are extracted from it, so the event checks and the
    // showAd count look at the same calls, from the end of SetUp on.
    const json log = testing_jni::JavaSide::takeCalls();
    const json events = testing_jni::JavaSide::eventsIn(log);
    EXPECT_EQ(paramsOf(events, "Tetris_game_done"), (json{{"finish", "3"}, {"score", 480}, {"duration", 30}}));
    EXPECT_EQ(paramsOf(events, "Tetris_game_enter"), nullptr);
    EXPECT_EQ(calls(log, "showAd", 7), 1);
    EXPECT_EQ(Settings::getInt(Settings::kTetrisFinish, 0), 4);
}

// Two rows must not vibrate, three and four must do so once, and three with the setting off must
// stay silent.
TEST_F(TetrisSceneEventsTest, ThreeRowsOrMoreVibrateWhileTheSettingIsOn) {
    struct Case {
        int rows;
        bool setting;
        int vibrations;
    };
    for (const Case& c : {Case{2, true, 0}, Case{3, true, 1}, Case{4, true, 1}, Case{3, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, setting " << c.setting);
        Settings::set(Settings::kVibrateOn, c.setting);
        Game game;
        // Every row has its single gap at column 5, so an upright piece dropped there completes
        // all of them at once.
        game.board = bottom(std::vector<std::string>(static_cast<size_t>(c.rows), "11111.111111"));
        // Cuts a column of as many cells as there are rows: 2 rows take 3 characters, "1-1", and 4
        // rows take 7, "1-1-1-1". The anchor row below then comes to 14 for 2 rows, 14 for 3 and
        // 13 for 4.
        game.falling = std::string("1-1-1-1").substr(0, static_cast<size_t>(2 * c.rows - 1));
        // Pieces three or four high read their anchor a row above their box centre.
        game.at = {5, 16 - c.rows + (c.rows >= 3 ? 1 : 0)};
        TetrisScene* s = play(game, 0.5f);
        ASSERT_NE(s, nullptr);
        testing_jni::JavaSide::takeCalls();
        s->moveDown();
        frames(0.2f);
        // Proves that the rows were really cleared. Without it the cases that expect no vibration
        // would also pass when the piece failed to land.
        ASSERT_EQ(s->getScore() - 100, TetrisScene::calculateScore(c.rows));
        EXPECT_EQ(calls(testing_jni::JavaSide::takeCalls(), "vibrate"), c.vibrations);
    }
}

TEST_F(TetrisSceneEventsTest, ALevelUpIsFollowedByItsContinueInTheSamePlacement) {
    // Four rows from level 1 with 150 experience: three level-ups, each reported after the popup before it left.
    Game game;
    game.board = bottom({"11111.111111", "11111.111111", "11111.111111", "11111.111111"});
    game.falling = "1-1-1-1";
    // Same anchor as the four-row case above: column 5, row 16 - 4 + 1 = 13.
    game.at = {5, 13};
    game.exp = 150;
    TetrisScene* s = play(game, 0.5f);
    ASSERT_NE(s, nullptr);
    testing_jni::JavaSide::takeCalls();
    s->moveDown();
    // No frame runs between moveDown() and this check, so both events have to be sent within the
    // placement itself.
    EXPECT_EQ(names(testing_jni::JavaSide::takeEvents()),
              (std::vector<std::string>{"Tetris_level_up", "Tetris_level_up_continue"}));
    frames(1.5f);
    harness.tapNode(tessera::findChildById<engine::Node>(s->getLevelUpPopup(), "btn_claim"));
    frames(2.5f);
    // The earlier events were already taken, so this list holds just what followed the claim.
    // names() also drops anything the coin payment reports.
    EXPECT_EQ(names(testing_jni::JavaSide::takeEvents()), std::vector<std::string>{"Tetris_level_up"})
        << "the next level-up once the popup has left; its continue waits for a placement";
}

} // namespace
