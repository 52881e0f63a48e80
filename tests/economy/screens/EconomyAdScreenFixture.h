#pragma once

#include "CoinScreenFixture.h"

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "shell/Settings.h"

#include <string>
#include <vector>

namespace economytest {

/// The coin screen with the Java side as the desktop has it (every video ready and completing unless a test
/// scripts otherwise), fresh settings, and the tangram sheet for the hint's picture.
class EconomyAdScreenTest : public CoinScreenTest {
protected:
    void SetUp() override {
        Settings::clearAllData();
        testing_jni::JavaSide::set("adsReady", true);
        testing_jni::JavaSide::set("adSdkInited", true);
        testing_jni::JavaSide::set("adOutcomes", {{"rewarded", "completed"}, {"interstitial", "shown"}});
        CoinScreenTest::SetUp();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/tangram.plist");
        frames(4); // whatever an earlier test left queued
        (void)testing_jni::JavaSide::takeCalls();
    }
    void TearDown() override {
        frames(4);
        // The later tests of the binary expect the Java side without ads.
        for (const char* key : {"adsReady", "adSdkInited", "adOutcomes"}) {
            testing_jni::JavaSide::set(key, nullptr);
        }
        CoinScreenTest::TearDown();
        Settings::clearAllData();
    }

    /// Engine frames with the Java side's hand-over after each, as the desktop runner does.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            harness.step();
            testing_jni::JavaSide::runFrame();
        }
    }

    /// The names of the analytics events since the last take, in order.
    static std::vector<std::string> takeEventNames() {
        std::vector<std::string> names;
        for (const nlohmann::json& e : testing_jni::JavaSide::takeEvents()) {
            names.push_back(e.at(0).get<std::string>());
        }
        return names;
    }

    /// Sprites directly under node that show the frame.
    static size_t spritesShowing(const engine::Node* node, const std::string& frame) {
        size_t n = 0;
        for (engine::Sprite* sprite : childrenOf<engine::Sprite>(node)) {
            n += classictest::shows(sprite, frame) ? 1u : 0u;
        }
        return n;
    }

    /// Labels directly under node with that text.
    static std::vector<engine::Label*> labelsReading(const engine::Node* node, const std::string& text) {
        std::vector<engine::Label*> found;
        for (engine::Label* label : childrenOf<engine::Label>(node)) {
            if (label->getString() == text) {
                found.push_back(label);
            }
        }
        return found;
    }
};

} // namespace economytest
