#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/NodeTemplates.h"

#include "economy/SkinManager.h"
#include "economy/detail/SkinManagerTesting.h"
#include "social/UserProfileDialog.h"

#include <benchmark/benchmark.h>

namespace {

// Opening the profile editor with the null renderer: its layout, the name field, the four rows of default
// avatars (pictures from the packaged folder) and the first frame laid out and drawn.
void BM_UserProfileDialogOpen(benchmark::State& state) {
    engine::testing::TempDir dir;
    engine::testing::Harness harness({750, 1334}, engine::testing::Harness::Backend::None);
    engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/", TESSERA_BUILD_RESOURCE_DIR "/"});
    tessera::loadStrings();
    resetSkinManagerForTesting();
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
    SkinManager::shared()->getActiveSkin()->loadRes();
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    harness.runScene(scene.get());
    harness.step();
    for (auto _ : state) {
        engine::RefPtr<UserProfileDialog> dialog(tessera::show<UserProfileDialog>());
        harness.step();
        benchmark::DoNotOptimize(dialog.get());
        state.PauseTiming();
        dialog->removeFromParent();
        harness.step();
        state.ResumeTiming();
    }
    resetSkinManagerForTesting();
}
BENCHMARK(BM_UserProfileDialogOpen)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
