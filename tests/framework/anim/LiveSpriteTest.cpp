/*
 * Checks sprites and batch nodes that can be pointed at either a cached sprite frame or an image
 * file by name. Batch membership is decided by texture: a frame counts as inside when it shares
 * the batch's texture and the sprite is in the batch. A batch hands its texture down to nested
 * live sprites, and removal takes it back. The fixture registers a small atlas in the shared
 * caches and changes the search paths, then undoes both.
 */
#include "framework/anim/LiveSprite.h"

#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Printers.h"

#include "framework/anim/LiveSpriteBatchNode.h"
#include "framework/fixtures/Pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tessera::LiveSpriteBatchNode;

constexpr const char* kImage = "res/board_mask.png";

// A 16 x 8 atlas with two frames: "live_left.png" (whole) and "live_right.png" (trimmed, offset (1, 2)).
class LiveSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/"});
        scene = harness.runScene(engine::Scene::create());
        std::vector<uint8_t> px(16u * 8u * 4u, 255);
        engine::RefPtr<engine::Image> image(new engine::Image());
        image->release();
        ASSERT_TRUE(image->initWithRawData(px.data(), px.size(), 16, 8, engine::PixelFormat::RGBA8888));
        // The texture cache holds it under this key; the raw pointer is meant to be used until
        // TearDown removes the key.
        atlas = engine::TextureCache::shared().addImage(image.get(), "live:atlas");
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
        frames.addSpriteFrame(engine::SpriteFrame::createWithTexture(atlas, engine::Rect(0, 0, 8, 8)), "live_left.png");
        // 6 by 6 pixels cut from an 8 by 8 original; the offset (1, 2) shifts the trimmed picture
        // back to where it sat.
        frames.addSpriteFrame(engine::SpriteFrame::createWithTexture(atlas, engine::Rect(8, 0, 6, 6), false,
                                                                     engine::Vec2(1, 2), engine::Size(8, 8)),
                              "live_right.png");
    }
    void TearDown() override {
        // By name, so that frames SetUp did not file, such as the one from elsewhere, are left
        // alone.
        engine::SpriteFrameCache::shared().removeSpriteFrameByName("live_left.png");
        engine::SpriteFrameCache::shared().removeSpriteFrameByName("live_right.png");
        engine::TextureCache::shared().removeTextureForKey("live:atlas");
        engine::FileUtils::shared().setSearchPaths(m_paths);
    }

    // Read while the fixture is constructed, before SetUp replaces the paths, so TearDown can put
    // the old ones back.
    std::vector<std::string> m_paths = engine::FileUtils::shared().getSearchPaths();
    fixtures::FramePicture elsewhere{"live_elsewhere.png", 4, 4}; // a frame of another texture
    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
    engine::Texture* atlas = nullptr;
};

TEST_F(LiveSpriteTest, SetSpriteFrameShowsAWholeFileOrAFrame) {
    LiveSprite* sprite =
        LiveSprite::createWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName("live_right.png"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getOffsetPosition(), engine::Vec2(1, 2));

    // Going to a whole file has to reset the rectangle and the offset as well; a leftover (1, 2)
    // would shift the full picture.
    sprite->setSpriteFrame(kImage);
    engine::Texture* file = engine::TextureCache::shared().addImage(kImage);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(sprite->getTexture(), file);
    EXPECT_EQ(sprite->getTextureRect(), engine::Rect(engine::Vec2(), file->getContentSize()));
    EXPECT_EQ(sprite->getOffsetPosition(), engine::Vec2());

    sprite->setSpriteFrame("live_right.png");
    EXPECT_EQ(sprite->getTexture(), atlas);
    EXPECT_EQ(sprite->getTextureRect(), engine::Rect(8, 0, 6, 6));
    EXPECT_EQ(sprite->getOffsetPosition(), engine::Vec2(1, 2));

    engine::testing::LogCapture log;
    sprite->setSpriteFrame("nothing.png");
    EXPECT_EQ(sprite->getTexture(), atlas) << "an unknown name leaves the sprite as it was";
}

TEST_F(LiveSpriteTest, FramesAreInTheBatchOnlyOnItsTextureAndWhileInIt) {
    LiveSpriteBatchNode* batch = LiveSpriteBatchNode::create("live_left.png");
    ASSERT_NE(batch, nullptr);
    scene->addChild(batch);
    LiveSprite* sprite = LiveSprite::createWithTexture(atlas, engine::Rect(0, 0, 8, 8));
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->checkSpriteFrameInBatch("live_left.png")) << "in no batch yet";
    batch->addChild(sprite, 2);

    // The two atlas frames share the batch's texture, live_elsewhere.png exists on another one,
    // and none.png is not filed at all.
    const struct {
        const char* name;
        bool inBatch;
    } kCases[] = {
        {"live_left.png", true}, {"live_right.png", true}, {"live_elsewhere.png", false}, {"none.png", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sprite->checkSpriteFrameInBatch(c.name), c.inBatch);
        EXPECT_EQ(batch->checkSpriteFrameInBatch(c.name), c.inBatch);
    }
    // The batch may hold the last reference, so this one keeps the sprite alive for the check
    // after its removal; the release pairs with it.
    sprite->retain();
    sprite->removeFromParent();
    EXPECT_FALSE(sprite->checkSpriteFrameInBatch("live_left.png"));
    sprite->release();
}

TEST_F(LiveSpriteTest, NestedLiveSpritesInheritTheBatchTexture) {
    LiveSpriteBatchNode* batch = LiveSpriteBatchNode::create("live_left.png");
    ASSERT_NE(batch, nullptr);
    LiveSprite* parent = LiveSprite::create();
    batch->addChild(parent);
    // Held by a RefPtr because it is removed from its parent below and used afterwards.
    const engine::RefPtr<LiveSprite> child = LiveSprite::create(kImage);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getFileName(), kImage);
    parent->addChild(child.get(), 0, "child");
    // Its own picture comes from a different file; what it gets through parent is the atlas of the
    // batch two levels up.
    EXPECT_EQ(child->getBatchTexture(), atlas);
    parent->addChild(engine::Sprite::create(kImage)); // other kinds are added unchanged
    EXPECT_EQ(parent->getChildrenCount(), 2u);

    child->removeFromParent();
    EXPECT_EQ(child->getBatchTexture(), nullptr);
    // Outside a batch a LiveSprite hands nothing down.
    const engine::RefPtr<LiveSprite> loose = LiveSprite::create();
    child->addChild(loose.get());
    EXPECT_EQ(loose->getBatchTexture(), nullptr);
}

TEST_F(LiveSpriteTest, BatchNodeNeedsAFrameOrAFile) {
    LiveSpriteBatchNode* fromFile = LiveSpriteBatchNode::create(kImage);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getTexture(), engine::TextureCache::shared().addImage(kImage));
    engine::testing::LogCapture log;
    // With neither a frame nor a file there is no texture to batch on, so creation fails with null
    // and a message giving the name.
    EXPECT_EQ(LiveSpriteBatchNode::create("none.png"), nullptr);
    EXPECT_TRUE(log.contains("LiveSpriteBatchNode: 'none.png' is neither a sprite frame nor an image file"));
    EXPECT_EQ(LiveSprite::createWithSpriteFrame(nullptr), nullptr);
}

} // namespace
