// The end of a classic game on the real scene: the finished-game counts and events, the interstitial, the
// game-over dialog over the records it reads and writes, and the board's exit into a new game.

#include "GameOverFixture.h"

#include "engine/scene/Scene.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include "framework/anim/SpineAnimation.h"
#include "framework/i18n/Localization.h"
#include "framework/scene/SceneState.h"
#include "framework/widgets/ShallowTouches.h"

#include "classic/CellSprite.h"
#include "classic/Drawer.h"
#include "classic/LevelManager.h"
#include "classic/PointsManager.h"
#include "economy/SkinManager.h"

#include <algorithm>

namespace {

using classictest::callsOf;
using classictest::countEvent;
using classictest::eventParams;
using classictest::GameOverTest;
using nlohmann::json;

/// The tutorial's answer to isTutorial, on the real scene.
class TutorialLikeScene : public GameScene {
public:
    // Everything else stays as in GameScene, so a difference in the test can come only from this
    // answer.
    [[nodiscard]] bool isTutorial() const override { return true; }
};

/// A scene whose state restores to nothing.
class NoRestoreScene : public GameScene {
public:
    // The state is an ordinary one for this class except for its factory, which yields null. It
    // drives the exit into the branch where there is no scene to switch to.
    [[nodiscard]] tessera::SceneState* getState() override {
        auto* state = tessera::makeState<NoRestoreScene>();
        state->factory = [](tessera::SceneState*) -> engine::Scene* { return nullptr; };
        return state;
    }
};

// The unit is the first argument of showAd. Every recorded call is looked at, so requests for
// other units before or after do not matter.
bool requestedInterstitial(const json& calls, int unit) {
    const std::vector<json> shown = callsOf(calls, "showAd");
    return std::any_of(shown.begin(), shown.end(), [unit](const json& args) { return args.at(0) == unit; });
}

using GameOverEventsTest = GameOverTest;

// Each row gives the two counters as they should stand after the game. The total decides
// Game_finish_N and the daily count decides Game_daily_finish_N, independently of each other.
TEST_F(GameOverEventsTest, FinishedGamesAreCountedAndTheMilestonesSent) {
    struct Case {
        int finished;
        int today;
        bool milestone;
        bool dailyMilestone;
    };
    // In these rows the total sends its event at 1, 2, 10, 15, 20, 25 and 30, the daily count at
    // 8, 10, 12 and 15. Row {14, 10} has only the daily one, row {15, 11} only the total one, and
    // {40, 3} shows that a further multiple of ten sends nothing.
    const Case kCases[] = {
        {1, 1, true, false},    {2, 7, true, false},   {10, 8, true, true},    {11, 9, false, false},
        {14, 10, false, true},  {15, 11, true, false}, {20, 12, true, true},   {25, 13, true, false},
        {29, 14, false, false}, {30, 15, true, true},  {31, 16, false, false}, {40, 3, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.finished);
        // Ending the game adds one to both counters, so they start one lower: for {10, 8} they are
        // set to 9 and 7.
        Settings::set(Settings::kFinishCount, c.finished - 1);
        Settings::set(Settings::kDailyFinishCount, c.today - 1);
        // A new scene for each row, because gameOver takes effect only once per scene. Entering
        // also discards the calls recorded so far, so the counts below belong to this row alone.
        GameScene* game = enterCheckerboard(false, 120);
        game->gameOver();
        const json calls = testing_jni::JavaSide::takeCalls();
        const json events = testing_jni::JavaSide::eventsIn(calls);
        EXPECT_EQ(Settings::getInt(Settings::kFinishCount, 0), c.finished);
        EXPECT_EQ(Settings::getInt(Settings::kDailyFinishCount, 0), c.today);
        // The number is part of the event's name, so a row without a milestone expects no event of
        // exactly that name.
        EXPECT_EQ(countEvent(events, "Game_finish_" + std::to_string(c.finished)), c.milestone ? 1 : 0);
        EXPECT_EQ(countEvent(events, "Game_daily_finish_" + std::to_string(c.today)), c.dailyMilestone ? 1 : 0);
        EXPECT_EQ(eventParams(events, "game_finish"), json({{"finished", c.finished}}));
        // The user property carries the total as a string, while setGameLevel below carries the
        // daily count as a number. In row {10, 8} that is "10" and 8.
        const std::vector<json> property = callsOf(calls, "setFirebaseUserProperty");
        EXPECT_NE(std::find(property.begin(), property.end(), json({"max_game_lv", std::to_string(c.finished)})),
                  property.end());
        const std::vector<json> level = callsOf(calls, "setGameLevel");
        ASSERT_EQ(level.size(), 1u);
        EXPECT_EQ(level[0], json({c.today}));
        harness.advance(0.5f);
    }
}

// The second gameOver must change nothing: one Game_done, one game_finish and one dialog.
TEST_F(GameOverEventsTest, GameOverRunsOnceStopsThePlayTimeAndAsksForTheInterstitial) {
    GameScene* game = enterCheckerboard(false, 120);
    harness.advance(1.0f);
    game->gameOver();
    // Read between the two calls. The comparison a second later is exact, so even one more frame
    // of counted time would fail it.
    const float played = game->pendingDuration;
    game->gameOver();
    harness.advance(1.0f);
    EXPECT_EQ(game->pendingDuration, played) << "the play time stopped";
    const json calls = testing_jni::JavaSide::takeCalls();
    const json events = testing_jni::JavaSide::eventsIn(calls);
    EXPECT_EQ(countEvent(events, "Game_done"), 1);
    EXPECT_EQ(countEvent(events, "game_finish"), 1);
    const json done = eventParams(events, "Game_done");
    EXPECT_EQ(done.size(), 15u);
    EXPECT_EQ(done.value("score", -1), 120);
    EXPECT_EQ(done.value("finish", -1), 3) << "the count before this game";
    EXPECT_TRUE(requestedInterstitial(calls, 2)) << calls.dump();
    EXPECT_EQ(dialogs<DoneDialog>().size(), 1u);
}

// The tutorial skips only the advertisement; its game-over dialog still appears.
TEST_F(GameOverEventsTest, TheTutorialNeverAsksForTheInterstitial) {
    writeState({{"csc", 0}});
    auto* tutorial = tessera::create<TutorialLikeScene>();
    ASSERT_NE(tutorial, nullptr);
    harness.runScene(tutorial);
    // Drops what entering the scene recorded, so that the check sees only the calls made by
    // gameOver.
    testing_jni::JavaSide::takeCalls();
    tutorial->gameOver();
    EXPECT_FALSE(requestedInterstitial(testing_jni::JavaSide::takeCalls(), 2));
    EXPECT_EQ(dialogs<DoneDialog>().size(), 1u);
}

class DoneDialogTest : public GameOverTest {
protected:
    // Today 500, this week 800, this month 1000, this year 1500, all time 2000.
    static void putStaircase() {
        // Seen from Wednesday 2024-03-13, the 11th is the Monday of the same week, the 2nd lies in
        // an earlier week of March, January 15 is in the same year, and the last date is in the
        // year before. Each wider range thus has a higher best than the one inside it.
        ASSERT_TRUE(StateManager::shared()->updateDataRecords(json{{"2024-03-13", 500},
                                                                   {"2024-03-11", 800},
                                                                   {"2024-03-02", 1000},
                                                                   {"2024-01-15", 1500},
                                                                   {"2023-06-01", 2000}}));
    }
    static std::string text(const engine::Node* root, const std::string& id) {
        const auto* label = tessera::findChildById<engine::Label>(root, id);
        return label != nullptr ? label->getString() : "<none>";
    }
    // The stored rows may not be an object when there are no records; that counts as 0, as does a
    // day without a row.
    static int todaysRecord() {
        const json rows = StateManager::shared()->getSavedDataByJson();
        return rows.is_object() ? rows.value("2024-03-13", 0) : 0;
    }
};

// The type is the number of ranges the score beats, from today outwards. 900 beats 500 and 800 but
// not 1000, so the type is 2, the title names the week, and the next goal is the month's 1000.
TEST_F(DoneDialogTest, WhatTheDialogShowsFollowsTheBrokenRecord) {
    struct Case {
        int score;
        int type;
        const char* title; // null: one of the INSPIRIT texts
        const char* next;
        int nextScore;
    };
    const Case kCases[] = {
        {400, 0, nullptr, "Best Today", 500},
        {600, 1, "Best Today", "Best This Week", 800},
        {900, 2, "Best This Week", "Best This Month", 1000},
        {1200, 3, "Best This Month", "Best This Year", 1500},
        {1700, 4, "Best This Year", "Best of All Time", 2000},
        {2500, 5, "Best of All Time", "Best of All Time", 2000},
    };
    // A score that breaks nothing gets one of five texts. Which one is not fixed, so the test
    // accepts any of them.
    std::vector<std::string> inspirits;
    for (int n = 1; n <= 5; ++n) {
        inspirits.push_back(tessera::L_STR("INSPIRIT_" + std::to_string(n)));
    }
    // The whole table runs under both skins: the skin changes the folder of the spine files, while
    // the record logic must stay the same.
    for (const bool christmas : {false, true}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.score << (christmas ? " christmas" : ""));
            SkinManager* skins = SkinManager::shared();
            skins->setActive(christmas ? skins->getChristmasSkin() : skins->getDefaultSkin());
            ASSERT_EQ(skins->isChristmasSkin(), christmas);
            // Showing the dialog writes the score into today's record. Without clearing, the 2500
            // of the last row would still stand when the second skin starts with 400.
            DbHelper::shared()->clearData();
            putStaircase();
            writeState({{"csc", c.score}, {"ctn", true}});
            // The reference keeps the dialog alive for the checks and through removeFromParent at
            // the end of the row.
            engine::RefPtr<DoneDialog> d(tessera::show<DoneDialog>(c.score));
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->recordType, c.type);
            EXPECT_EQ(d->recordBroken, c.type != 0);
            if (c.title != nullptr) {
                EXPECT_EQ(text(d.get(), "title"), tessera::L_STR(c.title));
            } else {
                EXPECT_NE(std::find(inspirits.begin(), inspirits.end(), text(d.get(), "title")), inspirits.end());
            }
            EXPECT_EQ(text(d.get(), "label_next"), tessera::L_STR(c.next));
            for (const char* id : {"label_next", "next_score"}) {
                // With the all-time best broken there is no further goal, so both labels are
                // hidden, though their texts are still filled in and checked.
                EXPECT_EQ(tessera::findChildById<engine::Node>(d.get(), id)->isVisible(), c.type != 5) << id;
            }
            EXPECT_EQ(text(d.get(), "next_score"), std::to_string(c.nextScore)) << "read before the update";
            EXPECT_EQ(text(d.get(), "label_score"), std::to_string(c.score));
            EXPECT_NE(tessera::findChildById<tessera::SpineAnimation>(d.get(), "spine_banner"), nullptr);
            EXPECT_NE(tessera::findChildById<tessera::SpineAnimation>(d.get(), "spine_plant"), nullptr);
            // rfind with position 0 matches only at the start, so this asks whether the path
            // begins with the skin's folder.
            EXPECT_EQ(doneSpineFor(c.type, christmas).rfind(christmas ? "spine/done_christmas/" : "spine/done/", 0),
                      0u);

