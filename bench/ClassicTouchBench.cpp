// The classic scene's touch road on the real scene: a drag step over a crowded board, the one-place hint, the
// placement at release, and a frame of a six-line clear of clear type 3 (null renderer and offscreen GL).
// Without a JVM the Java side answers nothing, so remote values are the defaults.
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"

#include "framework/scene/NodeTemplates.h"

#include "classic/Drawer.h"
#include "classic/GameScene.h"
#include "classic/LevelManager.h"
#include "classic/PointsManager.h"
#include "classic/Shape.h"
#include "classic/StateManager.h"
#include "economy/CoinManager.h"
#include "economy/RewardHelper.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "shell/Settings.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::thread::id g_mainThread = std::this_thread::get_id();
std::atomic<long> g_mainThreadSyncs{0};

template <typename Fn> Fn nextSymbol(const char* name) {
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

} // namespace

// Every sync of the game goes through these (the benchmark links the game statically), so a sync on the
// main thread, the one that stalls a frame, is counted where it happens.
extern "C" int fsync(int fd) {
    static const auto real = nextSymbol<int (*)(int)>("fsync");
    if (std::this_thread::get_id() == g_mainThread) {
        g_mainThreadSyncs.fetch_add(1);
    }
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto real = nextSymbol<int (*)(int)>("fdatasync");
    if (std::this_thread::get_id() == g_mainThread) {
        g_mainThreadSyncs.fetch_add(1);
    }
    return real(fd);
}

namespace {

using engine::testing::Harness;

struct Board {
    std::vector<int> filled;
    std::vector<std::string> tray;
};

/// Row 4 and column 4 full but for (4, 4), two of every three cells elsewhere, row 5 left open.
Board crowdedBoard() {
    Board board;
    for (int i = 0; i < 100; ++i) {
        const int x = i % 10;
        const int y = i / 10;
        const bool line = (y == 4 || x == 4) && i != 44;
        const bool chequer = (x + y) % 3 != 0;
        if (line || (chequer && y != 5 && i != 44)) {
            board.filled.push_back(i);
        }
    }
    board.tray = {"1", "11", "1-1-1"};
    return board;
}

/// Rows 0 to 4 full but for column 9, column 9 full below them: "1-1-1-1-1" at (9, 0) clears six lines.
Board sixLineBoard() {
    Board board;
    for (int i = 0; i < 100; ++i) {
        const int x = i % 10;
        const int y = i / 10;
        if ((y <= 4 && x != 9) || (y > 4 && x == 9)) {
            board.filled.push_back(i);
        }
    }
    board.tray = {"1-1-1-1-1", "1", "1"};
    return board;
}

struct Classic {
    explicit Classic(Harness::Backend backend) : harness({750, 1334}, backend) {
        engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/", TESSERA_BUILD_RESOURCE_DIR "/"});
        SkinManager::shared()->getActiveSkin()->loadRes();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
        CoinManager::shared()->onDailyCoinCollected();
        Settings::set(Settings::kFirstUse, false);
        harness.runScene(engine::Scene::create());
    }

