/*
 * Drives sprites that show a picture from a URL against a loopback server, and checks their state,
 * texture and scale and what stays in the file and texture caches. The fixture supplies a running
 * scene, a temporary folder of small flat pictures and a server whose replies each test sets. A
 * typical test gives a sprite a URL, calls settle() to run the main thread until the loader has
 * answered, and then reads the sprite. The loader and the caches are shared singletons, so what
 * one test leaves there can reach the next.
 */
#include "services/net/UrlSprite.h"

#include "support/PngBytes.h"

#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/MainThreadWait.h"
#include "engine/testing/TempDir.h"

#include "framework/util/Md5.h"
#include "services/net/FileCache.h"
#include "services/net/RoundUrlSprite.h"
#include "services/net/UrlImageLoader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::testing::LoopbackReply;
using engine::testing::LoopbackServer;
using tessera::FileCache;
using tessera::RoundUrlSprite;
using tessera::UrlImageLoader;
using tessera::UrlSprite;

class UrlSpriteTest : public ::testing::Test {
protected:
    // The loader outlives a test, so a built-in cache mapping or a callback left in it would carry
    // over; both are cleared before anything loads.
    void SetUp() override {
        engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/"});
        UrlImageLoader::getInstance()->setBuiltinCache("", "");
        UrlImageLoader::getInstance()->setBuiltinCacheCallback(nullptr);
        scene = engine::Scene::create();
        harness.runScene(scene.get());
        ASSERT_TRUE(testsupport::writeFlatPng(dir.file("spinner.png"), 16, 16, {255, 255, 255, 255}));
        ASSERT_TRUE(testsupport::writeFlatPng(dir.file("broken.png"), 16, 16, {255, 0, 0, 255}));
        ASSERT_TRUE(testsupport::writeFlatPng(dir.file("holder.png"), 30, 30, {0, 0, 255, 255}));
    }

    /// Serves a picture of that size at path; returns its URL.
    std::string picture(const std::string& path, int width, int height, double delay = 0) {
        server.setReply(path, LoopbackReply::make(200, testsupport::flatPngBytes(width, height), {}, delay));
        return server.url(path);
    }
    // A download is stored under the MD5 of its URL, and the texture cache uses the same full path
    // as its key. The result therefore serves for checks on disk and for TextureCache lookups.
    static std::string cacheFile(const std::string& url) {
        return FileCache::getImages()->getFullName(tessera::computeMD5Hex(url));
    }
    /// Waits until the loader has answered every request for url made so far: it answers in request order.
    static bool settle(const std::string& url) {
        bool answered = false;
        // Call this after the sprite's own setUrl(), or the flag could be set before the sprite
        // has its answer. It causes no extra download while the first is pending: tests that count
        // requests still see one.
        UrlImageLoader::getInstance()->loadUrl(url, [&](bool, const std::string&) { answered = true; });
        return engine::testing::runMainThreadUntil([&] { return answered; });
    }
    // The scene owns the sprite after addChild(), so the raw pointer is good only while the sprite
    // stays there. A test that removes the sprite and reads it afterwards must hold its own
    // RefPtr.
    UrlSprite* sprite(float side = 100) {
        UrlSprite* made = UrlSprite::create({side, side}, "");
        scene->addChild(made);
        return made;
    }

    // Members are destroyed from last to first: the server goes before the scene, the scene is
    // released while the harness still exists, and the folder goes last.
    engine::testing::TempDir dir;
    engine::testing::Harness harness;
    engine::RefPtr<engine::Scene> scene;
    LoopbackServer server;
};

TEST_F(UrlSpriteTest, SetUrlIgnoresTheCurrentUrlAndTheEmptyText) {
    const std::string url = picture("/a.png", 10, 10);
    UrlSprite* s = sprite();
    s->setUrl(url);
    EXPECT_EQ(s->getState(), UrlSprite::Loading);
    s->setUrl(url);
    ASSERT_TRUE(settle(url));
    EXPECT_EQ(s->getState(), UrlSprite::Loaded);
    EXPECT_EQ(server.requests().size(), 1u);
    engine::Texture* shown = s->getTexture();
    // Neither call may reset the sprite, so the texture pointer, the URL and the state are
    // compared with what they were.
    s->setUrl(url);
    s->setUrl("");
    EXPECT_EQ(s->getTexture(), shown);
    EXPECT_EQ(s->getUrl(), url);
    EXPECT_EQ(s->getState(), UrlSprite::Loaded);
}

