// The falling-block scene's flow: the level-up popup, the pause and end dialogs, the ways home and into a new
// game, and what a replaced scene leaves behind.
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

#include "framework/widgets/FlatButton.h"

#include "economy/SkinManager.h"
#include "shell/HomeScene.h"
#include "shell/Settings.h"
#include "tetris/TetrisDoneDialog.h"
#include "tetris/TetrisExitDialog.h"
#include "tetris/TetrisLevelUpAnimation.h"
#include "tetris/TetrisSceneFixture.h"

#include <string>

namespace {

using tetristest::bottom;
using tetristest::Game;
using tetristest::readBack;

// Looks at direct children only and returns the first that is a T or derives from it, or null if
// there is none. The node itself must not be null.
template <typename T> T* childOf(const engine::Node* node) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
    }
    return nullptr;
}

engine::Scene* running() {
    return engine::Director::shared()->getRunningScene();
}

// Plays saved games up to a placement or a dialog, taps real buttons and steps the clock, then
// looks at the running scene and at the shared managers.
class TetrisSceneFlowTest : public tetristest::TetrisSceneTest {
protected:
    void TearDown() override {
        // The skin setting outlives a test, and the dialogs test chooses another skin, so it is
        // put back here for the tests that follow.
        Settings::set(Settings::kSkin, 0);
        tetristest::TetrisSceneTest::TearDown();
    }

    // A one-cell piece resting on the bottom row: the next tick places it for 10 points.
    static Game landingGame(int level, int exp, std::vector<std::string> rows = {"11111111111."}, IVec2 at = {5, 14}) {
        // Column 11 of the default bottom row is open, so the placement completes no row and earns
        // the 10 points alone. The score keeps the fixture's default of 100.
        Game game;
        game.board = bottom(rows);
        game.falling = "1";
        game.at = at;
        game.level = level;
        game.exp = exp;
        return game;
    }
    float barWidth() const {
        return tessera::findChildById<engine::Node>(tetris.get(), "progress_level")->getContentSize().width;
    }
    std::string levelText() const {
        return tessera::findChildById<engine::Label>(tetris.get(), "label_level")->getString();
    }
    void tapButton(const engine::Node* root, const std::string& id) {
        auto* button = tessera::findChildById<engine::Node>(root, id);
        // A failed ASSERT leaves this helper only; the calling test carries on after it.
        ASSERT_NE(button, nullptr) << id;
        harness.tapNode(button);
        harness.step();
    }
    // Pauses through the button and answers the dialog.
    void pauseAndChoose(const std::string& button) {
        tapButton(tetris.get(), "btn_pause");
        auto* dialog = childOf<TetrisExitDialog>(tetris.get());
        ASSERT_NE(dialog, nullptr);
        // The dialog needs time to come in before its button can be tapped, and the wait after the
        // tap lets the answer take effect, such as the change of scene.
        harness.advance(0.6f);
        tapButton(dialog, button);
        harness.advance(0.6f);
    }
};

TEST_F(TetrisSceneFlowTest, TheLevelLabelAndBarShowTheLevel) {
    struct Case {
        int level;
        int exp;
        const char* text;
        float width;
    };
    // A full bar is 202 wide. Level 1 needs 200, so 100 fills half of it, 101; at level 12, 200
    // fills a quarter, 50.5.
    for (const Case& c : {Case{1, 100, "Level 1", 101}, Case{12, 200, "Level 12", 50.5f}}) {
        SCOPED_TRACE(c.level);
        Game game;
        game.level = c.level;
        game.exp = c.exp;
        play(game, 0);
        EXPECT_EQ(levelText(), c.text);
        EXPECT_FLOAT_EQ(barWidth(), c.width);
    }
}

