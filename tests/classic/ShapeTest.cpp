/*
 * Drives single Shape nodes in a test scene and follows them from creation through turning,
 * picking up, dropping back, holding and landing. A test calls a method, moves time on with the
 * harness, then compares positions, scales, sounds and the reports collected by a
 * RecordingListener. The harness advances the animations, so the amount of time passed before a
 * check is part of what is tested. Checks made without advancing time show what a call changes at
 * once.
 */
#include "classic/Shape.h"

#include "ClassicNodeFixture.h"

#include "framework/anim/XmlAction.h"
#include "framework/scene/NodeTemplates.h"

#include "classic/ShapeCellSprite.h"
#include "classic/ShapeStatusListener.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Every report of the piece, as text, in order.
struct RecordingListener final : ShapeStatusListener {
    void onShapePickedUp(Shape*) override { calls.push_back("pickedUp"); }
    void onShapePlaced(Shape*) override { calls.push_back("placed"); }
    // Here the listener, not the piece, says where the holder is: it sets both the new home and
    // the current position. The holder test later expects the piece at this (276, 0).
    void onShapeMovedToHolder(Shape* s) override {
        calls.push_back("movedToHolder");
        s->homePosition = {276, 0};
        s->setPosition(276, 0);
    }
    void onShapeDropBack(Shape*) override { calls.push_back("dropBack"); }
    void onShapeRotated(Shape*) override { calls.push_back("rotated"); }
    std::vector<std::string> calls;
};

class ShapeTest : public classictest::ClassicNodeTest {
protected:
    // Counts sounds by a part of their path, so the folder and the ending of the file name do not
    // matter.
    [[nodiscard]] size_t dropSounds() const {
        const std::vector<std::string> paths = audio->playedPaths();
        return static_cast<size_t>(std::count_if(paths.begin(), paths.end(), [](const std::string& p) {
            return p.find("e_game_drop") != std::string::npos;
        }));
    }
    // Returns null when the cells text is refused, hence the check before the listener is set.
    // Pieces made in one test share the listener, so their reports end up in one list.
    Shape* makeShape(const std::string& cells, int decor = 1) {
        Shape* shape = tessera::make<Shape>(scene.get(), cells, 70, decor);
        if (shape != nullptr) {
            shape->listener = &listener;
        }
        return shape;
    }
    RecordingListener listener;
};

// The scale of a piece at rest: a 70 unit cell appears 24 units wide.
constexpr float kTray = 24.0f / 70.0f;

TEST_F(ShapeTest, BlocksAreLaidOutCentredInTheFiveByFiveLayer) {
    struct Case {
        const char* cells;
        std::vector<engine::Vec2> blocks; // in grid order
        engine::Vec2 anchor;
    };
    // The layer is 5 * 70 = 350 units wide with its centre at (175, 175), and y grows upwards. The
    // two columns of "10-11" therefore stand at 140 and 210, with the top row at y 210. The anchor
    // is the centre of the top left cell. An empty block list means that just the anchor is
    // compared.
    const Case kCases[] = {
        {"11111", {{35, 175}, {105, 175}, {175, 175}, {245, 175}, {315, 175}}, {35, 175}},
        {"11111-11111-11111-11111-11111", {}, {35, 315}},
        {"10-11", {{140, 210}, {140, 140}, {210, 140}}, {140, 210}},
        {"1", {{175, 175}}, {175, 175}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cells);
        Shape* shape = makeShape(c.cells);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->anchor, c.anchor);
        std::vector<engine::Vec2> got;
        for (const ShapeCellSprite* block : shape->blocks) {
            // A hole in the pattern keeps its place in the list as a null pointer.
            if (block != nullptr) {
                got.push_back(block->getPosition());
            }
        }
        if (!c.blocks.empty()) {
            EXPECT_EQ(got, c.blocks);
        }
        EXPECT_FLOAT_EQ(shape->getContentSize().width, 437.5f);
        EXPECT_FLOAT_EQ(shape->getContentSize().height, 570);
        EXPECT_FLOAT_EQ(shape->getScale(), kTray);
        // The layer sits in the middle of the node: 437.5 / 2 and 570 / 2.
        EXPECT_EQ(shape->blocksLayer->getPosition(), engine::Vec2(218.75f, 285));
    }
    EXPECT_EQ(tessera::make<Shape>(scene.get(), "1-11", 70, 1), nullptr); // ragged rows are no piece
}

