#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/Harness.h"

#include "framework/i18n/Localization.h"
#include "framework/i18n/detail/LocalizationTesting.h"
#include "framework/scene/NodeTemplates.h"

#include "classic/LevelManager.h"
#include "economy/SkinManager.h"
#include "economy/detail/SkinManagerTesting.h"
#include "shell/Settings.h"
#include "shell/detail/SoundsTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace shelltest {

/// The packaged resources, strings and skins, a fresh writable folder, recorded audio and a running scene:
/// the game's dialogs as a player meets them. `Backend` draws for the render tests.
class DialogTest : public ::testing::Test {
protected:
    explicit DialogTest(engine::testing::Harness::Backend backend = engine::testing::Harness::Backend::None)
        : harness({750, 1334}, backend) {}

    void SetUp() override {
        m_paths = engine::FileUtils::shared().getSearchPaths();
        engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/", TESSERA_BUILD_RESOURCE_DIR "/"});
        Settings::clearAllData();
        LevelManager::shared()->curLevel = 1;
        tessera::detail::resetLocalizationForTesting();
        tessera::loadStrings();
        resetSkinManagerForTesting();
        resetSoundsForTesting();
        m_audio = engine::testing::AudioRecorder::install();
        SkinManager::shared();
        EXPECT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist"));
        scene = harness.runScene(engine::Scene::create());
    }

    void TearDown() override {
        harness.runScene(engine::Scene::create());
        harness.step();
        resetSkinManagerForTesting();
        resetSoundsForTesting();
        tessera::detail::resetLocalizationForTesting();
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
        engine::AudioEngine::end();
        Settings::clearAllData();
        engine::FileUtils::shared().setSearchPaths(m_paths);
    }

    /// The node of that id under root, checked to exist and be a T.
    template <typename T> T* node(const engine::Node* root, const std::string& id) {
        T* found = tessera::findChildById<T>(root, id);
        EXPECT_NE(found, nullptr) << "no node '" << id << "' of the expected kind";
        return found;
    }

    /// Taps the node of that id under root and lets the frames run until the click has been handled.
    void tap(const engine::Node* root, const std::string& id) {
        const engine::Node* target = tessera::findChildById<engine::Node>(root, id);
        ASSERT_NE(target, nullptr) << "no node '" << id << "' to tap";
        harness.tapNode(target);
        harness.step(engine::testing::Harness::kFrame, 3);
    }

    /// Lets every open or close animation end.
    void settle() { harness.advance(1.0f); }

    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;

private:
    std::vector<std::string> m_paths;
    std::shared_ptr<engine::testing::AudioRecorder> m_audio;
};

/// DialogTest drawn for real, over the classic game's background; skips where there is no offscreen GL context.
class DialogRenderFixture : public DialogTest {
protected:
    DialogRenderFixture() : DialogTest(engine::testing::Harness::Backend::OffscreenGL) {}

    void SetUp() override {
        DialogTest::SetUp();
        if (harness.renderer() == nullptr) {
            GTEST_SKIP() << "no offscreen GL context on this machine";
        }
        engine::Sprite* bg = engine::Sprite::createWithFrameOrFile("res/skins/classic/bg_game.jpg");
        ASSERT_NE(bg, nullptr);
        bg->setPosition(375, 667);
        scene->addChild(bg);
    }

    /// Lets the dialogs open and draws a frame; kept as <name>.png in TESSERA_RENDER_DIR when that is set.
    engine::Image* render(const char* name) {
        settle();
        harness.step();
        engine::Image* frame = harness.captureFrame();
        EXPECT_NE(frame, nullptr);
        if (const char* dir = std::getenv("TESSERA_RENDER_DIR"); dir != nullptr && frame != nullptr) {
            EXPECT_TRUE(frame->saveToFile(std::string(dir) + "/" + name + ".png"));
        }
        return frame;
    }
};

} // namespace shelltest
