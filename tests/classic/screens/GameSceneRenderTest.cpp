/*
 * Draws the classic and tutorial screens in an offscreen GL context and checks them by scene state
 * and by the colour of single pixels. A test stores a game with writeState, brings a scene on
 * stage, steps the harness to rest or to a chosen moment, then captures a frame and hands it to
 * keepFrame. The order matters: StateManager has to load the stored game before the scene is
 * created, since the scene takes its score, board and tray from there. The managers are shared
 * objects, so values set on them before creation act on the next scene.
 */
#include "ClassicRenderSetup.h"
#include "support/KeepFrame.h"
#include "support/JavaSide.h"

#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/Harness.h"
#include "engine/text/Label.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/StatefulScene.h"

#include "classic/CellSprite.h"
#include "classic/Drawer.h"
#include "classic/GameScene.h"
#include "classic/LevelManager.h"
#include "classic/PointsManager.h"
#include "classic/Shape.h"
#include "classic/StateManager.h"
#include "classic/TutorialScene.h"
#include "economy/CoinAnimation.h"
#include "economy/CoinHud.h"
#include "economy/CoinManager.h"
#include "economy/DailyGiftDialog.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "shell/Settings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// The classic screen as a player reaches it: from another scene through "trans/home_game", drawn offscreen and
// stepped to rest. TESSERA_RENDER_DIR names a folder to keep the frames in, for the developer to look at.
class GameSceneRenderTest : public ::testing::TestWithParam<bool> {
protected:
    // A skip here keeps the test body from running, but gtest still calls TearDown, which
    // therefore has to cope with a missing renderer too.
    void SetUp() override {
        if (harness.renderer() == nullptr) {
            GTEST_SKIP() << "no offscreen GL context on this machine";
        }
        audio = engine::testing::AudioRecorder::install();
        classictest::prepareClassicRender(harness, false);
    }
    void TearDown() override {
        if (harness.renderer() != nullptr) {
            harness.runScene(engine::Scene::create());
        }
        // Waits for queued file work, so that a late save of this scene can't write over the state
        // file of the next test.
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
    }

