/*
 * Builds piece nodes from pattern texts and checks their layout, coin cells, turns and placing. A
 * piece keeps its pattern in data and its sprites in blocks, one slot per cell at x + y * width,
 * with null for an empty cell. A turn has to change both together, since the width is part of the
 * slot's index. Animated turns and placing finish as the harness's clock is advanced.
 */
#include "tetris/TetrisShape.h"

#include "engine/base/Random.h"

#include "framework/scene/NodeTemplates.h"

#include "classic/ClassicNodeFixture.h"
#include "classic/IVec2.h"
#include "tetris/TetrisShapeCellSprite.h"

#include <vector>

namespace {

class TetrisShapeTest : public classictest::ClassicNodeTest {
protected:
    // Passing a decor also makes the piece roll for coin cells, which draws from the shared random
    // engine and coin score. Tests that count draws must seed the engine before calling this.
    TetrisShape* makeShape(const char* text, int decor = 1) {
        auto* shape = tessera::make<TetrisShape>(scene.get(), text, 54, decor);
        EXPECT_NE(shape, nullptr) << text;
        return shape;
    }

    // The cells (x, y) that hold a sprite, in row order.
    static std::vector<IVec2> spriteCells(const TetrisShape* shape) {
        std::vector<IVec2> cells;
        for (int y = 0; y < shape->data.height; ++y) {
            for (int x = 0; x < shape->data.width; ++x) {
                if (shape->blocks[static_cast<size_t>(x + y * shape->data.width)] != nullptr) {
                    cells.push_back({x, y});
                }
            }
        }
        return cells;
    }
};

TEST_F(TetrisShapeTest, LaysOutEachPatternCentredInItsBox) {
    struct Case {
        const char* text;
        engine::Vec2 anchor;
        // Cell -> place in the content node, for a few cells.
        std::vector<std::pair<IVec2, engine::Vec2>> places;
    };
    // The box is 5 * 54 = 270 wide and its middle cell is centred at 135. "1111" starts two cells
    // to the left, at 135 - 108 = 27, and its last cell is at 27 + 3 * 54 = 189. The y axis points
    // up, so the second row of "11-11" is at 135 - 54 = 81.
    const Case kCases[] = {
        {"1111", {27, 135}, {{{0, 0}, {27, 135}}, {{3, 0}, {189, 135}}}},
        {"11-11", {81, 135}, {{{1, 0}, {135, 135}}, {{0, 1}, {81, 81}}}},
        {"010-111", {81, 135}, {{{1, 0}, {135, 135}}, {{0, 1}, {81, 81}}, {{2, 1}, {189, 81}}}},
        {"1-1-1", {135, 189}, {{{0, 0}, {135, 189}}, {{0, 2}, {135, 81}}}},
        {"11111", {27, 135}, {{{0, 0}, {27, 135}}, {{4, 0}, {243, 135}}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        TetrisShape* shape = makeShape(c.text);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->anchor, c.anchor);
        for (const auto& [cell, place] : c.places) {
            const TetrisShapeCellSprite* block =
                shape->blocks[static_cast<size_t>(cell.x + cell.y * shape->data.width)];
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(block->getPosition(), place);
            EXPECT_FLOAT_EQ(block->getScale(), 54.0f / 70.0f);
        }
        EXPECT_EQ(shape->contentNode->getContentSize(), engine::Size(270, 270));
        EXPECT_FLOAT_EQ(shape->getContentSize().width, 54.0f * 150 / 29);
        EXPECT_FLOAT_EQ(shape->getContentSize().height, 490);
        // A cell of 54 is shown 29 wide until the piece is scaled up, which makes the content
        // width above exactly 150 on screen.
        EXPECT_FLOAT_EQ(shape->getScale(), 29.0f / 54.0f);

        // On the board at scale 1 the box centre is the position, so the anchor is off it by (anchor - centre).
        shape->setScale(1);
        shape->setPosition(300, 400);
        const engine::Vec2 world = shape->getShapeAnchorPos();
        // For "1111" this is 300 + 27 - 135 = 192.
        EXPECT_NEAR(world.x, 300 + c.anchor.x - 135, 1e-3);
        EXPECT_NEAR(world.y, 400 + c.anchor.y - 135, 1e-3);
        shape->removeFromParent();
    }
}

TEST_F(TetrisShapeTest, ATextThatIsNoPatternMakesNoPiece) {
    for (const char* text : {"", "11-1", "0"}) {
        SCOPED_TRACE(text);
        // A refused pattern gives null from make(), so callers have to check before they use the
        // piece.
        EXPECT_EQ(tessera::make<TetrisShape>(scene.get(), text, 54, 1), nullptr);
    }
}

TEST_F(TetrisShapeTest, CoinCellsAreRolledOncePerFilledCellInRowOrder) {
    // Every roll succeeds while the coin score is above the draw's range, and a success resets it: only the
    // first filled cell in row order becomes the coin block.
    RewardHelper::shared()->setCoinScore(20001);
    engine::seedRandomEngine(7);
    TetrisShape* shape = makeShape("010-111");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getDecor(1, 0), 100);
    EXPECT_EQ(shape->getDecor(0, 1), 1);
    EXPECT_EQ(shape->getDecor(0, 0), 0) << "an empty cell";
    EXPECT_EQ(shape->getDecor(5, 5), 0) << "outside";
    // The next draw after the piece was built. Replaying the seed and skipping four draws must
    // give the same number, so an additional or a missing roll would show.
    const int afterPiece = engine::randomInt(0, 20000);
    engine::seedRandomEngine(7);
    for (int i = 0; i < 4; ++i) {
        (void)engine::randomInt(0, 20000);
    }
    EXPECT_EQ(afterPiece, engine::randomInt(0, 20000)) << "four rolls for four cells";

    // The score is raised again so that a roll, if there were one, would succeed and be seen in
    // the decor.
    RewardHelper::shared()->setCoinScore(20001);
    engine::seedRandomEngine(7);
    // The seed's first draw. If building the piece used up a number, the draw after it would no
    // longer match.
    const int untouched = engine::randomInt(0, 20000);
    engine::seedRandomEngine(7);
    auto* plain = tessera::make<TetrisShape>(scene.get(), "010-111", 54);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getDecor(1, 0), plain->decor);
    EXPECT_EQ(engine::randomInt(0, 20000), untouched) << "no roll without coin cells";
}

