/*
 * Times three things: drawing a set of shapes under four rules on three boards, testing whether
 * pieces fit on a board, and packing a saved game. The boards and the generator use fixed seeds,
 * so runs can be compared. generate() takes its own time for each set and reports median and p99,
 * while the other benchmarks rely on the library's timing. main() sets log level, search paths and
 * a temporary folder before any benchmark runs, and waits for the IO queue before it returns.
 */
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/testing/TempDir.h"

#include "classic/FillData.h"
#include "classic/ShapeConfig.h"
#include "classic/ShapeData.h"
#include "classic/ShapeGenerator.h"
#include "classic/StateManager.h"
#include "classic/detail/MsgPack.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Each cell is filled with a chance of `percent` in 100: 60 accepts the draws 0 to 59. Reseeds the
// shared random engine, so a caller that needs its own sequence must seed after this call.
FillData boardFilled(int percent) {
    FillData board;
    engine::seedRandomEngine(7);
    for (int i = 0; i < 100; ++i) {
        if (engine::randomInt(0, 99) < percent) {
            board.fill(i, 1);
        }
    }
    // Keep every line short of full so the board is a position a game can reach.
    for (int k = 0; k < 10; ++k) {
        // The diagonal crosses every row and column once, so at most 90 cells stay filled, even at
        // 95 percent.
        board.empty(k, k);
    }
    return board;
}

// 99 of 100 cells are filled, so only a piece of a single block fits.
FillData singleHole() {
    FillData board;
    for (int i = 0; i < 100; ++i) {
        board.fill(i, 1);
    }
    board.empty(4, 4);
    return board;
}

// Takes a copy, so sorting leaves the caller's samples in order. `p` must lie between 0 and 1. The
// index is rounded down: with 5 samples, 4 * 0.99 = 3.96 picks index 3, so p99 is below the
// maximum for small runs.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(static_cast<double>(values.size() - 1) * p)];
}

// One set per iteration; the counters give each set's time (microseconds) and draws, median and p99.
void generate(benchmark::State& state, FillData board, int rule) {
    // Called before the loop so that any set-up on first use stays out of the timings.
    ShapeConfig::shared();
    StateManager::shared();
    // The board argument is built before this line, so this seed replaces the one boardFilled()
    // set.
    engine::seedRandomEngine(99);
    // These are static and outlive a generator; resetting them gives each run the same start,
    // whatever ran before it.
    ShapeGenerator::badLuckFactor = 1;
    ShapeGenerator::lastBadLuckGroup = 0;
    std::vector<double> micros;
    std::vector<double> attempts;
    for (auto _ : state) {
        // The measured span includes constructing the generator, but not the two push_back calls,
        // which count only in the library's own time.
        const double start = engine::steadyclock::now();
        ShapeGenerator generator(&board, rule == ShapeGenerator::kLucky);
        generator.rule = rule;
        benchmark::DoNotOptimize(generator.generateShapes());
        micros.push_back((engine::steadyclock::now() - start) * 1e6);
        attempts.push_back(generator.getAttempts());
    }
    state.counters["us_median"] = percentile(micros, 0.5);
    state.counters["us_p99"] = percentile(micros, 0.99);
    state.counters["attempts_median"] = percentile(attempts, 0.5);
    state.counters["attempts_p99"] = percentile(attempts, 0.99);
}

void BM_FitChecksOfThreePieces(benchmark::State& state) {
    const FillData board = boardFilled(static_cast<int>(state.range(0)));
    const ShapeData pieces[] = {ShapeData("111-111-111"), ShapeData("11111"), ShapeData("100-100-111")};
    for (auto _ : state) {
        bool any = false;
        for (const ShapeData& p : pieces) {
            // The call stands before `|| any` so that it runs for every piece; the other way
            // round, the first fit would skip the rest.
            any = board.canPlaceShape(p) || any;
        }
        benchmark::DoNotOptimize(any);
    }
}

// The reference the board's fit check is held to: a 128-bit board and every placement mask of a piece made
// in advance, one AND per position.
struct ReferencePiece {
    // One pair per position: the first half holds cells 0 to 63, the second cells 64 to 99, with
    // cell x + 10 * y.
    std::vector<std::pair<uint64_t, uint64_t>> placements;
};

ReferencePiece referencePiece(const ShapeData& shape) {
    ReferencePiece piece;
    // Only positions fully on the board get a mask: a 3 x 3 piece has 8 * 8 = 64 of them, a 5 x 1
    // piece 6 * 10 = 60.
    for (int y = 0; y + shape.height <= 10; ++y) {
        for (int x = 0; x + shape.width <= 10; ++x) {
            uint64_t lo = 0;
            uint64_t hi = 0;
            for (int i = 0; i < shape.height; ++i) {
                for (int j = 0; j < shape.width; ++j) {
                    if (shape.isBlock(j, i)) {
                        // Cell (3, 6) is bit 63 and goes to `lo`; cell (4, 6) is bit 64 and
                        // becomes bit 0 of `hi`.
                        const int bit = x + j + 10 * (y + i);
                        (bit < 64 ? lo : hi) |= uint64_t{1} << (bit % 64);
                    }
                }
            }
            piece.placements.emplace_back(lo, hi);
        }
    }
    return piece;
}

