#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"

#include "framework/scene/NodeTemplates.h"

#include "classic/Drawer.h"
#include "classic/FillData.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A tray of three pieces and a held one over a board with `percent` of its cells filled in a fixed pattern.
struct Tray {
    explicit Tray(int percent) {
        engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/"});
        SkinManager::shared()->getActiveSkin()->loadRes();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
        scene = engine::Scene::create();
        harness.runScene(scene.get());
        for (int i = 0; i < 100; ++i) {
            if ((i * 37) % 100 < percent) {
                board.fill(i, 1);
            }
        }
        drawer = tessera::make<Drawer>(scene.get(), 70);
        drawer->board = &board;
        drawer->autoRefill = false;
        drawer->restoreShapes(std::vector<ShapeSaveData>{
            {0, 1, 0, "111-010"}, {1, 1, 0, "11111"}, {2, 1, 0, "111-111-111"}, {100, 1, 0, "11-11"}});
    }

    engine::testing::TempDir dir;
    engine::testing::Harness harness;
    engine::RefPtr<engine::Scene> scene;
    FillData board;
    Drawer* drawer = nullptr;
};

void BM_UpdateAllShapeStatus(benchmark::State& state) {
    Tray tray(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tray.drawer->updateAllShapeStatus();
    }
}
BENCHMARK(BM_UpdateAllShapeStatus)->Arg(0)->Arg(60)->Arg(90)->Unit(benchmark::kMicrosecond);

void BM_IsAllDisabled(benchmark::State& state) {
    Tray tray(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tray.drawer->isAllDisabled());
    }
}
BENCHMARK(BM_IsAllDisabled)->Arg(0)->Arg(60)->Arg(90)->Unit(benchmark::kMicrosecond);

// One animated deal: the generator's set, three pieces built with their coin rolls, the birth animations.
void BM_AnimatedDeal(benchmark::State& state) {
    Tray tray(60);
    tray.drawer->autoRefill = true;
    for (auto _ : state) {
        tray.drawer->generateShapes(true);
        state.PauseTiming();
        tray.harness.step(0.3f); // the birth animations end and the old pieces go
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AnimatedDeal)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