    // Replaces the saved game and loads it. The old file goes first, so a null state means a
    // launch with no saved game at all.
    static void writeState(const json& state) {
        const std::string path = engine::FileUtils::shared().getWritablePath() + "state";
        std::filesystem::remove(path);
        if (!state.is_null()) {
            const std::vector<uint8_t> bytes = json::to_msgpack(state);
            // The stream closes at the end of this block, so the bytes are in the file before
            // loadData reads it.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        StateManager::shared()->loadData();
    }

    // Members are destroyed in reverse order, so the recorder reference below is released before
    // the harness.
    engine::testing::Harness harness{{750, 1334}, engine::testing::Harness::Backend::OffscreenGL};
    std::shared_ptr<engine::testing::AudioRecorder> audio;
};

TEST_P(GameSceneRenderTest, EnteredThroughTheTransitionAndSteppedToRest) {
    const bool restored = GetParam();
    if (restored) {
        // Two rows nearly full, a corner block and a tray with its holder piece.
        std::vector<bool> flags(100, false);
        std::vector<int> decors(100, 1);
        for (int x = 0; x < 9; ++x) {
            // An index is column + 10 * row. For x = 0 the two lines set 90 and 81, for x = 8 they
            // set 98 and 89. Row 9 lacks only column 9 and row 8 only column 0, so neither row is
            // complete.
            flags[static_cast<size_t>(x + 10 * 9)] = true;
            flags[static_cast<size_t>(x + 1 + 10 * 8)] = true;
        }
        flags[0] = true;
        decors[95] = 100;
        writeState({{"csc", 1280},
                    {"shct", 12},
                    {"plv", 3},
                    {"pexp", 300},
                    {"fid", flags},
                    {"dec", decors},
                    {"shd",
                     {{{"pos", 0}, {"dec", 1}, {"spe", 0}, {"raw", "11,11"}},
                      {{"pos", 1}, {"dec", 1}, {"spe", 0}, {"raw", "111"}},
                      {{"pos", 2}, {"dec", 1}, {"spe", 0}, {"raw", "1,1,1"}},
                      {{"pos", 100}, {"dec", 1}, {"spe", 0}, {"raw", "1"}}}}});
    } else {
        writeState(nullptr);
    }
    ASSERT_NE(tessera::replaceSceneWithAnim<GameScene>("trans/home_game"), nullptr);
    // Three seconds cover the transition and the pieces popping in, so the checks below see a
    // scene at rest.
    harness.advance(3.0f);

    // Asks the director instead of keeping the pointer returned above: the cast fails unless the
    // classic scene itself is the one running by now.
    auto* game = dynamic_cast<GameScene*>(harness.director()->getRunningScene());
    ASSERT_NE(game, nullptr) << "the transition has ended on the classic scene";
    EXPECT_EQ(GameScene::getCurrent(), game);
    EXPECT_EQ(game->scoreLabel->getString(), restored ? "1280" : "0");
    // The restored tray stores four pieces, yet 3 is expected: the piece at pos 100 is not part of
    // this count.
    EXPECT_EQ(game->drawer->getShapeCount(), 3);
    for (Shape* shape : game->drawer->getAllShapes()) {
        ASSERT_NE(shape, nullptr);
        EXPECT_NEAR(shape->getScale(), shape->getTrayScale(), 1e-5);
    }
    const int filled = static_cast<int>(
        std::count_if(game->cells.begin(), game->cells.end(), [](const CellSprite* c) { return c->filled; }));
    // Two rows of nine plus the corner block make 19.
    EXPECT_EQ(filled, restored ? 19 : 0);

    engine::Image* frame = harness.captureFrame();
    ASSERT_NE(frame, nullptr);
    // A filled board cell draws over the board; an empty one shows the board picture.
    const engine::Image::Rgba board = harness.pixelAt(game->metrics.getCellCenter({4, 4}));
    // Cell {4, 9} is index 94, filled only in the restored game, while {4, 4} is index 44 and
    // empty in both. In a fresh game both points must therefore show the same colour.
    const engine::Image::Rgba cell = harness.pixelAt(game->metrics.getCellCenter({4, 9}));
    const bool differs = board.r != cell.r || board.g != cell.g || board.b != cell.b;
    EXPECT_EQ(differs, restored);
    testsupport::keepFrame(frame, restored ? "classic_restored" : "classic_fresh");
}

using DailyGiftRenderTest = GameSceneRenderTest;

// The gift's burst over the dialog that grants it: the coins draw over the dialog, and the raised counter is
// as bright as with no dialog at all while the rest of the screen stays dimmed.
TEST_F(DailyGiftRenderTest, TheBurstAndTheRaisedCounterDrawAboveTheDialog) {
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/shop.plist");
    // With this value at 0 the gift is due, so the scene opens the dialog by itself. The same
    // reset precedes the second dialog further down.
    CoinManager::shared()->setInt("subCoinT", 0);
    writeState(nullptr);
    ASSERT_NE(tessera::replaceSceneWithAnim<GameScene>("trans/home_game"), nullptr);
    harness.advance(3.0f);
    auto* game = dynamic_cast<GameScene*>(harness.director()->getRunningScene());
    ASSERT_NE(game, nullptr);
    DailyGiftDialog* dialog = nullptr;
    for (engine::Node* child : game->getChildren()) {
        dialog = dialog != nullptr ? dialog : dynamic_cast<DailyGiftDialog*>(child);
    }
    ASSERT_NE(dialog, nullptr) << "the gift opens when the scene has come on screen";
    CoinHud* counter = CoinHud::findCurrent();
    ASSERT_NE(counter, nullptr);
    // Taken once, so that the brightness samples compare the same screen point.
    const engine::Vec2 counterAt = counter->getWorldPosition();
    // The limits below apply to this sum of three channels: 30 means ten per channel on average.
    const auto brightness = [](engine::Image::Rgba p) { return p.r + p.g + p.b; };

    dialog->setVisible(false);
    // A step of zero time redraws without moving animations on, so the two samples differ by the
    // dialog alone.
    harness.step(0);
    const int clear = brightness(harness.pixelAt(counterAt));
    dialog->setVisible(true);
    harness.step(0);
    const int dimmed = brightness(harness.pixelAt(counterAt));
    ASSERT_LT(dimmed, clear - 30) << "the backdrop dims the counter";

    CoinAnimation::show(DailyGiftDialog::kGiftCoins, true);
    harness.advance(0.25f);
    // The tolerance is well below the dimming of more than 30 required above. With clear at 600,
    // dimmed is under 570 and the raised counter must lie within 588 to 612, so a counter left
    // under the backdrop fails.
    EXPECT_NEAR(brightness(harness.pixelAt(counterAt)), clear, 12) << "the raised counter is not dimmed";

    CoinAnimation* burst = nullptr;
    // The burst is looked for among the scene's own children, beside the dialog and not inside it.
    for (engine::Node* child : game->getChildren()) {
        burst = burst != nullptr ? burst : dynamic_cast<CoinAnimation*>(child);
    }
    ASSERT_NE(burst, nullptr);
    const float centreX = engine::Director::shared()->getVisibleSize().width / 2;
    const engine::Sprite* coin = nullptr;
    for (engine::Node* child : burst->getChildren()) {
        // A coin clear of the amount badge, over the dialog's frame.
        if (child->getLocalZOrder() == 0 && std::abs(child->getPosition().x - centreX) > 110) {
            coin = dynamic_cast<engine::Sprite*>(child);
        }
    }
    ASSERT_NE(coin, nullptr);
    // The coin's position is relative to the burst. It serves as a screen point only as long as
    // the burst sits unscaled at the origin.
    const engine::Image::Rgba withCoins = harness.pixelAt(coin->getPosition());
    testsupport::keepFrame(harness.captureFrame(), "daily_gift_burst");
    burst->setVisible(false);
    // Again no time passes, so the coin has not moved and the colour change comes from hiding the
    // burst.
    harness.step(0);
    const engine::Image::Rgba dialogOnly = harness.pixelAt(coin->getPosition());
    EXPECT_GT(std::abs(withCoins.r - dialogOnly.r) + std::abs(withCoins.g - dialogOnly.g) +
                  std::abs(withCoins.b - dialogOnly.b),
              30)
        << "the coin shows over the dialog";
    burst->setVisible(true);

    // As a player sees it: the button taken, about 0.6 s into the flight.
    dialog->dismiss();
    // Gives the dismissed dialog and the first burst time to run out before the next gift is
    // shown.
    harness.advance(2.0f);
    CoinManager::shared()->setInt("subCoinT", 0);
    dialog = tessera::show<DailyGiftDialog>(0.0f);
    ASSERT_NE(dialog, nullptr);
    harness.advance(0.5f);
    harness.tapNode(tessera::findChildById<engine::Node>(dialog, "btn_ok"));
    harness.advance(0.6f);
    testsupport::keepFrame(harness.captureFrame(), "daily_gift_after_tap");
    // The counter is disabled while the coins fly and enabled again two seconds after the tap; its
    // number is read only then.
    EXPECT_FALSE(counter->isEnabled());
    harness.advance(1.4f);
    EXPECT_TRUE(counter->isEnabled());
    EXPECT_EQ(counter->getShownCoin(), 650);
}

// The parameter says whether a saved game is restored. The TEST_F tests on this fixture run once
// each and must not call GetParam, which needs a parameterised test.
INSTANTIATE_TEST_SUITE_P(FreshAndRestored, GameSceneRenderTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Restored" : "Fresh";
                         });

