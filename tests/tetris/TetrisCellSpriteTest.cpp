/*
 * Drives single board cells through filling, highlighting, unfolding, clearing, freezing and
 * falling, and checks the look and state they are left in. The fixture hangs a board node into the
 * scene and puts one cell on it; a test calls the cell, steps time with the harness and then reads
 * back picture, scale, opacity and position. Effects that live outside the cell are looked for
 * where they are added: flashes and clear particles among the scene's children, a falling copy
 * among the board's. State such as filled and decor often changes at once while the picture
 * follows later, so the checks depend on their place between the advances.
 */
#include "tetris/TetrisCellSprite.h"

#include "engine/action/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"

#include "framework/scene/NodeTemplates.h"

#include "classic/ClassicNodeFixture.h"

#include <functional>

namespace {

using classictest::shows;

class TetrisCellSpriteTest : public classictest::ClassicNodeTest {
protected:
    // The base set-up has to run first, because the board is added to the scene it provides.
    void SetUp() override {
        classictest::ClassicNodeTest::SetUp();
        board = engine::Node::create();
        scene->addChild(board);
        cell = makeCell();
    }

    TetrisCellSprite* makeCell() {
        auto* made = tessera::make<TetrisCellSprite>(board, 54.0f);
        EXPECT_NE(made, nullptr);
        // Placing the cell from outside also sets its home, which the tests later expect back from
        // getHomePosition().
        made->setPosition(kHome);
        return made;
    }

    // Looks at direct children of the scene and no deeper, so the board's own children, cells and
    // falling copies, are not counted.
    [[nodiscard]] int sceneChildrenOf(const std::function<bool(engine::Node*)>& kind) const {
        int n = 0;
        for (engine::Node* child : scene->getChildren()) {
            n += kind(child) ? 1 : 0;
        }
        return n;
    }
    [[nodiscard]] int particlesInScene() const {
        return sceneChildrenOf([](engine::Node* n) { return dynamic_cast<engine::ParticleSystem*>(n) != nullptr; });
    }

