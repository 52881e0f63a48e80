// The daily gift as a player meets it: the classic scene comes on screen, the gift opens, the player takes it
// and the game's counter rolls to the new count; the same day brings no second gift, the next local day
// does. A second process on the same folder reads the coins back.
#include "support/JavaSide.h"

#include "engine/base/Clock.h"
#include "engine/base/MainThread.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/Harness.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/scene/StatefulScene.h"

#include "classic/GameScene.h"
#include "economy/CoinHud.h"
#include "economy/CoinManager.h"
#include "economy/DailyGiftDialog.h"
#include "economy/SkinManager.h"
#include "shell/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using engine::testing::Harness;

constexpr int64_t kWednesdayNoonMs = 1710331200000; // 2024-03-13 12:00 UTC
constexpr int64_t kDayMs = 24 * 3600 * 1000;

/// The entry's step, or empty when the binary runs outside its CTest entries.
std::string step() {
    const char* value = std::getenv("DAILY_GIFT_STEP");
    return value != nullptr ? value : "";
}

class DailyGiftScenario : public ::testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("DAILY_GIFT_DIR");
        if (dir == nullptr || step().empty()) {
            GTEST_SKIP() << "runs as its two CTest entries";
        }
        // Before any store opens: every store of this process lives in the entry's folder. The play starts
        // from nothing; the relaunch from a copy of the play's folder (DAILY_GIFT_FROM), so that either entry
        // may be repeated alone. Once per process: the stores keep their files open.
        static bool prepared = false;
        if (!prepared) {
            prepared = true;
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            if (const char* from = std::getenv("DAILY_GIFT_FROM"); from != nullptr && step() != "play") {
                std::filesystem::copy(from, dir, std::filesystem::copy_options::recursive);
            }
        }
        engine::FileUtils::shared().setWritablePath(dir);
        engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/", TESSERA_BUILD_RESOURCE_DIR "/"});
        ::setenv("TZ", "UTC", 1);
        engine::timezone::set("UTC");
        engine::wallclock::setForTesting(kWednesdayNoonMs);
        testing_jni::JavaSide::set("intConfig.shape_generate_constraints", 1);
        testing_jni::JavaSide::set("intConfig.generator_bad", 0);
        testing_jni::JavaSide::set("intConfig.generator_combo", 0);
        testing_jni::JavaSide::set("bannerHeight", 0);
        audio = engine::testing::AudioRecorder::install();
    }
    void TearDown() override {
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
        engine::mainthread::drain();
        engine::wallclock::setForTesting(std::nullopt);
    }

    std::shared_ptr<engine::testing::AudioRecorder> audio;
};

/// The dialog over the classic scene, if one is there.
DailyGiftDialog* giftOver(const engine::Node* scene) {
    for (engine::Node* child : scene->getChildren()) {
        if (auto* gift = dynamic_cast<DailyGiftDialog*>(child)) {
            return gift;
        }
    }
    return nullptr;
}

TEST_F(DailyGiftScenario, TheGiftComesOnceADayAndTheCounterRollsToIt) {
    if (step() != "play") {
        GTEST_SKIP() << "the relaunch entry";
    }
    Harness harness({750, 1334}, Harness::Backend::Null);
    engine::seedRandomEngine(5);
    tessera::loadStrings();
    SkinManager::shared()->getActiveSkin()->loadRes();
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/shop.plist");
    Settings::set(Settings::kFirstFill, false);
    Settings::set(Settings::kFinishCount, 3);
    ASSERT_EQ(CoinManager::shared()->getCount(kCoins), 50) << "a new player";

    // Home is not in this build; a plain scene stands in for it.
    const auto enterClassic = [&]() -> GameScene* {
        harness.runScene(engine::Scene::create());
        if (tessera::replaceSceneWithAnim<GameScene>("trans/home_game") == nullptr) {
            return nullptr;
        }
        harness.advance(0.3f);
        EXPECT_EQ(giftOver(GameScene::getCurrent()), nullptr) << "not while the transition runs";
        harness.advance(2.0f);
        return dynamic_cast<GameScene*>(harness.director()->getRunningScene());
    };

    GameScene* game = enterClassic();
    ASSERT_NE(game, nullptr);
    DailyGiftDialog* gift = giftOver(game);
    ASSERT_NE(gift, nullptr) << "the gift opens once the scene is on screen";
    CoinHud* counter = CoinHud::findCurrent();
    ASSERT_NE(counter, nullptr);
    ASSERT_EQ(counter->getShownCoin(), 50);

    harness.tapNode(tessera::findChildById<engine::Node>(gift, "btn_ok"));
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 350);
    EXPECT_FALSE(counter->isEnabled());
    EXPECT_EQ(counter->getGlobalZOrder(), 10);
    harness.advance(0.72f);
    EXPECT_EQ(counter->getShownCoin(), 50);
    std::vector<int> rolled;
    for (int frame = 0; frame < 40 && counter->getShownCoin() != 350; ++frame) {
        harness.step();
        if (counter->getShownCoin() != 50) {
            rolled.push_back(counter->getShownCoin());
        }
    }
    ASSERT_EQ(rolled.size(), 25u) << "12 a frame from 50 to 350";
    EXPECT_EQ(rolled.front(), 62);
    EXPECT_EQ(rolled.back(), 350);
    harness.advance(1.3f);
    EXPECT_TRUE(counter->isEnabled());
    EXPECT_EQ(counter->getGlobalZOrder(), 0);
    EXPECT_EQ(giftOver(game), nullptr);

    game = enterClassic();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(giftOver(game), nullptr) << "the same day brings no second gift";

    engine::wallclock::setForTesting(kWednesdayNoonMs + kDayMs / 2 + 60 * 1000); // 00:01 the next day
    game = enterClassic();
    ASSERT_NE(game, nullptr);
    gift = giftOver(game);
    ASSERT_NE(gift, nullptr) << "a new local day, a new gift";
    harness.pressBack();
    harness.advance(0.5f);
    EXPECT_EQ(giftOver(game), nullptr);
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 350) << "closed with back: nothing granted";
    EXPECT_TRUE(DailyGiftDialog::isReady());

    harness.runScene(engine::Scene::create());
}

TEST_F(DailyGiftScenario, ASecondProcessReadsTheGiftsCoins) {
    if (step() != "relaunch") {
        GTEST_SKIP() << "the first entry";
    }
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 350);
    EXPECT_FALSE(DailyGiftDialog::isReady()) << "collected today (the pinned day)";
}

} // namespace
