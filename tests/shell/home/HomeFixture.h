#pragma once

#include "../DialogFixture.h"
#include "tests/support/JavaSide.h"

#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/text/Label.h"

#include "framework/scene/SceneStack.h"
#include "framework/scene/SceneState.h"
#include "framework/scene/StatefulScene.h"

#include "classic/StateManager.h"
#include "shell/BaseUrl.h"
#include "shell/HomeScene.h"
#include "shell/Settings.h"
#include "social/AccountStore.h"
#include "tangram/TangramPuzzleStore.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace hometest {

using nlohmann::json;
using testing_jni::JavaSide;

/// A fresh folder, a guest, no best this month, every skin seen, the Facebook invitation already shown today:
/// each test builds its own home scene.
class HomeTest : public shelltest::DialogTest {
protected:
    using DialogTest::DialogTest;

    void SetUp() override {
        DialogTest::SetUp();
        // Home's buttons open screens that load from the network: nothing listens there, so they fail at once.
        m_baseUrl = kBaseUrl;
        kBaseUrl = "http://127.0.0.1:1/api/";
        for (const char* sheet : {"res/shop.plist", "res/card.plist", "res/tangram.plist"}) {
            ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) << sheet;
        }
        JavaSide::setConfig({{"facts", {{"getVersion", "1.2.3"}}}});
        AccountStore::shared()->signOut();
        StateManager::shared()->clearData();
        markSkinsSeen();
        Settings::set(Settings::kFirstLaunchTime, static_cast<int>(engine::wallclock::now()));
        emptySceneStack();
        JavaSide::takeCalls();
    }

    void TearDown() override {
        emptySceneStack();
        AccountStore::shared()->signOut();
        kBaseUrl = m_baseUrl;
        DialogTest::TearDown();
    }

    std::string m_baseUrl;

    static void emptySceneStack() {
        if (tessera::SceneStack::globalStack.top() != nullptr) {
            tessera::SceneStack::globalStack.popToRoot();
        }
    }

    static void markSkinsSeen() {
        SkinManager* skins = SkinManager::shared();
        for (Skin* skin : skins->getSkins()) {
            if (!skins->isLocked(skin) && !skins->isViewed(skin)) {
                skins->setActive(skin);
            }
        }
        skins->setActive(skins->getDefaultSkin());
    }

    /// A new home scene running, its fade-in not yet ended unless `settled`.
    HomeScene* buildHome(bool settled = true) {
        home = static_cast<HomeScene*>(
            harness.runScene(tessera::create<HomeScene>(static_cast<tessera::SceneState*>(nullptr))));
        EXPECT_NE(home, nullptr);
        harness.step();
        if (settled) {
            harness.advance(HomeScene::kFadeSeconds + 0.1f);
        }
        return home;
    }

    [[nodiscard]] static engine::Scene* running() { return engine::Director::shared()->getRunningScene(); }

    /// The dialogs of type T on the running scene.
    template <typename T> std::vector<T*> dialogsOf() const {
        std::vector<T*> found;
        if (engine::Scene* current = running()) {
            for (engine::Node* child : current->getChildren()) {
                if (auto* dialog = dynamic_cast<T*>(child)) {
                    found.push_back(dialog);
                }
            }
        }
        return found;
    }

    /// Open dialogs: those not yet closing (a closing dialog blocks its controls and leaves after its animation).
    template <typename T> size_t openCount() {
        settle();
        return dialogsOf<T>().size();
    }

    static std::vector<std::string> eventNames(const json& events) {
        std::vector<std::string> names;
        for (const json& event : events) {
            names.push_back(event.at(0).get<std::string>());
        }
        return names;
    }

    static bool hasDot(const engine::Node* node) {
        return node != nullptr && node->getChildByName("_redDot") != nullptr &&
               node->getChildByName("_redDot")->isVisible();
    }

    HomeScene* home = nullptr;
};

} // namespace hometest