// Out of line like the board's own check, so both pay one call per piece.
[[gnu::noinline]] bool referenceFits(uint64_t lo, uint64_t hi, const ReferencePiece& piece) {
    // A position is free when its mask shares no bit with the board in either half. The search
    // ends at the first free one, so a board where nothing fits costs the most.
    for (const auto& [plo, phi] : piece.placements) {
        if (((lo & plo) | (hi & phi)) == 0) {
            return true;
        }
    }
    return false;
}

const ShapeData kFitPieces[] = {ShapeData("111-111-111"), ShapeData("11111"), ShapeData("100-100-111")};

void BM_FitCheck(benchmark::State& state) {
    const FillData board = boardFilled(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const ShapeData& p : kFitPieces) {
            benchmark::DoNotOptimize(board.canPlaceShape(p));
        }
    }
    // Three checks per iteration, so the item rate is per check and compares directly with the
    // reference below.
    state.SetItemsProcessed(state.iterations() * 3);
}

void BM_FitCheckBitboardReference(benchmark::State& state) {
    const FillData board = boardFilled(static_cast<int>(state.range(0)));
    uint64_t lo = 0;
    uint64_t hi = 0;
    for (int i = 0; i < 100; ++i) {
        // Relies on `filled` using the same row by row index as the masks of referencePiece().
        if (board.filled[static_cast<size_t>(i)]) {
            (i < 64 ? lo : hi) |= uint64_t{1} << (i % 64);
        }
    }
    std::vector<ReferencePiece> pieces;
    for (const ShapeData& p : kFitPieces) {
        pieces.push_back(referencePiece(p));
    }
    for (auto _ : state) {
        // Makes the compiler treat both halves as possibly changed, so it cannot work out the fits
        // once and move them out of the loop.
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
        for (const ReferencePiece& p : pieces) {
            benchmark::DoNotOptimize(referenceFits(lo, hi, p));
        }
    }
    state.SetItemsProcessed(state.iterations() * 3);
}

void BM_EncodeSavedGame(benchmark::State& state) {
    SavedData d;
    d.fillData.assign(100, true);
    d.fillDecors.assign(100, 7);
    d.shapeData = {{0, 1, 0, "111-111-111"}, {1, 2, 0, "11111"}, {2, 3, 100, "10-11"}};
    d.duration = 321.5f;
    for (auto _ : state) {
        // Converted anew each time, so the result covers building the JSON tree as well as packing
        // it.
        nlohmann::json j = d;
        j["rwdc"] = 1200;
        j["rwda"] = 300;
        benchmark::DoNotOptimize(classic_detail::toMsgpackWide(j));
    }
}

} // namespace

BENCHMARK_CAPTURE(generate, normal_empty, FillData(), ShapeGenerator::kNormal);
BENCHMARK_CAPTURE(generate, normal_60pct, boardFilled(60), ShapeGenerator::kNormal);
BENCHMARK_CAPTURE(generate, normal_single_cell, singleHole(), ShapeGenerator::kNormal);
BENCHMARK_CAPTURE(generate, lucky_empty, FillData(), ShapeGenerator::kLucky);
BENCHMARK_CAPTURE(generate, lucky_60pct, boardFilled(60), ShapeGenerator::kLucky);
BENCHMARK_CAPTURE(generate, lucky_single_cell, singleHole(), ShapeGenerator::kLucky);
BENCHMARK_CAPTURE(generate, badluck_empty, FillData(), ShapeGenerator::kBadLuck);
BENCHMARK_CAPTURE(generate, badluck_60pct, boardFilled(60), ShapeGenerator::kBadLuck);
BENCHMARK_CAPTURE(generate, badluck_single_cell, singleHole(), ShapeGenerator::kBadLuck);
BENCHMARK_CAPTURE(generate, combo_empty, FillData(), ShapeGenerator::kCombo);
BENCHMARK_CAPTURE(generate, combo_60pct, boardFilled(60), ShapeGenerator::kCombo);
BENCHMARK_CAPTURE(generate, combo_single_cell, singleHole(), ShapeGenerator::kCombo);
// The argument is the fill percentage that reaches boardFilled() through state.range(0).
BENCHMARK(BM_FitChecksOfThreePieces)->Arg(60)->Arg(80)->Arg(95);
BENCHMARK(BM_FitCheck)->Arg(0)->Arg(60)->Arg(80)->Arg(95);
BENCHMARK(BM_FitCheckBitboardReference)->Arg(0)->Arg(60)->Arg(80)->Arg(95);
BENCHMARK(BM_EncodeSavedGame);

int main(int argc, char** argv) {
    // The generator reads the saved game's round: its files go to a fresh folder, the catalogue comes from the
    // source tree, and the fallbacks' warnings stay quiet.
    engine::setLogLevel(engine::LogLevel::Error);
    engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/"});
    engine::testing::TempDir writable;
    benchmark::Initialize(&argc, argv);
    // An unknown flag ends the program before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Lets queued file work finish while `writable` still exists, as it is destroyed on return.
    engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
    return 0;
}