// There is no settle() here because a packaged file is shown within setUrl() itself. The picture
// is 108 pixels wide and the box 54, hence the scale 54 / 108 = 0.5.
TEST_F(UrlSpriteTest, APackagedNameShowsAtOnce) {
    UrlSprite* s = sprite(54);
    s->setUrl("res/avatar/img_portrait_2.png");
    EXPECT_EQ(s->getState(), UrlSprite::Loaded);
    EXPECT_EQ(s->getLoadedImage(), "res/avatar/img_portrait_2.png");
    EXPECT_EQ(s->getUrl(), "");
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 108);
    EXPECT_FLOAT_EQ(s->getScale(), 0.5f);
    EXPECT_TRUE(server.requests().empty());
}

// A then B: only B is ever shown, whichever answer arrives first.
TEST_F(UrlSpriteTest, TheLaterUrlWinsWhateverOrderTheAnswersArrive) {
    struct Case {
        const char* name;
        double delayA;
        double delayB;
    };
    const Case kCases[] = {{"A answers last", 0.3, 0}, {"B answers last", 0, 0.3}};
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Fresh names for each case. With the same URLs, the second case could find the files
        // stored by the first, and the delays would no longer decide the order.
        const std::string tag = std::to_string(n++);
        const std::string a = picture("/a" + tag + ".png", 40, 20, c.delayA);
        const std::string b = picture("/b" + tag + ".png", 20, 40, c.delayB);
        UrlSprite* s = sprite();
        s->setUrl(a);
        s->setUrl(b);
        // The answer that lost is awaited too, so a late A has had its chance to overwrite B
        // before the checks.
        ASSERT_TRUE(settle(a));
        ASSERT_TRUE(settle(b));
        EXPECT_EQ(s->getState(), UrlSprite::Loaded);
        EXPECT_EQ(s->getUrl(), b);
        EXPECT_EQ(s->getLoadedImage(), cacheFile(b));
        ASSERT_NE(s->getTexture(), nullptr);
        EXPECT_EQ(s->getTexture(), engine::TextureCache::shared().getTextureForKey(cacheFile(b)));
        EXPECT_EQ(engine::TextureCache::shared().getTextureForKey(cacheFile(a)), nullptr) << "A never loaded";
    }
}