TEST_F(ShapeTest, AQuarterTurnMovesEveryBlockToItsNewCell) {
    Shape* shape = makeShape("10-11");
    // Blocks are indexed by row * width + column. Index 1 is the hole, so the three blocks are 0,
    // 2 and 3.
    ShapeCellSprite* top = shape->blocks[0];         // (0, 0)
    ShapeCellSprite* bottomLeft = shape->blocks[2];  // (0, 1)
    ShapeCellSprite* bottomRight = shape->blocks[3]; // (1, 1)
    shape->rotateShape();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"rotated"}));
    EXPECT_TRUE(shape->isRotated());
    // "10-11" turned clockwise is "11-10".
    EXPECT_EQ(shape->blocks[0], bottomLeft);
    // The pointers move to new indexes with the turn, so an index names a cell of the current grid
    // and not a fixed block.
    EXPECT_EQ(shape->blocks[1], top);
    EXPECT_EQ(shape->blocks[2], bottomRight);
    EXPECT_EQ(shape->blocks[3], nullptr);
    harness.advance(0.08f);
    EXPECT_EQ(top->getPosition(), engine::Vec2(210, 210));
    EXPECT_EQ(bottomLeft->getPosition(), engine::Vec2(140, 210));
    EXPECT_EQ(bottomRight->getPosition(), engine::Vec2(140, 140));
    // Both expected orders equal x minus y of the new position: 210 - 210 = 0 and 140 - 210 = -70.
    EXPECT_EQ(top->getLocalZOrder(), 0);
    EXPECT_EQ(bottomLeft->getLocalZOrder(), -70);

    // A second turn inside 0.1 s is ignored.
    shape->rotateShape();
    EXPECT_EQ(listener.calls.size(), 1u);
    EXPECT_FALSE(shape->canRotate());
    // 0.08 + 0.03 = 0.11 s since the turn, just past the 0.1 s in which another one is refused.
    harness.advance(0.03f);
    EXPECT_TRUE(shape->canRotate());

    // No time is advanced after this call, so the blocks must be back in place without an
    // animation.
    shape->restoreShape();
    EXPECT_FALSE(shape->isRotated());
    EXPECT_EQ(top->getPosition(), engine::Vec2(140, 210));
    EXPECT_EQ(bottomRight->getPosition(), engine::Vec2(210, 140));
    EXPECT_EQ(bottomRight->getLocalZOrder(), 2);
    EXPECT_EQ(shape->blocks[3], bottomRight);
    EXPECT_EQ(listener.calls.back(), "rotated");
}

TEST_F(ShapeTest, RotateModeShowsTheIconOnlyOnPiecesThatTurn) {
    Shape* single = makeShape("1");
    // A single block looks the same after a turn, so it gets no icon and a request to turn it is
    // not reported.
    single->setRotateMode(true);
    EXPECT_EQ(single->rotateIcon, nullptr);
    single->rotateShape();
    EXPECT_TRUE(listener.calls.empty());

    Shape* corner = makeShape("10-11");
    corner->setRotateMode(true);
    ASSERT_NE(corner->rotateIcon, nullptr);
    // The inverse of the tray scale: 24/70 * 70/24 = 1, so the icon appears at its own size on a
    // resting piece.
    EXPECT_FLOAT_EQ(corner->rotateIcon->getScale(), 70.0f / 24.0f);
    harness.advance(1.0f);
    EXPECT_NEAR(corner->rotateIcon->getRotation(), 90, 1);
    corner->rotateShape();
    // Lets the turn finish first, so that leaving the mode has a completed turn to undo.
    harness.advance(0.2f);
    corner->setRotateMode(false);
    EXPECT_EQ(corner->rotateIcon, nullptr);
    EXPECT_FALSE(corner->isRotated());
    EXPECT_EQ(corner->blocks[0]->getPosition(), engine::Vec2(140, 210)); // back at once
}

TEST_F(ShapeTest, SelectingIsGuardedAndPickingUpLiftsThePiece) {
    Shape* shape = makeShape("11");
    shape->setSelected(true);
    // The repeated call must not report a second pick-up.
    shape->setSelected(true);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"pickedUp"}));
    EXPECT_EQ(shape->getLocalZOrder(), 10);
    harness.advance(0.05f);
    EXPECT_FLOAT_EQ(shape->getScale(), 1.05f);
    EXPECT_EQ(shape->blocks[0]->getShadow()->getOpacity(), 0);

    // Letting go without placing the piece sends it home: it shrinks to the tray scale and gives
    // up its raised z order.
    shape->setSelected(false);
    EXPECT_EQ(listener.calls.back(), "dropBack");
    harness.advance(0.3f);
    EXPECT_NEAR(shape->getScale(), kTray, 1e-4);
    EXPECT_EQ(shape->getLocalZOrder(), 0);

    // While turning, selection is refused in both directions.
    Shape* corner = makeShape("10-11");
    // The turn has just begun, as no time passes before the selection is tried.
    corner->rotateShape();
    corner->setSelected(true);
    EXPECT_FALSE(corner->selected);
}

