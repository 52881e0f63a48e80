// One frame of a text bubble pointing at a target and of a batch node with two live sprites. Set
// TESSERA_RENDER_DIR to a folder to keep the frame as a PNG for a look.
#include "support/OffscreenPixelTest.h"

#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"

#include "framework/anim/LiveSprite.h"
#include "framework/anim/LiveSpriteBatchNode.h"
#include "framework/widgets/TextBubble.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Works on real pixels: the fixture builds its own two-colour atlas, so the colours expected from
// the sprites are known exactly. It also changes the shared search paths, frame cache and texture
// cache, and TearDown has to undo all of that for the tests that follow.
class TextBubbleRenderTest : public testsupport::OffscreenPixelTest {
protected:
    void SetUp() override {
        OffscreenPixelTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be checked again
        // here before anything is loaded.
        if (IsSkipped()) {
            return;
        }
        engine::FileUtils::shared().setSearchPaths({TESSERA_BUILD_RESOURCE_DIR "/", TESSERA_SOURCE_DIR "/resources/"});
        ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist"));
        // A 16 x 8 atlas: red on the left half, green on the right, one frame each.
        std::vector<uint8_t> px;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                px.insert(px.end(), {uint8_t(x < 8 ? 255 : 0), uint8_t(x < 8 ? 0 : 255), 0, 255});
            }
        }
        engine::RefPtr<engine::Image> image(new engine::Image());
        // The RefPtr holds its own reference, so dropping the one from new leaves it as sole owner
        // and the image goes away with it.
        image->release();
        ASSERT_TRUE(image->initWithRawData(px.data(), px.size(), 16, 8, engine::PixelFormat::RGBA8888));
        engine::Texture* atlas = engine::TextureCache::shared().addImage(image.get(), "render:live_atlas");
        // Nearest sampling keeps red and green from blending where the halves meet when the
        // sprites are scaled up.
        atlas->setAliasTexParameters();
        auto& frames = engine::SpriteFrameCache::shared();
        frames.addSpriteFrame(engine::SpriteFrame::createWithTexture(atlas, engine::Rect(0, 0, 8, 8)), "live_red.png");
        frames.addSpriteFrame(engine::SpriteFrame::createWithTexture(atlas, engine::Rect(8, 0, 8, 8)),
                              "live_green.png");
    }
    // GoogleTest runs this after a skipped SetUp too, so the removals may meet names that were
    // never added.
    void TearDown() override {
        auto& frames = engine::SpriteFrameCache::shared();
        frames.removeSpriteFrameByName("live_red.png");
        frames.removeSpriteFrameByName("live_green.png");
        frames.removeSpriteFramesFromFile("res/main.plist");
        engine::TextureCache::shared().removeTextureForKey("render:live_atlas");
        engine::FileUtils::shared().setSearchPaths(m_paths);
    }

    // Initialised when the fixture is constructed, before SetUp replaces the paths, so it holds
    // the ones to restore.
    std::vector<std::string> m_paths = engine::FileUtils::shared().getSearchPaths();
};

TEST_F(TextBubbleRenderTest, BubblePointsAtItsTargetAndLiveSpritesDrawTheirFrames) {
    engine::ColorLayer* targetNode = engine::ColorLayer::create({40, 90, 220, 255}, 60, 24);
    targetNode->setPosition(70, 30);
    scene->addChild(targetNode);
    mtui::TextBubble* bubble = mtui::TextBubble::create("Tap here", 18);
    ASSERT_NE(bubble, nullptr);
    bubble->showOnTop(targetNode);

    // The batch is created from the red frame, and the green one fits as well because both are cut
    // from the same atlas.
    tessera::LiveSpriteBatchNode* batch = tessera::LiveSpriteBatchNode::create("live_red.png");
    ASSERT_NE(batch, nullptr);
    batch->setPosition(100, 160);
    scene->addChild(batch);
    const struct {
        const char* frame;
        float x;
    } kSprites[] = {{"live_red.png", -30}, {"live_green.png", 30}};
    for (const auto& s : kSprites) {
        LiveSprite* sprite = LiveSprite::create();
        sprite->setSpriteFrame(s.frame);
        // An 8-unit frame becomes 32 units wide, so the pixels tested at the sprite centres lie
        // well inside the colour.
        sprite->setScale(4);
        sprite->setPosition(s.x, 0);
        batch->addChild(sprite);
        EXPECT_TRUE(sprite->checkSpriteFrameInBatch(s.frame));
    }
    harness.advance(0.2f); // past the fade-in

    if (const char* dir = std::getenv("TESSERA_RENDER_DIR")) {
        EXPECT_TRUE(harness.captureFrame()->saveToFile(std::string(dir) + "/text_bubble_live_sprites.png"));
    }
    // The batch stands at x = 100 and the sprites at -30 and 30 inside it, which puts their
    // centres at 70 and 130.
    expectPixel("red live sprite", {70, 160}, {255, 0, 0, 255});
    expectPixel("green live sprite", {130, 160}, {0, 255, 0, 255});
    expectPixel("target", {100, 34}, {40, 90, 220, 255});
    // The arrow sits between the target's top edge and the bubble, on the target's centre line.
    const engine::Vec2 arrow = bubble->convertToWorldSpace(bubble->getArrow()->getPosition());
    // The target starts at x = 70 and is 60 wide, so its centre line is at 100.
    EXPECT_FLOAT_EQ(arrow.x, 100);
    const Rgba arrowPixel = harness.pixelAt(arrow);
    EXPECT_GT(arrowPixel.r + arrowPixel.g + arrowPixel.b, 0) << "the arrow is drawn";
    // 20 units to the left is still above the target, which begins at 70, so this samples the gap
    // between target and bubble. A sum of 0 means the black background.
    const Rgba gapLeft = harness.pixelAt({arrow.x - 20, arrow.y});
    EXPECT_EQ(gapLeft.r + gapLeft.g + gapLeft.b, 0) << "beside the arrow the background shows";
}

} // namespace