            // A day keeps its highest score: 400 leaves the 500 in place, 600 replaces it.
            EXPECT_EQ(todaysRecord(), std::max(500, c.score));
            EXPECT_EQ(StateManager::shared()->getSavedData().curScore, 0) << "the saved game is cleared";
            // Either outcome counts as cleared: no file at all, or a file whose score is 0.
            EXPECT_FALSE(std::filesystem::exists(statePath()) && savedFile().value("csc", 0) != 0);

            // The celebration comes with a broken record only.
            harness.advance(0.3f);
            EXPECT_EQ(tessera::findChildById<engine::Node>(d.get(), "crown") != nullptr, c.type != 0);
            EXPECT_EQ(d->getChildByName("speak_left") != nullptr, c.type != 0);
            d->removeFromParent();
        }
    }
}

// 178 is the backdrop's final opacity. After a continue the fade is under way at 0.08 s and
// complete by 0.28 s; without one the backdrop is still at 0 then and reaches 178 right after the
// 0.3 s wait.
TEST_F(DoneDialogTest, TheBackdropWaitsLongerWithoutAContinue) {
    for (const bool continued : {false, true}) {
        SCOPED_TRACE(continued ? "after a continue" : "no continue");
        writeState({{"csc", 50}, {"ctn", continued}});
        engine::RefPtr<DoneDialog> d(tessera::show<DoneDialog>(50));
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(StateManager::shared()->getSavedData().continueUsed) << "cleared by init";
        harness.advance(0.08f);
        EXPECT_EQ(d->getOpacity() > 0, continued) << "the fade starts at once after a continue";
        EXPECT_LT(d->getOpacity(), 178);
        harness.advance(0.2f); // 0.28 s
        EXPECT_EQ(d->getOpacity(), continued ? 178 : 0);
        harness.advance(0.05f); // 0.33 s: at once after the 0.3 s wait
        EXPECT_EQ(d->getOpacity(), 178);
        d->removeFromParent();
    }
}