TEST_F(ShapeTest, DropBackTakesLongerFromFurtherAway) {
    struct Case {
        float distance, seconds;
    };
    // Each duration is bracketed by 0.02 s on both sides. At distance 100 the piece must still be
    // on its way after 0.06 s and be home after 0.10 s.
    const Case kCases[] = {{100, 0.08f}, {500, 0.15f}, {2000, 0.3f}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.distance);
        Shape* shape = makeShape("1");
        shape->homePosition = {0, 0};
        shape->setPosition(c.distance, 0);
        shape->setScale(1.05f);
        // Cleared for each case, so that the single drop sound counted at the end belongs to this
        // piece.
        audio->clear();
        shape->dropBack(false);
        harness.advance(c.seconds - 0.02f);
        EXPECT_GT(shape->getPositionX(), 0.5f);
        harness.advance(0.04f);
        EXPECT_NEAR(shape->getPositionX(), 0, 1e-3);
        EXPECT_NEAR(shape->getScale(), kTray, 1e-4);
        // One more frame is run before the drop sound is counted.
        harness.step();
        EXPECT_EQ(dropSounds(), 1u);
    }
}

TEST_F(ShapeTest, MovingIntoTheHolderSquashesWithoutVanishing) {
    Shape* shape = makeShape("11");
    shape->setPosition(50, 400);
    shape->setSelected(true);
    harness.advance(0.05f);
    shape->moveToHolder();
    EXPECT_FALSE(shape->selected);
    EXPECT_EQ(listener.calls.back(), "movedToHolder");
    // The lowest scale is tracked frame by frame, since the end value alone would not show the
    // squash. With the tray scale at about 0.343, the minimum must lie between about 0.192 and
    // 0.293.
    float smallest = shape->getScale();
    for (int i = 0; i < 12; ++i) {
        harness.step();
        smallest = std::min(smallest, shape->getScale());
    }
    EXPECT_GE(smallest, kTray - 0.15f - 1e-3f);
    EXPECT_LT(smallest, kTray - 0.05f); // it did squash
    EXPECT_EQ(shape->getPosition(), engine::Vec2(276, 0));
    EXPECT_NEAR(shape->getScale(), kTray, 1e-4);
}

TEST_F(ShapeTest, LandingReportsThenHandsOverTheDecorThenFadesAway) {
    Shape* shape = makeShape("11", 1);
    std::vector<std::string> order;
    // The callback notes its own call first and then copies the reports made so far. Finding
    // "placed" after "done 1" therefore means that the listener had been told before the callback
    // ran.
    shape->placeTo({10, 4}, [&](int decor) {
        order.push_back("done " + std::to_string(decor));
        order.insert(order.end(), listener.calls.begin(), listener.calls.end());
    });
    EXPECT_TRUE(shape->placed);
    // Landing ends with the piece leaving its parent. This reference keeps the object alive so
    // that its parent can still be read afterwards.
    engine::RefPtr<Shape> keep(shape);
    harness.advance(0.06f);
    EXPECT_EQ(order, (std::vector<std::string>{"done 1", "placed"}));
    EXPECT_EQ(shape->getPosition(), engine::Vec2(10, 4));
    EXPECT_NE(shape->getParent(), nullptr);
    // 0.11 s in total: the piece was still in the scene at 0.06 s and has now left it.
    harness.advance(0.05f);
    EXPECT_EQ(keep->getParent(), nullptr);
}

