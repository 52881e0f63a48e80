#include "support/KeepFrame.h"

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

#include "framework/scene/NodeTemplates.h"

#include "classic/CellSprite.h"
#include "classic/Drawer.h"
#include "classic/FillData.h"
#include "classic/Shape.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Cells of the default skin in every state and decor over a tray of three pieces and a held one. The developer
// looks at the frame (kept as classic_cells.png in TESSERA_RENDER_DIR); the test checks that the filled cells
// draw and the empty one does not.
TEST(ClassicRenderTest, CellsInEveryStateAndATray) {
    engine::testing::Harness harness({750, 700}, engine::testing::Harness::Backend::OffscreenGL);
    if (harness.renderer() == nullptr) {
        GTEST_SKIP() << "no offscreen GL context on this machine";
    }
    harness.director()->setDesignResolutionSize(750, 700, engine::ResolutionPolicy::ExactFit);
    harness.renderer()->setClearColor({0.1f, 0.12f, 0.2f, 1});
    SkinManager::shared()->setActive(SkinManager::shared()->getDefaultSkin());
    SkinManager::shared()->getActiveSkin()->loadRes();
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    harness.runScene(scene.get());

    // Row of cells: empty, normal, coin, highlighted, coin highlighted, frozen, cleared (combo picture).
    std::vector<CellSprite*> cells;
    for (int i = 0; i < 8; ++i) {
        CellSprite* cell = tessera::make<CellSprite>(scene.get(), 70.0f);
        ASSERT_NE(cell, nullptr);
        cell->setPosition(60 + 90 * static_cast<float>(i), 600);
        cells.push_back(cell);
    }
    cells[1]->fill(1);
    cells[2]->fill(100);
    cells[3]->fill(1);
    cells[3]->setHighlight(true, 1);
    cells[4]->fill(100);
    cells[4]->setHighlight(true, 1);
    cells[5]->fill(1);
    cells[5]->freeze(0);
    cells[6]->fill(1);
    cells[6]->clearFill(4, 3, 0);
    cells[7]->fill(1);
    cells[7]->unfold();

    FillData board;
    Drawer* drawer = tessera::make<Drawer>(scene.get(), 70);
    drawer->setPosition(375, 250);
    drawer->board = &board;
    drawer->autoRefill = false;
    drawer->restoreShapes(
        std::vector<ShapeSaveData>{{0, 1, 0, "111-010"}, {1, 1, 100, "11111"}, {2, 1, 0, "11-11"}, {100, 1, 0, "1"}});
    drawer->getShapeByIndex(2)->setEnabled(false);
    harness.advance(0.2f); // the freeze fades in, the cleared cell shows its combo picture mid-way
    harness.step(0);

    engine::Image* frame = harness.captureFrame();
    ASSERT_NE(frame, nullptr);
    testsupport::keepFrame(frame, "classic_cells");
    const engine::Image::Rgba empty = harness.pixelAt({60, 600});
    const engine::Image::Rgba filled = harness.pixelAt({150, 600});
    EXPECT_LT(std::abs(empty.r - 26) + std::abs(empty.b - 51), 10); // the background shows through
    EXPECT_GT(std::abs(filled.r - empty.r) + std::abs(filled.g - empty.g) + std::abs(filled.b - empty.b), 30);
    SkinManager::shared()->setActive(SkinManager::shared()->getDefaultSkin());
}

} // namespace