TEST_F(UrlSpriteTest, ThePictureIsScaledToFitTheBox) {
    struct Case {
        int width;
        int height;
        float scale;
    };
    // The scale is the smaller of 100 / width and 100 / height: 100 x 400 gives min(1, 0.25) =
    // 0.25. Small pictures are enlarged: 50 x 25 gives min(2, 4) = 2.
    const Case kCases[] = {{200, 100, 0.5f}, {100, 400, 0.25f}, {50, 25, 2.0f}, {100, 100, 1.0f}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::string url =
            picture("/p" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png", c.width, c.height);
        UrlSprite* s = sprite(100);
        s->setUrl(url);
        ASSERT_TRUE(settle(url));
        EXPECT_EQ(s->getState(), UrlSprite::Loaded);
        EXPECT_FLOAT_EQ(s->getScale(), c.scale);
        // The texture rectangle keeps the picture's own width, so the fit comes from the node's
        // scale and not from cropping.
        EXPECT_FLOAT_EQ(s->getTextureRect().size.width, static_cast<float>(c.width));
    }
}

// A broken file of the cache is deleted so that the next load downloads it again; a packaged one is not ours.
TEST_F(UrlSpriteTest, ABrokenCachedFileIsDeletedAndAPackagedOneIsKept) {
    engine::testing::LogCapture quiet;
    const std::string cached = server.url("/broken.png");
    ASSERT_TRUE(engine::FileUtils::shared().createDirectory(FileCache::getImages()->getFolder()));
    // Planted under the name a download of this URL would get, so the loader takes it for an
    // earlier download and sends no request.
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile("not a picture", cacheFile(cached)));
    UrlSprite* s = sprite();
    s->setUrl(cached);
    EXPECT_EQ(s->getState(), UrlSprite::Failed) << "a cached file answers at once";
    // A failure empties the URL. Since setUrl() ignores the URL it already holds, this is what
    // lets the same address be tried again.
    EXPECT_EQ(s->getUrl(), "");
    EXPECT_FALSE(engine::FileUtils::shared().isFileExist(cacheFile(cached)));
    EXPECT_TRUE(server.requests().empty());

    ASSERT_TRUE(engine::FileUtils::shared().createDirectory(dir.file("pack")));
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile("not a picture", dir.file("pack/bad.png")));
    // Maps URLs under /common/ to files under pack/, so /common/bad.png is read from pack/bad.png.
    // The mapping stays in the singleton until the next SetUp() clears it.
    UrlImageLoader::getInstance()->setBuiltinCache(server.url("/common/"), "pack/");
    UrlSprite* packaged = sprite();
    packaged->setUrl(server.url("/common/bad.png"));
    EXPECT_EQ(packaged->getState(), UrlSprite::Failed);
    EXPECT_TRUE(engine::FileUtils::shared().isFileExist(dir.file("pack/bad.png")));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(UrlSpriteTest, TheFailureImageShowsHalfASecondAfterTheFailure) {
    engine::testing::LogCapture quiet;
    server.setReply("/missing.png", LoopbackReply::make(404, ""));
    const std::string url = server.url("/missing.png");
    UrlSprite* s = sprite();
    s->setLoadingImage("spinner.png");
    s->setFailedImage("broken.png");
    // With this centre the 30 x 30 picture has borders of 10 on each side; the middle stretches
    // until the placeholder is as wide as the box.
    s->setScale9PlaceHolder("holder.png", engine::Rect(10, 10, 10, 10));
    s->setUrl(url);
    ASSERT_NE(s->getLoadingNode(), nullptr);
    EXPECT_TRUE(s->getLoadingNode()->isVisible());
    harness.advance(0.5f);
    EXPECT_FLOAT_EQ(s->getLoadingNode()->getRotation(), 90.0f) << "180 degrees a second";
    ASSERT_NE(s->getScale9PlaceHolder(), nullptr);
    EXPECT_TRUE(s->getScale9PlaceHolder()->isVisible());
    EXPECT_EQ(s->getScale9PlaceHolder()->getContentSize().width, 100);

    ASSERT_TRUE(settle(url));
    EXPECT_EQ(s->getState(), UrlSprite::Failed);
    ASSERT_NE(s->getFailedNode(), nullptr);
    // The state is Failed at once, but the failure node exists only hidden so far. After 0.45 s
    // the spinner still shows; after 0.45 + 0.1 = 0.55 s the two have changed places.
    EXPECT_FALSE(s->getFailedNode()->isVisible());
    harness.advance(0.45f);
    EXPECT_FALSE(s->getFailedNode()->isVisible());
    EXPECT_TRUE(s->getLoadingNode()->isVisible());
    harness.advance(0.1f);
    EXPECT_TRUE(s->getFailedNode()->isVisible());
    EXPECT_FALSE(s->getLoadingNode()->isVisible());
    EXPECT_EQ(s->getLoadingNode()->getNumberOfRunningActions(), 0u) << "the spinner stops";
    EXPECT_TRUE(s->getScale9PlaceHolder()->isVisible());

    // A later success hides what the failure showed.
    s->setUrl(picture("/missing.png", 10, 10));
    // The address is the same as before: picture() replaced the 404 reply on that path, and the
    // sprite took the URL again because the failure had emptied it.
    ASSERT_TRUE(settle(url));
    EXPECT_EQ(s->getState(), UrlSprite::Loaded);
    EXPECT_FALSE(s->getFailedNode()->isVisible());
    EXPECT_FALSE(s->getLoadingNode()->isVisible());
    EXPECT_FALSE(s->getScale9PlaceHolder()->isVisible());
}

