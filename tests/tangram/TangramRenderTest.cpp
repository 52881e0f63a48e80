#include "TangramFixtures.h"
#include "support/KeepFrame.h"

#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/NodeTemplates.h"
#include "services/db/DbHelper.h"

#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "shell/Settings.h"
#include "tangram/BigPictureDoneDialog.h"
#include "tangram/BigPuzzleScene.h"
#include "tangram/BigPuzzleWidget.h"
#include "tangram/PuzzlePageView.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramGameScene.h"
#include "tangram/TangramPuzzleStore.h"
#include "tangram/TangramShape.h"
#include "tangram/TangramUserData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

/// The offscreen harness with the game's sheets and strings; null renderer when there is no GL here.
class TangramRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (harness.renderer() == nullptr) {
            GTEST_SKIP() << "no offscreen GL context on this machine";
        }
        harness.renderer()->setClearColor({0.1f, 0.12f, 0.2f, 1});
        const std::vector<std::string>& paths = engine::FileUtils::shared().getSearchPaths();
        if (std::find(paths.begin(), paths.end(), TESSERA_BUILD_RESOURCE_DIR "/") == paths.end()) {
            engine::FileUtils::shared().addSearchPath(TESSERA_BUILD_RESOURCE_DIR "/");
        }
        SkinManager::shared()->setActive(SkinManager::shared()->getDefaultSkin());
        SkinManager::shared()->getActiveSkin()->loadRes();
        for (const char* sheet : {"res/main.plist", "res/tangram.plist", "res/shop.plist"}) {
            engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
        }
        tessera::reloadStrings();
    }

    /// The centre of the piece on its stored cell.
    static engine::Vec2 solution(const TangramGameScene* game, const TangramShape* s) {
        const TangramMetrics& m = game->getMetrics();
        const IRect b = computeBounds(*s->getShapeData());
        const IVec2 cell = s->getShapeData()->offset + IVec2{b.x, b.y};
        return m.origin + engine::Vec2(static_cast<float>(cell.x), static_cast<float>(cell.y)) * m.cell +
               engine::Vec2(s->getContentSize().width / 2, s->getContentSize().height / 2);
    }
    void place(const TangramGameScene* game, TangramShape* s) {
        harness.touchDown(s->getPosition());
        harness.touchMove(solution(game, s) - engine::Vec2(0, 200));
        harness.touchUp(solution(game, s) - engine::Vec2(0, 200));
        harness.advance(0.3f);
    }
    /// Keeps the frame in TESSERA_RENDER_DIR, for the developer to look at.
    void keep(const char* name) {
        engine::Image* frame = harness.captureFrame();
        ASSERT_NE(frame, nullptr);
        testsupport::keepFrame(frame, name);
    }

    engine::testing::Harness harness{{750, 1334}, engine::testing::Harness::Backend::OffscreenGL};
};

// A game in progress: the bordered board, three placed pieces, a hint outline, one piece dragged over its
// shadow, and the drawer with its marks. The test checks that the board fill and a placed piece draw.
TEST_F(TangramRenderTest, AGameInProgress) {
    auto puzzle = tangram_test::puzzleFromArt({"aabbc", "adbcc", "ddeee", "fdeff", "ffff."});
    auto* game = tessera::create<TangramGameScene>(puzzle.get());
    ASSERT_NE(game, nullptr);
    harness.runScene(game);
    for (size_t i = 0; i < 3; ++i) {
        place(game, game->getShapes()[i]);
    }
    ASSERT_TRUE(game->showHint());
    harness.advance(0.5f);
    TangramShape* lifted = game->getShapes()[4];
    harness.touchDown(lifted->getPosition());
    harness.touchMove(solution(game, lifted) - engine::Vec2(-10, 180));
    harness.advance(0.5f);
    harness.step(0);
    keep("tangram_game");
    const engine::Image::Rgba background = harness.pixelAt({5, 5});
    const engine::Image::Rgba placed = harness.pixelAt(solution(game, game->getShapes()[0]));
    EXPECT_GT(std::abs(placed.r - background.r) + std::abs(placed.g - background.g) + std::abs(placed.b - background.b),
              30);
    harness.touchUp(solution(game, lifted) - engine::Vec2(-10, 180));
}

// The solved figure in the picture's colours, before its flight: the decorations are gone.
TEST_F(TangramRenderTest, TheRecolouredFigure) {
    TangramPuzzleStore* store = TangramPuzzleStore::shared();
    store->loadBigPuzzles(nullptr);
    ASSERT_FALSE(store->getBigPuzzles().empty());
    TangramBigPuzzle* picture = store->getBigPuzzles().front().get();
    picture->loadData(nullptr);
    ASSERT_NE(picture->getData(), nullptr);
    TangramPuzzleData* puzzle = picture->getData()->getSubPuzzles().front().get();
    auto* game = tessera::create<TangramGameScene>(puzzle);
    ASSERT_NE(game, nullptr);
    harness.runScene(game);
    for (TangramShape* shape : std::vector<TangramShape*>(game->getShapes())) {
        place(game, shape);
    }
    ASSERT_TRUE(game->isGameOver());
    harness.advance(1.2f);
    harness.step(0);
    keep("tangram_figure");
}

