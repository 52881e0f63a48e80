// The live-event services' heavy steps: unpacking a 20 MB package (throughput), the wait of a small save
// posted to the shared IO queue behind such an unpacking, encoding "event_states" of 100 events on the main
// thread (goal: well under 0.5 ms), and ranking a score in 100 buckets.
#include "tests/support/ZipWriter.h"

#include "engine/base/Clock.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/testing/TempDir.h"

#include "analytics/EventAssetManager.h"
#include "analytics/QuantileManager.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <random>
#include <string>

namespace {

constexpr size_t kEntries = 20;
constexpr size_t kEntrySize = 1024 * 1024;

// Deflate-friendly but not trivial: words drawn from a small alphabet, like texts and atlases' plists.
std::string entryText(unsigned seed) {
    std::mt19937 rng(seed);
    std::string text;
    text.reserve(kEntrySize);
    while (text.size() < kEntrySize) {
        const auto length = 2 + rng() % 8;
        for (unsigned i = 0; i < length; ++i) {
            text += static_cast<char>('a' + rng() % 16);
        }
        text += ' ';
    }
    text.resize(kEntrySize);
    return text;
}

struct Package {
    engine::testing::TempDir dir;
    std::string zip = dir.file("package.zip");
    Package() {
        testsupport::ZipEntries entries;
        for (unsigned i = 0; i < kEntries; ++i) {
            entries.emplace_back("img/part" + std::to_string(i) + ".txt", entryText(i));
        }
        if (!testsupport::writeZip(zip, entries)) {
            std::abort();
        }
    }
};

void BM_UnpackPackage(benchmark::State& state) {
    Package package;
    for (auto _ : state) {
        if (!tessera::EventAssetManager::unpackPackage(package.zip, package.dir.file("out"))) {
            state.SkipWithError("unpacking failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kEntries * kEntrySize));
}
BENCHMARK(BM_UnpackPackage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Seconds from posting a 200-byte save until it is on disk, with an unpacking queued just before it.
void BM_SmallSaveBehindUnpacking(benchmark::State& state) {
    Package package;
    const std::string small(200, 'x');
    auto& pool = engine::TaskPool::shared();
    for (auto _ : state) {
        pool.enqueue(engine::TaskPool::Queue::IO,
                     [&] { (void)tessera::EventAssetManager::unpackPackage(package.zip, package.dir.file("out")); });
        const double posted = engine::steadyclock::now();
        std::atomic<double> written{0};
        pool.enqueue(engine::TaskPool::Queue::IO, [&] {
            (void)engine::writeFileAtomically(package.dir.file("save"), small);
            written = engine::steadyclock::now();
        });
        pool.waitIdle(engine::TaskPool::Queue::IO);
        state.SetIterationTime(written - posted);
    }
}
BENCHMARK(BM_SmallSaveBehindUnpacking)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_EncodeEventStates100(benchmark::State& state) {
    nlohmann::json states = nlohmann::json::object();
    for (int id = 1000; id < 1100; ++id) {
        states[std::to_string(id)] = {{"st", id % 3}, {"fc", id % 17}, {"score", id * 37}, {"stage", id % 9}};
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(nlohmann::json::to_msgpack(states));
    }
}
BENCHMARK(BM_EncodeEventStates100)->Unit(benchmark::kMicrosecond);

void BM_CalculateRank100(benchmark::State& state) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 1; i <= 100; ++i) {
        list.push_back({{"mean", i * 1000}, {"n", 1000 + (i * 7919) % 5000}});
    }
    const auto buckets = QuantileManager::readBuckets(list);
    int score = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QuantileManager::rankIn(*buckets, score));
        score = (score + 4999) % 110000;
    }
}
BENCHMARK(BM_CalculateRank100);

} // namespace

BENCHMARK_MAIN();
