/*
 * Times a write followed by a flush on a store of 100 keys, once with a value that changes in each
 * iteration and once with a value equal to the stored one.
 */
#include "engine/io/KeyValueStore.h"

#include "engine/testing/TempDir.h"

#include <benchmark/benchmark.h>

namespace {

// The settings store flushes after every single write.
void BM_SetAndFlush100Keys(benchmark::State& state) {
    engine::testing::TempDir dir;
    engine::KeyValueStore store(dir.file("kv.bin"));
    for (int i = 0; i < 100; ++i) {
        store.setStringForKey("key_" + std::to_string(i), "value number " + std::to_string(i));
    }
    int32_t n = 0;
    for (auto _ : state) {
        // The counter goes up before the write, giving 1, 2, 3 and so on, so no write repeats the
        // value before it.
        store.setIntegerForKey("key_7", ++n);
        benchmark::DoNotOptimize(store.flush());
    }
}
BENCHMARK(BM_SetAndFlush100Keys)->Unit(benchmark::kMicrosecond);

void BM_FlushUnchanged(benchmark::State& state) {
    engine::testing::TempDir dir;
    engine::KeyValueStore store(dir.file("kv.bin"));
    for (int i = 0; i < 100; ++i) {
        store.setIntegerForKey("key_" + std::to_string(i), i);
    }
    for (auto _ : state) {
        // Seeding already gave key_7 the value 7, so this write changes nothing.
        store.setIntegerForKey("key_7", 7);
        benchmark::DoNotOptimize(store.flush());
    }
}
BENCHMARK(BM_FlushUnchanged)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