// The pending load holds the sprite; when it ends after the sprite left, the result changes nothing.
TEST_F(UrlSpriteTest, LeavingTheSceneDuringALoadMakesItsResultChangeNothing) {
    engine::testing::LogCapture quiet;
    struct Case {
        const char* name;
        int status;
        bool keep;
    };
    const Case kCases[] = {
        {"success, sprite kept", 200, true},
        {"failure, sprite kept", 404, true},
        {"success, sprite gone", 200, false},
        {"failure, sprite gone", 404, false},
    };
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/slow" + std::to_string(n++) + ".png";
        // Held until the sprite has left: the answer comes after that, however slow the machine.
        server.setReply(
            path, LoopbackReply::heldUntilRelease(LoopbackReply::make(c.status, testsupport::flatPngBytes(10, 10))));
        const std::string url = server.url(path);
        engine::RefPtr<UrlSprite> s(sprite());
        s->setUrl(url);
        s->removeFromParent();
        EXPECT_EQ(s->getUrl(), "");
        // Read only in the cases that keep a reference. In the others the sprite may be gone once
        // the load lets go, so they pass by getting through the late answer.
        UrlSprite* raw = s.get();
        if (!c.keep) {
            s = nullptr;
        }
        harness.step(); // the frame's pool lets go: the load (and the test, when kept) holds it now
        server.releaseHangs();
        ASSERT_TRUE(settle(url));
        if (c.keep) {
            // Loading is the state it had when it left; neither the picture nor the 404 may move
            // it on.
            EXPECT_EQ(raw->getState(), UrlSprite::Loading);
            EXPECT_EQ(raw->getTexture(), nullptr);
            EXPECT_EQ(raw->getReferenceCount(), 1u) << "the load let go of it";
        }
    }
}

TEST_F(UrlSpriteTest, APlaceholderAfterTheLoadIsIgnored) {
    const std::string url = picture("/a.png", 10, 10);
    UrlSprite* s = sprite();
    s->setPlaceHolder("holder.png");
    // The key is the full path in the temporary folder, though the sprite was given the bare name.
    // The node stays 100 wide although the picture is 30.
    EXPECT_EQ(s->getTexture(), engine::TextureCache::shared().getTextureForKey(dir.file("holder.png")));
    EXPECT_FLOAT_EQ(s->getContentSize().width, 100);
    s->setUrl(url);
    ASSERT_TRUE(settle(url));
    engine::Texture* shown = s->getTexture();
    s->setPlaceHolder("holder.png");
    EXPECT_EQ(s->getTexture(), shown);
    EXPECT_EQ(s->getLoadedImage(), cacheFile(url));
}

// A picture that two sprites show stays cached until both have left.
TEST_F(UrlSpriteTest, ASharedPictureStaysCachedUntilBothSpritesHaveLeft) {
    const std::string url = picture("/shared.png", 10, 10);
    UrlSprite* first = sprite();
    UrlSprite* second = sprite();
    first->setUrl(url);
    second->setUrl(url);
    ASSERT_TRUE(settle(url));
    ASSERT_NE(first->getTexture(), nullptr);
    EXPECT_EQ(first->getTexture(), second->getTexture());
    EXPECT_EQ(server.requests().size(), 1u);

    // The first sprite to leave must not evict the texture, even after a frame has passed. The
    // last one evicts it within removeFromParent(): no step lies between that call and the check.
    first->removeFromParent();
    harness.step();
    EXPECT_NE(engine::TextureCache::shared().getTextureForKey(cacheFile(url)), nullptr);
    second->removeFromParent();
    EXPECT_EQ(engine::TextureCache::shared().getTextureForKey(cacheFile(url)), nullptr);
}

class RoundUrlSpriteTest : public UrlSpriteTest {};

