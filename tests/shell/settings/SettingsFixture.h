#pragma once

#include "../DialogFixture.h"
#include "tests/support/JavaSide.h"

#include "engine/scene/Director.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/MainThreadWait.h"
#include "engine/ui/ListView.h"

#include "framework/scene/SceneStack.h"
#include "framework/scene/SceneState.h"
#include "framework/scene/StatefulScene.h"
#include "framework/util/DeviceHelpers.h"
#include "services/net/NetworkUtils.h"

#include "classic/GameScene.h"
#include "shell/BaseUrl.h"
#include "shell/LoadingLayer.h"
#include "shell/SettingsScene.h"
#include "shell/SplashScene.h"
#include "social/AccountStore.h"
#include "social/detail/AccountStoreTesting.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace settingstest {

using nlohmann::json;
using testing_jni::JavaSide;

/// Stands in for the home scene: a scene the settings scene can be pushed from and go back to.
class StandInHome : public tessera::StatefulScene {
public:
    using tessera::StatefulScene::init;
    bool init(tessera::SceneState* state) override {
        ++builds;
        return StatefulScene::init(state);
    }
    tessera::SceneState* getState() override { return tessera::makeState<StandInHome>(); }
    static inline int builds = 0;
};

inline const json kFacts = {{"getVersion", "1.2.3"}, {"getBuild", "45"}, {"getCountry", "DE"}};

/// The packaged resources and sheets, a scripted Java side, the API at a loopback server, an empty scene stack
/// and a fresh account: each test starts on the stand-in home scene.
class SettingsTest : public shelltest::DialogTest {
protected:
    using DialogTest::DialogTest;

    void SetUp() override {
        DialogTest::SetUp();
        for (const char* sheet : {"res/shop.plist", "res/card.plist"}) {
            ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) << sheet;
        }
        audio = engine::testing::AudioRecorder::install();
        JavaSide::setConfig({{"facts", kFacts}});
        tessera::resetSafeAreaRect();
        server = std::make_unique<engine::testing::LoopbackServer>();
        kBaseUrl = server->url("/api/");
        emptySceneStack();
        AccountStore::shared()->signOut();
        markSkinsSeen();
        home = harness.runScene(tessera::create<StandInHome>(static_cast<tessera::SceneState*>(nullptr)));
        harness.step();
        JavaSide::takeCalls();
    }

    void TearDown() override {
        server->releaseHangs();
        emptySceneStack();
        AccountStore::shared()->signOut();
        DialogTest::TearDown();
    }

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

    static void signIn(const std::string& token) {
        AccountInfo info;
        info.id = 7;
        info.token = token;
        info.name = "Ann";
        info.type = AccountType::Facebook;
        setAccountRecordForTesting(info);
        AccountStore::shared()->saveData();
    }

    /// Pushes the settings scene from the running scene the way home does, and lets the transition end.
    SettingsScene* pushSettings() {
        SettingsScene* pushed = tessera::pushSceneWithAnim<SettingsScene>("trans/home_to_settings");
        EXPECT_NE(pushed, nullptr);
        harness.step(engine::testing::Harness::kFrame, 3);
        EXPECT_NE(engine::Director::shared()->getRunningScene(), pushed) << "the transition takes its time";
        harness.advance(1.5f);
        EXPECT_EQ(engine::Director::shared()->getRunningScene(), pushed) << "the transition reached its end";
        settings = pushed;
        return pushed;
    }

    /// Scrolls the list that holds the node so its row is in view, as a player's swipe would, then taps it.
    void tapRow(const engine::Node* root, const std::string& id) {
        engine::Node* target = tessera::findChildById<engine::Node>(root, id);
        ASSERT_NE(target, nullptr) << "no node '" << id << "'";
        for (engine::Node* n = target; n != nullptr && n->getParent() != nullptr; n = n->getParent()) {
            auto* list = dynamic_cast<engine::ui::ListView*>(n->getParent()->getParent());
            auto* item = dynamic_cast<engine::ui::Widget*>(n);
            if (list != nullptr && item != nullptr && list->getIndex(item) >= 0) {
                list->jumpToItem(list->getIndex(item), {0.5f, 0.5f}, {0.5f, 0.5f});
                break;
            }
        }
        harness.step();
        harness.tapNode(target);
        harness.step(engine::testing::Harness::kFrame, 3);
    }

    /// The button's guard against double taps passes too.
    void tapRowAndWait(const engine::Node* root, const std::string& id) {
        tapRow(root, id);
        harness.advance(0.6f);
    }

    /// The recorded calls of that method, as their argument lists.
    static std::vector<json> callsOf(const json& calls, const std::string& method) {
        std::vector<json> found;
        for (const json& call : calls) {
            if (call.value("method", "") == method) {
                found.push_back(call.value("args", json::array()));
            }
        }
        return found;
    }

    static std::vector<std::string> eventNames(const json& calls) {
        std::vector<std::string> names;
        for (const json& event : JavaSide::eventsIn(calls)) {
            names.push_back(event.at(0).get<std::string>());
        }
        return names;
    }

    /// The dialogs of type T on the running scene.
    template <typename T> std::vector<T*> dialogsOf() const {
        std::vector<T*> found;
        if (engine::Scene* running = engine::Director::shared()->getRunningScene()) {
            for (engine::Node* child : running->getChildren()) {
                if (auto* dialog = dynamic_cast<T*>(child)) {
                    found.push_back(dialog);
                }
            }
        }
        return found;
    }

    /// Drains the main thread (replies come back there) until `done`, then lets the frames run.
    void runUntil(const std::function<bool()>& done) {
        ASSERT_TRUE(engine::testing::runMainThreadUntil(done));
        settle();
    }

    /// The game started over at the splash (captured in `log`): the splash runs, or it has already handed over to
    /// the classic game, which a fast machine reaches within the frames that follow.
    static bool startedOverAtTheSplash(const engine::testing::LogCapture& log) {
        engine::Scene* running = engine::Director::shared()->getRunningScene();
        const bool splashOrAfter =
            dynamic_cast<SplashScene*>(running) != nullptr || dynamic_cast<GameScene*>(running) != nullptr;
        return splashOrAfter && log.contains("restartFromSplash: starting over at the splash");
    }

    static bool overlayShown() {
        engine::Scene* running = engine::Director::shared()->getRunningScene();
        return running != nullptr && running->getChildByTag(LoadingLayer::kTag) != nullptr;
    }

    std::shared_ptr<engine::testing::AudioRecorder> audio;
    std::unique_ptr<engine::testing::LoopbackServer> server;
    engine::Scene* home = nullptr;
    SettingsScene* settings = nullptr;
};

} // namespace settingstest
