// A classic game played to its end through touches only: a move that blocks the board, the continue bought with
// coins, a small bot playing on until the next block, the game over with its counts and records, and the new
// game that the game-over dialog starts.

#include "GameOverFixture.h"
#include "tests/support/Relaunch.h"

#include "engine/base/Random.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"

#include "framework/layout/Align.h"

#include "classic/CellSprite.h"
#include "classic/Drawer.h"
#include "classic/LevelManager.h"
#include "classic/PointsManager.h"
#include "classic/Shape.h"
#include "economy/CoinManager.h"

#include <optional>

namespace {

using classictest::callsOf;
using classictest::countEvent;
using classictest::eventParams;
using classictest::GameOverTest;
using nlohmann::json;

class GameOverScenarioTest : public GameOverTest {
protected:
    /// Drags the piece of slot by its grid cell (0, 0) onto cell and lets it land.
    void dragTo(GameScene* game, int slot, IVec2 cell) { dragToPoint(game, slot, game->metrics.getCellCenter(cell)); }

    /// Parks the piece of slot in the empty holder.
    void park(GameScene* game, int slot) {
        const engine::Node* frame = game->holderFrame;
        dragToPoint(game, slot, frame->convertToWorldSpace(tessera::getCenter(frame)));
    }

    /// Drags the piece of slot so that its grid cell (0, 0) ends at world point `at`, and releases it.
    void dragToPoint(GameScene* game, int slot, const engine::Vec2& at) {
        const engine::Vec2 finger = game->drawer->getShapeWorldPosition(slot);
        harness.touchDown(finger);
        harness.advance(0.4f);
        ASSERT_NE(game->selectedShape, nullptr) << "slot " << slot << " picked up";
        const engine::Vec2 offset = game->selectedShape->getShapeAnchorPos() - finger;
        const engine::Vec2 target = at - offset;
        for (int i = 1; i <= 4; ++i) {
            harness.touchMove(finger + (target - finger) * (static_cast<float>(i) / 4.0f));
            harness.step();
        }
        harness.touchUp(target);
        // Until the piece has settled, or at once when the board blocks (the test times what follows).
        for (int frame = 0; frame < 72 && !game->isNoMoves; ++frame) {
            harness.step();
        }
    }

