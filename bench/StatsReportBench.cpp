// The in-house reporter's append step (stamp, MessagePack, atomic rewrite of "stats.dat") at several batch
// sizes, beside the bare atomic write of the same bytes, and the main-thread cost of an event it keeps.
#include "engine/base/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/testing/TempDir.h"

#include "analytics/Stats.h"
#include "analytics/detail/StatsBatch.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace {

using nlohmann::json;

/// A pending batch of `count` events like the game's.
json batchOf(int64_t count) {
    json batch;
    for (int64_t i = 0; i < count; ++i) {
        (void)tessera::detail::appendToBatch(batch, {{"eventType", "Game_finish"}, {"params", {{"score", 1200 + i}}}},
                                             "1.2.3", 1714560000 + i);
    }
    return batch;
}

// The batch holds range(0) - 1 events; the step appends one and rewrites the file.
void BM_AppendStep(benchmark::State& state) {
    engine::testing::TempDir dir;
    const std::string path = dir.file("stats.dat");
    const json base = batchOf(state.range(0) - 1);
    for (auto _ : state) {
        state.PauseTiming();
        json batch = base;
        state.ResumeTiming();
        (void)tessera::detail::appendToBatch(batch, {{"eventType", "Game_finish"}, {"params", {{"score", 7}}}},
                                             "1.2.3", 1714569999);
        benchmark::DoNotOptimize(tessera::detail::writeBatchFile(path, batch));
    }
}
BENCHMARK(BM_AppendStep)->Arg(1)->Arg(50)->Arg(101)->Unit(benchmark::kMicrosecond);

// The floor: the same bytes through the engine's atomic write alone.
void BM_BareAtomicWrite(benchmark::State& state) {
    engine::testing::TempDir dir;
    const std::string path = dir.file("stats.dat");
    const std::vector<uint8_t> bytes = json::to_msgpack(batchOf(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::writeFileAtomically(path, bytes.data(), bytes.size()));
    }
    state.SetLabel(std::to_string(bytes.size()) + " bytes");
}
BENCHMARK(BM_BareAtomicWrite)->Arg(1)->Arg(50)->Arg(101)->Unit(benchmark::kMicrosecond);

// Main thread: the key rule, the copy and the hand-over to the IO queue (no JVM: the SDK call returns at once).
// The reporter holds no token, so the worker drops events past 101 quietly at Error level.
void BM_StatsOnEventKept(benchmark::State& state) {
    engine::testing::TempDir dir;
    engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/"});
    engine::setLogLevel(engine::LogLevel::Error);
    const json params = {{"score", 1200}, {"mode", "classic"}};
    for (auto _ : state) {
        Stats::onEvent("Game_finish", params);
    }
    engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
    engine::setLogLevel(engine::LogLevel::Debug);
}
BENCHMARK(BM_StatsOnEventKept);

} // namespace

BENCHMARK_MAIN();
