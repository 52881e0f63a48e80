/*
 * Checks how sprite sheets are read from plist files into the shared frame cache and how sprites
 * then find their pictures there. The fixture writes a 64x64 atlas and a sheet describing it into
 * the harness's writable directory and adds that directory to the search paths, so the tests can
 * use bare file names. Some tests write further sheets that are broken, name no texture or name a
 * missing one. The cache, the texture cache and the file utilities are shared instances, which is
 * why the search paths are put back afterwards.
 */
#include "engine/render/SpriteFrameCache.h"

#include "RenderFixtures.h"

#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Printers.h"

#include "framework/i18n/detail/SpriteFrames.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;

// Wraps frame entries in a complete format 2 sheet. The texture name is always written to the
// metadata, so a sheet without one has to be built by hand.
std::string sheet(const std::string& frames, const std::string& texture = "atlas.png") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>)" +
           frames + R"(</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>)" +
           texture + R"(</string></dict>
</dict></plist>)";
}

// The entries cover a plain frame, a rotated and trimmed one, one without a source size and one
// without a frame rectangle. The turned picture takes up 20x10 in the atlas but stands for a 30x24
// original, so tests can tell the two sizes apart.
const char* kFrames = R"(
<key>plain.png</key><dict>
  <key>frame</key><string>{{0,0},{32,16}}</string><key>offset</key><string>{0,0}</string>
  <key>rotated</key><false/><key>sourceSize</key><string>{32,16}</string></dict>
<key>turned.png</key><dict>
  <key>frame</key><string>{{32,0},{20,10}}</string><key>offset</key><string>{2,-3}</string>
  <key>rotated</key><true/><key>sourceSize</key><string>{30,24}</string></dict>
<key>nosource.png</key><dict><key>frame</key><string>{{0,32},{8,6}}</string></dict>
<key>noframe.png</key><dict><key>offset</key><string>{0,0}</string></dict>
)";

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::shared().addSearchPath(dir(), true);
        ASSERT_TRUE(writePng(dir() + "atlas.png", 64, 64, quadrants));
        ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile(sheet(kFrames), dir() + "atlas.plist"));
    }
    void TearDown() override { engine::FileUtils::shared().setSearchPaths(m_paths); }
    std::string dir() const { return harness.getWritablePath().string() + "/"; }

    // Initialised before the harness and before SetUp runs, so it holds the search paths from
    // before this test's directory was added.
    std::vector<std::string> m_paths = engine::FileUtils::shared().getSearchPaths();
    engine::testing::Harness harness;
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
};

TEST_F(SpriteFrameCacheTest, ReadsRotatedTrimmedAndPartialFrames) {
    engine::testing::LogCapture log;
    ASSERT_TRUE(cache.addSpriteFramesWithFile("atlas.plist"));
    // The texture is cached under the full path, although the sheet names it just "atlas.png".
    engine::Texture* atlas = engine::TextureCache::shared().getTextureForKey(dir() + "atlas.png");
    ASSERT_NE(atlas, nullptr);

    engine::SpriteFrame* turned = cache.getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->getTexture(), atlas);
    // The rectangle comes back as the sheet states it: width and height are not swapped for a
    // rotated frame.
    EXPECT_EQ(turned->getRect(), engine::Rect(32, 0, 20, 10));
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getOffset(), engine::Vec2(2, -3));
    EXPECT_EQ(turned->getOriginalSize(), engine::Size(30, 24));

    engine::SpriteFrame* nosource = cache.getSpriteFrameByName("nosource.png");
    ASSERT_NE(nosource, nullptr);
    EXPECT_EQ(nosource->getOriginalSize(), engine::Size(8, 6)) << "a missing source size is the frame's";
    EXPECT_FALSE(nosource->isRotated());

    // An entry without a rectangle is skipped and its name logged, while the load as a whole still
    // succeeds and the other frames are usable.
    EXPECT_FALSE(cache.hasSpriteFrame("noframe.png"));
    EXPECT_TRUE(log.contains("noframe.png"));
    EXPECT_EQ(cache.getSpriteFrameByName("absent.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, RemovingASheetKeepsTheOthers) {
    engine::testing::LogCapture log;
    engine::Texture* atlas = engine::TextureCache::shared().addImage("atlas.png");
    ASSERT_TRUE(cache.addSpriteFramesWithFile("atlas.plist"));
    // This sheet comes from memory with its texture passed in, under the name "mem". Its frame
    // must survive the removal below even though both sheets use the same atlas.
    ASSERT_TRUE(cache.addSpriteFramesWithFileContent(
        sheet("<key>other.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>"), atlas, "mem"));
    EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded("atlas.plist"));

    cache.removeSpriteFramesFromFile("atlas.plist");
    EXPECT_FALSE(cache.hasSpriteFrame("plain.png"));
    EXPECT_FALSE(cache.hasSpriteFrame("turned.png"));
    EXPECT_TRUE(cache.hasSpriteFrame("other.png"));
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("atlas.plist"));
}

