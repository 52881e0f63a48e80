// Offscreen frames of the falling-block board's cells, the queue and a falling piece, and of the done dialog.
// The developer looks at them (TESSERA_RENDER_DIR names a folder to keep them in); the checks only
// assert that blocks draw where they should and empty cells do not.
#include "support/KeepFrame.h"

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

#include "framework/scene/NodeTemplates.h"

#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "tetris/TetrisCellSprite.h"
#include "tetris/TetrisDoneDialog.h"
#include "tetris/TetrisDrawer.h"
#include "tetris/TetrisMetrics.h"
#include "tetris/TetrisShape.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Sets up an offscreen renderer, the default skin and the sprite sheets, then runs an empty scene
// to which a test adds its nodes.
class TetrisRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (harness.renderer() == nullptr) {
            // A skip in SetUp also keeps the test body from running, so the tests may use the
            // renderer and the scene without checking for them.
            GTEST_SKIP() << "no offscreen GL context on this machine";
        }
        // The design size equals the harness's frame size, so a point from the metrics can be
        // passed straight to pixelAt.
        harness.director()->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::ExactFit);
        harness.renderer()->setClearColor({0.12f, 0.14f, 0.24f, 1});
        SkinManager::shared()->setActive(SkinManager::shared()->getDefaultSkin());
        SkinManager::shared()->getActiveSkin()->loadRes();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/shop.plist");
        scene = engine::Scene::create();
        harness.runScene(scene.get());
    }
    void save(engine::Image* frame, const char* name) const {
        testsupport::keepFrame(frame, name);
    }
    // The sum runs from 0 to 765 and ignores alpha. Tests compare differences from a background
    // pixel, so a block may be lighter or darker than what lies behind it.
    static int brightness(engine::Image::Rgba p) { return p.r + p.g + p.b; }

    // Members are destroyed in reverse order, so the scene's reference is released while the
    // harness still exists.
    engine::testing::Harness harness{{750, 1334}, engine::testing::Harness::Backend::OffscreenGL};
    engine::RefPtr<engine::Scene> scene;
};

TEST_F(TetrisRenderTest, TheBoardsCellsTheQueueAndAFallingPiece) {
    const TetrisMetrics metrics(engine::Size(750, 1334));
    engine::Node* board = engine::Node::create();
    scene->addChild(board);
    std::vector<TetrisCellSprite*> cells;
    for (int r = 0; r < metrics.rows; ++r) {
        for (int c = 0; c < metrics.columns; ++c) {
            auto* cell = tessera::make<TetrisCellSprite>(board, metrics.cellSize);
            ASSERT_NE(cell, nullptr);
            cell->setPosition(metrics.getCellCenter({c, r}));
            cells.push_back(cell);
        }
    }
    // This index holds because the cells were pushed row by row, left to right: column 1 of row 10
    // is entry 121.
    const auto at = [&](int c, int r) { return cells[static_cast<size_t>(c + r * metrics.columns)]; };
    // The bottom seven rows hold blocks with a gap each; row 12 has coins, row 11 is highlighted, the bottom row
    // frozen, and row 13 full and mid-clear.
    for (int r = 9; r < 16; ++r) {
        for (int c = 0; c < 12; ++c) {
            // The gap moves from row to row: column 9 in row 9, 2 in row 10, 7 in row 11, 0 in row
            // 12, 10 in row 14 and 3 in row 15. Row 13 has none. Since row 12's gap is column 0,
            // its coins are in columns 3, 6 and 9.
            if (r != 13 && c == (r * 5) % 12) {
                continue;
            }
            at(c, r)->fill(r == 12 && c % 3 == 0 ? 100 : 1);
        }
    }
    for (int c = 0; c < 12; ++c) {
        // Rows 11 and 15 have a gap, so the cell is asked first whether it is filled; row 13 is
        // full and needs no such test.
        if (at(c, 11)->filled) {
            at(c, 11)->setHighlight(true, 1);
        }
        if (at(c, 15)->filled) {
            at(c, 15)->freeze(0);
        }
        at(c, 13)->clearFill(c, 1, 1);
    }

    auto* drawer = tessera::make<TetrisDrawer>(scene.get());
    ASSERT_NE(drawer, nullptr);
    drawer->setPosition(60, 1140);
    drawer->restoreShapes({{1, "1111"}, {1, "11-11"}, {1, "010-111"}, {1, "1-1-1"}, {1, "011-110"}, {1, "11111"}});
    auto* piece = tessera::make<TetrisShape>(scene.get(), "010-111", 54, 1);
    ASSERT_NE(piece, nullptr);
    // The piece is built with 54-point cells, so at scale 1 its blocks match the board's grid.
    piece->setScale(1);
    // The box centre on cell (5, 3): the T's nose lies on that cell, its bar on row 4.
    piece->setPosition(metrics.getCellCenter({5, 3}));
    harness.advance(0.2f);

    engine::Image* frame = harness.captureFrame();
    ASSERT_NE(frame, nullptr);
    save(frame, "tetris_board");
    // Cell (3, 5) is empty: the blocks start at row 9 and the piece covers columns 4 to 6 of rows
    // 3 and 4. It serves as the reference for the comparisons below, including (4, 3), the empty
    // corner beside the nose.
    const int background = brightness(harness.pixelAt(metrics.getCellCenter({3, 5})));
    EXPECT_GT(std::abs(brightness(harness.pixelAt(metrics.getCellCenter({1, 10}))) - background), 60) << "a block";
    EXPECT_GT(std::abs(brightness(harness.pixelAt(metrics.getCellCenter({5, 3}))) - background), 60) << "the nose";
    EXPECT_GT(std::abs(brightness(harness.pixelAt(metrics.getCellCenter({4, 4}))) - background), 60) << "the bar";
    EXPECT_LT(std::abs(brightness(harness.pixelAt(metrics.getCellCenter({4, 3}))) - background), 10) << "beside";
    EXPECT_GT(
        std::abs(brightness(harness.pixelAt(drawer->convertToWorldSpace(TetrisDrawer::slotPosition(0)))) - background),
        30)
        << "the first waiting piece";
}

TEST_F(TetrisRenderTest, TheDoneDialogAtRest) {
    auto* dialog = tessera::create<TetrisDoneDialog>(4280);
    ASSERT_NE(dialog, nullptr);
    scene->addChild(dialog, 500);
    // The dialog gets 2.5 s to finish coming in, so the frame shows it at rest and its blocker is
    // gone.
    harness.advance(2.5f);
    engine::Image* frame = harness.captureFrame();
    ASSERT_NE(frame, nullptr);
    save(frame, "tetris_done_dialog");
    EXPECT_EQ(dialog->getBlocker(), nullptr);
}

} // namespace