TEST_F(TetrisSceneFlowTest, ALevelUpHoldsGravityUnderThePopupUntilItLeaves) {
    // 190 experience plus the 10 points of the placement is exactly the 200 that level 1 needs, so
    // level 2 starts with none left over.
    TetrisScene* s = play(landingGame(1, 190), 0.5f);
    ASSERT_NE(s, nullptr);
    s->moveDown();
    EXPECT_FLOAT_EQ(barWidth(), 202) << "full while the popup shows";
    TetrisLevelUpAnimation* popup = s->getLevelUpPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), s);
    EXPECT_EQ(popup->getLocalZOrder(), 500);
    harness.advance(0.3f);
    ASSERT_NE(s->getFallingShape(), nullptr) << "the next piece spawns behind the popup";
    const IVec2 held = anchor();
    // At a delay of 1.1 s, five seconds would hold at least four ticks, so an unchanged anchor
    // shows that gravity stands still.
    harness.advance(5);
    EXPECT_EQ(anchor(), held) << "gravity is held";
    EXPECT_FALSE(s->isGravityRunning());
    EXPECT_EQ(TetrisStateManager::shared()->getLevel(), 2);
    // The reference keeps the popup alive after it leaves the scene, so that its parent can still
    // be asked for below.
    engine::RefPtr<TetrisLevelUpAnimation> hold(popup);
    tapButton(popup, "btn_claim");
    harness.advance(2);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(s->getLevelUpPopup(), nullptr);
    EXPECT_EQ(levelText(), "Level 2");
    EXPECT_FLOAT_EQ(barWidth(), 0) << "no experience left in level 2";
    EXPECT_TRUE(s->isGravityRunning());
    EXPECT_TRUE(s->isSteerable());
    // This is longer than one 1.1 s delay, so at least one tick falls within it.
    harness.advance(1.2f);
    EXPECT_NE(anchor(), held);
}

