#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/Harness.h"

#include "economy/CoinManager.h"
#include "economy/RewardHelper.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace classictest {

/// True when the sprite shows the sprite frame of that name.
inline bool shows(const engine::Sprite* sprite, const std::string& name) {
    const engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(name);
    return sprite != nullptr && frame != nullptr && sprite->getTexture() == frame->getTexture() &&
           sprite->getTextureRect() == frame->getRect();
}

/// A running scene under the stepped clock with the default skin's pictures and the shared sheet loaded, the
/// audio recorded, a fresh coin store and both reward scores at 0. useSkin() switches to a copy of the default
/// skin with other values; the default comes back after the test.
template <typename Base = ::testing::Test> class ClassicNodeTestBase : public Base {
protected:
    void SetUp() override {
        audio = engine::testing::AudioRecorder::install();
        CoinManager::resetForTesting();
        CoinManager::shared()->clearData();
        RewardHelper::shared()->setCoinScore(0);
        RewardHelper::shared()->setKeyScore(0);
        SkinManager* skins = SkinManager::shared();
        skins->setActive(skins->getDefaultSkin());
        skins->getActiveSkin()->loadRes();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
        scene = engine::Scene::create();
        harness.runScene(scene.get());
    }
    void TearDown() override {
        SkinManager::shared()->setActive(SkinManager::shared()->getDefaultSkin());
        RewardHelper::shared()->setCoinScore(0);
    }

    /// The default skin with `values` put over its own (texts) and `without` left out, under a new id; made
    /// active.
    Skin* useSkin(const nlohmann::json& values, const std::vector<std::string>& without = {}) {
        nlohmann::json config = SkinManager::shared()->getDefaultSkin()->getConfig();
        for (const auto& [key, value] : values.items()) {
            config[key] = value;
        }
        for (const std::string& key : without) {
            config.erase(key);
        }
        static int nextId = 9000;
        engine::RefPtr<Skin> skin(Skin::create(nextId++, config));
        m_skins.push_back(skin);
        SkinManager::shared()->setActive(skin.get());
        return skin.get();
    }

    engine::testing::Harness harness;
    std::shared_ptr<engine::testing::AudioRecorder> audio;
    engine::RefPtr<engine::Scene> scene;

private:
    std::vector<engine::RefPtr<Skin>> m_skins;
};

using ClassicNodeTest = ClassicNodeTestBase<>;

} // namespace classictest