    /// The bot's move: the first tray piece that fits, at its first place (rows top first); none when blocked.
    static std::optional<std::pair<int, IVec2>> firstFit(const GameScene* game) {
        for (int slot = 0; slot < 3; ++slot) {
            const Shape* piece = game->drawer->getShapeByIndex(slot);
            if (piece == nullptr) {
                continue;
            }
            for (int y = 0; y < 10; ++y) {
                for (int x = 0; x < 10; ++x) {
                    if (game->boardModel.canPlaceShape(x, y, piece->data)) {
                        return std::pair{slot, IVec2{x, y}};
                    }
                }
            }
        }
        return std::nullopt;
    }
};

TEST_F(GameOverScenarioTest, BlockedRevivedPlayedOutAndStartedAgain) {
    // A player's run from its start: the level and its experience from a fresh process.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    engine::seedRandomEngine(38);
    Settings::set(Settings::kFinishCount, 0);
    Settings::set(Settings::kDailyFinishCount, 0);
    CoinManager::shared()->add(kCoins, 100 - CoinManager::shared()->getCount(kCoins), 0);

    // 5. One single block to place; afterwards two pieces and the holder's fit nowhere.
    GameScene* game = enterCheckerboard(false, 10);
    ASSERT_NE(game, nullptr);
    harness.advance(0.5f);
    dragTo(game, 0, {0, 0});
    EXPECT_TRUE(game->isNoMoves);
    ASSERT_NE(dialog<NoMoves>(), nullptr);
    EXPECT_EQ(dialog<NoMoves>()->text, "NO MOVES");
    const engine::Vec2 slot1 = game->drawer->getShapeWorldPosition(1);
    harness.touchDown(slot1);
    harness.advance(0.3f);
    EXPECT_EQ(game->selectedShape, nullptr) << "touches are refused";
    harness.touchUp(slot1);

    harness.advance(1.6f);
    EXPECT_EQ(dialog<ContinueDialog>(), nullptr);
    harness.advance(0.2f);
    ContinueDialog* offer = dialog<ContinueDialog>();
    ASSERT_NE(offer, nullptr) << "the offer comes 2 s after the block";
    for (const char* id : {"btn_close", "btn_coin", "btn_ad"}) {
        EXPECT_NE(button(offer, id), nullptr) << id;
    }
    harness.advance(1.0f);
    harness.tapNode(button(offer, "btn_coin"));
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 100) << "nothing before coin_show";
    harness.advance(1.6f);
    harness.tapNode(button(offer, "btn_coin"));
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 40);
    EXPECT_FALSE(game->isNoMoves);
    harness.advance(2.0f);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(game->drawer->getShapeByIndex(i), nullptr);
        EXPECT_EQ(game->drawer->getShapeByIndex(i)->data.text, "1");
    }
    for (const CellSprite* cell : game->cells) {
        EXPECT_EQ(cell->getFreezeOverlay(), nullptr);
    }
    EXPECT_TRUE(savedFile().at("ctn").get<bool>());

    // 6. The bot plays on until the board blocks again. A last piece that fits nowhere goes to the empty holder,
    // as a player would do: the tray does not call one piece and an empty holder a block.
    int moves = 0;
    while (!game->isNoMoves && moves < 200) {
        if (const auto move = firstFit(game)) {
            dragTo(game, move->first, move->second);
        } else {
            ASSERT_EQ(game->drawer->getShapeByIndex(Drawer::kHolderSlot), nullptr) << "a full tray that fits nowhere";
            int last = 0;
            while (last < 3 && game->drawer->getShapeByIndex(last) == nullptr) {
                ++last;
            }
            ASSERT_LT(last, 3);
            park(game, last);
            ASSERT_NE(game->drawer->getShapeByIndex(Drawer::kHolderSlot), nullptr) << "parked";
        }
        ++moves;
    }
    ASSERT_TRUE(game->isNoMoves) << "blocked within 200 moves";
    ASSERT_NE(dialog<NoMoves>(), nullptr);
    EXPECT_EQ(dialog<NoMoves>()->text, "") << "the banner after a continue is empty";
    const int finalScore = game->score;
    LevelManager* levels = LevelManager::shared();
    const int levelBefore = levels->curLevel;
    const int expBefore = levels->curLevelScore;
    const int experience =
        PointsManager::convertToOriginScore(PointsManager::shared()->pointLevel, PointsManager::shared()->pointExp);
    testing_jni::JavaSide::takeCalls();
    harness.advance(1.9f);
    EXPECT_FALSE(game->isGameOver);
    harness.advance(0.2f);
    EXPECT_TRUE(game->isGameOver);
    EXPECT_EQ(dialog<ContinueDialog>(), nullptr) << "one continue per game";

    const json calls = testing_jni::JavaSide::takeCalls();
    const json events = testing_jni::JavaSide::eventsIn(calls);
    const json done = eventParams(events, "Game_done");
    EXPECT_EQ(done.value("score", -1), finalScore);
    EXPECT_EQ(done.value("revive", -1), 1);
    EXPECT_EQ(done.size(), 15u);
    EXPECT_EQ(Settings::getInt(Settings::kFinishCount, 0), 1);
    EXPECT_EQ(Settings::getInt(Settings::kDailyFinishCount, 0), 1);
    EXPECT_EQ(countEvent(events, "Game_finish_1"), 1);
    EXPECT_EQ(eventParams(events, "game_finish"), json({{"finished", 1}}));
    bool interstitial = false;
    for (const json& args : callsOf(calls, "showAd")) {
        interstitial = interstitial || args.at(0) == 2;
    }
    EXPECT_TRUE(interstitial);
    DoneDialog* result = dialog<DoneDialog>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(StateManager::shared()->getSavedDataByJson().value("2024-03-13", 0), finalScore);
    EXPECT_EQ(savedFile().value("csc", -1), 0);

    // Through "anim/done_dialog_anim": the experience reaches the player-level bar.
    harness.advance(4.0f);
    ASSERT_EQ(levels->curLevel, levelBefore) << "this game's experience stays within the level";
    EXPECT_EQ(levels->curLevelScore - expBefore, experience);

    // 7. A new game.
    engine::RefPtr<GameScene> old(game);
    harness.tapNode(button(result, "btn_new"));
    harness.advance(2.5f);
    auto* next = dynamic_cast<GameScene*>(engine::Director::shared()->getRunningScene());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, old.get());
    EXPECT_FALSE(old->isRunning()) << "the old scene is gone";
    EXPECT_EQ(GameScene::getCurrent(), next);
    EXPECT_EQ(next->score, 0);
    EXPECT_EQ(next->scoreLabel->getString(), "0");
    EXPECT_EQ(next->drawer->getShapeCount(), 3);
    EXPECT_FALSE(next->isNoMoves);
}

} // namespace
