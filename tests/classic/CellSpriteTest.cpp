/*
 * Exercises CellSprite, a board cell that is filled, highlighted, frozen and cleared, by checking
 * its flags, picture, scale and opacity after each operation. Time is stepped with
 * harness.advance, so checks on animations sit just before and just after a delay. Particles,
 * falling copies and the cube light are added to the scene and not to the cell, so they are looked
 * for among the scene's children. The active skin decides the clear type, so a test that needs a
 * certain one sets the skin before it calls clearFill.
 */
#include "classic/CellSprite.h"

#include "ClassicNodeFixture.h"

#include "engine/scene/ParticleSystem.h"
#include "engine/testing/LogCapture.h"

#include "framework/scene/NodeTemplates.h"

#include <functional>
#include <string>

namespace {

using classictest::shows;

class CellSpriteTest : public classictest::ClassicNodeTest {
protected:
    void SetUp() override {
        classictest::ClassicNodeTest::SetUp();
        board = engine::Node::create();
        scene->addChild(board);
        cell = tessera::make<CellSprite>(board, 70.0f);
        ASSERT_NE(cell, nullptr);
        cell->setPosition(200, 300);
    }

    [[nodiscard]] int particlesInScene() const {
        int n = 0;
        for (engine::Node* child : scene->getChildren()) {
            n += dynamic_cast<engine::ParticleSystem*>(child) != nullptr ? 1 : 0;
        }
        return n;
    }

    // An animation may end by shrinking the cell or by fading it, so either one counts as gone.
    [[nodiscard]] bool invisible() const { return cell->getScale() == 0 || cell->getOpacity() == 0; }

