#pragma once

#include "tests/support/JavaSide.h"
#include "tests/support/SharedStoreEnvironment.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/MainThreadWait.h"

#include "framework/i18n/detail/LocalizationTesting.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/scene/SceneStack.h"
#include "framework/scene/SceneState.h"
#include "framework/scene/StatefulScene.h"
#include "services/db/DbHelper.h"

#include "economy/CoinManager.h"
#include "economy/SkinManager.h"
#include "shell/BaseUrl.h"
#include "shell/Settings.h"
#include "social/AccountStore.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramGameScene.h"
#include "tangram/TangramMetrics.h"
#include "tangram/TangramPuzzleStore.h"
#include "tangram/TangramShape.h"
#include "tangram/TangramUserData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tangramscreens {

using nlohmann::json;
using testing_jni::JavaSide;

/// The scene a puzzle is entered from.
class PlainScene : public tessera::StatefulScene {
public:
    using tessera::StatefulScene::init;
    tessera::SceneState* getState() override { return tessera::makeState<PlainScene>(); }
};

/// The first packaged puzzle with that many pieces, or null; the ones before it in its picture are recorded
/// as finished, so it is the player's next puzzle there (progress runs in order).
inline TangramPuzzleData* packagedPuzzle(size_t pieces) {
    TangramPuzzleStore* store = TangramPuzzleStore::shared();
    if (store->getBigPuzzles().empty()) {
        store->loadBigPuzzles(nullptr);
    }
    for (const auto& big : store->getBigPuzzles()) {
        big->loadData(nullptr);
        if (big->getData() == nullptr) {
            continue;
        }
        const auto& subs = big->getData()->getSubPuzzles();
        for (size_t i = 0; i < subs.size(); ++i) {
            if (subs[i]->getPieces().size() == pieces) {
                for (size_t j = 0; j < i; ++j) {
                    subs[j]->setFinished(5, 0);
                }
                return subs[i].get();
            }
        }
    }
    return nullptr;
}

/// A plain scene running on the game's pictures and strings, fresh settings and coins, the desktop Java side
/// answering every ad with no interval caps, a signed-in player whose uploads reach a loopback server, and
/// the steady and wall clocks pinned (the wall clock far after every earlier test's: the ad managers keep
/// their last ad time for the whole process).
class TangramScreenTest : public ::testing::Test {
protected:
    /// OffscreenGL for a test that draws.
    explicit TangramScreenTest(engine::testing::Harness::Backend backend = engine::testing::Harness::Backend::None)
        : harness({750, 1334}, backend) {}
    void SetUp() override {
        engine::FileUtils::shared().setSearchPaths({TESSERA_BUILD_RESOURCE_DIR "/", TESSERA_SOURCE_DIR "/resources/"});
        for (const char* sheet : {"res/main.plist", "res/tangram.plist", "res/shop.plist"}) {
            engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
        }
        tessera::detail::resetLocalizationForTesting();
        Settings::clearAllData();
        CoinManager::resetForTesting();
        ASSERT_TRUE(CoinManager::setStoreKey("Test-store-key16"));
        // A new player's coins: the store's file outlives the manager.
        CoinManager::shared()->clearData();
        SkinManager::shared()->setActive(SkinManager::shared()->getDefaultSkin());
        static std::time_t base = 1'800'000'000;
        base += 1'000'000;
        engine::wallclock::setForTesting(base * int64_t{1000});
        engine::steadyclock::setForTesting(100.0);
        engine::seedRandomEngine(11);
        JavaSide::setConfig(json::parse(R"({
            "adsReady": true, "adSdkInited": true, "bannerHeight": 150,
            "adOutcomes": {"rewarded": "completed", "interstitial": "shown"},
            "intConfig": {"enter_ad_interval": 0, "done_ad_interval": 0, "lvup_ad_interval": 0}
        })"));
        server = std::make_unique<engine::testing::LoopbackServer>();
        server->setReply("/api/accountData/force", engine::testing::LoopbackReply::make(200, "{}"));
        kBaseUrl = server->url("/api/");
        signIn();
        // No puzzle finished: the rows stay in the shared database between tests otherwise.
        (void)DbHelper::shared()->execSql("DELETE FROM tangram_small");
        (void)DbHelper::shared()->execSql("DELETE FROM tangram_big");
        TangramUserData::shared()->clearData();
        audio = engine::testing::AudioRecorder::install();
        (void)tessera::SceneStack::globalStack.popToRoot();
        frames(8);
        JavaSide::takeCalls();
        harness.runScene(tessera::create<PlainScene>(static_cast<tessera::SceneState*>(nullptr)));
    }
    void TearDown() override {
        frames(8);
        (void)tessera::SceneStack::globalStack.popToRoot();
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
        server->releaseHangs();
        CoinManager::resetForTesting();
        Settings::clearAllData();
        engine::steadyclock::setForTesting(std::nullopt);
        engine::wallclock::setForTesting(std::nullopt);
        tessera::detail::resetLocalizationForTesting();
    }

