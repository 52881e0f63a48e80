/*
 * Checks which sprite frames and textures are in the shared caches as the active skin or the
 * language changes. The fixture writes a small set of skin files into the harness's folder, makes
 * that folder the sole search path, and resets the shared managers so that each test starts anew.
 * The tests then drive SkinManager and look into SpriteFrameCache and TextureCache to see what was
 * loaded and what was dropped. Those caches, the search paths and the managers outlive a test, so
 * TearDown has to put them back.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"

#include "framework/i18n/Localization.h"
#include "framework/i18n/detail/LocalizationTesting.h"

#include "classic/LevelManager.h"
#include "economy/SkinManager.h"
#include "economy/detail/SkinManagerTesting.h"
#include "shell/detail/SoundsTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two skins with a sheet, an interface sheet and a loose picture each, and art-word sheets in two languages,
// in the harness's writable folder (a resource root here too).
class SkinResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Relative names such as res/skins/a/ now resolve under root() alone, so the tests see
        // just the files written below.
        engine::FileUtils::shared().setSearchPaths({root()});
        // For "a" this gives images.plist with frame a_block.png, ui.plist with frame
        // a_button.png, and board.png. The frame names carry the skin's name because the frame
        // cache is asked by bare name, and equal names would hide which skin is loaded.
        for (const char* name : {"a", "b"}) {
            const std::string folder = "res/skins/" + std::string(name) + "/";
            writeSheet(folder + "images", std::string(name) + "_block.png");
            writeSheet(folder + "ui", std::string(name) + "_button.png");
            writePng(folder + "board.png");
        }
        writeSheet("res/artword_en", "word_en.png");
        writeSheet("res/artword_de", "word_de.png");
        write("config/skins.json", R"([
            {"id": 0, "config": {"name": "a", "path": "res/skins/a/", "ui": "res/skins/a/ui"}},
            {"id": 1, "config": {"name": "b", "path": "res/skins/b/", "ui": "res/skins/b/ui"}}])");
        LevelManager::shared()->curLevel = 1;
        // The reset comes after the files are written, so a manager that starts up from here on
        // finds the complete configuration and both skins.
        resetSkinManagerForTesting();
        resetSoundsForTesting();
        m_audio = engine::testing::AudioRecorder::install();
    }

    void TearDown() override {
        // The managers go before the caches are emptied, and the search paths come back last, so
        // nothing of this test's folder is left for the next one.
        resetSkinManagerForTesting();
        resetSoundsForTesting();
        tessera::detail::resetLocalizationForTesting();
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
        engine::AudioEngine::end();
        engine::FileUtils::shared().setSearchPaths(m_paths);
    }

    std::string root() const { return harness.getWritablePath().string() + "/"; }
    void write(const std::string& name, const std::string& text) const {
        const std::string path = root() + name;
        // root() ends in a slash, so rfind always finds one: config/skins.json makes the folder
        // config below the root. A failed ASSERT leaves just this helper; the calling test goes
        // on.
        ASSERT_TRUE(engine::FileUtils::shared().createDirectory(path.substr(0, path.rfind('/'))));
        ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile(text, path));
    }
    void writePng(const std::string& name) const {
        const std::string path = root() + name;
        ASSERT_TRUE(engine::FileUtils::shared().createDirectory(path.substr(0, path.rfind('/'))));
        // Four bytes for each of 8 x 8 pixels, 256 in all, as RGBA8888 needs. The size also has to
        // cover the {8,8} frame that writeSheet declares.
        const std::vector<uint8_t> pixels(8 * 8 * 4, 200);
        auto* image = new engine::Image();
        ASSERT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), 8, 8, engine::PixelFormat::RGBA8888));
        // EXPECT and not ASSERT, so that a failed save still reaches the release below.
        EXPECT_TRUE(image->saveToFile(path));
        image->release();
    }
    // `base`.plist with one frame on `base`.png.
    void writeSheet(const std::string& base, const std::string& frame) const {
        writePng(base + ".png");
        // The plist names its picture without the folder: res/skins/a/images gives images.png,
        // which lies beside the plist.
        const std::string texture = base.substr(base.rfind('/') + 1) + ".png";
        write(base + ".plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict><key>)" +
                                   frame + R"(</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict></dict>
<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>)" +
                                   texture + R"(</string></dict></dict></plist>)");
    }

    static bool hasFrame(const char* name) { return engine::SpriteFrameCache::shared().hasSpriteFrame(name); }
    // Textures are keyed by full path here, unlike frames, so the root has to be put in front of
    // the name.
    bool hasTexture(const std::string& name) const {
        return engine::TextureCache::shared().getTextureForKey(root() + name) != nullptr;
    }

    // Initialised when the fixture is constructed, thus before SetUp replaces the paths; TearDown
    // restores this copy.
    std::vector<std::string> m_paths = engine::FileUtils::shared().getSearchPaths();
    engine::testing::Harness harness;
    std::shared_ptr<engine::testing::AudioRecorder> m_audio;
};

} // namespace

TEST_F(SkinResourcesTest, OnlyTheActiveSkinsSheetsAndPicturesStayLoaded) {
    SkinManager* m = SkinManager::shared();
    EXPECT_TRUE(hasFrame("a_block.png"));
    EXPECT_TRUE(hasFrame("a_button.png"));
    EXPECT_TRUE(hasTexture("res/skins/a/board.png"));
    // Skin 0 is active without any call to setActive, and the other skin's picture must not be
    // loaded ahead of its use.
    EXPECT_FALSE(hasTexture("res/skins/b/board.png"));

    {
        engine::testing::LogCapture quiet; // the music restarts, and no track is packaged here
        m->setActive(m->getSkinById(1));
    }
    EXPECT_FALSE(hasFrame("a_block.png"));
    EXPECT_FALSE(hasFrame("a_button.png"));
    EXPECT_FALSE(hasTexture("res/skins/a/board.png"));
    // The sheet's texture must go along with its frames; dropping the frames alone would keep the
    // picture in memory.
    EXPECT_FALSE(hasTexture("res/skins/a/images.png"));
    EXPECT_TRUE(hasFrame("b_block.png"));
    EXPECT_TRUE(hasFrame("b_button.png"));
    EXPECT_TRUE(hasTexture("res/skins/b/board.png"));
}

TEST_F(SkinResourcesTest, ArtWordsFollowTheLanguageWithEnglishAsFallback) {
    using L = engine::LanguageType;
    tessera::detail::resetLocalizationForTesting();
    // French is listed as supported although it has no sheet, so the fallback is decided by the
    // absent file and not by a refused language.
    tessera::setSupportedLangs({L::English, L::German, L::French});
    engine::testing::LogCapture quiet; // no string tables here
    SkinManager* m = SkinManager::shared();

    tessera::setLang(L::German);
    m->reloadArtWord();
    EXPECT_TRUE(hasFrame("word_de.png"));
    tessera::setLang(L::French); // no French sheet
    m->reloadArtWord();
    // The German sheet has to be removed as well as the English one added, or words of two
    // languages would be in the cache together.
    EXPECT_FALSE(hasFrame("word_de.png"));
    EXPECT_TRUE(hasFrame("word_en.png"));
}
