#include "framework/zip/ZipResLoader.h"

#include "support/ZipWriter.h"

#include "engine/base/MainThread.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/MainThreadWait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tessera::ZipResLoader;

// Two frames of a 16 x 8 picture.
constexpr const char* kSheetPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>zip_left.png</key><dict>
      <key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict>
    <key>zip_right.png</key><dict>
      <key>frame</key><string>{{8,0},{8,8}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer></dict>
</dict></plist>)";

std::string picture(const engine::testing::Harness& harness, int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 200);
    engine::RefPtr<engine::Image> image(new engine::Image());
    image->release();
    EXPECT_TRUE(image->initWithRawData(px.data(), px.size(), w, h, engine::PixelFormat::RGBA8888));
    return testsupport::pngBytes(*image, (harness.getWritablePath() / "scratch.png").string());
}

class ZipResLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string png = picture(harness, 4, 2);
        const std::vector<uint8_t> packed = nlohmann::json::to_msgpack({{"level", 3}, {"name", "box"}});
        const std::string msgpack(packed.begin(), packed.end());
        ASSERT_TRUE(testsupport::writeZip(zipPath, {{"a.png", png},
                                                    {"b.PNG", png},
                                                    {"c.webp", "W"},
                                                    {"d.txt", "hello"},
                                                    {"dir/e.png", png},
                                                    {"dir/sub/f.jpg", "J"},
                                                    {"data.mp", msgpack},
                                                    {"cut.mp", msgpack.substr(0, msgpack.size() - 2)},
                                                    {"fake.png", "not a picture"},
                                                    {"sheet.png", picture(harness, 16, 8)},
                                                    {"sheet.plist", kSheetPlist},
                                                    {"orphan.png", png}}));
        loader = new ZipResLoader(zipPath);
        loader->release(); // the RefPtr holds it
    }
    void TearDown() override { engine::SpriteFrameCache::shared().removeSpriteFramesFromFile("sheet.plist"); }

    /// Drains the main-thread queue until `count` reaches `want`.
    static void waitFor(const int& count, int want) {
        ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return count >= want; }));
    }

    engine::testing::Harness harness;
    std::string zipPath = (harness.getWritablePath() / "res.zip").string();
    engine::RefPtr<ZipResLoader> loader;
};

TEST_F(ZipResLoaderTest, ListsImagesBySuffixCaseSensitivelyInArchiveOrder) {
    EXPECT_EQ(loader->listImageFiles(), (std::vector<std::string>{"a.png", "c.webp", "dir/e.png", "dir/sub/f.jpg",
                                                                  "fake.png", "sheet.png", "orphan.png"}));
    EXPECT_EQ(loader->listImageFiles("dir/"), (std::vector<std::string>{"e.png"}));
    EXPECT_TRUE(loader->isFileExist("dir/e.png"));
    EXPECT_FALSE(loader->isFileExist("A.png"));
}

