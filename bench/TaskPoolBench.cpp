#include "engine/io/TaskPool.h"

#include "engine/base/MainThread.h"

#include <benchmark/benchmark.h>

namespace {

// Enqueue on the IO thread and get the result back on the main thread.
void BM_IoQueueRoundTrip(benchmark::State& state) {
    engine::mainthread::markMainThread();
    int delivered = 0;
    for (auto _ : state) {
        engine::TaskPool::shared().enqueue(engine::TaskPool::Queue::IO, [] {}, [&] { ++delivered; });
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
        engine::mainthread::drain();
    }
    benchmark::DoNotOptimize(delivered);
}
BENCHMARK(BM_IoQueueRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