// A three-line combo pop-up over the board and the level bar half-way through a fill, for the developer to look
// at.
TEST_F(GameSceneRenderTest, AThreeLineComboAndTheLevelBarMidFill) {
    writeState({{"csc", 400}, {"shd", {{{"pos", 0}, {"dec", 1}, {"spe", 0}, {"raw", "11,11"}}}}});
    LevelManager* levels = LevelManager::shared();
    // Set before the scene exists, so that the bar has 120 as its starting point for the rise to
    // 900 below.
    levels->curLevel = 3;
    levels->curLevelScore = 120;
    levels->curLevelConfig = 2;
    ASSERT_NE(tessera::replaceSceneWithAnim<GameScene>("trans/home_game"), nullptr);
    harness.advance(3.0f);
    auto* game = dynamic_cast<GameScene*>(harness.director()->getRunningScene());
    ASSERT_NE(game, nullptr);
    // Calls the pop-up directly, with no piece dropped. The three entries of the first list go
    // with the line count of 3.
    game->showScore(game->calculateScore(4, 3, 2), 3, 2, {2, 3, 4}, {});
    levels->curLevelScore = 900;
    levels->notifyExperience();
    // Short enough to catch both the pop-up and the fill in motion; the picture itself is kept and
    // not compared.
    harness.advance(0.3f);
    engine::Image* frame = harness.captureFrame();
    ASSERT_NE(frame, nullptr);
    testsupport::keepFrame(frame, "classic_combo_level_bar");
}

} // namespace