    /// The account record as a relaunch reads it: a Facebook player, so finishes upload.
    static void signIn() {
        AccountInfo info;
        info.id = 7;
        info.token = "session";
        info.type = AccountType::Facebook;
        const std::vector<uint8_t> bytes = json::to_msgpack(json(info));
        std::ofstream(engine::FileUtils::shared().getWritablePath() + "guid", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        AccountStore::shared()->loadData();
    }

    /// Engine frames of 1/60 s with the Java side's hand-over after each, as the desktop runner does.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            harness.step();
            JavaSide::runFrame();
        }
    }
    /// `seconds` of play in frames.
    void play(float seconds) { frames(static_cast<int>(seconds * 60 + 0.5f)); }

    TangramGameScene* enter(TangramPuzzleData* puzzle) {
        auto* game = tessera::pushSceneWithAnim<TangramGameScene>("trans/big_pic_to_tangram", puzzle);
        play(1);
        return game;
    }

    /// Where the finger ends so that the piece's bottom-left cell lands on `cell`: the lifted piece rides
    /// 200 points above it.
    [[nodiscard]] static engine::Vec2 fingerFor(const TangramGameScene* game, const TangramShape* shape, IVec2 cell) {
        const TangramMetrics& m = game->getMetrics();
        return m.origin + engine::Vec2(static_cast<float>(cell.x), static_cast<float>(cell.y)) * m.cell +
               engine::Vec2(shape->getContentSize().width / 2, shape->getContentSize().height / 2) -
               engine::Vec2(0, 200);
    }

    /// Drags a piece from where it lies to `cell`, taking longer than a tap.
    void dragTo(const TangramGameScene* game, TangramShape* shape, IVec2 cell) {
        const engine::Vec2 start = shape->getPosition();
        const engine::Vec2 end = fingerFor(game, shape, cell);
        harness.touchDown(start);
        harness.touchMove((start + end) / 2);
        harness.touchMove(end);
        engine::steadyclock::setForTesting(engine::steadyclock::now() + 0.5);
        harness.touchUp(end);
        play(0.3f);
    }

    [[nodiscard]] static IVec2 solutionOf(const TangramShape* shape) {
        const TangramShapeData* data = shape->getShapeData();
        const IRect b = computeBounds(*data);
        return data->offset + IVec2{b.x, b.y};
    }

    /// The arguments of every call of one method among `calls`.
    static json argsOf(const json& calls, const std::string& method) {
        json found = json::array();
        for (const json& call : calls) {
            if (call["method"] == method) {
                found.push_back(call["args"]);
            }
        }
        return found;
    }
    /// The event names among `calls`, in order.
    static std::vector<std::string> eventNames(const json& calls) {
        std::vector<std::string> names;
        for (const json& event : JavaSide::eventsIn(calls)) {
            names.push_back(event.at(0).get<std::string>());
        }
        return names;
    }
    [[nodiscard]] size_t uploads() const {
        size_t n = 0;
        for (const auto& request : server->requests()) {
            n += request.path == "/api/accountData/force" ? 1u : 0u;
        }
        return n;
    }

    engine::testing::Harness harness;
    std::unique_ptr<engine::testing::LoopbackServer> server;
    std::shared_ptr<engine::testing::AudioRecorder> audio;
};

} // namespace tangramscreens