    engine::Node* board = nullptr;
    CellSprite* cell = nullptr;
};

TEST_F(CellSpriteTest, OperationSequencesLeaveTheCellInTheExpectedState) {
    struct Case {
        const char* name;
        // Gets the harness too, because unfold has to be watched while time passes.
        std::function<void(CellSprite*, engine::testing::Harness&)> run;
        bool filled;
        int decor;
        const char* picture;
        float scale;
        int opacity;
    };
    // A new cell is hidden by its scale alone, while empty() also takes the opacity to 0. On a
    // cell that isn't filled empty() changes nothing, so the opacity stays 255. In the last case
    // the field was written directly and unfold did nothing more: decor reads 100 but the picture
    // is still that of decor 1.
    const Case kCases[] = {
        {"new cell", [](CellSprite*, engine::testing::Harness&) {}, false, 0, "blocks/block_1_nor.png", 0, 255},
        {"fill", [](CellSprite* c, engine::testing::Harness&) { c->fill(1); }, true, 1, "blocks/block_1_nor.png", 1,
         255},
        {"fill twice keeps the first decor",
         [](CellSprite* c, engine::testing::Harness&) {
             c->fill(1);
             c->fill(100);
         },
         true, 1, "blocks/block_1_nor.png", 1, 255},
        {"coin fill", [](CellSprite* c, engine::testing::Harness&) { c->fill(100); }, true, 100,
         "blocks/block_100_nor.png", 1, 255},
        {"empty after fill",
         [](CellSprite* c, engine::testing::Harness&) {
             c->fill(100);
             c->empty();
         },
         false, 0, "blocks/block_100_nor.png", 0, 0},
        {"empty on an empty cell", [](CellSprite* c, engine::testing::Harness&) { c->empty(); }, false, 0,
         "blocks/block_1_nor.png", 0, 255},
        {"unfold grows from nothing",
         [](CellSprite* c, engine::testing::Harness& h) {
             // unfold takes no decor, so the field has to be set before the call.
             c->decor = 100;
             c->unfold();
             EXPECT_EQ(c->getScale(), 0);
             // Roughly half way through the growth; the 0.1 s step below completes it.
             h.advance(0.09f);
             EXPECT_GT(c->getScale(), 0.2f);
             EXPECT_LT(c->getScale(), 0.8f);
             h.advance(0.1f);
         },
         true, 100, "blocks/block_100_nor.png", 1, 255},
        {"unfold on a filled cell",
         [](CellSprite* c, engine::testing::Harness&) {
             c->fill(1);
             c->decor = 100;
             c->unfold();
         },
         true, 100, "blocks/block_1_nor.png", 1, 255},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CellSprite* fresh = tessera::make<CellSprite>(board, 70.0f);
        ASSERT_NE(fresh, nullptr);
        c.run(fresh, harness);
        EXPECT_EQ(fresh->filled, c.filled);
        EXPECT_EQ(fresh->decor, c.decor);
        EXPECT_TRUE(shows(fresh, c.picture));
        EXPECT_FLOAT_EQ(fresh->getScale(), c.scale);
        EXPECT_EQ(fresh->getOpacity(), c.opacity);
    }
}

TEST_F(CellSpriteTest, HighlightIgnoresTheSameFlagAndACoinCellKeepsItsOwn) {
    cell->fill(1);
    cell->setHighlight(true, 1);
    ASSERT_NE(cell->getHighlightOverlay(), nullptr);
    EXPECT_TRUE(shows(cell->getHighlightOverlay(), "blocks/block_1_highlight.png"));
    cell->setHighlight(true, 100); // same flag: the new decor is ignored
    EXPECT_TRUE(shows(cell->getHighlightOverlay(), "blocks/block_1_highlight.png"));
    engine::Sprite* overlay = cell->getHighlightOverlay();
    cell->setHighlight(false, 0);
    // Switching off hides the overlay but leaves the node in place, so the pointer taken before is
    // still good.
    EXPECT_FALSE(overlay->isVisible());

    CellSprite* coin = tessera::make<CellSprite>(board, 70.0f);
    coin->fill(100);
    // The coin's own decor wins over the one passed in, and below a plain cell asked for 100 gets
    // the coin picture as well.
    coin->setHighlight(true, 1);
    EXPECT_TRUE(shows(coin->getHighlightOverlay(), "blocks/block_100_highlight.png"));
    EXPECT_EQ(coin->getCellHighlightRes(1), "blocks/block_100_highlight.png");
    EXPECT_EQ(cell->getCellHighlightRes(100), "blocks/block_100_highlight.png");
}

TEST_F(CellSpriteTest, FreezeAndUnfreezeWaitTheirDelays) {
    cell->fill(1);
    cell->freeze(0.24f);
    engine::Sprite* overlay = cell->getFreezeOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(shows(overlay, "blocks/block_1_freeze.png"));
    // Just short of the 0.24 s delay, so the overlay exists but is still transparent; 0.1 s later
    // it is fully shown.
    harness.advance(0.23f);
    EXPECT_EQ(overlay->getOpacity(), 0);
    harness.advance(0.1f);
    EXPECT_EQ(overlay->getOpacity(), 255);

    cell->unfreeze(0.12f);
    EXPECT_EQ(cell->getFreezeOverlay(), nullptr); // forgotten at once
    // 0.11 s is within the 0.12 s delay: the cell has let go of the overlay, but the node is still
    // its child and at full opacity.
    harness.advance(0.11f);
    EXPECT_EQ(overlay->getOpacity(), 255);
    EXPECT_EQ(overlay->getParent(), cell);

    // Frozen again while the old overlay fades out: a new one.
    harness.advance(0.04f);
    // 0.15 s after the unfreeze the old overlay is past its delay and not yet removed, so for a
    // moment the cell holds two.
    cell->freeze(0);
    ASSERT_NE(cell->getFreezeOverlay(), nullptr);
    EXPECT_NE(cell->getFreezeOverlay(), overlay);
    harness.advance(0.1f);
    EXPECT_EQ(cell->getFreezeOverlay()->getOpacity(), 255);
    EXPECT_EQ(cell->getChildrenCount(), 1u); // the old overlay removed itself

    cell->unfreeze(0);
    cell->unfreeze(0); // nothing left to unfreeze
    harness.advance(0.1f);
    EXPECT_EQ(cell->getChildrenCount(), 0u);
}

TEST_F(CellSpriteTest, ClearTypeOneShowsTheComboPicturesAlongTheLine) {
    struct Case {
        int index, lineStyle;
        const char* picture;
    };
    // Style 3 numbers the pictures upwards, index + 1, so index 9 gives 10. Styles 1 and 2 count
    // down, 10 - index, so index 2 gives 8 and index 0 gives 10.
    const Case kCases[] = {
        {0, 3, "combo/block_color_1.png"}, {9, 3, "combo/block_color_10.png"}, {2, 1, "combo/row_1_8.png"},
        {9, 2, "combo/row_2_1.png"},       {0, 2, "combo/row_2_10.png"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.picture);
        CellSprite* fresh = tessera::make<CellSprite>(board, 70.0f);
        fresh->fill(1);
        // Set so that the check further down can show that the clear takes the highlight away.
        fresh->setHighlight(true, 1);
        fresh->clearFill(c.index, c.lineStyle, 0);
        // The state is reset by the call itself, before any time has passed for the animation.
        EXPECT_FALSE(fresh->filled);
        EXPECT_EQ(fresh->decor, 0);
        // Each step along the line starts 0.03 s later: index 9 is looked at after 0.27 + 0.02 s.
        harness.advance(0.03f * static_cast<float>(c.index) + 0.02f);
        EXPECT_TRUE(shows(fresh, c.picture));
        EXPECT_FALSE(fresh->highlighted);
        harness.advance(0.5f);
        EXPECT_TRUE(fresh->getScale() == 0 || fresh->getOpacity() == 0);
        EXPECT_EQ(fresh->getParent(), board); // the document never removes its target
    }
}

TEST_F(CellSpriteTest, ACellClearedTwiceAnimatesOnce) {
    cell->fill(1);
    cell->clearFill(0, 1, 0);
    // The first call has already unset filled, so this one must add nothing; the single particle
    // system below shows it.
    cell->clearFill(0, 1, 0);
    harness.advance(0.1f);
    EXPECT_EQ(particlesInScene(), 1);
    harness.advance(0.5f);
    EXPECT_TRUE(invisible());
}

TEST_F(CellSpriteTest, ClearTypeTwoMakesOnlyTheParticlesThatExist) {
    SkinManager::shared()->setActive(SkinManager::shared()->getSkinById(1)); // wood: clear type 2, three decors
    struct Case {
        int cellDecor, pieceDecor, particles;
    };
    // wood has clear_1 to clear_3; the two lights are shared.
    const Case kCases[] = {{2, 3, 3}, {2, 0, 3}, {2, 5, 2}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pieceDecor);
        // Walks a copy of the list, since removeFromParent changes the scene's own. Systems left
        // from the previous case would otherwise be counted again.
        for (engine::Node* child :
             std::vector<engine::Node*>(scene->getChildren().begin(), scene->getChildren().end())) {
            if (dynamic_cast<engine::ParticleSystem*>(child) != nullptr) {
                child->removeFromParent();
            }
        }
        CellSprite* fresh = tessera::make<CellSprite>(board, 70.0f);
        fresh->fill(c.cellDecor);
        fresh->clearFill(0, 1, c.pieceDecor);
        harness.advance(0.05f);
        EXPECT_EQ(particlesInScene(), c.particles);
        EXPECT_TRUE(shows(fresh, "blocks/block_2_nor.png")); // type 2 keeps its picture
        harness.advance(0.4f);
        EXPECT_TRUE(fresh->getScale() == 0 || fresh->getOpacity() == 0);
    }
}

