#include "TangramFixtures.h"

#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/NodeTemplates.h"

#include "economy/SkinManager.h"
#include "tangram/TangramGameScene.h"
#include "tangram/TangramShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// A game in progress: the bordered board, two placed pieces and one lifted over its shadow, and the drawer
// with its marks. The developer looks at the frame (TESSERA_RENDER_OUT names a file to write it to); the test
// checks that the board fill and a placed piece draw.
TEST(TangramRenderTest, AGameInProgress) {
    engine::testing::Harness harness({750, 1334}, engine::testing::Harness::Backend::OffscreenGL);
    if (harness.renderer() == nullptr) {
        GTEST_SKIP() << "no offscreen GL context on this machine";
    }
    harness.renderer()->setClearColor({0.1f, 0.12f, 0.2f, 1});
    const std::vector<std::string>& paths = engine::FileUtils::shared().getSearchPaths();
    if (std::find(paths.begin(), paths.end(), TESSERA_BUILD_RESOURCE_DIR "/") == paths.end()) {
        engine::FileUtils::shared().addSearchPath(TESSERA_BUILD_RESOURCE_DIR "/");
    }
    SkinManager::shared()->setActive(SkinManager::shared()->getDefaultSkin());
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/tangram.plist");
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/shop.plist");
    tessera::reloadStrings();
    auto puzzle = tangram_test::puzzleFromArt({"aabbc", "adbcc", "ddeee", "fdeff", "ffff."});
    auto* game = tessera::create<TangramGameScene>(puzzle.get());
    ASSERT_NE(game, nullptr);
    harness.runScene(game);
    const TangramMetrics& m = game->getMetrics();
    auto solution = [&](TangramShape* s) {
        const IRect b = computeBounds(*s->getShapeData());
        const IVec2 cell = s->getShapeData()->offset + IVec2{b.x, b.y};
        return m.origin + engine::Vec2(static_cast<float>(cell.x), static_cast<float>(cell.y)) * m.cell +
               engine::Vec2(s->getContentSize().width / 2, s->getContentSize().height / 2);
    };
    // Two placed pieces, then a third dragged to just above its place.
    for (size_t i = 0; i < 2; ++i) {
        TangramShape* s = game->getShapes()[i];
        harness.touchDown(s->getPosition());
        harness.touchMove(solution(s) - engine::Vec2(0, 200));
        harness.touchUp(solution(s) - engine::Vec2(0, 200));
    }
    TangramShape* lifted = game->getShapes()[2];
    harness.touchDown(lifted->getPosition());
    harness.touchMove(solution(lifted) - engine::Vec2(-10, 180));
    harness.advance(0.5f);
    harness.step(0);
    engine::Image* frame = harness.captureFrame();
    ASSERT_NE(frame, nullptr);
    if (const char* out = std::getenv("TESSERA_RENDER_OUT")) {
        EXPECT_TRUE(frame->saveToFile(out));
    }
    const engine::Image::Rgba background = harness.pixelAt({5, 5});
    const engine::Image::Rgba placed = harness.pixelAt(solution(game->getShapes()[0]));
    EXPECT_GT(std::abs(placed.r - background.r) + std::abs(placed.g - background.g) + std::abs(placed.b - background.b),
              30);
    harness.touchUp(solution(lifted) - engine::Vec2(-10, 180));
}

} // namespace
