/*
 * Exercises one puzzle piece as a scene node: how its blocks and its shadow are laid out, which
 * points hit it, how it is picked up and let go, and how its blocks are recoloured at the end.
 * Each test builds the piece from the fixture's puzzle and metrics under a board node in a running
 * scene. Time moves only through harness.advance(), so a delayed sound or block is checked by
 * stepping to just before and just after it is due. Sounds are counted from the paths that the
 * audio recorder collected.
 */
#include "tangram/TangramShape.h"

#include "TangramFixtures.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/Harness.h"

#include "framework/scene/NodeTemplates.h"

#include "economy/SkinManager.h"
#include "shell/Sounds.h"
#include "tangram/TangramImage.h"
#include "tangram/TangramMetrics.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using tangram_test::piece;

class TangramShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = engine::testing::AudioRecorder::install();
        SkinManager::shared()->setActive(SkinManager::shared()->getDefaultSkin());
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/tangram.plist");
        scene = engine::Scene::create();
        harness.runScene(scene.get());
        // The scene owns the board once it is added, so the fixture keeps a plain pointer.
        board = engine::Node::create();
        scene->addChild(board);
        puzzle = engine::RefPtr<TangramPuzzleData>(new TangramPuzzleData());
        puzzle->release();
        // An L of three cells: two in the bottom row and one above the right-hand one. Cell (0, 1)
        // stays empty, which the hit test relies on.
        puzzle->addPiece(piece({3, 2}, {{0, 0}, {1, 0}, {1, 1}}));
        metrics.cell = 60;
    }

    // The shape gets the address of the first piece, so a test that changes the piece list must do
    // so before this call.
    TangramShape* makeShape() {
        return tessera::make<TangramShape>(board, &puzzle->getPieces()[0], metrics, engine::Color3B(10, 20, 30));
    }

    // Compares only the end of each recorded path, so a directory in front of the effect's file
    // name does not matter.
    [[nodiscard]] size_t count(Sounds::EffectType type) const {
        const std::vector<std::string> paths = audio->playedPaths();
        const std::string file = Sounds::getEffectPath(type);
        return static_cast<size_t>(std::count_if(paths.begin(), paths.end(), [&](const std::string& p) {
            // The length check comes first because the subtraction would wrap for a shorter path
            // and compare() would then throw.
            return p.size() >= file.size() && p.compare(p.size() - file.size(), file.size(), file) == 0;
        }));
    }

    // Declared first, so it is destroyed last, after the references to the scene and the puzzle
    // are dropped.
    engine::testing::Harness harness;
    std::shared_ptr<engine::testing::AudioRecorder> audio;
    engine::RefPtr<engine::Scene> scene;
    engine::Node* board = nullptr;
    engine::RefPtr<TangramPuzzleData> puzzle;
    TangramMetrics metrics;
};

TEST_F(TangramShapeTest, PieceAndShadowLayTheirBlocksOnTheCellGrid) {
    TangramShape* shape = makeShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getContentSize(), engine::Size(120, 120));
    EXPECT_EQ(shape->getLocalZOrder(), 100);
    const auto& blocks = shape->getBlocks()->getChildren();
    ASSERT_EQ(blocks.size(), 3u);
    // Blocks sit at the centre of their cell: (1 + 0.5) * 60 = 90 on both axes.
    EXPECT_EQ(blocks[2]->getPosition(), engine::Vec2(90, 90));
    // Tags pack the solution cell; lower rows draw on top.
    EXPECT_EQ(blocks[0]->getTag(), 3 + 256 * 2);
    EXPECT_EQ(blocks[2]->getTag(), 4 + 256 * 3);
    EXPECT_EQ(blocks[0]->getLocalZOrder(), 98);
    EXPECT_EQ(blocks[2]->getLocalZOrder(), 97);
    EXPECT_NE(blocks[0]->getChildByName("mask"), nullptr);

    auto* shadow = tessera::make<TangramShapeShadow>(board, &puzzle->getPieces()[0], metrics, engine::Color3B());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getContentSize(), engine::Size(120, 120));
    EXPECT_EQ(shadow->getLocalZOrder(), 500);
    EXPECT_EQ(shadow->getOpacity(), 153);
    ASSERT_EQ(shadow->getChildren().size(), 1u);
    // The shadow's single child holds the blocks, in the same order and at the same places as in
    // the piece.
    EXPECT_EQ(shadow->getChildren()[0]->getChildren()[2]->getPosition(), engine::Vec2(90, 90));
}

TEST_F(TangramShapeTest, ContainsUsesTheMarginInTheDrawerAndTheBlocksOnTheBoard) {
    TangramShape* shape = makeShape();
    shape->setInitPosition({300, 300}, 0.5f); // a 60 x 60 box from (270, 270)
    struct Case {
        bool onBoard;
        engine::Vec2 point;
        bool inside;
    };
    // The margin lies between 14 and 16 points around the scaled box: 256 is 14 left of the edge
    // at 270 and hits, 254 is 16 left and misses. The corner point (344, 344) is 14 past 330 on
    // both axes and still hits.
    const Case kCases[] = {
        {false, {256, 300}, true},
        {false, {254, 300}, false},
        {false, {344, 344}, true},
        {false, {346, 300}, false},
    };
    for (const Case& c : kCases) {
        shape->setInContainer(c.onBoard);
        EXPECT_EQ(shape->contains(c.point), c.inside) << c.point.x << "," << c.point.y;
    }
    shape->setScale(1);
    shape->setPosition(300, 300); // box from (240, 240) to (360, 360)
    shape->setInContainer(true);
    EXPECT_TRUE(shape->contains({270, 270}));  // block (0, 0)
    EXPECT_TRUE(shape->contains({330, 330}));  // block (1, 1)
    EXPECT_FALSE(shape->contains({270, 330})); // the gap of the L
    // Ten points left of the box. The local x of -10 would fall into column 0 if it were only
    // divided by 60 and truncated.
    EXPECT_FALSE(shape->contains({230, 270}));
}

