/*
 * Builds RepeatSprites of several sizes from a 64 x 64 frame and checks the grid of child tiles
 * they produce. The fixture registers the frame before each test, because the sprite looks it up
 * by name when it is made. One test measures the tiles' bounding boxes, one counts draw calls for
 * a screenful, and one asks for a frame that is not there.
 */
#include "framework/widgets/RepeatSprite.h"

#include "WidgetFixtures.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "framework/scene/NodeTemplates.h"

#include <gtest/gtest.h>

namespace {

using engine::testing::Harness;

class RepeatSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        harness.runScene(scene.get());
        widget_fixtures::addFrame("tile64", 64, 64);
    }

    // The Null backend still reports draw calls, which AllTilesDrawInOneCall relies on.
    Harness harness{{750, 1334}, Harness::Backend::Null};
    engine::RefPtr<engine::Scene> scene;
};

TEST_F(RepeatSpriteTest, TilesFillTheSizeFromTheTopLeft) {
    struct Case {
        const char* name;
        engine::Size size;
        int columns;
        int rows;
        engine::Size content;
    };
    // Columns and rows round up: 200 / 64 = 3.125 gives 4 and 100 / 64 = 1.56 gives 2. The content
    // size stays as requested unless it is smaller than one tile.
    const Case kCases[] = {
        {"200 x 100", {200, 100}, 4, 2, {200, 100}},
        {"exact multiple", {128, 64}, 2, 1, {128, 64}},
        {"smaller than a tile grows to it", {10, 10}, 1, 1, {64, 64}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto* sprite = tessera::make<tessera::RepeatSprite>(scene.get(), std::string("tile64"), c.size);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), c.content);
        EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        ASSERT_EQ(sprite->getChildrenCount(), static_cast<size_t>(c.columns * c.rows));
        const engine::Node* firstTile = sprite->getChildren().front();
        // Positions are tile centres with y pointing up, so for a height of 100 the first tile
        // sits at (32, 68).
        EXPECT_EQ(firstTile->getPosition(), engine::Vec2(32, c.content.height - 32)) << "first tile at the top left";
        float right = 0;
        float bottom = c.content.height;
        for (const engine::Node* tile : sprite->getChildren()) {
            right = std::max(right, tile->getBoundingBox().getMaxX());
            bottom = std::min(bottom, tile->getBoundingBox().getMinY());
        }
        EXPECT_FLOAT_EQ(right, static_cast<float>(c.columns * 64));
        // Whole tiles may hang over the content: two rows under a height of 100 end at 100 - 128 =
        // -28.
        EXPECT_FLOAT_EQ(bottom, c.content.height - static_cast<float>(c.rows * 64));
        sprite->removeFromParent();
    }
}

// The size needs 12 x 21 = 252 tiles, all showing the same frame, so they can share one batch. The
// count is exact, so nothing else in the scene may draw.
TEST_F(RepeatSpriteTest, AllTilesDrawInOneCall) {
    ASSERT_NE(tessera::make<tessera::RepeatSprite>(scene.get(), std::string("tile64"), engine::Size(750, 1334)),
              nullptr);
    harness.step();
    EXPECT_EQ(harness.renderer()->getDrawCalls(), 1u);
}

TEST_F(RepeatSpriteTest, MissingFrameFailsToMake) {
    engine::testing::LogCapture log;
    EXPECT_EQ(tessera::make<tessera::RepeatSprite>(scene.get(), std::string("no-such-frame"), engine::Size(10, 10)),
              nullptr);
    EXPECT_TRUE(log.contains("no-such-frame"));
}

} // namespace