TEST_F(CellSpriteTest, ClearTypeThreeDropsAFallingCopyThatRemovesItself) {
    SkinManager::shared()->setActive(SkinManager::shared()->getSkinById(2)); // ocean: clear type 3, two decors
    cell->fill(2);
    const size_t before = scene->getChildrenCount();
    // Index 3 means a delay of 3 * 0.03 = 0.09 s. The copy is in the scene at once, but hidden
    // until then.
    cell->clearFill(3, 1, 0);
    ASSERT_EQ(scene->getChildrenCount(), before + 1);
    engine::Node* falling = scene->getChildren().back();
    EXPECT_EQ(falling->getLocalZOrder(), 8);
    EXPECT_TRUE(shows(dynamic_cast<engine::Sprite*>(falling), "blocks/block_2_nor_down.png"));
    // The copy hangs in the scene and the cell in the board, so the cell's world centre is what
    // has to match.
    EXPECT_EQ(falling->getPosition(), cell->getWorldCenter());
    EXPECT_FALSE(falling->isVisible());
    EXPECT_FALSE(invisible()); // the cell shows until the copy takes its place

    harness.advance(0.09f + 0.02f);
    EXPECT_TRUE(falling->isVisible());
    EXPECT_TRUE(invisible());
    EXPECT_EQ(particlesInScene(), 2);
    for (engine::Node* child : scene->getChildren()) {
        if (dynamic_cast<engine::ParticleSystem*>(child) != nullptr) {
            EXPECT_EQ(child->getLocalZOrder(), 12);
        }
    }
    // Holds a reference, so that the node can still be read after it has removed itself from the
    // scene.
    engine::RefPtr<engine::Node> keep(falling);
    harness.advance(1.0f);
    EXPECT_EQ(keep->getParent(), nullptr);
    EXPECT_LT(keep->getPositionY(), 0); // it fell off the screen
    EXPECT_TRUE(invisible());
    EXPECT_EQ(cell->getParent(), board);
}

