#pragma once

#include "support/JavaSide.h"

#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

#include "framework/i18n/Localization.h"

#include "classic/PointsManager.h"
#include "classic/StateManager.h"
#include "economy/CoinManager.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "shell/Settings.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace classictest {

/// What the classic render tests draw from: plain deals, no banner, the packaged strings and the default
/// skin's sheets, the daily gift taken, a returning player at points level 1, and an empty scene running
/// on a black clear colour. `freshRecord` also starts from no saved game.
inline void prepareClassicRender(engine::testing::Harness& harness, bool freshRecord) {
    testing_jni::JavaSide::set("intConfig.shape_generate_constraints", 1);
    testing_jni::JavaSide::set("intConfig.generator_bad", 0);
    testing_jni::JavaSide::set("intConfig.generator_combo", 0);
    testing_jni::JavaSide::set("bannerHeight", 0);
    const std::vector<std::string>& paths = engine::FileUtils::shared().getSearchPaths();
    if (std::find(paths.begin(), paths.end(), TESSERA_BUILD_RESOURCE_DIR "/") == paths.end()) {
        engine::FileUtils::shared().addSearchPath(TESSERA_BUILD_RESOURCE_DIR "/");
    }
    tessera::loadStrings();
    engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
    SkinManager* skins = SkinManager::shared();
    skins->setActive(skins->getDefaultSkin());
    skins->getActiveSkin()->loadRes();
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
    CoinManager::shared()->onDailyCoinCollected();
    Settings::set(Settings::kFirstFill, false);
    Settings::set(Settings::kFinishCount, 3);
    PointsManager::shared()->pointLevel = 1;
    PointsManager::shared()->pointExp = 0;
    if (freshRecord) {
        std::filesystem::remove(engine::FileUtils::shared().getWritablePath() + "state");
        StateManager::shared()->loadData();
    }
    harness.renderer()->setClearColor({0, 0, 0, 1});
    harness.runScene(engine::Scene::create());
}

} // namespace classictest