TEST_F(TangramShapeTest, DeselectingLeavesABoardPieceAndSendsAnOtherOneHomeOnce) {
    TangramShape* shape = makeShape();
    shape->setInitPosition({100, 100}, 0.5f);
    shape->setSelected(true);
    EXPECT_EQ(shape->getLocalZOrder(), 1000);
    harness.advance(0.05f);
    EXPECT_NEAR(shape->getScale(), 1.05f, 1e-4);

    shape->setPosition(400, 400);
    // The flag must be set before deselecting, since it decides whether the piece stays where it
    // is or goes home.
    shape->setInContainer(true);
    shape->setSelected(false);
    EXPECT_EQ(shape->getScale(), 1);
    EXPECT_EQ(shape->getPosition(), engine::Vec2(400, 400));
    EXPECT_EQ(count(Sounds::EffectType::GameFill), 1u);

    // A tap sends the piece home, then the release deselects it off the board: one return, one sound.
    shape->setSelected(true);
    shape->dropBack();
    shape->setSelected(false);
    // Position and scale are already the home values here, while isReturning() stays true until
    // the drop sound is due, between 0.1 and 0.25 seconds later.
    EXPECT_EQ(shape->getPosition(), engine::Vec2(100, 100));
    EXPECT_EQ(shape->getScale(), 0.5f);
    EXPECT_TRUE(shape->isReturning());
    EXPECT_FALSE(shape->isInContainer());
    harness.advance(0.1f);
    EXPECT_EQ(count(Sounds::EffectType::GameDrop), 0u);
    harness.advance(0.15f);
    EXPECT_EQ(count(Sounds::EffectType::GameDrop), 1u);
    EXPECT_FALSE(shape->isReturning());
    harness.advance(1);
    EXPECT_EQ(count(Sounds::EffectType::GameDrop), 1u);
}

TEST_F(TangramShapeTest, DoneAnimationRecoloursBlocksInAWaveFromTheLastPiece) {
    // A 20 x 10 picture whose pixel (14, 7) is red-ish and (15, 7) green-ish.
    engine::RefPtr<TangramImage> image(new TangramImage(20, 10));
    image->release();
    image->setColor(IVec2{14, 7}, 0xFF1020u);
    image->setColor(IVec2{15, 7}, 0x20FF10u);
    puzzle->setImage(image.get());
    puzzle->setOrigin({10, 5});
    // Replaces the L with a row whose last block is far away, so that the wave has a short and a
    // long delay to show. That block falls on picture column 10 + 3 + 10 = 23, outside the 20
    // columns, and its colour is not checked.
    puzzle->getPieces().clear();
    puzzle->addPiece(piece({3, 2}, {{0, 0}, {1, 0}, {10, 0}}));
    metrics.cell = 60;
    TangramShape* shape = makeShape();
    shape->setPosition(0, 0);
    shape->setBoardCell({3, 2});
    engine::Node* target = engine::SpriteBatchNode::create("res/tangram.png");
    ASSERT_NE(target, nullptr);
    board->addChild(target);
    const auto blocks = shape->getBlocks()->getChildren();
    ASSERT_EQ(blocks.size(), 3u);
    // From the first block: the second is 60 points away, the third 600.
    const engine::Vec2 from = blocks[0]->getPosition() + shape->getPosition();
    shape->runDoneAnimation(target, from);
    EXPECT_NE(shape->getChildByName("particals"), nullptr);
    // The delay grows with the distance from the start point: the block at 0 is there at once, the
    // one at 60 points by 0.06 seconds, and the one at 600 between 0.46 and 0.52.
    harness.advance(0.01f);
    EXPECT_EQ(target->getChildren().size(), 1u);
    harness.advance(0.05f);
    EXPECT_EQ(target->getChildren().size(), 2u);
    harness.advance(0.4f);
    EXPECT_EQ(target->getChildren().size(), 2u);
    harness.advance(0.06f);
    ASSERT_EQ(target->getChildren().size(), 3u);
    auto* moved = dynamic_cast<engine::Sprite*>(target->getChildren()[1]);
    ASSERT_NE(moved, nullptr);
    EXPECT_FLOAT_EQ(moved->getScale(), 60.0f / 72);
    const engine::SpriteFrame* white = engine::SpriteFrameCache::shared().getSpriteFrameByName("block/list_white.png");
    // A sprite's colour multiplies its texture, so the white frame is what lets the picture's
    // colour show unchanged.
    EXPECT_EQ(moved->getTextureRect(), white->getRect());
    // Block (1, 0) at board cell (4, 2) takes the picture's colour at (14, 7).
    EXPECT_EQ(moved->getColor(), engine::Color3B(0xFF, 0x10, 0x20));
    auto* first = dynamic_cast<engine::Sprite*>(target->getChildren()[0]);
    // Block (0, 0) maps to (13, 7), which was never given a colour, so it comes out black.
    EXPECT_EQ(first->getColor(), engine::Color3B(0, 0, 0));
}

} // namespace
