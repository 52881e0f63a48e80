/*
 * Checks that the shared texture cache gives one texture per file or key, whether pictures are
 * added singly, several at once or in the background. The fixture writes a.png into the harness's
 * writable directory and adds that directory to the search paths, so a bare name and a full path
 * lead to the same file. Removal is tested as well, since the pixels of a removed file texture are
 * kept for a later add within a byte limit. Background loads finish in two stages: the work on the
 * IO queue, then the callbacks on the main thread queue, which a test has to run itself.
 */
#include "engine/render/TextureCache.h"

#include "RenderFixtures.h"

#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace fixtures;

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::shared().addSearchPath(harness.getWritablePath().string() + "/", true);
        // The quadrants change at 32 in both directions, so at 32x16 the picture is red
        // throughout. Tests tell this file from others by its size.
        ASSERT_TRUE(writePng(file("a.png"), 32, 16, quadrants));
    }
    void TearDown() override { engine::FileUtils::shared().setSearchPaths(m_paths); }
    std::string file(const std::string& name) const { return (harness.getWritablePath() / name).string(); }

    // Taken before SetUp adds the test directory, so TearDown can restore the earlier paths.
    std::vector<std::string> m_paths = engine::FileUtils::shared().getSearchPaths();
    engine::testing::Harness harness;
    engine::TextureCache& cache = engine::TextureCache::shared();
};

TEST_F(TextureCacheTest, OneTexturePerFileUnderItsFullPath) {
    engine::Texture* byName = cache.addImage("a.png");
    ASSERT_NE(byName, nullptr);
    // The bare name and the full path must meet under one key; otherwise the same file would be
    // held twice.
    EXPECT_EQ(cache.addImage(file("a.png")), byName);
    EXPECT_EQ(cache.getTextureForKey(file("a.png")), byName);
    EXPECT_EQ(cache.getTextureFilePath(byName), file("a.png"));
    EXPECT_EQ(byName->getPixelsWide(), 32);
    EXPECT_EQ(byName->getPixelsHigh(), 16);
    EXPECT_EQ(byName->getContentSize(), engine::Size(32, 16));

    cache.removeTexture(byName);
    EXPECT_EQ(cache.getTextureForKey(file("a.png")), nullptr);
}

// A removed file texture leaves its pixels for the next add of that file, never stale and never without bound.
TEST_F(TextureCacheTest, RemovedFileTextureComesBackFromItsPixelsWhileTheFileIsUnchanged) {
    engine::Texture* first = cache.addImage("a.png");
    ASSERT_NE(first, nullptr);
    const std::vector<uint8_t> pixels = first->getRgba();
    // Kept bytes are compared with this starting value, so pixels already held by the shared cache
    // do not disturb the check.
    const size_t before = cache.getKeptPixelBytes();
    cache.removeTexture(first);
    // The whole picture is kept uncompressed: 32 x 16 pixels of 4 bytes are 2,048 bytes.
    EXPECT_EQ(cache.getKeptPixelBytes(), before + pixels.size());

    engine::Texture* again = cache.addImage("a.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getRgba(), pixels);
    EXPECT_EQ(again->getContentSize(), engine::Size(32, 16));
    // Adding the file again takes its pixels out of the kept store, so they no longer count
    // towards the limit.
    EXPECT_EQ(cache.getKeptPixelBytes(), before);

    // Rewritten meanwhile: the new file shows, not what was kept.
    cache.removeTextureForKey("a.png");
    // The new file also has another size, so stale pixels would show up as 32x16 in the check
    // below.
    ASSERT_TRUE(writePng(file("a.png"), 8, 4, [](int, int) { return kRed; }));
    engine::Texture* changed = cache.addImage("a.png");
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->getContentSize(), engine::Size(8, 4));

    // Three pictures of 1 MiB each: the oldest gives way.
    for (const char* name : {"big1.png", "big2.png", "big3.png"}) {
        ASSERT_TRUE(writePng(file(name), 512, 512, quadrants));
        // Each texture is removed as soon as it is added, so what piles up is kept pixels alone.
        // The limit is checked after every removal and not just at the end.
        cache.removeTexture(cache.addImage(name));
        EXPECT_LE(cache.getKeptPixelBytes(), engine::TextureCache::kKeptPixelBytes);
    }
    EXPECT_EQ(cache.addImage("big3.png")->getRgba().size(), size_t(512) * 512 * 4);

    // Clearing the cache drops the kept pixels too, not just the live textures.
    cache.removeAllTextures();
    EXPECT_EQ(cache.getKeptPixelBytes(), 0u);
}