TEST_F(CellSpriteTest, AnUnknownClearTypeEmptiesTheCellAtOnceAndLogsOnce) {
    engine::testing::LogCapture log;
    useSkin({{"name", "odd-clear"}, {"blockClearType", "7"}});
    cell->fill(100);
    cell->clearFill(0, 1, 0);
    // No time has been advanced, so the cell is emptied by the call itself and not by an
    // animation.
    EXPECT_EQ(cell->getScale(), 0);
    EXPECT_EQ(cell->getOpacity(), 0);
    // The coin is paid even when the clear type is unknown.
    EXPECT_EQ(CoinManager::shared()->getBankCoins(), 1);
    CellSprite* other = tessera::make<CellSprite>(board, 70.0f);
    other->fill(1);
    other->clearFill(1, 1, 0);
    // Two cells were cleared under this skin, yet it is logged only once.
    EXPECT_EQ(log.count("odd-clear"), 1u);
}

TEST_F(CellSpriteTest, ACoinCellPaysOneCoinBeforeItsAnimationInEveryClearType) {
    for (const char* type : {"1", "2", "3"}) {
        SCOPED_TRACE(type);
        useSkin({{"blockClearType", type}});
        // Read anew in each round, because the rounds before have already paid coins in.
        const int before = CoinManager::shared()->getBankCoins();
        CellSprite* coin = tessera::make<CellSprite>(board, 70.0f);
        coin->fill(100);
        coin->clearFill(5, 1, 0);
        // Nothing is advanced between the clear and this check, so the payment cannot depend on
        // the animation having run.
        EXPECT_EQ(CoinManager::shared()->getBankCoins(), before + 1);
        CellSprite* plain = tessera::make<CellSprite>(board, 70.0f);
        plain->fill(1);
        plain->clearFill(5, 1, 0);
        // Still one more than before the round: the plain cell paid nothing.
        EXPECT_EQ(CoinManager::shared()->getBankCoins(), before + 1);
    }
}

TEST_F(CellSpriteTest, CubeLightFlashesOverTheCellAndGoes) {
    cell->fill(1);
    const size_t before = scene->getChildrenCount();
    cell->showCubeLight();
    ASSERT_EQ(scene->getChildrenCount(), before + 1);
    engine::Node* light = scene->getChildren().back();
    EXPECT_EQ(light->getPosition(), cell->getWorldCenter());
    // At 0.2 s the light is at full opacity; by 0.45 s it has removed itself and the scene's child
    // count is back where it was.
    harness.advance(0.2f);
    EXPECT_EQ(light->getOpacity(), 255);
    harness.advance(0.25f);
    EXPECT_EQ(scene->getChildrenCount(), before);

    // Created without a parent, unlike the cells that make() puts on the board.
    CellSprite* loose = tessera::create<CellSprite>(70.0f);
    loose->showCubeLight(); // not in a scene: nothing
    EXPECT_EQ(scene->getChildrenCount(), before);
}

} // namespace