namespace {

// A piece held over row 4, where it completes the row: its shadow, the lit row and the lifted piece draw.
TEST_F(GameSceneRenderTest, MidDragShowsTheShadowAndTheClearHint) {
    std::vector<bool> flags(100, false);
    for (int x = 0; x < 10; ++x) {
        // Fills 40 to 49 except 44, the one gap the single block in slot 0 can close.
        flags[static_cast<size_t>(x + 10 * 4)] = x != 4;
    }
    writeState({{"csc", 140},
                {"fid", flags},
                {"dec", std::vector<int>(100, 1)},
                {"shd",
                 {{{"pos", 0}, {"dec", 2}, {"spe", 0}, {"raw", "1"}},
                  {{"pos", 1}, {"dec", 1}, {"spe", 0}, {"raw", "11111"}},
                  {{"pos", 2}, {"dec", 1}, {"spe", 0}, {"raw", "10-11"}}}}});
    // With today's gift taken, no dialog opens over the board and gets in the way of the touches.
    CoinManager::shared()->onDailyCoinCollected();
    GameScene* game = tessera::create<GameScene>();
    ASSERT_NE(game, nullptr);
    harness.runScene(game);
    harness.advance(1.0f);
    engine::Vec2 finger = game->drawer->getShapeWorldPosition(0);
    harness.touchDown(finger);
    harness.advance(0.5f);
    ASSERT_NE(game->selectedShape, nullptr);
    // The lifted piece does not sit under the finger, so the gap is measured after the lift and
    // taken off the target. If the piece hangs 100 above the finger, the finger has to stop 100
    // below the cell centre.
    const engine::Vec2 target =
        game->metrics.getCellCenter({4, 4}) - (game->selectedShape->getShapeAnchorPos() - finger);
    const engine::Vec2 from = finger;
    // Moves in quarters of the way with a frame after each, like a real drag, instead of one jump.
    for (int i = 1; i <= 4; ++i) {
        finger = from + (target - from) * (static_cast<float>(i) / 4.0f);
        harness.touchMove(finger);
        harness.step();
    }
    harness.step();
    ASSERT_TRUE(game->shadowPool[0]->isVisible());
    // Index 43 is a filled neighbour of the gap: its highlight shows that the whole row is
    // announced, not just the target cell.
    EXPECT_TRUE(game->cells[3 + 40]->highlighted);

    engine::Image* frame = harness.captureFrame();
    ASSERT_NE(frame, nullptr);
    testsupport::keepFrame(frame, "classic_mid_drag");
    harness.touchUp(finger);
    harness.advance(1.5f);
    // Index 40 was filled at the start, so finding it empty proves that the drop completed and
    // cleared the row.
    EXPECT_FALSE(game->boardModel.filled[40]);
}

} // namespace

