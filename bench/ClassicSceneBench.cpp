#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"

#include "framework/i18n/TextFormat.h"
#include "framework/scene/NodeTemplates.h"

#include "classic/GameScene.h"
#include "classic/StateManager.h"
#include "economy/CoinAnimation.h"
#include "economy/CoinManager.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

void loadSheets() {
    SkinManager::shared()->getActiveSkin()->loadRes();
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
}

// A stored game of 40 filled cells and a full tray in a fresh writable folder, the sheets loaded.
struct Classic {
    explicit Classic(engine::testing::Harness::Backend backend) : harness({750, 1334}, backend) {
        engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/", TESSERA_BUILD_RESOURCE_DIR "/"});
        loadSheets();
        std::vector<bool> flags(100, false);
        for (int i = 0; i < 100; i += 5) {
            flags[static_cast<size_t>(i)] = true;
            flags[static_cast<size_t>(i + 1)] = true;
        }
        const nlohmann::json state = {{"csc", 900},
                                      {"shct", 8},
                                      {"fid", flags},
                                      {"dec", std::vector<int>(100, 1)},
                                      {"shd",
                                       {{{"pos", 0}, {"dec", 1}, {"raw", "1"}},
                                        {{"pos", 1}, {"dec", 1}, {"raw", "11"}},
                                        {{"pos", 2}, {"dec", 1}, {"raw", "1,1"}}}}};
        const std::vector<uint8_t> bytes = nlohmann::json::to_msgpack(state);
        std::ofstream(engine::FileUtils::shared().getWritablePath() + "state", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        StateManager::shared()->loadData();
        // Today's gift taken: the measured scene is the board alone.
        CoinManager::shared()->onDailyCoinCollected();
        scene = engine::Scene::create();
        harness.runScene(scene.get());
    }

    engine::testing::TempDir dir;
    engine::testing::Harness harness;
    engine::RefPtr<engine::Scene> scene;
};

int countNodes(const engine::Node* node) {
    int n = 1;
    for (const engine::Node* child : node->getChildren()) {
        n += countNodes(child);
    }
    return n;
}

// init(): the layout, 100 cells, the restore. Warm: every picture cached. Cold: the picture caches emptied first,
// so the sheets and the skin's pictures load again, as on the first entry of a run.
void BM_GameSceneInit(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    Classic classic(engine::testing::Harness::Backend::None);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            engine::SpriteFrameCache::shared().removeSpriteFrames();
            engine::TextureCache::shared().removeAllTextures();
            state.ResumeTiming();
            loadSheets();
        }
        engine::RefPtr<GameScene> game(tessera::create<GameScene>());
        benchmark::DoNotOptimize(game.get());
        state.PauseTiming();
        game = nullptr;
        classic.harness.step(0); // the autorelease pool lets the scene go
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameSceneInit)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One idle frame of the classic scene at rest: update and visit with the batching null renderer.
void BM_GameSceneIdleFrame(benchmark::State& state) {
    Classic classic(engine::testing::Harness::Backend::Null);
    GameScene* game = tessera::create<GameScene>();
    classic.harness.runScene(game);
    classic.harness.advance(3.0f);
    for (auto _ : state) {
        classic.harness.step();
    }
    state.counters["nodes"] = countNodes(game);
}
BENCHMARK(BM_GameSceneIdleFrame)->Unit(benchmark::kMicrosecond);

// A frame of the classic scene with a coin burst in flight over it (ten coins, the badge, the raised counter
// rolling). Each burst is timed over its first 0.6 s (36 frames); the count is per frame.
void BM_GameSceneFrameWithCoinBurst(benchmark::State& state) {
    Classic classic(engine::testing::Harness::Backend::Null);
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/shop.plist");
    GameScene* game = tessera::create<GameScene>();
    classic.harness.runScene(game);
    classic.harness.advance(3.0f);
    constexpr int kFrames = 36;
    for (auto _ : state) {
        state.PauseTiming();
        classic.harness.advance(2.0f); // the last burst ends
        CoinAnimation::show(300, true);
        state.ResumeTiming();
        classic.harness.step(engine::testing::Harness::kFrame, kFrames);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_GameSceneFrameWithCoinBurst)->Unit(benchmark::kMicrosecond);

// The round text's format: a colour and a number, once per round change.
void BM_CheckedFormatTwoArguments(benchmark::State& state) {
    const std::string format = "<outline color='%s' size='2'>ROUND %d</outline>";
    const std::string colour = "#2A4C80";
    int round = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tessera::checkedFormat(format, {colour, ++round}));
    }
}
BENCHMARK(BM_CheckedFormatTwoArguments);

} // namespace

BENCHMARK_MAIN();
