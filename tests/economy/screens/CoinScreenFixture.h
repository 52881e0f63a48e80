/*
 * Gives the coin tests a common start: a running scene, a coin store at 50 coins, and helpers that
 * place counters and inspect a node's children. Search paths and strings are prepared before the
 * base fixture's own set-up, and the store is reset after it. A ListenerSpy records what the store
 * announces while it is in scope, so where a test declares it decides which changes it hears.
 */
#pragma once

#include "../../classic/ClassicNodeFixture.h"
#include "../EconomyFixture.h"
#include "support/JavaSide.h"

#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/NodeTemplates.h"

#include "economy/CoinHud.h"
#include "economy/CoinManager.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace economytest {

/// What the coin store told one listener.
class ListenerSpy final : public CoinListener {
public:
    // The store is given this object's address, so the destructor must take it back before the spy
    // goes out of scope.
    ListenerSpy() { CoinManager::shared()->addListener(this); }
    ~ListenerSpy() { CoinManager::shared()->removeListener(this); }
    // Not copyable: a copy would never have been added to the store, yet its destructor would
    // still try to remove it.
    ListenerSpy(const ListenerSpy&) = delete;
    ListenerSpy& operator=(const ListenerSpy&) = delete;

    void onVirtualItemChanged(VirtualItemType item, float delay) override {
        heard.emplace_back(item, delay);
        // Runs after the entry is recorded, so a callback already finds the current change in the
        // list.
        if (onHeard) {
            onHeard();
        }
    }

    std::vector<std::pair<VirtualItemType, float>> heard;
    std::function<void()> onHeard;
};

/// A running scene with the shop's sheet loaded and the coin store at its 50 coins. Counters stand at the
/// game's top right unless a test places them.
class CoinScreenTest : public classictest::ClassicNodeTestBase<> {
protected:
    void SetUp() override {
        testing_jni::JavaSide::set("bannerHeight", 0);
        const std::vector<std::string>& paths = engine::FileUtils::shared().getSearchPaths();
        // The search paths belong to a shared object that outlives a test, so the path is added
        // only if it is not there yet.
        if (std::find(paths.begin(), paths.end(), TESSERA_BUILD_RESOURCE_DIR "/") == paths.end()) {
            engine::FileUtils::shared().addSearchPath(TESSERA_BUILD_RESOURCE_DIR "/");
        }
        tessera::loadStrings();
        classictest::ClassicNodeTestBase<>::SetUp();
        // The test key, so that tests can read the store's file.
        CoinManager::resetForTesting();
        (void)CoinManager::setStoreKey(kKey);
        // The store is renewed and given its key first, so the cleared state is already kept under
        // the test key.
        CoinManager::shared()->clearData();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/shop.plist");
        testing_jni::JavaSide::takeCalls();
    }
    void TearDown() override {
        // An empty scene takes the test's nodes off stage before the base class tears down.
        harness.runScene(engine::Scene::create());
        classictest::ClassicNodeTestBase<>::TearDown();
    }

    template <typename T = GameCoinHud> T* addCounter(engine::Node* parent, engine::Vec2 at = {600, 1250}) {
        T* counter = tessera::make<T>(parent);
        // An EXPECT, because ASSERT cannot be used in a function that returns a value. Callers
        // that go on to use the counter check the pointer themselves.
        EXPECT_NE(counter, nullptr);
        if (counter != nullptr) {
            counter->setPosition(at);
        }
        return counter;
    }

    // Looks at direct children only, as does childrenOf() below.
    static int sparksOn(const engine::Node* node) {
        const auto& children = node->getChildren();
        return static_cast<int>(std::count_if(children.begin(), children.end(), [](const engine::Node* c) {
            return dynamic_cast<const engine::ParticleSystem*>(c) != nullptr;
        }));
    }

    template <typename T> static std::vector<T*> childrenOf(const engine::Node* node) {
        std::vector<T*> out;
        for (engine::Node* child : node->getChildren()) {
            if (auto* typed = dynamic_cast<T*>(child)) {
                out.push_back(typed);
            }
        }
        return out;
    }
};

} // namespace economytest
