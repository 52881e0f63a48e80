// MaxRectsPack on the piece tray's inputs: every packaged puzzle's piece boxes at the trial scales the
// tray steps through (1.0 down by 0.05), in a 700 x 320 point tray with 100-point cells (the board's size before scaling).

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "tangram/MaxRectsPack.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramPuzzleData.h"
#include "tangram/TangramPuzzleStore.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// One entry per sub-puzzle, holding its piece boxes at full scale. setUp fills it once and the
// benchmarks only read it, scaling copies.
std::vector<std::vector<engine::Size>> g_boxes;

void setUp() {
    engine::setLogLevel(engine::LogLevel::Warning);
    engine::FileUtils::shared().addSearchPath(std::string(TESSERA_SOURCE_DIR) + "/resources", true);
    TangramPuzzleStore::shared()->loadBigPuzzles(nullptr);
    for (const auto& big : TangramPuzzleStore::shared()->getBigPuzzles()) {
        // The sub-puzzles are read from getData right after this, so the load has to come first.
        big->loadData(nullptr);
        for (const auto& puzzle : big->getData()->getSubPuzzles()) {
            std::vector<engine::Size> boxes;
            for (const TangramShapeData& piece : puzzle->getPieces()) {
                const IRect r = computeBounds(piece);
                // Bounds are in cells: 100 points per cell plus 10 points on each axis, so a 2 x 3
                // piece becomes 210 x 310. The extra 10 is scaled along with the rest later.
                boxes.emplace_back(static_cast<float>(r.width) * 100.f + 10.f, static_cast<float>(r.height) * 100.f + 10.f);
            }
            g_boxes.push_back(std::move(boxes));
        }
    }
}

void BM_PackAtScale(benchmark::State& state) {
    // The argument is a whole percentage: 85 gives 0.85, and a 210 x 310 box becomes 178.5 x
    // 263.5.
    const float scale = static_cast<float>(state.range(0)) / 100.f;
    int packed = 0;
    for (auto _ : state) {
        // Reset in each iteration, so the counter reports the puzzles packed in one pass, however
        // many iterations run.
        packed = 0;
        for (const auto& boxes : g_boxes) {
            std::vector<engine::Size> sizes;
            for (const engine::Size& s : boxes) {
                sizes.push_back(s * scale);
            }
            // A new packer for each puzzle, so every puzzle starts with an empty tray.
            MaxRectsPack pack(700, 320);
            std::vector<engine::Rect> out;
            packed += pack.insert(sizes, out) ? 1 : 0;
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["puzzles"] = static_cast<double>(g_boxes.size());
    state.counters["packed"] = packed;
}

// The tray's whole search: scales from 1.0 down until each puzzle packs.
void BM_TraySearch(benchmark::State& state) {
    double scaleSum = 0;
    for (auto _ : state) {
        scaleSum = 0;
        for (const auto& boxes : g_boxes) {
            // Whole percentages keep the steps exact where repeated float subtraction would drift.
            // A puzzle gets at most 20 tries, from 100 down to 5.
            for (int percent = 100; percent > 0; percent -= 5) {
                std::vector<engine::Size> sizes;
                for (const engine::Size& s : boxes) {
                    sizes.push_back(s * (static_cast<float>(percent) / 100.f));
                }
                MaxRectsPack pack(700, 320);
                std::vector<engine::Rect> out;
                if (pack.insert(sizes, out)) {
                    // Only the first scale that packs counts. Three puzzles that pack at 1.0, 0.95
                    // and 0.7 give a mean_scale of about 0.88.
                    scaleSum += percent / 100.0;
                    break;
                }
            }
        }
    }
    state.counters["mean_scale"] = scaleSum / static_cast<double>(g_boxes.size());
}

} // namespace

// Written out in place of BENCHMARK_MAIN because the boxes must be loaded before any benchmark
// runs.
int main(int argc, char** argv) {
    setUp();
    // Registers five benchmarks, for 100, 85, 70, 55 and 40 percent.
    for (int percent = 100; percent >= 40; percent -= 15) {
        benchmark::RegisterBenchmark(("PackAtScale/" + std::to_string(percent)).c_str(), BM_PackAtScale)
            ->Arg(percent)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("TraySearch", BM_TraySearch)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
