#pragma once

#include "../ClassicNodeFixture.h"
#include "support/JavaSide.h"

#include "engine/base/Clock.h"
#include "engine/base/MainThread.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"

#include "framework/scene/NodeTemplates.h"
#include "services/db/DbHelper.h"

#include "classic/GameScene.h"
#include "classic/PointsManager.h"
#include "classic/StateManager.h"
#include "economy/DailyTaskManager.h"
#include "economy/SkinManager.h"
#include "economy/Task.h"
#include "shell/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace classictest {

/// The classic scene entered from a "state" file and a records table of our own, at a pinned time and zone:
/// 2024-03-13 12:00 UTC, a Wednesday. Deals are the generator's plain ones (no constraints, no bad or combo
/// sets). Every test starts with no saved game, no records, finished tasks claimed and every skin viewed, so
/// the menu has no red dot.
class GameSceneTest : public ClassicNodeTestBase<> {
protected:
    static constexpr int64_t kWednesdayNoonMs = 1710331200000;

    void SetUp() override {
        testing_jni::JavaSide::set("intConfig.shape_generate_constraints", 1);
        testing_jni::JavaSide::set("intConfig.generator_bad", 0);
        testing_jni::JavaSide::set("intConfig.generator_combo", 0);
        testing_jni::JavaSide::set("bannerHeight", 0);
        const char* tz = std::getenv("TZ");
        m_oldTz = tz != nullptr ? std::optional<std::string>(tz) : std::nullopt;
        engine::timezone::set("UTC");
        engine::wallclock::setForTesting(kWednesdayNoonMs);
        // The fonts are built into the build tree.
        const std::vector<std::string>& paths = engine::FileUtils::shared().getSearchPaths();
        if (std::find(paths.begin(), paths.end(), TESSERA_BUILD_RESOURCE_DIR "/") == paths.end()) {
            engine::FileUtils::shared().addSearchPath(TESSERA_BUILD_RESOURCE_DIR "/");
        }
        SkinManager::shared()->clearData();
        viewUnlockedSkins();
        ClassicNodeTestBase<>::SetUp();
        // Today's gift is taken, so no daily gift covers the scene; its own tests open it.
        CoinManager::shared()->onDailyCoinCollected();
        settle();
        std::filesystem::remove(statePath());
        DbHelper::shared()->clearData();
        PointsManager* points = PointsManager::shared();
        points->pointLevel = 1;
        points->pointExp = 0;
        points->levelDuration = 0;
        DailyTaskManager::shared()->clearData();
        claimFinishedTasks();
        Settings::set(Settings::kFirstFill, false);
        Settings::set(Settings::kFinishCount, 3);
        Settings::set(Settings::kGameMoreGameClick, false);
        StateManager::shared()->loadData();
        testing_jni::JavaSide::takeCalls();
    }

    void TearDown() override {
        harness.runScene(engine::Scene::create());
        settle();
        ClassicNodeTestBase<>::TearDown();
        engine::wallclock::setForTesting(std::nullopt);
        if (m_oldTz) {
            engine::timezone::set(*m_oldTz);
        } else {
            ::unsetenv("TZ");
        }
    }

    static std::string statePath() { return engine::FileUtils::shared().getWritablePath() + "state"; }

    /// Runs every queued save, then whatever they posted back.
    static void settle() {
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
        engine::mainthread::drain();
    }

    /// Writes the saved game and reads it in, as a launch would. A save still queued from earlier play would
    /// overwrite it, so those run first.
    static void writeState(const nlohmann::json& state) {
        settle();
        const std::vector<uint8_t> bytes = nlohmann::json::to_msgpack(state);
        {
            std::ofstream out(statePath(), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        StateManager::shared()->loadData();
    }

    static nlohmann::json savedFile() {
        settle();
        std::ifstream in(statePath(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return nlohmann::json::from_msgpack(bytes, true, false);
    }

    /// Marks every unlocked skin viewed (the seasonal one may come unlocked); the default skin stays active.
    static void viewUnlockedSkins() {
        SkinManager* skins = SkinManager::shared();
        for (Skin* skin : skins->getSkins()) {
            if (!skins->isLocked(skin) && !skins->isViewed(skin)) {
                skins->setActive(skin);
            }
        }
        skins->setActive(skins->getDefaultSkin());
    }

    static void claimFinishedTasks() {
        for (Task* task : DailyTaskManager::shared()->getTasks()) {
            if (!task->claimed && task->progress >= task->data.goal) {
                (void)task->collectReward();
            }
        }
    }

    /// A classic scene made and run without a transition; its enter transition is over on return.
    GameScene* enter() {
        GameScene* game = tessera::create<GameScene>();
        EXPECT_NE(game, nullptr);
        if (game != nullptr) {
            harness.runScene(game);
        }
        return game;
    }

    template <typename T = engine::Node> static T* node(const engine::Node* root, const std::string& id) {
        return tessera::findChildById<T>(root, id);
    }

private:
    std::optional<std::string> m_oldTz;
};

} // namespace classictest