    /// A fresh classic scene on the board, at rest.
    GameScene* enter(const Board& board) {
        // A save still queued would overwrite the board written here.
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
        std::vector<bool> fid(100, false);
        for (const int i : board.filled) {
            fid[static_cast<size_t>(i)] = true;
        }
        nlohmann::json shapes = nlohmann::json::array();
        for (size_t i = 0; i < board.tray.size(); ++i) {
            shapes.push_back({{"pos", static_cast<int>(i)}, {"dec", 1}, {"spe", 0}, {"raw", board.tray[i]}});
        }
        // A points level far from its next rise: no page opens during the measures.
        const nlohmann::json state = {
            {"csc", 900}, {"plv", 1}, {"pexp", 0}, {"fid", fid}, {"dec", std::vector<int>(100, 1)}, {"shd", shapes}};
        const std::vector<uint8_t> bytes = nlohmann::json::to_msgpack(state);
        std::ofstream(engine::FileUtils::shared().getWritablePath() + "state", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        StateManager::shared()->loadData();
        // Nor a player level or a reward that would cover the board.
        LevelManager::shared()->curLevelScore = 0;
        RewardHelper::shared()->setCoinScore(0);
        RewardHelper::shared()->setKeyScore(0);
        GameScene* game = tessera::create<GameScene>();
        harness.runScene(game);
        // A first game pops its pieces in after a pause.
        harness.advance(3.0f);
        return game;
    }

    /// Picks up the piece of slot; answers the finger point that puts its anchor on cell. Aborts when nothing
    /// was picked up: every figure would be wrong.
    engine::Vec2 hold(GameScene* game, int slot, IVec2 cell) {
        const engine::Vec2 at = game->drawer->getShapeWorldPosition(slot);
        harness.touchDown(at);
        harness.advance(0.5f);
        if (game->selectedShape == nullptr) {
            std::fprintf(stderr, "ClassicTouchBench: the piece of slot %d was not picked up\n", slot);
            std::abort();
        }
        const engine::Vec2 target = game->metrics.getCellCenter(cell) - (game->selectedShape->getShapeAnchorPos() - at);
        harness.touchMove(target);
        harness.step();
        return target;
    }

    engine::testing::TempDir dir;
    Harness harness;
};

// One touch-move event with the single block over (4, 4), where it completes row 4 and column 4: the shadow,
// the completed lines lit and the piece's own cells. The finger moves 2 points each way inside the cell.
void BM_TouchMoveOverCrowdedBoard(benchmark::State& state) {
    Classic classic(Harness::Backend::None);
    GameScene* game = classic.enter(crowdedBoard());
    const engine::Vec2 target = classic.hold(game, 0, {4, 4});
    float dx = 2;
    for (auto _ : state) {
        classic.harness.touchMove(target + engine::Vec2(dx, 0));
        dx = -dx;
    }
    classic.harness.touchUp(target + engine::Vec2(400, 400));
}
BENCHMARK(BM_TouchMoveOverCrowdedBoard)->Unit(benchmark::kMicrosecond);

// The one-place hint of the held piece over the crowded board.
void BM_DrawHintIfNeeded(benchmark::State& state) {
    Classic classic(Harness::Backend::None);
    GameScene* game = classic.enter(crowdedBoard());
    Shape* piece = game->drawer->getShapeByIndex(2);
    for (auto _ : state) {
        game->drawHintIfNeeded(piece);
    }
}
BENCHMARK(BM_DrawHintIfNeeded)->Unit(benchmark::kMicrosecond);

/// Another program filling the disk of the writable folder: 256 KiB written and synced, over and over.
class DiskLoad {
public:
    explicit DiskLoad(const std::string& folder) : m_path(folder + "disk-load") {
        m_thread = std::thread([this] {
            const std::vector<char> chunk(256 * 1024, 'x');
            while (!m_stop.load()) {
                const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                if (fd < 0) {
                    return;
                }
                for (int i = 0; i < 8 && !m_stop.load(); ++i) {
                    if (::write(fd, chunk.data(), chunk.size()) < 0 || ::fsync(fd) != 0) {
                        break;
                    }
                }
                ::close(fd);
            }
        });
    }
    DiskLoad(const DiskLoad&) = delete;
    DiskLoad& operator=(const DiskLoad&) = delete;
    ~DiskLoad() {
        m_stop.store(true);
        m_thread.join();
        ::unlink(m_path.c_str());
    }

private:
    std::string m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The release of the single block that clears row 4 and column 4, on the main thread: the model, the scores,
// the counters, the settings writes and the saved game's encoding, in wall time. The IO queue's file writes
// are not timed, but they run meanwhile. Argument 1 adds a concurrent writer loading the disk. "main_syncs"
// counts the syncs made on the main thread per placement, the release and the frames after it.
void BM_PlacementAtRelease(benchmark::State& state) {
    Classic classic(Harness::Backend::None);
    std::unique_ptr<DiskLoad> load;
    if (state.range(0) != 0) {
        load = std::make_unique<DiskLoad>(classic.dir.path());
    }
    long syncs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameScene* game = classic.enter(crowdedBoard());
        const engine::Vec2 target = classic.hold(game, 0, {4, 4});
        const long before = g_mainThreadSyncs.load();
        state.ResumeTiming();
        classic.harness.touchUp(target);
        state.PauseTiming();
        classic.harness.advance(1.5f);
        syncs += g_mainThreadSyncs.load() - before;
        state.ResumeTiming();
    }
    state.counters["main_syncs"] = benchmark::Counter(static_cast<double>(syncs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlacementAtRelease)
    ->ArgName("disk_load")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(200);

// A frame during a six-line clear of clear type 3: 55 falling sprites with their particles. Each clear is
// timed over its first 0.5 s (30 frames) from the landing; the count is per frame.
void frameDuringSixLineClear(benchmark::State& state, Harness::Backend backend) {
    Classic classic(backend);
    nlohmann::json config = SkinManager::shared()->getDefaultSkin()->getConfig();
    config["blockClearType"] = "3";
    engine::RefPtr<Skin> skin(Skin::create(9100, config));
    SkinManager::shared()->setActive(skin.get());
    skin->loadRes();
    constexpr int kFrames = 30;
    for (auto _ : state) {
        state.PauseTiming();
        GameScene* game = classic.enter(sixLineBoard());
        const engine::Vec2 target = classic.hold(game, 0, {9, 0});
        const size_t before = game->getChildrenCount();
        classic.harness.touchUp(target);
        // The piece flies to its cells; at the landing the falling sprites join the scene.
        for (int i = 0; i < 120 && game->getChildrenCount() < before + 50; ++i) {
            classic.harness.step();
        }
        if (game->getChildrenCount() < before + 50) {
            state.SkipWithError("the six-line clear did not start");
            break;
        }
        state.ResumeTiming();
        classic.harness.step(Harness::kFrame, kFrames);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    SkinManager::shared()->setActive(SkinManager::shared()->getDefaultSkin());
}

void BM_SixLineClearFrameNull(benchmark::State& state) {
    frameDuringSixLineClear(state, Harness::Backend::Null);
}
BENCHMARK(BM_SixLineClearFrameNull)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_SixLineClearFrameGl(benchmark::State& state) {
    frameDuringSixLineClear(state, Harness::Backend::OffscreenGL);
}
BENCHMARK(BM_SixLineClearFrameGl)->Unit(benchmark::kMicrosecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