TEST_F(DoneDialogTest, TouchesWaitForTheEndOfTheAnimationAndNewGameReplacesTheScene) {
    LevelManager* levels = LevelManager::shared();
    // The experience that level 2 with 30 points is worth. The player-level bar must grow by
    // exactly this amount once the animation has run.
    const int expected = PointsManager::convertToOriginScore(2, 30);
    GameScene* game = enterCheckerboard(false, 120);
    const int levelBefore = levels->curLevel;
    const int expBefore = levels->curLevelScore;
    // Set before gameOver, because the dialog reads both values when it is created; the 999
    // written afterwards must not reach the bar.
    PointsManager::shared()->pointLevel = 2;
    PointsManager::shared()->pointExp = 30;
    game->gameOver();
    PointsManager::shared()->pointExp = 999; // the dialog keeps what it read at its creation
    DoneDialog* d = dialog<DoneDialog>();
    ASSERT_NE(d, nullptr);
    int results = 0;
    // Replaces the scene's own callback with a counter, so a tap that got through would show here
    // and would not start the exit.
    d->setCallback([&](int) { ++results; });

    harness.advance(0.45f); // the enter animation is over
    tessera::FlatButton* restart = button(d, "btn_new");
    ASSERT_NE(restart, nullptr);
    harness.tapNode(restart);
    EXPECT_EQ(results, 0) << "the shield swallows the tap";

    // By now the shield is gone and the experience has been added. The level must be unchanged,
    // since the difference in curLevelScore means something only within one level.
    harness.advance(4.0f); // "finish" and the experience flight
    EXPECT_EQ(levels->curLevel, levelBefore);
    EXPECT_EQ(levels->curLevelScore - expBefore, expected);

    // The real callback again: the board leaves and a new scene takes over.
    d->setCallback([game](int result) {
        if (result == 1) {
            game->showDoneAnimation();
        }
    });
    // Empties the record, so that the restart event counted below can come only from this tap.
    testing_jni::JavaSide::takeCalls();
    harness.tapNode(restart);
    EXPECT_EQ(countEvent(testing_jni::JavaSide::takeEvents(), "Game_done_restart"), 1);
    EXPECT_NE(tessera::findChildById<engine::Node>(game, "frame_board"), nullptr) << "the fresh board is in place";
    // Checked at two moments: after 0.5 s the old scene must still be running, and after 2 s in
    // all the new one must have taken over with score 0 and a full tray of three.
    harness.advance(0.5f);
    EXPECT_EQ(engine::Director::shared()->getRunningScene(), game) << "the exit is still running";
    harness.advance(1.5f);
    auto* next = dynamic_cast<GameScene*>(engine::Director::shared()->getRunningScene());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, game);
    EXPECT_EQ(next->score, 0);
    EXPECT_EQ(next->drawer->getShapeCount(), 3);
}

