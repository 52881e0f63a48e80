/*
 * Checks Avatar nodes in two ways: by their properties in a running scene, and by pixels in a
 * captured frame. The property tests share a fixture that points the avatar base URL at a loopback
 * server, so a picture that is fetched rather than found among the packaged files shows up as a
 * recorded request. Both kinds of test call loadArt before they make an Avatar, because packaged
 * pictures are named relative to the search paths it sets.
 */
#include "social/Avatar.h"
#include "support/KeepFrame.h"

#include "support/OffscreenPixelTest.h"
#include "support/PngBytes.h"

#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/MainThreadWait.h"
#include "engine/testing/TempDir.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "services/net/UrlImageLoader.h"
#include "services/net/UrlSprite.h"

#include "social/AccountStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using engine::testing::LoopbackReply;
using engine::testing::LoopbackServer;
using tessera::UrlSprite;

void loadArt() {
    // Sets the search list before the plist is read: res/main.plist is a relative name and is
    // looked up in these two folders.
    engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/", TESSERA_BUILD_RESOURCE_DIR "/"});
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
}

class AvatarTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadArt();
        // Before the account store registers its packaged folder with the loader.
        kAvatarBaseUrl = server.url("/common/");
        scene = engine::Scene::create();
        harness.runScene(scene.get());
    }

    // Members are destroyed in reverse order: the server first, then this reference to the scene,
    // then the harness that ran the scene.
    engine::testing::TempDir dir;
    engine::testing::Harness harness;
    engine::RefPtr<engine::Scene> scene;
    LoopbackServer server;
};

TEST_F(AvatarTest, IsARoundedPortraitWithAFrameAbove) {
    Avatar* avatar = tessera::make<Avatar>(scene.get(), "");
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->getContentSize(), engine::Size(108, 108));
    EXPECT_FLOAT_EQ(avatar->getAlphaThreshold(), 0.5f);
    // The stretchable middle of the stencil is 2 by 2 and begins 15 in from the corner, so the
    // rounded corners keep their shape when the sprite is stretched to 108 by 108.
    auto* stencil = dynamic_cast<engine::Scale9Sprite*>(avatar->getStencil());
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil->getContentSize(), engine::Size(108, 108));
    EXPECT_EQ(stencil->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(stencil->getCapInsets(), engine::Rect(15, 15, 2, 2));
    ASSERT_NE(avatar->getImage(), nullptr) << "made by the first setAvatar, even an empty one";
    EXPECT_EQ(avatar->getImage()->getPosition(), engine::Vec2(54, 54));
    EXPECT_EQ(avatar->getImage()->getBox(), engine::Size(108, 108));
    bool framed = false;
    // The frame is found by its traits among the children: a Scale9Sprite at z-order 10, centred
    // at 108 / 2 = 54.
    for (engine::Node* child : avatar->getChildren()) {
        framed = framed || (dynamic_cast<engine::Scale9Sprite*>(child) != nullptr && child->getLocalZOrder() == 10 &&
                            child->getPosition() == engine::Vec2(54, 54));
    }
    EXPECT_TRUE(framed);
}