TEST_F(TetrisSceneFlowTest, TwoLevelUpsFromOnePlacementShowOnePopupAfterTheOther) {
    // Four rows: 1000 points from level 1 with 150 experience: levels 2, 3 and 4.
    Game game = landingGame(1, 150, {"11111.111111", "11111.111111", "11111.111111", "11111.111111"});
    game.falling = "1-1-1-1";
    // Anchored at row 13, the bar covers rows 12 to 15 of column 5, the gap in the four rows, and
    // completes them together.
    game.at = {5, 13};
    TetrisScene* s = play(game, 0.5f);
    ASSERT_NE(s, nullptr);
    s->moveDown();
    // The 100 is the score the saved game starts with. The 1000 points bring the experience to
    // 1150, and the level-ups leave 950, 550 and then 150, which is too little for level 5.
    ASSERT_EQ(s->getScore() - 100, 1000);
    for (int level = 2; level <= 4; ++level) {
        SCOPED_TRACE(level);
        TetrisLevelUpAnimation* popup = s->getLevelUpPopup();
        ASSERT_NE(popup, nullptr);
        // Counting the scene's children shows that popups are not stacked: the next one comes
        // after the present one has been claimed.
        int popups = 0;
        for (engine::Node* child : s->getChildren()) {
            popups += dynamic_cast<TetrisLevelUpAnimation*>(child) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(popups, 1);
        EXPECT_EQ(TetrisLevelManager::shared()->level, level);
        harness.advance(1.2f);
        engine::RefPtr<TetrisLevelUpAnimation> hold(popup);
        tapButton(popup, "btn_claim");
        // During this wait the claimed popup leaves and the next one, if a level is due, appears;
        // the next turn of the loop fetches it.
        harness.advance(2);
    }
    EXPECT_EQ(s->getLevelUpPopup(), nullptr);
    EXPECT_EQ(levelText(), "Level 4");
}

TEST_F(TetrisSceneFlowTest, ThePauseAndEndDialogsLeadOnward) {
    struct Case {
        const char* name;
        bool end;
        std::string button;
        enum { NewGame, Home, PlayOn } outcome;
    };
    Skin* wood = nullptr;
    for (Skin* skin : SkinManager::shared()->getSkins().raw()) {
        if (skin != SkinManager::shared()->getDefaultSkin()) {
            wood = skin;
        }
    }
    ASSERT_NE(wood, nullptr);
    for (const Case& c :
         {Case{"replay", false, "btn_replay", Case::NewGame}, Case{"exit", false, "btn_exit", Case::Home},
          Case{"play on", false, "btn_play", Case::PlayOn}, Case{"new game", true, "btn_new", Case::NewGame},
          Case{"home", true, "btn_back", Case::Home}}) {
        SCOPED_TRACE(c.name);
        // A skin other than the default is chosen first, so the checks can tell the game's use of
        // the default skin from the return of the chosen one at home.
        SkinManager::shared()->setPermanent(wood);
        Game game;
        game.score = 700;
        game.level = 3;
        game.exp = 50;
        game.falling = "010-111";
        game.at = {6, 6};
        // The top row is filled except for column 9, so it is not complete and does not clear. The
        // first 2 by 2 piece from the queue finds no room there, and the game ends at its spawn.
        if (c.end) {
            game.falling.clear();
            game.board = bottom({});
            game.board[0] = "111111111.11";
        }
        TetrisScene* s = play(game);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(SkinManager::shared()->getActiveSkin(), SkinManager::shared()->getDefaultSkin());
        // Holding the old scene keeps its address in use, so the comparison of `next` with `s`
        // cannot be confused by a new scene placed in the same memory.
        engine::RefPtr<TetrisScene> old(s);
        if (c.end) {
            harness.advance(1.5f);
            auto* done = childOf<TetrisDoneDialog>(s);
            ASSERT_NE(done, nullptr);
            harness.advance(6);
            tapButton(done, c.button);
            harness.advance(0.6f);
        } else {
            pauseAndChoose(c.button);
        }
        switch (c.outcome) {
        case Case::NewGame: {
            auto* next = dynamic_cast<TetrisScene*>(running());
            ASSERT_NE(next, nullptr);
            EXPECT_NE(next, s);
            EXPECT_EQ(next->getScore(), 0);
            EXPECT_EQ(TetrisLevelManager::shared()->level, 1);
            EXPECT_EQ(TetrisLevelManager::shared()->listener, next);
            EXPECT_EQ(next->getDrawer()->getShapeSaveData().size(), 6U);
            // The fixture must follow the running scene, because its TearDown swaps out the scene
            // that `tetris` names. After going home the pointer is cleared, and that step is left
            // out.
            tetris = next;
            break;
        }
        case Case::Home:
            EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
            EXPECT_EQ(SkinManager::shared()->getActiveSkin(), wood) << "the chosen skin comes back";
            // Leaving through the pause dialog keeps the record for later, while a finished game
            // leaves nothing to resume.
            EXPECT_EQ(TetrisStateManager::shared()->hasSavedGame(), !c.end) << "exit keeps the game";
            EXPECT_EQ(TetrisLevelManager::shared()->listener, nullptr);
            tetris = nullptr;
            break;
        case Case::PlayOn:
            EXPECT_EQ(running(), s);
            EXPECT_TRUE(s->isGravityRunning());
            break;
        }
    }
}

TEST_F(TetrisSceneFlowTest, NothingFallsWhileThePauseDialogIsOpen) {
    // No falling piece: the first spawn comes 0.5 s after entering, with the dialog already up.
    Game game;
    TetrisScene* s = play(game, 0);
    ASSERT_NE(s, nullptr);
    // Pausing before the clock has moved puts the dialog up ahead of the first spawn. The piece
    // still appears, at its starting cell, but does not fall.
    s->pauseGame();
    harness.advance(4);
    ASSERT_NE(s->getFallingShape(), nullptr);
    EXPECT_EQ(anchor(), IVec2(5, 0));
    EXPECT_FALSE(s->isGravityRunning());
    auto* dialog = childOf<TetrisExitDialog>(s);
    ASSERT_NE(dialog, nullptr);
    tapButton(dialog, "btn_play");
    // Long enough for one tick at 1.1 s and too short for a second, so the piece moves down
    // exactly one row.
    harness.advance(1.3f);
    EXPECT_EQ(anchor(), IVec2(5, 1));
}

TEST_F(TetrisSceneFlowTest, TheCoinCounterPausesTheGameBeforeTheShopOpens) {
    Game game;
    game.falling = "010-111";
    TetrisScene* s = play(game, 0.6f);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->isGravityRunning());
    tapButton(s, "coinHud");
    // The tap on the coin counter must leave the game paused with its dialog up, so that no piece
    // falls while the player is in the shop.
    harness.advance(0.5f);
    EXPECT_NE(childOf<TetrisExitDialog>(s), nullptr);
    EXPECT_FALSE(s->isGravityRunning());
    EXPECT_TRUE(s->isPaused());
}

