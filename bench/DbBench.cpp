/*
 * Measures SQLite writes through DbHelper and the opening of an older database file. The two
 * insert benchmarks run the same statement with and without an enclosing transaction, and report
 * rows per second so that they compare directly. The upgrade benchmark has writeV2 build one file
 * with the raw SQLite API, then opens a new copy of it in each iteration.
 */
#include "engine/testing/TempDir.h"

#include "services/db/DbHelper.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace {

// Distinct keys for the records table, whose key is the day.
std::string dayKey(int n) {
    return "day-" + std::to_string(n);
}

// Each insert commits on its own: one journal write and sync per row. Wall time: the syncs are the cost.
void BM_InsertRecordAlone(benchmark::State& state) {
    engine::testing::TempDir dir;
    // Declared after the folder, so it is destroyed before the folder is.
    DbHelper db;
    db.open("game.db");
    int n = 0;
    for (auto _ : state) {
        ++n;
        benchmark::DoNotOptimize(db.execSql("INSERT INTO records (date, record) VALUES (?, ?);", dayKey(n), n));
    }
    state.counters["inserts/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InsertRecordAlone)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same inserts, a batch per transaction.
void BM_InsertRecordsInTransaction(benchmark::State& state) {
    engine::testing::TempDir dir;
    DbHelper db;
    db.open("game.db");
    const int batch = static_cast<int>(state.range(0));
    // Runs on across batches, because a key that started again at 1 would collide with rows
    // already committed.
    int n = 0;
    for (auto _ : state) {
        db.execSql("BEGIN;");
        for (int i = 0; i < batch; ++i) {
            ++n;
            db.execSql("INSERT INTO records (date, record) VALUES (?, ?);", dayKey(n), n);
        }
        benchmark::DoNotOptimize(db.execSql("COMMIT;"));
    }
    // An iteration is a whole batch, so the count is scaled: 5 iterations of 100 give 500 inserts,
    // divided by elapsed time.
    state.counters["inserts/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * batch, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InsertRecordsInTransaction)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// A version 2 game.db with `puzzles` finished puzzles, ten per picture, and every other picture finished.
void writeV2(const std::string& path, int puzzles) {
    sqlite3* raw = nullptr;
    sqlite3_open(path.c_str(), &raw);
    std::string sql =
        "CREATE TABLE records (date   DATE    PRIMARY KEY,record INTEGER DEFAULT 0);"
        "CREATE TABLE tangram_small (big_id  INTEGER NOT NULL,sub_idx INTEGER NOT NULL,best_time INTEGER DEFAULT "
        "0,finish_at INTEGER DEFAULT 0,finish_count INTEGER DEFAULT 0,hint_used INTEGER DEFAULT 0,PRIMARY "
        "KEY(big_id, sub_idx));"
        "CREATE TABLE tangram_big (big_id INTEGER NOT NULL,finish_at INTEGER DEFAULT 0,PRIMARY KEY(big_id));"
        "BEGIN;";
    // Puzzle 20 is picture 2, index 0, and also adds the tangram_big row; puzzle 10 is picture 1,
    // which is odd and adds none. 1000 puzzles make 100 pictures, 50 of them finished.
    for (int i = 0; i < puzzles; ++i) {
        const int picture = i / 10;
        sql += "INSERT INTO tangram_small VALUES (" + std::to_string(picture) + "," + std::to_string(i % 10) +
               ",30,1700000000,1,0);";
        if (i % 10 == 0 && picture % 2 == 0) {
            sql += "INSERT INTO tangram_big VALUES (" + std::to_string(picture) + ",1700000000);";
        }
    }
    sql += "COMMIT; PRAGMA user_version = 2;";
    sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(raw);
}

void BM_OpenAndUpgradeV2(benchmark::State& state) {
    engine::testing::TempDir dir;
    const std::string pristine = dir.file("v2.db");
    writeV2(pristine, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Opening may change the file, so each iteration starts from the pristine one. From the
        // second iteration on the target exists, and copy_file would throw without the overwrite
        // option.
        std::filesystem::copy_file(pristine, dir.file("game.db"), std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        // Scoped to the iteration, so its destruction is timed too and comes before the next copy
        // replaces the file.
        DbHelper db;
        db.open("game.db");
        benchmark::DoNotOptimize(db.getVersion());
    }
}
BENCHMARK(BM_OpenAndUpgradeV2)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