TEST_F(ShapeTest, EveryBlockRollsForACoinInGridOrderExceptWithoutCoins) {
    // A full accumulator makes the first roll pay, and paying resets it.
    RewardHelper::shared()->setCoinScore(20001);
    Shape* shape = makeShape("111-010");
    EXPECT_EQ(shape->getDecor(0, 0), 100);
    // The first block's roll took the whole score, so this one does not pay and keeps the decor
    // given to makeShape.
    EXPECT_EQ(shape->getDecor(1, 0), 1);
    EXPECT_EQ(shape->getDecor(0, 1), 0); // no block there
    EXPECT_EQ(shape->getSpecialDecor(), 100);
    EXPECT_EQ(RewardHelper::shared()->getCoinScore(), 0);

    RewardHelper::shared()->setCoinScore(20001);
    // Made without a decor argument, which is the case where no coin is rolled for and the score
    // stays untouched.
    Shape* plain = tessera::make<Shape>(scene.get(), "111", 70);
    EXPECT_EQ(plain->getSpecialDecor(), 0);
    EXPECT_EQ(RewardHelper::shared()->getCoinScore(), 20001); // never asked

    plain->setSpecialDecotRandom(100);
    EXPECT_EQ(plain->getSpecialDecor(), 100);
    int coins = 0;
    // The chosen block is random, so the test counts the coins over the row instead of naming a
    // column.
    for (int col = 0; col < 3; ++col) {
        coins += plain->getDecor(col, 0) == 100 ? 1 : 0;
    }
    EXPECT_EQ(coins, 1);
}

TEST_F(ShapeTest, EnabledHighlightAndHitTest) {
    Shape* shape = makeShape("11");
    shape->setPosition(300, 300);
    shape->setEnabled(false);
    EXPECT_TRUE(classictest::shows(shape->blocks[0], "blocks/block_1_dis.png"));
    shape->setEnabled(true);
    // The cell is given as column, then row, so this is the right block; the left one must keep
    // its normal picture.
    shape->highlightCell({1, 0});
    EXPECT_TRUE(classictest::shows(shape->blocks[1], "blocks/block_1_highlight.png"));
    EXPECT_TRUE(classictest::shows(shape->blocks[0], "blocks/block_1_nor.png"));
    shape->highlightCell({5, 5}); // outside: nothing
    shape->disHighlight();
    EXPECT_TRUE(classictest::shows(shape->blocks[1], "blocks/block_1_nor.png"));

    // 437.5 x 570 at the tray scale, around (300, 300).
    EXPECT_TRUE(shape->containsPoint({300 + 74, 300 + 97}));
    EXPECT_FALSE(shape->containsPoint({300 + 76, 300}));
    const std::vector<engine::Vec2> blocks = shape->getBlockPositions();
    ASSERT_EQ(blocks.size(), 2u);
    // Neighbours are 70 units apart in the layer, and the reported positions include the tray
    // scale: 70 * 24/70 = 24.
    EXPECT_NEAR(blocks[1].x - blocks[0].x, 24, 1e-3);
    EXPECT_NEAR(shape->getShapeAnchorPos().x, blocks[0].x, 1e-3);
}

TEST_F(ShapeTest, AppearanceAnimationsEndAtTheTrayScale) {
    Shape* born = makeShape("11");
    born->runGenerateAnim();
    // Near the peak of the pop, at 1.2 times the tray scale; 0.13 s later the piece has settled.
    harness.advance(0.14f);
    EXPECT_NEAR(born->getScale(), 1.2f * kTray, 1e-3);
    harness.advance(0.13f);
    EXPECT_NEAR(born->getScale(), kTray, 1e-4);

    Shape* revived = makeShape("1");
    // The revived piece grows from nothing, so the peak and the end value below come from the
    // animation itself.
    revived->setScale(0);
    revived->runReviveAnim();
    engine::Node* light = revived->getChildByName("light");
    engine::Node* clipping = revived->getChildByName("clipping");
    ASSERT_NE(light, nullptr);
    ASSERT_NE(clipping, nullptr);
    EXPECT_NE(clipping->getChildByName("flash"), nullptr);
    float largest = 0;
    // The peak is searched over all sixty frames, so its exact moment does not matter; it should
    // be near 1.8 * 24/70, about 0.617.
    for (int i = 0; i < 60; ++i) {
        harness.step();
        largest = std::max(largest, revived->getScale());
    }
    EXPECT_NEAR(largest, 1.8f * kTray, 0.02f);
    EXPECT_NEAR(revived->getScale(), kTray, 1e-4);
    // The light and the flash are hidden at the end but still exist, which is why the pointers
    // taken earlier can be used here.
    EXPECT_FALSE(light->isVisible());
    EXPECT_FALSE(clipping->getChildByName("flash")->isVisible());
    EXPECT_EQ(dropSounds(), 0u); // the revived piece settles silently
}

} // namespace