// What the side-by-side decode of a skin fetches must be the texture the sheet then loads.
TEST_F(SpriteFrameCacheTest, TheSheetsTextureFileIsTheOneItLoads) {
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile("<plist><dict>", dir() + "broken.plist"));
    // Written out by hand because the sheet helper would add a texture name. Without one, the
    // texture is expected next to the sheet under the sheet's own name, so unnamed.plist gives
    // unnamed.png.
    const std::string unnamed = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>)" + std::string(kFrames) + R"(</dict></dict></plist>)";
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile(unnamed, dir() + "unnamed.plist"));
    struct Case {
        const char* plist;
        std::string texture;
    };
    const Case kCases[] = {
        {"atlas.plist", dir() + "atlas.png"},
        {"unnamed.plist", dir() + "unnamed.png"},
        {"broken.plist", ""},
        {"missing.plist", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.plist);
        // The answer is a path and no proof that the file exists: this test never writes
        // unnamed.png.
        EXPECT_EQ(engine::SpriteFrameCache::textureFileOfSheet(c.plist), c.texture);
    }
    // Loading the sheet for real ties the answer above to the texture its frames end up with.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("atlas.plist"));
    EXPECT_EQ(cache.getSpriteFrameByName("plain.png")->getTexture(),
              engine::TextureCache::shared().getTextureForKey(dir() + "atlas.png"));
    cache.removeSpriteFramesFromFile("atlas.plist");
}

TEST_F(SpriteFrameCacheTest, BadSheetsLoadNothing) {
    engine::testing::LogCapture log;
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile("<plist><dict>", dir() + "broken.plist"));
    // The sheet itself is well formed and holds plain.png, but its texture does not exist. The
    // last check of this test therefore shows that no frames are registered when the texture fails
    // to load.
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile(sheet(kFrames, "gone.png"), dir() + "orphan.plist"));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("broken.plist"));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("orphan.plist"));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("missing.plist"));
    EXPECT_FALSE(cache.hasSpriteFrame("plain.png"));
}

TEST_F(SpriteFrameCacheTest, PictureNamesTryFramesFirstThenFiles) {
    engine::testing::LogCapture log;
    ASSERT_TRUE(cache.addSpriteFramesWithFile("atlas.plist"));
    // "atlas.png" is a file only; "plain.png" a frame only; give a file the same name as a frame too.
    ASSERT_TRUE(writePng(dir() + "turned.png", 5, 5, quadrants));
    struct Case {
        const char* name;
        bool made;
        engine::Size size;
    };
    // The three sizes tell the sources apart. For turned.png, 30x24 is the frame's original size;
    // 5x5 would mean the file had won, and 20x10 that the trimming had been ignored.
    const Case kCases[] = {
        {"plain.png", true, {32, 16}},
        {"turned.png", true, {30, 24}},
        {"atlas.png", true, {64, 64}},
        {"nowhere.png", false, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::Sprite* sprite = engine::Sprite::createWithFrameOrFile(c.name);
        engine::Scale9Sprite* nine = engine::Scale9Sprite::createWithFrameOrFile(c.name);
        // These have to be assertions that stop the test, because both pointers are used below
        // whenever a picture is expected.
        ASSERT_EQ(sprite != nullptr, c.made);
        ASSERT_EQ(nine != nullptr, c.made);
        if (c.made) {
            EXPECT_EQ(sprite->getContentSize(), c.size);
            EXPECT_EQ(nine->getOriginalSize(), c.size);
        }
    }
}

TEST_F(SpriteFrameCacheTest, LocalisedPictureLookupSeesLoadedFrames) {
    engine::testing::LogCapture log;
    // Needs the shared cache to hold no plain.png when the test starts; the second check then
    // shows that this lookup sees frames loaded through the engine's cache.
    EXPECT_FALSE(tessera::detail::hasSpriteFrame("plain.png"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("atlas.plist"));
    EXPECT_TRUE(tessera::detail::hasSpriteFrame("plain.png"));
}

} // namespace