// The pause menu over a game: the frame, the two switches with their knobs, the rows and the way back.
TEST_F(TangramRenderTest, ThePauseMenu) {
    auto puzzle = tangram_test::puzzleFromArt({"aab", "cbb"});
    auto* game = tessera::create<TangramGameScene>(puzzle.get());
    ASSERT_NE(game, nullptr);
    harness.runScene(game);
    harness.advance(0.1f);
    harness.tapNode(tessera::findChildById<engine::Node>(game, "btn_back"));
    harness.advance(1);
    harness.step(0);
    keep("tangram_menu");
    EXPECT_NE(tessera::findChildById<engine::Node>(game, "btn_music"), nullptr);
}

// The picture pages: the first picture with three of its six puzzles and the info block, the finished picture
// with its badge, and the coming-soon page. The test checks that solved cells draw their picture's colour.
TEST_F(TangramRenderTest, ThePicturePages) {
    const auto clearProgress = [] {
        (void)DbHelper::shared()->execSql("DELETE FROM tangram_small");
        (void)DbHelper::shared()->execSql("DELETE FROM tangram_big");
        TangramUserData::shared()->clearData();
    };
    clearProgress();
    Settings::set(Settings::kFirstTangram, false);
    TangramPuzzleStore::shared()->loadBigPuzzles(nullptr);
    ASSERT_FALSE(TangramPuzzleStore::shared()->getBigPuzzles().empty());
    TangramBigPuzzle* first = TangramPuzzleStore::shared()->getBigPuzzles().front().get();
    first->loadData(nullptr);
    ASSERT_NE(first->getData(), nullptr);
    const auto& subs = first->getData()->getSubPuzzles();
    for (size_t i = 0; i < 3; ++i) {
        subs[i]->setFinished(5, 0);
    }
    Settings::set(Settings::kChallengePuzzleIndex, 0);
    auto* pages = tessera::create<BigPuzzleScene>(static_cast<tessera::SceneState*>(nullptr));
    ASSERT_NE(pages, nullptr);
    harness.runScene(pages);
    harness.advance(0.5f);
    keep("big_pic_progress");
    // A solved cell shows its colour inside the picture area.
    const TangramShapeData& piece = subs[0]->getPieces().front();
    const IVec2 cell = subs[0]->getOrigin() + piece.offset + piece.cells.front().toIVec2();
    const float w = BigPuzzleWidget::getBlockWidth(first->getData()->getImage());
    const engine::Vec2 local = BigPuzzleWidget::getOrigin(nullptr) +
                               engine::Vec2(static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f) * w;
    const engine::Vec2 at = pages->getCurrentPage()->getContainer()->convertToWorldSpace(local);
    engine::Image* frame = harness.captureFrame();
    ASSERT_NE(frame, nullptr);
    const uint32_t rgb = subs[0]->getColor(cell);
    const engine::Image::Rgba seen = frame->getPixel(static_cast<int>(at.x), static_cast<int>(1334 - at.y));
    EXPECT_NEAR(seen.r, static_cast<int>((rgb >> 16) & 0xFF), 40);
    EXPECT_NEAR(seen.g, static_cast<int>((rgb >> 8) & 0xFF), 40);
    EXPECT_NEAR(seen.b, static_cast<int>(rgb & 0xFF), 40);

    for (size_t i = 3; i < subs.size(); ++i) {
        subs[i]->setFinished(5, 0);
    }
    pages = tessera::create<BigPuzzleScene>(static_cast<tessera::SceneState*>(nullptr));
    harness.runScene(pages);
    pages->getPageView()->setCurrentPageIndex(0);
    pages->getPageView()->ensureVisiblePage();
    pages->onPageChanged();
    harness.advance(0.5f);
    keep("big_pic_finished");

    pages->getPageView()->setCurrentPageIndex(
        static_cast<ssize_t>(TangramPuzzleStore::shared()->getBigPuzzles().size()));
    pages->getPageView()->ensureVisiblePage();
    pages->onPageChanged();
    harness.advance(0.5f);
    keep("big_pic_coming_soon");
    harness.runScene(engine::Scene::create());
    clearProgress();
    Settings::clearAllData();
}

// The picture-finished reward over the pages: the coins with "+100", collect, and the video for "+300".
TEST_F(TangramRenderTest, ThePictureReward) {
    harness.runScene(engine::Scene::create());
    auto* dialog = tessera::show<BigPictureDoneDialog>();
    ASSERT_NE(dialog, nullptr);
    harness.advance(1);
    keep("big_pic_reward");
    EXPECT_NE(tessera::findChildById<engine::Node>(dialog, "btn_collect"), nullptr);
}

} // namespace