TEST_F(TetrisShapeTest, TurningMovesTheSameSpritesOntoTheTurnedCells) {
    TetrisShape* shape = makeShape("010-111");
    ASSERT_NE(shape, nullptr);
    // A copy of the pointers, since the turn rearranges the piece's own list.
    std::vector<TetrisShapeCellSprite*> before = shape->blocks;
    // A clockwise turn makes "10-11-10"; the sprites must sit exactly on its filled cells.
    shape->rotateShape(false);
    EXPECT_FALSE(shape->rotating);
    EXPECT_EQ(shape->data.raw, "10-11-10");
    EXPECT_EQ(shape->data.width, 2);
    EXPECT_EQ(shape->data.height, 3);
    int found = 0;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x) {
            TetrisShapeCellSprite* block = shape->blocks[static_cast<size_t>(x + y * 2)];
            EXPECT_EQ(block != nullptr, shape->data.getValue(x, y)) << x << "," << y;
            if (block != nullptr) {
                ++found;
                // Width 2 and height 3: offsets 54 and 54.
                EXPECT_EQ(block->getPosition(),
                          engine::Vec2(static_cast<float>(81 + 54 * x), static_cast<float>(189 - 54 * y)));
                // The sprite must be one of the old ones: a turn moves sprites and creates none.
                EXPECT_NE(std::find(before.begin(), before.end(), block), before.end());
            }
        }
    }
    EXPECT_EQ(found, 4);
    // Old cell (1, 0), the T's nose, is new cell (x, y) with 1 = y and 0 = width - 1 - x: (1, 1).
    EXPECT_EQ(shape->blocks[static_cast<size_t>(1 + 1 * 2)], before[1]);

    // With the first turn this makes four, a full circle, after which every sprite must be back in
    // its own slot.
    for (int i = 0; i < 3; ++i) {
        shape->rotateShape(false);
    }
    EXPECT_EQ(shape->data.raw, "010-111");
    EXPECT_EQ(shape->blocks, before);
}

TEST_F(TetrisShapeTest, ASquareRefusesToTurnAndAnAnimatedTurnBlocksTheNextForATenthOfASecond) {
    TetrisShape* square = makeShape("11-11");
    ASSERT_NE(square, nullptr);
    EXPECT_FALSE(square->canRotate());
    // A refused turn must not set the rotating flag, or the piece would wait for an animation that
    // does not run.
    square->rotateShape(true);
    EXPECT_FALSE(square->rotating);

    TetrisShape* shape = makeShape("010-111");
    ASSERT_NE(shape, nullptr);
    shape->rotateShape(true);
    EXPECT_TRUE(shape->rotating);
    const std::string once = shape->data.raw;
    shape->rotateShape(true);
    EXPECT_EQ(shape->data.raw, once) << "refused while turning";
    // Halfway through the 0.1 s turn; the next wait brings the total to 0.15 s, past its end.
    harness.advance(0.05f);
    EXPECT_TRUE(shape->rotating);
    harness.advance(0.1f);
    EXPECT_FALSE(shape->rotating);
    shape->rotateShape(true);
    EXPECT_NE(shape->data.raw, once);
}

TEST_F(TetrisShapeTest, PlacingFadesCallsBackWithTheDecorThenRemoves) {
    TetrisShape* shape = makeShape("1111", 1);
    ASSERT_NE(shape, nullptr);
    // Placing takes the piece out of the scene, which owned it. Without this reference the last
    // check would read a destroyed node.
    engine::RefPtr<TetrisShape> hold(shape);
    std::vector<int> calls;
    // The callback comes as the clock advances, not inside this call, so calls must still exist by
    // then. It runs once and hands over the decor the piece was made with.
    shape->placeShape([&](int decor) { calls.push_back(decor); });
    EXPECT_TRUE(calls.empty());
    harness.advance(0.05f);
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_EQ(shape->getParent(), nullptr);
}

} // namespace
