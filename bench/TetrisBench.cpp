#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"

#include "framework/scene/NodeTemplates.h"

#include "classic/detail/MsgPack.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "tetris/TetrisDrawer.h"
#include "tetris/TetrisSavedData.h"
#include "tetris/TetrisShape.h"
#include "tetris/TetrisStateManager.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <vector>

namespace {

// A running scene with the default skin's pictures and a fresh writable folder.
struct Stage {
    Stage() {
        engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/"});
        SkinManager::shared()->getActiveSkin()->loadRes();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
        scene = engine::Scene::create();
        harness.runScene(scene.get());
    }
    ~Stage() { engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO); }
    engine::testing::TempDir dir;
    engine::testing::Harness harness;
    engine::RefPtr<engine::Scene> scene;
};

// A game well under way: every cell listed, six queue entries and a falling piece.
TetrisSavedData fullRecord() {
    TetrisSavedData d;
    d.level = 7;
    d.exp = 310;
    d.bestScore = 48210;
    d.score = 12840;
    d.duration = 1234.5f;
    d.position = {6, 3};
    d.fallingShape = {1, "010-111"};
    for (int i = 0; i < 192; ++i) {
        d.fillData.push_back(i > 96 && i % 7 != 0);
        d.fillDecors.push_back(i % 11 == 0 ? 100 : 1);
    }
    d.shapeData = {{1, "1111"}, {1, "11-11"}, {1, "010-111"}, {1, "1-1-1"}, {1, "011-110"}, {1, "11111"}};
    return d;
}

void BM_EncodeFullRecord(benchmark::State& state) {
    const TetrisSavedData record = fullRecord();
    for (auto _ : state) {
        benchmark::DoNotOptimize(classic_detail::toMsgpackWide(toJson(record)));
    }
}
BENCHMARK(BM_EncodeFullRecord)->Unit(benchmark::kMicrosecond);

// One save as the play loop makes it, waited for: encoding, the queue hop, the atomic write with its syncs.
void BM_SaveToDisk(benchmark::State& state) {
    Stage stage;
    {
        const std::vector<uint8_t> bytes = classic_detail::toMsgpackWide(toJson(fullRecord()));
        std::ofstream(TetrisStateManager::statePath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    TetrisStateManager store;
    store.loadData();
    for (auto _ : state) {
        store.saveData();
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
    }
}
BENCHMARK(BM_SaveToDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PickShapeWithRefill(benchmark::State& state) {
    Stage stage;
    auto* drawer = tessera::make<TetrisDrawer>(stage.scene.get());
    drawer->initShapes();
    for (auto _ : state) {
        TetrisShape* picked = drawer->pickShape();
        state.PauseTiming();
        picked->removeFromParent();
        stage.harness.step(0.25f); // the slide and the fade end
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PickShapeWithRefill)->Unit(benchmark::kMicrosecond);

// The rotation trial's cost: a four-cell piece made with its coin rolls and removed again.
void BM_MakeAndRemoveFourCellPiece(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) {
        auto* piece = tessera::make<TetrisShape>(stage.scene.get(), "010-111", 54, 1);
        piece->removeFromParent();
    }
}
BENCHMARK(BM_MakeAndRemoveFourCellPiece)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