    static constexpr engine::Vec2 kHome{200, 300};
    engine::Node* board = nullptr;
    TetrisCellSprite* cell = nullptr;
};

TEST_F(TetrisCellSpriteTest, OperationSequencesLeaveTheExpectedLook) {
    using Steps = std::function<void(TetrisCellSprite*, engine::testing::Harness&)>;
    struct Case {
        const char* name;
        Steps run;
        bool filled;
        int decor;
        const char* picture;
        // A negative value asks for a scale strictly between 0 and the base, for a cell caught in
        // the middle of its animation.
        float scaleFactor; // of the base scale
        int opacity;
        engine::Vec2 offset; // from home
    };
    // A new cell already carries a picture but has scale 0, so it does not show although its
    // opacity is 255. empty() takes both scale and opacity to 0.
    const Case kCases[] = {
        {"new", [](TetrisCellSprite*, auto&) {}, false, 0, "blocks/block_1_nor.png", 0, 255, {}},
        {"fill", [](TetrisCellSprite* c, auto&) { c->fill(1); }, true, 1, "blocks/block_1_nor.png", 1, 255, {}},
        {"fill, empty",
         [](TetrisCellSprite* c, auto&) {
             c->fill(1);
             c->empty();
         },
         false,
         0,
         "blocks/block_1_nor.png",
         0,
         0,
         {}},
        {"fill, highlight",
         [](TetrisCellSprite* c, auto&) {
             c->fill(1);
             c->setHighlight(true, 1);
         },
         true,
         1,
         "blocks/block_1_highlight.png",
         1.05f,
         255,
         {0, 10}},
        {"coin block keeps its own highlight",
         [](TetrisCellSprite* c, auto&) {
             c->fill(100);
             // The decor passed in differs from the cell's own on purpose: the picture must follow
             // the cell's 100 and not the argument 1.
             c->setHighlight(true, 1);
         },
         true,
         100,
         "blocks/block_100_highlight.png",
         1.05f,
         255,
         {0, 10}},
        {"a coin piece over a block shows the block's own highlight",
         [](TetrisCellSprite* c, auto&) {
             c->fill(1);
             c->setHighlight(true, 100);
         },
         true,
         1,
         "blocks/block_1_highlight.png",
         1.05f,
         255,
         {0, 10}},
        {"ten highlights on and off end on the cell",
         [](TetrisCellSprite* c, auto&) {
             c->fill(1);
             // Turning the highlight off must return to the stored home. Were the lifted position
             // taken as the home, ten rounds of 10 would leave the cell 100 too high.
             for (int i = 0; i < 10; ++i) {
                 c->setHighlight(true, 1);
                 c->setHighlight(false, 1);
             }
         },
         true,
         1,
         "blocks/block_1_nor.png",
         1,
         255,
         {}},
        {"highlighted, then emptied",
         [](TetrisCellSprite* c, auto&) {
             c->fill(1);
             c->setHighlight(true, 1);
             // Emptying has to undo the highlight as well: the normal picture comes back and the
             // lift of 10 is gone.
             c->empty();
         },
         false,
         0,
         "blocks/block_1_nor.png",
         0,
         0,
         {}},
        {"unfold, 0.09 s",
         [](TetrisCellSprite* c, auto& h) {
             c->unfold(1);
             // Stops halfway: the cell already counts as filled with decor 1, while its scale is
             // still growing towards the base. By 0.2 s, in the next row, it has arrived.
             h.advance(0.09f);
         },
         true,
         1,
         "blocks/block_1_nor.png",
         -1,
         255,
         {}},
        {"unfold, 0.2 s",
         [](TetrisCellSprite* c, auto& h) {
             c->unfold(1);
             h.advance(0.2f);
         },
         true,
         1,
         "blocks/block_1_nor.png",
         1,
         255,
         {}},
        {"unfold on a filled cell does nothing",
         [](TetrisCellSprite* c, auto&) {
             c->fill(100);
             c->unfold(1);
         },
         true,
         100,
         "blocks/block_100_nor.png",
         1,
         255,
         {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new cell for each row keeps one sequence's actions and highlight out of the next; it
        // is removed again at the end of the loop.
        TetrisCellSprite* fresh = makeCell();
        c.run(fresh, harness);
        EXPECT_EQ(fresh->filled, c.filled);
        EXPECT_EQ(fresh->decor, c.decor);
        EXPECT_TRUE(shows(fresh, c.picture));
        if (c.scaleFactor < 0) {
            EXPECT_GT(fresh->getScale(), 0);
            EXPECT_LT(fresh->getScale(), fresh->baseScale);
        } else {
            EXPECT_NEAR(fresh->getScale(), fresh->baseScale * c.scaleFactor, 1e-5);
        }
        EXPECT_EQ(fresh->getOpacity(), c.opacity);
        // Position and home are checked apart, since a highlighted cell stands at (200, 310) while
        // its home stays (200, 300).
        EXPECT_EQ(fresh->getPosition(), kHome + c.offset);
        EXPECT_EQ(fresh->getHomePosition(), kHome);
        fresh->removeFromParent();
    }
}

TEST_F(TetrisCellSpriteTest, TheBaseScaleFitsThePictureWithoutItsRimToTheCell) {
    // Six units of the picture's width count as rim and may reach over the cell's edge. A picture
    // 96 wide, for example, would get 54 / 90 = 0.6.
    EXPECT_NEAR(cell->baseScale, 54 / (cell->getContentSize().width - 6), 1e-6);
}

TEST_F(TetrisCellSpriteTest, FillingWithTheShownDecorKeepsRunningActionsAnotherStopsThem) {
    cell->fill(1);
    // A long rotation serves as a marker. No time passes in this test, so a change in the number
    // of running actions can come only from fill().
    cell->runAction(engine::RotateBy::create(5, 90));
    cell->fill(1);
    EXPECT_EQ(cell->getNumberOfRunningActions(), 1u);
    cell->fill(100);
    EXPECT_EQ(cell->getNumberOfRunningActions(), 0u);
}

TEST_F(TetrisCellSpriteTest, HighlightParticlesAreMadeOnceAndStopWhenOff) {
    cell->fill(1);
    cell->setHighlight(true, 1);
    engine::ParticleSystem* particles = cell->getHighlightParticles();
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->isActive());
    // Switching off stops the particles but keeps the node, which is why the same pointer is
    // expected when the highlight returns.
    cell->setHighlight(false, 1);
    EXPECT_FALSE(particles->isActive());
    cell->setHighlight(true, 1);
    EXPECT_EQ(cell->getHighlightParticles(), particles);
    EXPECT_TRUE(particles->isActive());
}

TEST_F(TetrisCellSpriteTest, AnOutsideMoveChangesTheHomeTheHighlightReturnsTo) {
    cell->fill(1);
    cell->setHighlight(true, 1);
    // A position set while the cell is lifted becomes the home as it stands: switching off gives
    // (250, 320), neither 10 lower nor back at (200, 300).
    cell->setPosition(250, 320);
    cell->setHighlight(false, 1);
    EXPECT_EQ(cell->getPosition(), engine::Vec2(250, 320));
}

TEST_F(TetrisCellSpriteTest, TheLandingFlashOnlyShowsInARunningScene) {
    // The flash is added to the scene, not to the board or the cell. Children that are no sprites,
    // such as the board, reach shows() as null and must not count, or the zeros below could not
    // hold.
    const auto lights = [this] {
        return sceneChildrenOf(
            [](engine::Node* n) { return shows(dynamic_cast<engine::Sprite*>(n), "blocks/cube_light.png"); });
    };
    cell->fill(1);
    cell->showCubeLight();
    EXPECT_EQ(lights(), 1);
    harness.advance(0.5f);
    EXPECT_EQ(lights(), 0);

    auto* loose = tessera::create<TetrisCellSprite>(54.0f);
    loose->fill(1);
    loose->showCubeLight(); // no scene: nothing, no crash
    EXPECT_EQ(lights(), 0);
}

TEST_F(TetrisCellSpriteTest, ClearingShowsTheComboPictureAfterTheColumnsDelay) {
    struct Case {
        int index, style;
        const char* picture;
    };
    // The two picture families number the columns in opposite directions. The row pictures use 12
    // - index, so index 0 gives 12 and index 11 gives 1; the block_color pictures use index + 1,
    // so 2 gives 3 and 11 gives 12.
    const Case kCases[] = {
        {0, 1, "combo/row_1_12.png"},
        {2, 3, "combo/block_color_3.png"},
        {11, 2, "combo/row_2_1.png"},
        {11, 3, "combo/block_color_12.png"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.picture);
        TetrisCellSprite* fresh = makeCell();
        fresh->fill(1);
        // The highlight gives the waiting time a picture of its own to check, and shows that
        // clearing ends the highlight too.
        fresh->setHighlight(true, 1);
        fresh->clearFill(c.index, c.style, 1);
        // The cell is free for the game logic at once; only the picture waits for the delay.
        EXPECT_FALSE(fresh->filled);
        EXPECT_EQ(fresh->decor, 0);
        // Each column waits 0.03 s longer than the one before: index 2 waits 0.06 s and index 11
        // waits 0.33 s. Index 0 has no wait, so the check before the change is skipped for it.
        const float delay = 0.03f * static_cast<float>(c.index);
        if (delay > 0.02f) {
            harness.advance(delay - 0.02f);
            EXPECT_TRUE(shows(fresh, "blocks/block_1_highlight.png")) << "still waiting";
        }
        // Goes from 0.02 s before the delay to 0.02 s after it.
        harness.advance(0.04f);
        EXPECT_TRUE(shows(fresh, c.picture));
        EXPECT_FALSE(fresh->highlighted);
        harness.advance(0.5f);
        // Either way of vanishing is accepted, shrinking or fading. The cell itself stays on the
        // board for reuse.
        EXPECT_TRUE(fresh->getScale() == 0 || fresh->getOpacity() == 0);
        EXPECT_EQ(fresh->getParent(), board);
        fresh->removeFromParent();
    }
}

TEST_F(TetrisCellSpriteTest, ClearParticlesOnlyInARunningSceneAndAClearedCellClearsOnce) {
    cell->fill(1);
    cell->clearFill(0, 1, 1);
    // The first call has already emptied the cell, so the second must do nothing; otherwise two
    // particle systems would be counted.
    cell->clearFill(0, 1, 1);
    harness.advance(0.1f);
    EXPECT_EQ(particlesInScene(), 1);

    // This parent is in no scene and nothing else owns it, so the RefPtr keeps it and its cell
    // alive. The count staying at 1 means that clearing there added no particles.
    engine::RefPtr<engine::Node> offBoard(engine::Node::create());
    auto* loose = tessera::make<TetrisCellSprite>(offBoard.get(), 54.0f);
    loose->fill(1);
    loose->clearFill(0, 1, 1);
    harness.advance(0.1f);
    EXPECT_EQ(particlesInScene(), 1);
}

TEST_F(TetrisCellSpriteTest, AClearedCoinBlockPaysExactlyOneCoin) {
    // The coin manager is shared, so the test compares with the amount found here instead of a
    // fixed total.
    const int before = CoinManager::shared()->getBankCoins();
    cell->fill(100);
    cell->clearFill(4, 1, 1);
    EXPECT_EQ(cell->decor, 0);
    harness.advance(1.0f);
    EXPECT_EQ(CoinManager::shared()->getBankCoins(), before + 1);
    // The decor is already 0, so the cell no longer counts as a coin block and nothing more is
    // paid.
    cell->clearFill(4, 1, 1);
    harness.advance(1.0f);
    EXPECT_EQ(CoinManager::shared()->getBankCoins(), before + 1);
}

TEST_F(TetrisCellSpriteTest, FreezeAndUnfreezeFadeTheOverlayAfterTheirDelays) {
    cell->fill(1);
    cell->freeze(0.2f);
    engine::Sprite* overlay = cell->getFreezeOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(shows(overlay, "blocks/block_1_freeze.png"));
    EXPECT_EQ(overlay->getOpacity(), 0);
    // Just inside the 0.2 s delay nothing may show yet. The next 0.1 s end at 0.29 s, so the fade
    // itself has to fit into 0.09 s.
    harness.advance(0.19f);
    EXPECT_EQ(overlay->getOpacity(), 0);
    harness.advance(0.1f);
    EXPECT_EQ(overlay->getOpacity(), 255);
    cell->freeze(0);
    EXPECT_EQ(cell->getFreezeOverlay(), overlay) << "made once";
    harness.advance(0.1f);

    cell->unfreeze(0.1f);
    // The cell gives up its overlay at once, though the sprite is still a child and fades out: 0.2
    // s in it is visible, and by 0.45 s it has been removed.
    EXPECT_EQ(cell->getFreezeOverlay(), nullptr);
    harness.advance(0.2f);
    EXPECT_GT(overlay->getOpacity(), 0);
    harness.advance(0.25f);
    EXPECT_EQ(cell->getChildrenCount(), 0u);
    cell->unfreeze(0); // nothing left
}

TEST_F(TetrisCellSpriteTest, FreezingAnEmptyCellShowsNothing) {
    // Freezing must not raise the scale of 0 that hides an empty cell.
    cell->freeze(0);
    harness.advance(0.2f);
    EXPECT_EQ(cell->getScale(), 0);
}

TEST_F(TetrisCellSpriteTest, FallingEmptiesACellOfScaleZeroAtOnce) {
    cell->unfold(1);
    // unfold() marks the cell as filled but leaves the scale at 0 until time passes, so there is
    // no visible block to copy when it falls.
    ASSERT_EQ(cell->getScale(), 0);
    cell->fall(0.1f);
    EXPECT_FALSE(cell->filled);
    EXPECT_EQ(board->getChildrenCount(), 1u) << "no copy";
}

TEST_F(TetrisCellSpriteTest, AFallingCopyLeavesTheCellEmptyAtHomeOnTheBoard) {
    // Fixes the random sequence, so that any chance in the fall's path is the same in every run.
    engine::seedRandomEngine(3);
    // A board placed and scaled as the scene does: the copy must still leave the screen.
    board->setPosition(30, 400);
    board->setScale(0.8f);
    cell->fill(1);
    cell->fall(0.1f);
    ASSERT_EQ(board->getChildrenCount(), 2u) << "the copy falls beside the cell";
    engine::Sprite* copy = nullptr;
    for (engine::Node* child : board->getChildren()) {
        if (child != cell) {
            copy = dynamic_cast<engine::Sprite*>(child);
        }
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(shows(copy, "blocks/block_1_nor.png"));
    EXPECT_EQ(copy->getPosition(), kHome);
    EXPECT_FLOAT_EQ(copy->getScale(), cell->baseScale);
    // The copy removes itself during the fall; this reference keeps it alive so that its last
    // place can still be read.
    const engine::RefPtr<engine::Sprite> fallen(copy);
    harness.advance(2.0f);
    const engine::Rect last = fallen->getBoundingBox(); // where it removed itself, turned
    // The box is in the board's coordinates, so its top edge is converted through the board's
    // offset and its scale of 0.8. Using the top edge means the whole block has to be below the
    // visible area.
    EXPECT_LT(board->convertToWorldSpace(engine::Vec2(last.getMinX(), last.getMaxY())).y,
              engine::Director::shared()->getVisibleOrigin().y)
        << "the block left the screen at the bottom";
    EXPECT_FALSE(cell->filled);
    EXPECT_EQ(cell->getScale(), 0);
    EXPECT_EQ(cell->getPosition(), kHome);
    EXPECT_EQ(cell->getParent(), board);
    EXPECT_EQ(board->getChildrenCount(), 1u) << "the copy removed itself";
}

TEST_F(TetrisCellSpriteTest, ACellFilledAgainWhileItsCopyFallsKeepsItsNewBlock) {
    cell->fill(1);
    cell->fall(0.3f);
    // Fills the cell while the fall is still in its 0.3 s delay. The animation belongs to the
    // copy, so its end must not empty the cell or touch the new block.
    cell->fill(100);
    harness.advance(2.0f);
    EXPECT_TRUE(cell->filled);
    EXPECT_EQ(cell->decor, 100);
}

} // namespace
