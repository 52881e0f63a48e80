#pragma once

#include "tests/support/JavaSide.h"

#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"

#include "framework/i18n/detail/LocalizationTesting.h"
#include "framework/widgets/Toast.h"

#include "economy/CoinManager.h"
#include "shell/Settings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace adstest {

/// The Java side as the desktop game has it: every unit ready, rewarded videos completing, interstitials
/// shown, no remote values.
inline nlohmann::json desktopAds() {
    return nlohmann::json::parse(R"({
        "adsReady": true, "adSdkInited": true, "bannerHeight": 150,
        "adOutcomes": {"rewarded": "completed", "interstitial": "shown"}, "intConfig": {}
    })");
}

/// A running scene on a fresh folder with the game's pictures and strings, fresh settings and coins, the
/// desktop Java side answering through the library's natives, and the wall clock pinned at a time of its
/// own far after every earlier test's (the ad managers live for the whole process and keep their last ad
/// time).
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedPaths = engine::FileUtils::shared().getSearchPaths();
        engine::FileUtils::shared().setSearchPaths({TESSERA_BUILD_RESOURCE_DIR "/", TESSERA_SOURCE_DIR "/resources/"});
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
        tessera::detail::resetLocalizationForTesting();
        Settings::clearAllData();
        CoinManager::resetForTesting();
        ASSERT_TRUE(CoinManager::setStoreKey("Test-store-key16"));
        static std::time_t base = 1'800'000'000;
        base += 1'000'000;
        m_base = base;
        at(0);
        testing_jni::JavaSide::setConfig(desktopAds());
        javaFrames(8); // whatever an earlier test left queued
        testing_jni::JavaSide::takeCalls();
        scene = harness.runScene(engine::Scene::create());
    }
    void TearDown() override {
        javaFrames(8);
        CoinManager::resetForTesting();
        Settings::clearAllData();
        engine::wallclock::setForTesting(std::nullopt);
        engine::SpriteFrameCache::shared().removeSpriteFramesFromFile("res/main.plist");
        tessera::detail::resetLocalizationForTesting();
        engine::FileUtils::shared().setSearchPaths(m_savedPaths);
    }

    /// Pins the wall clock `seconds` after this test's base time.
    void at(std::time_t seconds) const { engine::wallclock::setForTesting((m_base + seconds) * int64_t{1000}); }
    [[nodiscard]] std::time_t base() const { return m_base; }

    /// Engine frames with the Java side's hand-over after each, as the desktop runner does.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            harness.step();
            testing_jni::JavaSide::runFrame();
        }
    }
    static void javaFrames(int n) {
        for (int i = 0; i < n; ++i) {
            testing_jni::JavaSide::runFrame();
        }
    }

    /// The calls of one method since the last take, each as its argument array.
    static nlohmann::json argsOf(const nlohmann::json& calls, const std::string& method) {
        nlohmann::json found = nlohmann::json::array();
        for (const nlohmann::json& call : calls) {
            if (call["method"] == method) {
                found.push_back(call["args"]);
            }
        }
        return found;
    }

    [[nodiscard]] size_t toasts() const {
        size_t n = 0;
        for (engine::Node* child : engine::Director::shared()->getRunningScene()->getChildren()) {
            n += dynamic_cast<tessera::Toast*>(child) != nullptr ? 1u : 0u;
        }
        return n;
    }

    engine::testing::TempDir dir;
    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;

private:
    std::vector<std::string> m_savedPaths;
    std::time_t m_base = 0;
};

} // namespace adstest
