#include "engine/base/MainThread.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/jni/StartHook.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/MainThreadWait.h"
#include "engine/testing/TempDir.h"

#include "framework/scene/NodeTemplates.h"

#include "classic/GameScene.h"
#include "shell/GameApplication.h"
#include "shell/SplashScene.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Backend = engine::testing::Harness::Backend;

void setUpProcess() {
    engine::mainthread::markMainThread();
    engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/", TESSERA_BUILD_RESOURCE_DIR "/"});
    // The library entry without a VM: the start hook makes the application object once.
    engine::runLoadEntryWithoutVm();
}

// The end of launching (languages, stores, sounds, the splash) to the splash's first drawn frame, on a fresh
// folder each time (a first launch) with the GL frame of a 1080 x 1920 phone.
void BM_LaunchToSplashFrame(benchmark::State& state) {
    setUpProcess();
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<engine::testing::TempDir>();
        auto harness = std::make_unique<engine::testing::Harness>(engine::Size(1080, 1920), Backend::OffscreenGL);
        engine::TextureCache::shared().removeAllTextures();
        state.ResumeTiming();
        // launch() ends with one drawn frame.
        benchmark::DoNotOptimize(harness->launch(*GameApplication::get()));
        state.PauseTiming();
        harness->runScene(engine::Scene::create());
        // Twice: the effects' decoding is queued from a main-thread task, after the first frame.
        for (int round = 0; round < 2; ++round) {
            engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
            engine::mainthread::drain();
        }
        harness.reset();
        folder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchToSplashFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// The splash's startGame to the classic scene's first interactive frame: the replacement frame, then the frame
// after its enter (the scene takes touches once it is running).
void BM_StartGameToClassicFrame(benchmark::State& state) {
    setUpProcess();
    engine::testing::TempDir folder;
    engine::testing::Harness harness(engine::Size(1080, 1920), Backend::OffscreenGL);
    for (auto _ : state) {
        state.PauseTiming();
        auto* splash = tessera::create<SplashScene>(static_cast<tessera::SceneState*>(nullptr));
        engine::RefPtr<SplashScene> keep(splash);
        harness.runScene(splash);
        engine::testing::runMainThreadUntil([splash] { return splash->isAtlasesReady(); });
        harness.step();
        state.ResumeTiming();
        splash->startGame();
        harness.step();
        harness.step();
        state.PauseTiming();
        if (dynamic_cast<GameScene*>(engine::Director::shared()->getRunningScene()) == nullptr) {
            state.SkipWithError("the classic scene did not start");
        }
        harness.runScene(engine::Scene::create());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartGameToClassicFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