using BoardExitTest = GameOverTest;

// The exit clears the tray and blocks touches before it learns that there is no scene to go to. It
// must then log once and lift the block, or the player would be stuck on a scene that ignores
// touches.
TEST_F(BoardExitTest, AStateThatRestoresNothingLeavesTheSceneRunningAndTouchable) {
    writeState({{"csc", 0}});
    auto* game = tessera::create<NoRestoreScene>();
    ASSERT_NE(game, nullptr);
    harness.runScene(game);
    harness.advance(0.5f);
    // Created before the exit starts, so that the message logged at its end is captured.
    engine::testing::LogCapture log;
    game->showDoneAnimation();
    harness.advance(0.3f);
    // 0.3 s is in the middle of the exit, when the blocking node must exist; after 2 s more it
    // must be gone.
    EXPECT_NE(game->getChildByName("done_touches"), nullptr) << "touches blocked while the board leaves";
    harness.advance(2.0f);
    EXPECT_EQ(engine::Director::shared()->getRunningScene(), game);
    EXPECT_EQ(log.count("restores to no scene"), 1u);
    EXPECT_EQ(game->getChildByName("done_touches"), nullptr);
    EXPECT_EQ(game->drawer->getShapeCount(), 0) << "cleared by the exit";
}

} // namespace