TEST_F(AvatarTest, EveryDefaultAvatarShowsFromThePackagedFolder) {
    const auto& defaults = AccountStore::shared()->defaultAvatars;
    ASSERT_EQ(defaults.size(), 16u);
    // File numbers start at 1, so index 0 must load img_portrait_1.png and index 15
    // img_portrait_16.png. Loaded is expected with no wait in between, so the picture has to be
    // there as soon as the node is made.
    for (size_t i = 0; i < defaults.size(); ++i) {
        SCOPED_TRACE(defaults[i]);
        Avatar* avatar = tessera::make<Avatar>(scene.get(), defaults[i]);
        ASSERT_NE(avatar, nullptr);
        UrlSprite* image = avatar->getImage();
        EXPECT_EQ(image->getState(), UrlSprite::Loaded);
        EXPECT_EQ(image->getLoadedImage(), "res/avatar/img_portrait_" + std::to_string(i + 1) + ".png");
    }
    // The defaults are built on the avatar base URL, so an empty request list shows that they were
    // mapped to packaged files instead of being downloaded.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AvatarTest, SetAvatarLoadsAStringOnceAndKeepsThePictureForTheEmptyOne) {
    server.setReply("/fb/face.png", LoopbackReply::make(200, testsupport::flatPngBytes(54, 54)));
    const std::string url = server.url("/fb/face.png");
    Avatar* avatar = tessera::make<Avatar>(scene.get(), "");
    avatar->setAvatar(url);
    // Repeated while the first load may still be under way; the request count below shows that it
    // starts no second download.
    avatar->setAvatar(url);
    // Waits for any state but Loading, so a failed load ends the wait too and is caught by the
    // next check.
    ASSERT_TRUE(
        engine::testing::runMainThreadUntil([&] { return avatar->getImage()->getState() != UrlSprite::Loading; }));
    EXPECT_EQ(avatar->getImage()->getState(), UrlSprite::Loaded);
    // The picture is 54 wide and the box 108, so it is scaled by 108 / 54 = 2.
    EXPECT_FLOAT_EQ(avatar->getImage()->getScale(), 2.0f);
    avatar->setAvatar(url);
    // An empty string must not clear the node: URL, state and picture stay those of the last real
    // string.
    avatar->setAvatar("");
    EXPECT_EQ(avatar->getImage()->getUrl(), url);
    EXPECT_EQ(avatar->getImage()->getState(), UrlSprite::Loaded);
    EXPECT_EQ(server.requests().size(), 1u);

    avatar->setAvatar("res/avatar/img_portrait_7.png");
    EXPECT_EQ(avatar->getImage()->getLoadedImage(), "res/avatar/img_portrait_7.png") << "a packaged name at once";
    Avatar* local = tessera::make<Avatar>(scene.get(), "res/avatar/img_portrait_8.png");
    EXPECT_EQ(local->getImage()->getState(), UrlSprite::Loaded) << "also as the first string";
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(AvatarTest, TheLayoutElementMakesOne) {
    // The root is never added to a scene, so this reference is what keeps the tree alive during
    // the checks.
    engine::RefPtr<engine::Node> root(engine::Node::create());
    root->setContentSize({300, 300});
    ASSERT_NE(tessera::makeNodeWithXmlData(
                  root.get(), R"(<Container size="300,300"><Avatar id="avatar" pos="150,150"/></Container>)", nullptr),
              nullptr);
    Avatar* avatar = tessera::findChildById<Avatar>(root.get(), "avatar");
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->getAvatar(), "");
    EXPECT_EQ(avatar->getContentSize(), engine::Size(108, 108));
}

// A 108 x 108 avatar of a flat picture over black: the picture in the middle, the corners cut away by the
// stencil, the white frame ring above the picture. Kept as avatar.png in TESSERA_RENDER_DIR.
class AvatarRenderTest : public testsupport::OffscreenPixelTest {};

TEST_F(AvatarRenderTest, ThePictureIsCutRoundUnderTheFrame) {
    loadArt();
    engine::testing::TempDir dir;
    ASSERT_TRUE(testsupport::writeFlatPng(dir.file("flat.png"), 108, 108, {40, 90, 220, 255}));
    Avatar* avatar = tessera::make<Avatar>(scene.get(), "flat.png");
    ASSERT_NE(avatar, nullptr);
    avatar->setPosition(46, 46); // spans 46 to 154
    harness.step(0);

    engine::Image* frame = harness.captureFrame();
    ASSERT_NE(frame, nullptr);
    testsupport::keepFrame(frame, "avatar");
    expectPixel("centre", {100, 100}, {40, 90, 220, 255});
    expectPixel("inside the ring", {100, 130}, {40, 90, 220, 255});
    // Each point lies 2 units inside the square on both axes (46 + 2 = 48, 154 - 2 = 152). An
    // uncut picture would be blue here, so black shows that the stencil removed the corner.
    for (engine::Vec2 corner :
         {engine::Vec2(48, 48), engine::Vec2(152, 48), engine::Vec2(48, 152), engine::Vec2(152, 152)}) {
        expectPixel("corner", corner, {0, 0, 0, 255});
    }
    // At y 49, 3 units above the lower edge, picture and ring overlap; white means that the ring
    // is drawn last.
    expectPixel("frame ring, above the picture", {100, 49}, {255, 255, 255, 255});
    expectPixel("outside", {20, 20}, {0, 0, 0, 255});
}

} // namespace