TEST_F(ZipResLoaderTest, SynchronousReadsGiveEmptyResultsForMissingOrBadEntries) {
    EXPECT_EQ(loader->loadData("d.txt").toString(), "hello");
    EXPECT_TRUE(loader->loadData("none").isNull());
    EXPECT_EQ(loader->loadText("d.txt"), "hello");
    EXPECT_EQ(loader->loadText("none"), "");

    EXPECT_EQ(loader->loadMsgPack("data.mp"), (nlohmann::json{{"level", 3}, {"name", "box"}}));
    for (const char* name : {"none", "cut.mp", "d.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(loader->loadMsgPack(name).is_null());
    }

    engine::Image* image = loader->loadImage("a.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 4);
    EXPECT_NE(image->getData(), nullptr);
    engine::testing::LogCapture quiet;
    EXPECT_EQ(loader->loadImage("none"), nullptr);
    EXPECT_EQ(loader->loadImage("fake.png"), nullptr);
}

TEST_F(ZipResLoaderTest, OneTripReadsCallBackOnTheMainThreadInCallOrder) {
    std::vector<std::string> calls;
    int finished = 0;
    auto note = [&](const std::string& what) {
        EXPECT_TRUE(engine::mainthread::isMainThread()) << what;
        calls.push_back(what);
        ++finished;
    };
    engine::testing::LogCapture quiet; // fake.png does not decode
    loader->loadTextAsync("d.txt", [&](const std::string& text) { note("text " + text); });
    loader->loadImageAsync("a.png", [&](engine::Image* image) {
        note("image " + std::to_string(image != nullptr ? image->getWidth() : -1));
    });
    loader->loadTextureAsync("a.png", [&](engine::Texture* texture) {
        note("texture " + std::to_string(texture != nullptr ? texture->getPixelsWide() : -1));
    });
    loader->loadTextAsync("none", [&](const std::string& text) { note("missing text '" + text + "'"); });
    loader->loadImageAsync("fake.png", [&](engine::Image* image) { note(image == nullptr ? "bad image" : "?"); });
    loader->loadTextureAsync("none",
                             [&](engine::Texture* texture) { note(texture == nullptr ? "missing texture" : "?"); });
    waitFor(finished, 6);
    EXPECT_EQ(calls, (std::vector<std::string>{"text hello", "image 4", "texture 4", "missing text ''", "bad image",
                                               "missing texture"}));
}

TEST_F(ZipResLoaderTest, EmptyCallbacksAreSkippedAndResultsStillReleased) {
    int finished = 0;
    loader->loadTextAsync("d.txt", {});
    loader->loadImageAsync("a.png", {});
    loader->loadTextureAsync("a.png", {});
    loader->loadSpriteFramesAsync("sheet.plist", ".png", &engine::SpriteFrameCache::shared(), {});
    // The sheet's second trip is queued after this one's: wait for the sheet's frames instead.
    loader->loadTextAsync("d.txt", [&](const std::string&) { ++finished; });
    waitFor(finished, 1);
    ASSERT_TRUE(engine::testing::runMainThreadUntil(
        [] { return engine::SpriteFrameCache::shared().hasSpriteFrame("zip_left.png"); }));
}

TEST_F(ZipResLoaderTest, SpriteSheetRegistersItsFramesOnTheLoadedTexture) {
    int calls = 0;
    engine::RefPtr<engine::Texture> got;
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    loader->loadSpriteFramesAsync("sheet.plist", ".png", &cache, [&](engine::Texture* texture) {
        ++calls;
        got = texture;
    });
    waitFor(calls, 1);
    engine::mainthread::drain(); // nothing more arrives
    EXPECT_EQ(calls, 1);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->getContentSize(), engine::Size(16, 8));
    for (const char* name : {"zip_left.png", "zip_right.png"}) {
        SCOPED_TRACE(name);
        engine::SpriteFrame* frame = cache.getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getTexture(), got.get());
    }
    EXPECT_EQ(cache.getSpriteFrameByName("zip_right.png")->getRect(), engine::Rect(8, 0, 8, 8));
}

TEST_F(ZipResLoaderTest, SpriteSheetWithoutPictureOrPlistCallsBackOnceWithNull) {
    // "orphan.plist" has its picture but no plist.
    for (const char* plist : {"none.plist", "orphan.plist"}) {
        SCOPED_TRACE(plist);
        engine::testing::LogCapture quiet;
        int calls = 0;
        bool gotNull = false;
        loader->loadSpriteFramesAsync(plist, ".png", &engine::SpriteFrameCache::shared(), [&](engine::Texture* t) {
            ++calls;
            gotNull = t == nullptr;
        });
        waitFor(calls, 1);
        engine::mainthread::drain();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(gotNull);
    }
    EXPECT_FALSE(engine::SpriteFrameCache::shared().hasSpriteFrame("zip_left.png"));
}

TEST_F(ZipResLoaderTest, LoaderReleasedWithReadsPendingFinishesThem) {
    int finished = 0;
    std::string text;
    engine::RefPtr<engine::Texture> sheet;
    auto* own = new ZipResLoader(zipPath);
    own->loadTextAsync("d.txt", [&](const std::string& t) {
        text = t;
        ++finished;
    });
    own->loadSpriteFramesAsync("sheet.plist", ".png", &engine::SpriteFrameCache::shared(), [&](engine::Texture* t) {
        sheet = t;
        ++finished;
    });
    own->release();
    waitFor(finished, 2);
    EXPECT_EQ(text, "hello");
    EXPECT_NE(sheet, nullptr);
}

TEST_F(ZipResLoaderTest, SynchronousReadWhileReadsArePendingIsRefused) {
    int finished = 0;
    std::string inCallback;
    loader->loadTextAsync("d.txt", [&](const std::string&) {
        inCallback = loader->loadText("d.txt"); // its own read no longer counts
        ++finished;
    });
    {
        engine::testing::LogCapture log;
        EXPECT_TRUE(loader->loadData("d.txt").isNull());
        EXPECT_FALSE(loader->isFileExist("d.txt"));
        EXPECT_TRUE(log.contains("ZipResLoader('" + zipPath + "')::loadData: refused while 1 asynchronous reads"));
    }
    waitFor(finished, 1);
    EXPECT_EQ(inCallback, "hello");
    EXPECT_EQ(loader->loadText("d.txt"), "hello");
}

} // namespace
