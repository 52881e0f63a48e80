#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include "analytics/UserProperty.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {

// A read that the in-memory copy answers.
void BM_GetIntFromCache(benchmark::State& state) {
    engine::testing::TempDir dir;
    tessera::UserProperty props;
    props.set("level", 42);
    for (auto _ : state) {
        benchmark::DoNotOptimize(props.getInt("level"));
    }
}
BENCHMARK(BM_GetIntFromCache)->Unit(benchmark::kNanosecond);

// One batch of 500 keys in one transaction: new keys (INSERT) or keys already stored (UPDATE). Wall time: the
// commit's sync is part of the cost a caller on the main thread waits for.
void BM_UpdateProperties500(benchmark::State& state) {
    engine::testing::TempDir dir;
    engine::testing::LogCapture quiet;
    tessera::UserProperty props;
    const bool known = state.range(0) != 0;
    int round = 0;
    std::map<std::string, int> batch;
    for (int i = 0; i < 500; ++i) {
        batch["key" + std::to_string(i)] = i;
    }
    if (known) {
        props.updateProperties(batch);
    }
    for (auto _ : state) {
        ++round;
        state.PauseTiming();
        std::map<std::string, int> values;
        for (int i = 0; i < 500; ++i) {
            values[(known ? "key" : "r" + std::to_string(round) + "_") + std::to_string(i)] = round + i;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(props.updateProperties(values));
    }
}
BENCHMARK(BM_UpdateProperties500)->ArgName("known")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
