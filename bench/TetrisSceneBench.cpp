// Frames of the falling-block scene restored from a crowded game: at rest, on a gravity tick, on a tap that turns
// the piece, on a two-column drag, on a landing that clears four rows and on the compaction after it.
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/NodeTemplates.h"

#include "classic/detail/MsgPack.h"
#include "economy/CoinManager.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "tetris/TetrisMetrics.h"
#include "tetris/TetrisSavedData.h"
#include "tetris/TetrisScene.h"
#include "tetris/TetrisShape.h"
#include "tetris/TetrisStateManager.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Backend = engine::testing::Harness::Backend;

// Rows top to bottom; '.' empty.
void writeGame(const std::vector<std::string>& rows, const std::string& falling, IVec2 at) {
    TetrisSavedData data;
    data.score = 3000;
    data.position = at;
    data.fallingShape = {1, falling};
    for (const std::string& row : rows) {
        for (char c : row) {
            data.fillData.push_back(c != '.');
            data.fillDecors.push_back(c == '.' ? 0 : 1);
        }
    }
    for (int i = 0; i < 6; ++i) {
        data.shapeData.push_back({1, i % 2 == 0 ? "010-111" : "11-11"});
    }
    engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
    const std::vector<uint8_t> bytes = classic_detail::toMsgpackWide(toJson(data));
    std::ofstream(TetrisStateManager::statePath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    TetrisStateManager::shared()->loadData();
}

// About 150 of the 192 cells filled, no full row; rows 0 and 1, and the middle of row 2, free for the falling T.
std::vector<std::string> crowded() {
    std::vector<std::string> rows(2, std::string(12, '.'));
    rows.emplace_back("1111....1111");
    for (int r = 3; r < 16; ++r) {
        std::string row(12, '1');
        row[static_cast<size_t>((r * 5) % 12)] = '.';
        rows.push_back(row);
    }
    return rows;
}

// Four rows full but for column 5, a standing bar of four right above the gap.
std::vector<std::string> fourRowsOpen() {
    std::vector<std::string> rows = crowded();
    for (int r = 8; r < 12; ++r) {
        rows[static_cast<size_t>(r)] = "11111.111111";
    }
    for (int r = 12; r < 16; ++r) {
        rows[static_cast<size_t>(r)] = "11111.111111";
    }
    return rows;
}

struct Tetris {
    explicit Tetris(Backend backend) : harness({750, 1334}, backend) {
        engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/", TESSERA_BUILD_RESOURCE_DIR "/"});
        tessera::loadStrings();
        SkinManager::shared()->getActiveSkin()->loadRes();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/shop.plist");
        CoinManager::shared()->onDailyCoinCollected();
    }
    ~Tetris() {
        harness.runScene(engine::Scene::create());
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
    }
    Tetris(const Tetris&) = delete;
    Tetris& operator=(const Tetris&) = delete;

    /// Restored and run past its 0.5 s start.
    TetrisScene* enter(const std::vector<std::string>& rows, const std::string& falling, IVec2 at) {
        writeGame(rows, falling, at);
        scene = tessera::create<TetrisScene>();
        harness.runScene(scene.get());
        harness.advance(0.6f);
        return scene.get();
    }
    TetrisScene* enterCrowded() { return enter(crowded(), "010-111", {6, 0}); }

    engine::testing::TempDir dir;
    engine::testing::Harness harness;
    engine::RefPtr<TetrisScene> scene;
};

int countNodes(const engine::Node* node) {
    int n = 1;
    for (const engine::Node* child : node->getChildren()) {
        n += countNodes(child);
    }
    return n;
}

// The piece back at its start, gravity timer off: every iteration starts from the same place.
void resetPiece(TetrisScene* scene) {
    scene->unscheduleMoveDown();
    scene->getFallingShape()->setPosition(TetrisMetrics::shared()->getCellCenter({6, 0}));
}

void BM_TetrisIdleFrame(benchmark::State& state) {
    Tetris tetris(Backend::Null);
    TetrisScene* scene = tetris.enterCrowded();
    scene->unscheduleMoveDown();
    tetris.harness.advance(2);
    for (auto _ : state) {
        tetris.harness.step();
    }
    state.counters["nodes"] = countNodes(scene);
}
BENCHMARK(BM_TetrisIdleFrame)->Unit(benchmark::kMicrosecond);

// A frame with a gravity tick in it: the fit test, the move, the save's encode (the tick is called where the
// timer would call it, so that exactly one falls per frame).
void BM_TetrisGravityTickFrame(benchmark::State& state) {
    Tetris tetris(Backend::Null);
    TetrisScene* scene = tetris.enterCrowded();
    for (auto _ : state) {
        state.PauseTiming();
        resetPiece(scene);
        state.ResumeTiming();
        scene->moveDown();
        tetris.harness.step();
    }
}
BENCHMARK(BM_TetrisGravityTickFrame)->Unit(benchmark::kMicrosecond);

// The frame of a tap's release: a trial piece made, turned, tested and removed, then the turn and the save.
void BM_TetrisTapFrame(benchmark::State& state) {
    Tetris tetris(Backend::Null);
    TetrisScene* scene = tetris.enterCrowded();
    const engine::Vec2 at = TetrisMetrics::shared()->getCellCenter({6, 8});
    for (auto _ : state) {
        state.PauseTiming();
        resetPiece(scene);
        tetris.harness.touchDown(at);
        tetris.harness.step();
        state.ResumeTiming();
        tetris.harness.touchUp(at);
        tetris.harness.step();
    }
}
BENCHMARK(BM_TetrisTapFrame)->Unit(benchmark::kMicrosecond);

// The frame of a drag of two columns, right and left in turn.
void BM_TetrisDragFrame(benchmark::State& state) {
    Tetris tetris(Backend::Null);
    TetrisScene* scene = tetris.enterCrowded();
    const engine::Vec2 at = TetrisMetrics::shared()->getCellCenter({6, 8});
    float dir = 1;
    for (auto _ : state) {
        state.PauseTiming();
        scene->unscheduleMoveDown();
        tetris.harness.touchDown(at);
        tetris.harness.step();
        state.ResumeTiming();
        tetris.harness.touchMove(at + engine::Vec2(dir * 2.2f * 54, 0));
        tetris.harness.step();
        state.PauseTiming();
        tetris.harness.touchUp(at + engine::Vec2(dir * 2.2f * 54, 0));
        tetris.harness.step();
        dir = -dir;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TetrisDragFrame)->Unit(benchmark::kMicrosecond);

// The landing that clears four rows (arg 0), and the frame 0.5 s later that compacts the 192 sprites, spawns and
// refills the queue (arg 1). A new scene each iteration, made outside the timing.
void BM_TetrisFourRowClear(benchmark::State& state) {
    const bool compaction = state.range(0) != 0;
    Tetris tetris(Backend::Null);
    for (auto _ : state) {
        state.PauseTiming();
        TetrisScene* scene = tetris.enter(fourRowsOpen(), "1-1-1-1", {5, 13});
        scene->unscheduleMoveDown();
        if (compaction) {
            scene->moveDown();
            tetris.harness.step();
            while (!scene->isScheduled("compact")) {
                tetris.harness.step();
            }
            tetris.harness.advance(0.5f - 2 * engine::testing::Harness::kFrame);
            state.ResumeTiming();
            while (scene->getFallingShape() == nullptr) {
                tetris.harness.step();
            }
        } else {
            state.ResumeTiming();
            scene->moveDown();
            tetris.harness.step();
        }
    }
}
BENCHMARK(BM_TetrisFourRowClear)->ArgName("compaction")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TetrisIdleFrameOffscreenGL(benchmark::State& state) {
    Tetris tetris(Backend::OffscreenGL);
    if (tetris.harness.renderer() == nullptr) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    TetrisScene* scene = tetris.enterCrowded();
    scene->unscheduleMoveDown();
    tetris.harness.advance(2);
    for (auto _ : state) {
        tetris.harness.step();
    }
    state.counters["draw_calls"] = static_cast<double>(tetris.harness.renderer()->getDrawCalls());
}
BENCHMARK(BM_TetrisIdleFrameOffscreenGL)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
