#include "classic/FillData.h"
#include "classic/ShapeConfig.h"
#include "classic/ShapeData.h"
#include "classic/ShapeGenerator.h"
#include "classic/StateManager.h"
#include "classic/detail/MsgPack.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

#include <benchmark/benchmark.h>

namespace {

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
        board.empty(k, k);
    }
    return board;
}

FillData singleHole() {
    FillData board;
    for (int i = 0; i < 100; ++i) {
        board.fill(i, 1);
    }
    board.empty(4, 4);
    return board;
}

void generate(benchmark::State& state, FillData board, bool lucky) {
    engine::setLogLevel(engine::LogLevel::Error);
    ShapeConfig::shared();
    engine::seedRandomEngine(99);
    for (auto _ : state) {
        ShapeGenerator generator(&board, lucky);
        benchmark::DoNotOptimize(generator.generateShapes());
    }
}

void badLuckAndCombo(benchmark::State& state, FillData board, int rule) {
    ShapeConfig::shared();
    engine::seedRandomEngine(99);
    for (auto _ : state) {
        ShapeGenerator generator(&board, false);
        generator.rule = rule;
        benchmark::DoNotOptimize(generator.generateShapes());
    }
}

void BM_FitChecksOfThreePieces(benchmark::State& state) {
    const FillData board = boardFilled(80);
    const ShapeData pieces[] = {ShapeData("111-111-111"), ShapeData("11111"), ShapeData("100-100-111")};
    for (auto _ : state) {
        bool any = false;
        for (const ShapeData& p : pieces) {
            any = board.canPlaceShape(p) || any;
        }
        benchmark::DoNotOptimize(any);
    }
}

void BM_EncodeSavedGame(benchmark::State& state) {
    SavedData d;
    d.fillData.assign(100, true);
    d.fillDecors.assign(100, 7);
    d.shapeData = {{0, 1, 0, "111-111-111"}, {1, 2, 0, "11111"}, {2, 3, 100, "10-11"}};
    d.duration = 321.5f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(classic_detail::toMsgpackWide(nlohmann::json(d)));
    }
}

} // namespace

BENCHMARK_CAPTURE(generate, normal_empty, FillData(), false)->ComputeStatistics("p99", [](const std::vector<double>& v) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s[static_cast<size_t>(static_cast<double>(s.size() - 1) * 0.99)];
});
BENCHMARK_CAPTURE(generate, normal_60pct, boardFilled(60), false);
BENCHMARK_CAPTURE(generate, normal_single_hole, singleHole(), false);
BENCHMARK_CAPTURE(generate, lucky_60pct, boardFilled(60), true);
BENCHMARK_CAPTURE(generate, lucky_single_hole, singleHole(), true);
BENCHMARK_CAPTURE(badLuckAndCombo, badluck_60pct, boardFilled(60), ShapeGenerator::kBadLuck);
BENCHMARK_CAPTURE(badLuckAndCombo, combo_60pct, boardFilled(60), ShapeGenerator::kCombo);
BENCHMARK_CAPTURE(badLuckAndCombo, combo_empty, FillData(), ShapeGenerator::kCombo);
BENCHMARK(BM_FitChecksOfThreePieces);
BENCHMARK(BM_EncodeSavedGame);
BENCHMARK_MAIN();