TEST_F(TetrisSceneFlowTest, TheSpawnAfterAClearWaitsForPlayOn) {
    // The piece sits in the gap at column 5 of the bottom row, so placing it completes the row and
    // the next spawn has to wait for the clear. The pause comes within that wait.
    TetrisScene* s = play(landingGame(1, 0, {"11111.111111"}, {5, 15}), 0.5f);
    ASSERT_NE(s, nullptr);
    s->moveDown();
    s->pauseGame();
    harness.advance(3);
    ASSERT_NE(s->getFallingShape(), nullptr);
    const IVec2 spawned = anchor();
    EXPECT_FALSE(s->isGravityRunning());
    tapButton(childOf<TetrisExitDialog>(s), "btn_play");
    harness.advance(1.3f);
    EXPECT_EQ(anchor(), spawned + IVec2(0, 1));
}

TEST_F(TetrisSceneFlowTest, ANewGameTakesNothingFromARecordThatIsNoGame) {
    // A score but a short queue: no game to resume.
    Game game;
    game.score = 5000;
    game.level = 7;
    game.exp = 300;
    game.duration = 42;
    // Five waiting pieces instead of six make the record unusable as a game. Its score, level,
    // experience and duration must then be ignored, while the best score, which the fixture sets
    // to at least the score, is kept.
    game.queue.pop_back();
    TetrisScene* s = play(game, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getScore(), 0);
    EXPECT_EQ(TetrisLevelManager::shared()->level, 1);
    EXPECT_EQ(TetrisLevelManager::shared()->exp, 0);
    // 1.1 is the delay without speed steps; the 5000 points of the record would have given five
    // steps and 0.85.
    EXPECT_FLOAT_EQ(s->getDelay(), 1.1f);
    EXPECT_FLOAT_EQ(TetrisStateManager::shared()->getSavedData().duration, 0);
    EXPECT_EQ(TetrisStateManager::shared()->getBestScore(), 5000) << "the best score stays";
}

TEST_F(TetrisSceneFlowTest, ARestoredPieceThatIsNoPatternOrDoesNotFitIsDropped) {
    struct Case {
        const char* name;
        std::string piece;
        IVec2 at;
    };
    for (const Case& c : {Case{"overlapping", "11-11", {6, 15}}, Case{"off the board", "1111", {40, 3}},
                          Case{"no pattern", "12-x", {6, 3}}}) {
        SCOPED_TRACE(c.name);
        Game game;
        game.board = bottom({"111111111111"});
        // Replaces the full bottom row with one that has a gap at column 7, so the board holds no
        // completed row.
        game.board[15] = "1111111.1111";
        game.falling = c.piece;
        game.at = c.at;
        // The other waiting pieces are 2 by 2, so a falling "1" can only have come from the front
        // of the queue.
        game.queue.front() = "1";
        // A start of 0.1 s stays short of the 0.5 s wait for the first spawn, so a piece seen here
        // would be the restored one.
        TetrisScene* s = play(game, 0.1f);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getFallingShape(), nullptr);
        harness.advance(0.5f);
        EXPECT_EQ(pattern(), "1") << "the queue's first piece spawns instead";
        EXPECT_FALSE(s->isOver());
    }
}

TEST_F(TetrisSceneFlowTest, APopupLeftUpAcrossAReplacementShowsNothingAfterwards) {
    // Four rows from level 1: three level-ups wait, the first popup is up.
    Game game = landingGame(1, 150, {"11111.111111", "11111.111111", "11111.111111", "11111.111111"});
    game.falling = "1-1-1-1";
    game.at = {5, 13};
    TetrisScene* s = play(game, 0.5f);
    ASSERT_NE(s, nullptr);
    s->moveDown();
    ASSERT_NE(s->getLevelUpPopup(), nullptr);
    harness.advance(1.5f);
    // The popup is still up and its `done` has not been called, so two more levels are due when
    // the scene is replaced.
    auto* home = tessera::replaceSceneWithoutAnim<HomeScene>();
    ASSERT_NE(home, nullptr);
    engine::RefPtr<engine::Scene> keepHome(home);
    // Gives anything the old scene left scheduled time to run; it must neither put a popup on the
    // home scene nor raise the level past 2.
    harness.advance(3);
    EXPECT_EQ(running(), home);
    EXPECT_EQ(childOf<TetrisLevelUpAnimation>(home), nullptr);
    EXPECT_EQ(TetrisLevelManager::shared()->listener, nullptr);
    EXPECT_EQ(TetrisLevelManager::shared()->level, 2) << "no further check ran";
    // The home scene is running now, so the pointer is cleared to keep TearDown from treating the
    // replaced scene as the current one.
    tetris = nullptr;
}

} // namespace
