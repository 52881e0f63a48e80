/*
 * Measures the experiment database and the handling of a server reply that fills it. Two
 * benchmarks time lookups against data stored once beforehand. The third times handleReply alone,
 * rebuilding folder, database and client with the clock paused, since experiments stored by one
 * iteration would change the work of the next. Autoreleased objects are drained by hand, as these
 * loops run no scene.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include "analytics/ABTestingManagerImpl.h"
#include "analytics/DataRef.h"
#include "analytics/ExperimentDB.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

void BM_IsPuzzleCached100(benchmark::State& state) {
    engine::testing::TempDir dir;
    ExperimentDB db;
    std::vector<int32_t> ids;
    // One transaction for the 100 rows keeps the untimed setup short.
    db.execSql("BEGIN;");
    for (int id = 1; id <= 100; ++id) {
        db.insertPuzzle(id, tessera::DataRef::copy("p", 1));
        ids.push_back(id);
    }
    db.execSql("COMMIT;");
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.isPuzzleCached(ids));
    }
    engine::AutoreleasePool::shared().drain();
}
BENCHMARK(BM_IsPuzzleCached100)->Unit(benchmark::kMicrosecond);

void BM_QueryPuzzleData64K(benchmark::State& state) {
    engine::testing::TempDir dir;
    ExperimentDB db;
    const std::string bytes(64 * 1024, '\x5a');
    db.insertPuzzle(7, tessera::DataRef::copy(bytes.data(), bytes.size()));
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.queryPuzzleData(7));
        // Draining at every 256th query bounds what waits in the pool during a long run and
        // spreads the cost thinly over the timed queries.
        if (++n % 256 == 0) {
            engine::AutoreleasePool::shared().drain();
        }
    }
    engine::AutoreleasePool::shared().drain();
}
BENCHMARK(BM_QueryPuzzleData64K)->Unit(benchmark::kMicrosecond);

// A reply listing 100 new experiments whose puzzles are stored: each is stored, then moved to PuzzlesCached.
// Every one of those writes commits on its own. Wall time.
void BM_HandleReply100Experiments(benchmark::State& state) {
    engine::testing::LogCapture quiet;
    nlohmann::json records = nlohmann::json::array();
    for (int id = 1; id <= 100; ++id) {
        // Id 1 covers 10 to 19 and id 100 covers 1000 to 1009, so the scopes never overlap and the
        // last ends at the reply's endIndex. The extra braces make data an array holding one
        // object.
        records.push_back({{"id", id},
                           {"name", "exp" + std::to_string(id)},
                           {"scope", {{"min", id * 10}, {"max", id * 10 + 9}}},
                           {"conf", {{"groupName", "B"}, {"data", {{{"level", id * 10}, {"puzzleId", id}}}}}}});
    }
    const std::string body = nlohmann::json{{"matchedExpList", records}, {"endIndex", 1009}}.dump();
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointers so that teardown can happen at a chosen point, outside the timed part.
        auto dir = std::make_unique<engine::testing::TempDir>();
        auto db = std::make_unique<ExperimentDB>();
        db->execSql("BEGIN;");
        for (int id = 1; id <= 100; ++id) {
            db->insertPuzzle(id, tessera::DataRef::copy("p", 1));
        }
        db->execSql("COMMIT;");
        auto client = std::make_unique<tessera::ABTestingManagerImpl>(*db);
        state.ResumeTiming();
        benchmark::DoNotOptimize(client->handleReply(body));
        state.PauseTiming();
        // The client was built on a reference to the database, so it goes first; the database goes
        // before its folder.
        client.reset();
        db.reset();
        dir.reset();
        engine::AutoreleasePool::shared().drain();
        // The clock has to be running again when the next iteration pauses it.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HandleReply100Experiments)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