TEST_F(RoundUrlSpriteTest, TheClipFollowsTheContentWidth) {
    struct Case {
        engine::Size size;
        float scale;
        unsigned segments;
    };
    // The picture is 50 x 50; the clip is the node's size plus 2 points on each side.
    const Case kCases[] = {{{100, 100}, 104.0f / 50, 104}, {{100, 40}, 44.0f / 50, 104}, {{40, 100}, 44.0f / 50, 44}};
    // The picture's scale follows the shorter side, the circle follows the width. For 100 x 40 the
    // clip is 104 x 44: the scale is 44 / 50, while the radius is 104 / 2 = 52, which makes 2 x 52
    // = 104 segments. For 40 x 100 the radius is 22, hence 44.
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.size.width) + " x " + std::to_string(c.size.height));
        ASSERT_TRUE(testsupport::writeFlatPng(dir.file("pic.png"), 50, 50, {0, 255, 0, 255}));
        engine::RefPtr<RoundUrlSprite> round(RoundUrlSprite::create(c.size, ""));
        engine::Sprite* picture = engine::Sprite::create("pic.png");
        engine::RefPtr<engine::ClippingNode> clip(round->createRoundSprite(picture));
        EXPECT_FLOAT_EQ(picture->getScale(), c.scale);
        EXPECT_FLOAT_EQ(picture->getPosition().x, (c.size.width + 4) / 2);
        EXPECT_FLOAT_EQ(picture->getPosition().y, (c.size.height + 4) / 2);
        // Starting 2 points outside the node puts the clip's centre on the node's: for width 100,
        // -2 + 104 / 2 = 50.
        EXPECT_EQ(clip->getPosition(), engine::Vec2(-2, -2));
        auto* stencil = dynamic_cast<engine::DrawNode*>(clip->getStencil());
        ASSERT_NE(stencil, nullptr);
        EXPECT_EQ(stencil->getTriangleCount(), c.segments) << "one per segment, 2 per point of radius";
    }
}

TEST_F(RoundUrlSpriteTest, TheBorderIsScaledFromTheBorderWidth) {
    ASSERT_TRUE(testsupport::writeFlatPng(dir.file("ring.png"), 50, 50, {255, 255, 255, 255}));
    RoundUrlSprite* round = RoundUrlSprite::create({100, 100}, "");
    scene->addChild(round);
    round->setBorderRes("ring.png");
    EXPECT_EQ(round->getBorderNode(), nullptr) << "no width yet";
    round->setBorderWidth(5);
    ASSERT_NE(round->getBorderNode(), nullptr);
    // The ring spans the node plus the border on both sides: (100 + 2 x 5) / 50 = 2.2, and with
    // width 10 it is (100 + 2 x 10) / 50 = 2.4.
    EXPECT_FLOAT_EQ(round->getBorderNode()->getScale(), 110.0f / 50);
    EXPECT_EQ(round->getBorderNode()->getLocalZOrder(), 1);
    EXPECT_EQ(round->getBorderNode()->getPosition(), engine::Vec2(50, 50));
    round->setBorderWidth(10);
    EXPECT_FLOAT_EQ(round->getBorderNode()->getScale(), 120.0f / 50);
    round->setBorderRes("ring.png");
    EXPECT_EQ(round->getChildrenCount(), 1u) << "a new resource replaces the border";
}

TEST_F(RoundUrlSpriteTest, AFailedLoadKeepsThePlaceholderAndASuccessReplacesIt) {
    engine::testing::LogCapture quiet;
    server.setReply("/gone.png", LoopbackReply::make(404, ""));
    RoundUrlSprite* round = RoundUrlSprite::create({60, 60}, "");
    scene->addChild(round);
    round->setPlaceHolder("holder.png");
    // Kept to compare by address: after the failed load it must be the very same node, not one
    // built anew.
    engine::ClippingNode* placeholder = round->getPlaceHolderNode();
    ASSERT_NE(placeholder, nullptr);
    round->displayUrl(server.url("/gone.png"));
    ASSERT_TRUE(settle(server.url("/gone.png")));
    EXPECT_EQ(round->getPlaceHolderNode(), placeholder);
    EXPECT_EQ(round->getImageNode(), nullptr);

    const std::string url = picture("/face.png", 30, 30);
    round->displayUrl(url);
    ASSERT_TRUE(settle(url));
    ASSERT_NE(round->getImageNode(), nullptr);
    EXPECT_EQ(round->getPlaceHolderNode(), nullptr);
    // One child means the placeholder was removed, not just hidden behind the picture.
    EXPECT_EQ(round->getChildrenCount(), 1u);
    round->setPlaceHolder("holder.png");
    EXPECT_EQ(round->getPlaceHolderNode(), nullptr) << "ignored once a picture shows";

    round->removeFromParent();
    harness.step();
    EXPECT_EQ(engine::TextureCache::shared().getTextureForKey(cacheFile(url)), nullptr) << "the release rule";
}

} // namespace
