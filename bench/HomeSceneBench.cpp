#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/NodeTemplates.h"

#include "classic/StateManager.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "shell/HomeScene.h"

#include <benchmark/benchmark.h>

namespace {

// init(): both layouts, the four particle systems, the red dots, the labels; the sheets loaded and the glyph
// atlases warm from a first build. Each built scene is entered and left untimed, so its easter egg ends.
void BM_HomeSceneInit(benchmark::State& state) {
    engine::testing::TempDir dir;
    engine::testing::Harness harness({750, 1334}, engine::testing::Harness::Backend::None);
    engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/", TESSERA_BUILD_RESOURCE_DIR "/"});
    tessera::loadStrings();
    SkinManager::shared()->getActiveSkin()->loadRes();
    for (const char* sheet : {"res/main.plist", "res/shop.plist", "res/card.plist", "res/tangram.plist"}) {
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    }
    StateManager::shared()->updateDateRecords(1280);
    const auto leave = [&harness](HomeScene* home) {
        harness.runScene(home);
        harness.runScene(engine::Scene::create());
        harness.step(0);
    };
    leave(tessera::create<HomeScene>(static_cast<tessera::SceneState*>(nullptr)));
    for (auto _ : state) {
        HomeScene* home = tessera::create<HomeScene>(static_cast<tessera::SceneState*>(nullptr));
        benchmark::DoNotOptimize(home);
        state.PauseTiming();
        leave(home);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HomeSceneInit)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
