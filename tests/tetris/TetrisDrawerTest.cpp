/*
 * Checks the queue of six waiting pieces: how it is filled, handed out, saved and restored. A
 * queue comes from initShapes() or from saved data; pickShape() then takes the first piece, moves
 * the others up and adds a new one at the end, and getShapeSaveData() reads the slots back.
 */
#include "tetris/TetrisDrawer.h"

#include "engine/testing/LogCapture.h"

#include "framework/scene/NodeTemplates.h"

#include "classic/ClassicNodeFixture.h"
#include "tetris/TetrisShapeCellSprite.h"

namespace {

class TetrisDrawerTest : public classictest::ClassicNodeTest {
protected:
    void SetUp() override {
        classictest::ClassicNodeTest::SetUp();
        drawer = tessera::make<TetrisDrawer>(scene.get());
        // A fatal failure in SetUp() skips the test body, so the tests can use the drawer without
        // checking it.
        ASSERT_NE(drawer, nullptr);
    }
    TetrisDrawer* drawer = nullptr;
};

TEST_F(TetrisDrawerTest, SixPiecesWaitInARowAtTheQueueScale) {
    drawer->initShapes();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        TetrisShape* shape = drawer->getShape(i);
        ASSERT_NE(shape, nullptr);
        // Slots are 112 apart starting at 50, so slot 0 is at 50 and slot 5 at 610.
        EXPECT_EQ(shape->getPosition(), engine::Vec2(50.0f + 112 * static_cast<float>(i), 50));
        EXPECT_FLOAT_EQ(shape->getScale(), 0.3f);
        EXPECT_EQ(shape->cellSize, 54);
    }
    EXPECT_EQ(drawer->getShapeSaveData().size(), 6u);
}

TEST_F(TetrisDrawerTest, PickingShiftsTheQueueAndFadesANewPieceIntoTheLastSlot) {
    drawer->initShapes();
    std::vector<TetrisShape*> before;
    for (int i = 0; i < 6; ++i) {
        before.push_back(drawer->getShape(i));
    }
    TetrisShape* picked = drawer->pickShape();
    EXPECT_EQ(picked, before[0]);
    // Picking takes the piece out of its slot but leaves it a child of the drawer.
    EXPECT_EQ(picked->getParent(), drawer) << "the caller moves it";
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(drawer->getShape(i), before[static_cast<size_t>(i + 1)]);
    }
    TetrisShape* fresh = drawer->getShape(5);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(std::find(before.begin(), before.end(), fresh), before.end());
    EXPECT_EQ(fresh->getPosition(), engine::Vec2(610, 50));
    EXPECT_EQ(fresh->getOpacity(), 0);
    harness.advance(0.1f);
    // The slots change at once but the pieces glide: this one is still between 162 and 50, and has
    // arrived by 0.25 s.
    EXPECT_GT(drawer->getShape(0)->getPosition().x, 50);
    harness.advance(0.15f);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(drawer->getShape(i)->getPosition().x, 50.0f + 112 * static_cast<float>(i), 1e-3);
    }
    EXPECT_EQ(fresh->getOpacity(), 255);
}

TEST_F(TetrisDrawerTest, ASavedQueueRestoresItsPatternsAndDecors) {
    // Decor 57 does not exist in the default skin, so it has to come back as 1, while the coin
    // decor 100 is kept.
    const std::vector<TetrisShapeSaveData> saved = {{1, "1111"},  {100, "11-11"}, {1, "010-111"},
                                                    {1, "1-1-1"}, {57, "11111"},  {1, "011-110"}};
    drawer->restoreShapes(saved);
    const std::vector<TetrisShapeSaveData> back = drawer->getShapeSaveData();
    ASSERT_EQ(back.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].raw, saved[i].raw);
    }
    EXPECT_EQ(back[0].decor, 1);
    EXPECT_EQ(back[1].decor, 100);
    EXPECT_EQ(back[4].decor, 1) << "out of range: made valid (the default skin has one decor)";
}

TEST_F(TetrisDrawerTest, TextsThatAreNoPatternGiveNoPiece) {
    EXPECT_EQ(drawer->createShape("", 1), nullptr);
    engine::testing::LogCapture log;
    // A dash separates rows, and these rows have two cells and one cell; rows of unequal length
    // are no pattern.
    EXPECT_EQ(drawer->createShape("11-1", 1), nullptr);
    TetrisShape* made = drawer->createShape("11-11", 1);
    ASSERT_NE(made, nullptr);
    EXPECT_FLOAT_EQ(made->getScale(), 0.3f);
    EXPECT_EQ(drawer->getShapeSaveData().size(), 0u) << "in no slot";
}

TEST_F(TetrisDrawerTest, AnEmptySlotGetsAPieceBeforeItIsHandedOut) {
    engine::testing::LogCapture log;
    // Slots 0 and 2 stay empty here, one from a broken pattern and one from an empty text.
    drawer->restoreShapes({{1, "11-1"}, {1, "1111"}, {1, ""}, {1, "1111"}, {1, "1111"}, {1, "1111"}});
    EXPECT_EQ(drawer->getShape(0), nullptr);
    TetrisShape* picked = drawer->pickShape();
    ASSERT_NE(picked, nullptr);
    EXPECT_TRUE(TetrisShapeData::isValidPattern(picked->data.raw));
    // The empty slot 2 has moved up as well and must have been filled, not just passed along.
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(drawer->getShape(i), nullptr) << i;
    }
    // This is the piece that was in slot 1 before the pick.
    EXPECT_EQ(drawer->getShape(0)->data.raw, "1111");
}

} // namespace
