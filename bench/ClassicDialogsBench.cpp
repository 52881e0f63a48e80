// Opening the classic mode's end-of-game dialogs: layout, skeletons and particles (the game-over dialog also stores
// the day's record and clears the saved game, as it does on every opening).

#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/NodeTemplates.h"

#include "classic/ContinueDialog.h"
#include "classic/DoneDialog.h"
#include "classic/Drawer.h"
#include "classic/StateManager.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

struct Screen {
    Screen() : harness({750, 1334}, engine::testing::Harness::Backend::None) {
        engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/", TESSERA_BUILD_RESOURCE_DIR "/"});
        tessera::loadStrings();
        for (const char* sheet : {"res/main.plist", "res/shop.plist"}) {
            engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
        }
        SkinManager::shared()->getActiveSkin()->loadRes();
        StateManager::shared()->loadData();
        scene = engine::Scene::create();
        harness.runScene(scene.get());
    }

    engine::testing::TempDir dir;
    engine::testing::Harness harness;
    engine::RefPtr<engine::Scene> scene;
};

// A record-breaking score: the heaviest content (title, ribbon and plant skeletons, the level bar's particle).
void BM_DoneDialogBuild(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        engine::RefPtr<DoneDialog> dialog(tessera::show<DoneDialog>(5000));
        benchmark::DoNotOptimize(dialog.get());
        dialog->removeFromParent();
    }
    engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
}
BENCHMARK(BM_DoneDialogBuild)->Unit(benchmark::kMillisecond);

// The record celebration that the game-over dialog adds when its entrance ends: crown, light, speakers, flowers.
void BM_DoneDialogRecordCelebration(benchmark::State& state) {
    Screen screen;
    engine::RefPtr<DoneDialog> dialog(tessera::show<DoneDialog>(5000));
    for (auto _ : state) {
        dialog->showNewRecordAnimation();
        state.PauseTiming();
        for (const char* name : {"speak_left", "speak_right"}) {
            dialog->removeChildByName(name);
        }
        state.ResumeTiming();
    }
    dialog->removeFromParent();
    engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
}
BENCHMARK(BM_DoneDialogRecordCelebration)->Unit(benchmark::kMillisecond);

// Three pieces copied, three single cells.
void BM_ContinueDialogBuild(benchmark::State& state) {
    Screen screen;
    engine::RefPtr<Drawer> drawer(tessera::create<Drawer>(70));
    drawer->autoRefill = false;
    drawer->restoreShapes(nlohmann::json::array({"11111", "11,11", "1,1,1"}));
    for (auto _ : state) {
        engine::RefPtr<ContinueDialog> dialog(tessera::show<ContinueDialog>(drawer.get(), 0.3f));
        benchmark::DoNotOptimize(dialog.get());
        dialog->removeFromParent();
    }
}
BENCHMARK(BM_ContinueDialogBuild)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
