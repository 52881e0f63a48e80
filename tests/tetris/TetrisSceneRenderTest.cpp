// Offscreen frames of the falling-block scene mid-game and of the level-up popup's light sweeping the board. The
// developer looks at them (TESSERA_RENDER_DIR names a folder to keep them in); the checks assert that the
// board, the falling piece and the sweep draw where the cells are.
#include "support/KeepFrame.h"

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/testing/Harness.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/NodeTemplates.h"

#include "economy/CoinManager.h"
#include "economy/RewardHelper.h"
#include "tetris/TetrisLevelUpAnimation.h"
#include "tetris/TetrisSceneFixture.h"

#include <cstdlib>
#include <string>

namespace {

using tetristest::Game;

// Both tests draw offscreen and read pixels back by cell. The scores, the skin and the saved game
// sit in shared objects that outlast a test, so they are set around each one.
class TetrisSceneRenderTest : public ::testing::Test {
protected:
    // Without a renderer there are no pixels to read, so the test skips. gtest then leaves out the
    // test body but still calls TearDown(), which has to work with nothing below loaded.
    void SetUp() override {
        if (harness.renderer() == nullptr) {
            GTEST_SKIP() << "no offscreen GL context on this machine";
        }
        // Equal to the harness's window size, so one design unit is one pixel and a cell centre
        // can go to pixelAt() unchanged.
        harness.director()->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::ExactFit);
        CoinManager::resetForTesting();
        RewardHelper::shared()->setCoinScore(0);
        tessera::loadStrings();
        SkinManager::shared()->setActive(SkinManager::shared()->getDefaultSkin());
        SkinManager::shared()->getActiveSkin()->loadRes();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/shop.plist");
    }
    void TearDown() override {
        harness.runScene(engine::Scene::create());
        tetristest::forgetGame();
        TetrisLevelManager::shared()->initScore(0, 1, 0);
    }
    void save(engine::Image* frame, const char* name) const {
        testsupport::keepFrame(frame, name);
    }
    // The save must be written before the scene is created, because the scene restores it. A null
    // return has already recorded a failure; the caller asserts again to stop its own body.
    TetrisScene* enter(const Game& game) {
        tetristest::writeGame(game);
        scene = tessera::create<TetrisScene>();
        if (!scene) {
            ADD_FAILURE() << "no scene";
            return nullptr;
        }
        harness.runScene(scene.get());
        return scene.get();
    }
    // A cell's centre differs from the empty grid's look when a block is drawn over it.
    bool drawsBlockAt(IVec2 cell, engine::Image::Rgba empty) const {
        const engine::Image::Rgba got = harness.pixelAt(TetrisMetrics::shared()->getCellCenter(cell));
        // The channel differences are summed, so a slight change of shade is no block: 15 + 15 +
        // 10 = 40 still counts as empty.
        return std::abs(got.r - empty.r) + std::abs(got.g - empty.g) + std::abs(got.b - empty.b) > 40;
    }

    engine::testing::Harness harness{{750, 1334}, engine::testing::Harness::Backend::OffscreenGL};
    engine::RefPtr<TetrisScene> scene;
};

TEST_F(TetrisSceneRenderTest, AGameInProgress) {
    Game game;
    // Six strings fill rows 10 to 15, the last one being the floor row. Its gap at column 10 is
    // what the check of (10, 15) relies on.
    game.board = tetristest::bottom(
        {"....1.......", "..112...3...", ".1122.3333..", "11122.33c34.", "1112243333.4", "111224c333.4"});
    game.falling = "010-111";
    // This is the middle cell of the piece's five-cell box. The T's top-left corner is one cell to
    // the left, at (4, 5), so its nose fills (5, 5).
    game.at = {5, 5};
    game.score = 2350;
    game.level = 3;
    game.exp = 200;
    TetrisScene* s = enter(game);
    ASSERT_NE(s, nullptr);
    // Has to end before the first fall: one row lower, the T would leave (5, 5) empty.
    harness.advance(0.3f);
    engine::Image* frame = harness.captureFrame();
    ASSERT_NE(frame, nullptr);
    save(frame, "tetris_scene_game");
    const engine::Image::Rgba empty = harness.pixelAt(TetrisMetrics::shared()->getCellCenter({0, 3}));
    EXPECT_TRUE(drawsBlockAt({0, 15}, empty));
    EXPECT_TRUE(drawsBlockAt({5, 5}, empty)) << "the falling piece";
    EXPECT_FALSE(drawsBlockAt({10, 15}, empty));
    EXPECT_FALSE(drawsBlockAt({11, 1}, empty));
}

TEST_F(TetrisSceneRenderTest, ThePopupsLightSweepsThisBoard) {
    Game game;
    // Column 11 stays open and the single block lands on top of the row, so nothing clears. With
    // exp at 190 this one landing is enough to bring up the popup.
    game.board = tetristest::bottom({"11111111111."});
    game.falling = "1";
    game.at = {5, 14};
    game.exp = 190;
    TetrisScene* s = enter(game);
    ASSERT_NE(s, nullptr);
    harness.advance(0.5f);
    s->moveDown();
    harness.advance(1.5f);
    TetrisLevelUpAnimation* popup = s->getLevelUpPopup();
    ASSERT_NE(popup, nullptr);
    // Keeps the popup alive through the claim, even if the scene lets go of it.
    const engine::RefPtr<TetrisLevelUpAnimation> hold(popup);
    harness.tapNode(tessera::findChildById<engine::Node>(popup, "btn_claim"));
    harness.step();
    harness.advance(1.35f);
    engine::SpriteBatchNode* sweep = nullptr;
    for (engine::Node* child : s->getChildren()) {
        // The sweep is recognised by its size: it has more than 100 lights, on a board of 192
        // cells.
        if (auto* batch = dynamic_cast<engine::SpriteBatchNode*>(child);
            batch != nullptr && batch->getChildren().size() > 100) {
            sweep = batch;
        }
    }
    ASSERT_NE(sweep, nullptr);
    for (engine::Node* light : sweep->getChildren()) {
        // Position to cell and back to centre gives the same point only if the light sits exactly
        // on a cell's centre.
        const IVec2 cell = TetrisMetrics::shared()->getCellIndex(light->getPosition());
        EXPECT_EQ(light->getPosition(), TetrisMetrics::shared()->getCellCenter(cell)) << "on this board's cells";
    }
    engine::Image* frame = harness.captureFrame();
    ASSERT_NE(frame, nullptr);
    save(frame, "tetris_scene_level_sweep");
}

} // namespace