TEST_F(TextureCacheTest, UnreadableFilesGiveNull) {
    engine::testing::LogCapture log;
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile("not a png", file("bad.png")));
    EXPECT_EQ(cache.addImage("bad.png"), nullptr);
    EXPECT_EQ(cache.addImage("nowhere.png"), nullptr);
    // A failed load must not leave an entry behind under the file's name.
    EXPECT_EQ(cache.getTextureForKey("bad.png"), nullptr);
    EXPECT_EQ(engine::Sprite::create("bad.png"), nullptr);
    EXPECT_EQ(engine::Sprite::create("nowhere.png"), nullptr);
}

TEST_F(TextureCacheTest, AddedImageIsFoundByItsKeyAndNotReplaced) {
    engine::RefPtr<engine::Image> image = makeImage(4, 4, [](int, int) { return kRed; });
    engine::Texture* first = cache.addImage(image.get(), "cropped/bg");
    ASSERT_NE(first, nullptr);
    engine::RefPtr<engine::Image> other = makeImage(8, 8, [](int, int) { return kBlue; });
    // The second image is 8x8 and blue, but the key is taken, so it is ignored and the first
    // texture returned. To replace a picture, its key has to be removed first.
    EXPECT_EQ(cache.addImage(other.get(), "cropped/bg"), first);
    EXPECT_EQ(cache.getTextureForKey("cropped/bg"), first);
    cache.removeTextureForKey("cropped/bg");
    EXPECT_EQ(cache.getTextureForKey("cropped/bg"), nullptr);
}

// Side by side or one by one, the textures are the same; the failures are the ones addImage gives.
TEST_F(TextureCacheTest, SeveralFilesAddedAtOnceGiveWhatAddingEachGives) {
    ASSERT_TRUE(writePng(file("b.png"), 8, 4, [](int, int) { return kBlue; }));
    ASSERT_TRUE(writeJpeg(file("c.jpg"), 24, 8, quadrants));
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile("not a png", file("bad.png")));
    engine::Texture* cached = cache.addImage("a.png");
    ASSERT_NE(cached, nullptr);

    engine::testing::LogCapture log;
    const std::vector<engine::Texture*> got =
        cache.addImages({"c.jpg", "a.png", "bad.png", "b.png", "nowhere.png", "b.png"});
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[1], cached);
    EXPECT_EQ(got[2], nullptr);
    EXPECT_EQ(got[4], nullptr);
    ASSERT_NE(got[3], nullptr);
    EXPECT_EQ(got[5], got[3]);
    EXPECT_EQ(cache.getTextureForKey("b.png"), got[3]);
    EXPECT_TRUE(log.contains("bad.png"));
    EXPECT_TRUE(log.contains("nowhere.png"));

    // The pixels are copied out before the cache is cleared, because the pointers in got are not
    // to be relied on after that.
    const std::vector<uint8_t> sideBySide[] = {got[0]->getRgba(), got[3]->getRgba()};
    cache.removeAllTextures();
    EXPECT_EQ(cache.addImage("c.jpg")->getRgba(), sideBySide[0]);
    EXPECT_EQ(cache.addImage("b.png")->getRgba(), sideBySide[1]);
    cache.removeAllTextures();
}

TEST_F(TextureCacheTest, AsyncAddCompletesOnTheMainThread) {
    engine::testing::LogCapture log;
    // The results are held by reference, so the textures stay valid for the comparisons below.
    std::vector<engine::RefPtr<engine::Texture>> results;
    int calls = 0;
    auto record = [&](engine::Texture* t) {
        ++calls;
        results.emplace_back(t);
    };
    cache.addImageAsync("a.png", record);
    cache.addImageAsync(file("a.png"), record);
    cache.addImageAsync("nowhere.png", record);
    EXPECT_EQ(calls, 0) << "callbacks wait for the main thread";
    // The IO work has to finish first. Running the main thread queue earlier could miss callbacks
    // that were not yet posted.
    engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
    harness.runMainThreadQueue();
    ASSERT_EQ(calls, 3);
    // Nulls are counted instead of looked up by position, because the order in which the loads
    // finish is not part of the test.
    int nulls = 0;
    for (const auto& t : results) {
        nulls += t == nullptr ? 1 : 0;
    }
    EXPECT_EQ(nulls, 1);
    engine::Texture* loaded = cache.getTextureForKey(file("a.png"));
    ASSERT_NE(loaded, nullptr);
    for (const auto& t : results) {
        if (t != nullptr) {
            EXPECT_EQ(t.get(), loaded) << "both requests share one decode";
        }
    }

    // Already cached: still delivered later, never inside the call.
    calls = 0;
    // A caller can rely on its callback never running before addImageAsync returns, even when the
    // texture is at hand.
    cache.addImageAsync("a.png", record);
    EXPECT_EQ(calls, 0);
    harness.runMainThreadQueue();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(results.back().get(), loaded);
}

} // namespace