namespace {

// The single block dropped into row 4 fills points level 1: the points-up page over the board, come to rest.
TEST_F(GameSceneRenderTest, ThePointsUpPageOverTheBoard) {
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/shop.plist");
    std::vector<bool> flags(100, false);
    for (int x = 0; x < 10; ++x) {
        flags[static_cast<size_t>(x + 10 * 4)] = x != 4;
    }
    writeState({{"csc", 140},
                {"plv", 1},
                {"pexp", 140},
                {"fid", flags},
                {"dec", std::vector<int>(100, 1)},
                {"shd", {{{"pos", 0}, {"dec", 2}, {"spe", 0}, {"raw", "1"}}}}});
    CoinManager::shared()->onDailyCoinCollected();
    GameScene* game = tessera::create<GameScene>();
    ASSERT_NE(game, nullptr);
    harness.runScene(game);
    harness.advance(1.0f);
    const engine::Vec2 slot = game->drawer->getShapeWorldPosition(0);
    harness.touchDown(slot);
    harness.advance(0.5f);
    ASSERT_NE(game->selectedShape, nullptr);
    // Measured after the lift, as in the drag test above; the finger itself has not moved from the
    // slot.
    const engine::Vec2 offset = game->selectedShape->getShapeAnchorPos() - slot;
    harness.touchMove(game->metrics.getCellCenter({4, 4}) - offset);
    // One frame lets the move take effect before the release at the same point.
    harness.step();
    harness.touchUp(game->metrics.getCellCenter({4, 4}) - offset);
    harness.advance(1.5f);
    ASSERT_TRUE(PointsManager::shared()->isLevelUpShowing);

    engine::Image* frame = harness.captureFrame();
    ASSERT_NE(frame, nullptr);
    testsupport::keepFrame(frame, "classic_points_up");
}

} // namespace
using TutorialRenderTest = GameSceneRenderTest;

// Step 2 of the tutorial as the player sees it: the pattern, the dealt piece drawn in the middle slot while the
// other slots show nothing, and the finger on the rotate tool.
TEST_F(TutorialRenderTest, StepTwoPointsAtTheRotateTool) {
    writeState(nullptr);
    auto* tutorial = tessera::create<TutorialScene>();
    ASSERT_NE(tutorial, nullptr);
    harness.runScene(tutorial);
    // Jumps straight to the step, without playing through the first one.
    tutorial->showStep(2);
    harness.advance(2.0f);
    ASSERT_NE(tutorial->getFinger(), nullptr);
    ASSERT_TRUE(tutorial->getFinger()->isVisible());

    engine::Image* frame = harness.captureFrame();
    ASSERT_NE(frame, nullptr);
    const auto brightness = [](engine::Image::Rgba p) { return p.r + p.g + p.b; };
    Shape* dealt = tutorial->drawer->getShapeByIndex(1);
    ASSERT_NE(dealt, nullptr);
    const engine::Vec2 block = dealt->getBlockPositions().back();
    // Moves the block's point by the distance from slot 1 to slot 0. With slots at x 375 and 150,
    // a block at 400 gives 175: the same place within the neighbouring slot.
    const engine::Vec2 emptySlot =
        block + tutorial->drawer->getShapeWorldPosition(0) - tutorial->drawer->getShapeWorldPosition(1);
    EXPECT_GT(std::abs(brightness(harness.pixelAt(block)) - brightness(harness.pixelAt(emptySlot))), 60)
        << "the dealt piece is drawn; the first deal is not";
    // Column 4 is used for both points: row 0 belongs to the pattern and row 4 does not.
    const engine::Vec2 pattern = tutorial->metrics.getCellCenter({4, 0});
    const engine::Vec2 gap = tutorial->metrics.getCellCenter({4, 4});
    EXPECT_NE(brightness(harness.pixelAt(pattern)), brightness(harness.pixelAt(gap)));
    testsupport::keepFrame(frame, "tutorial_step2");
}
