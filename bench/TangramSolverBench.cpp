// The tangram resolver and the greedy solver against a dancing-links reference, on every packaged puzzle
// and on a harder family: rectangles cut at random (seeded) into polyominoes, translations only.

#include "DancingLinks.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramPuzzleData.h"
#include "tangram/TangramPuzzleSolver.h"
#include "tangram/TangramPuzzleStore.h"
#include "tangram/TangramResolver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// setUp fills these lists before registerAll runs. Registered benchmarks hold only an index into
// them, so neither list may be reordered or shortened afterwards.
std::vector<engine::RefPtr<TangramPuzzleData>> g_packaged;
std::vector<engine::RefPtr<TangramPuzzleData>> g_hard;
// Parallel to g_hard: the name at index i belongs to the puzzle at index i.
std::vector<std::string> g_hardNames;

/// Rows: one per (piece, position) that fits the silhouette; columns: cells then pieces.
bool solveWithDancingLinks(const TangramPuzzleData& puzzle, long& tries) {
    // The silhouette is the union of all pieces at their stored offsets. The 0 is a placeholder
    // until every cell is known and numbered below.
    std::map<std::pair<int, int>, int> cellColumn;
    int width = 0;
    int height = 0;
    for (const TangramShapeData& p : puzzle.getPieces()) {
        for (const BlockData& b : p.cells) {
            cellColumn.emplace(std::make_pair(p.offset.x + b.x, p.offset.y + b.y), 0);
            width = std::max(width, p.offset.x + b.x + 1);
            height = std::max(height, p.offset.y + b.y + 1);
        }
    }
    // Columns count from 1. With 20 cells they take 1 to 20, next ends at 21 and pieceBase is 20,
    // so piece k = 0 gets column 21.
    int next = 1;
    for (auto& entry : cellColumn) {
        entry.second = next++;
    }
    const int pieceBase = next - 1;
    DancingLinks links(pieceBase + static_cast<int>(puzzle.getPieces().size()));
    int row = 0;
    for (size_t k = 0; k < puzzle.getPieces().size(); ++k) {
        const TangramShapeData& p = puzzle.getPieces()[k];
        // Tries every offset in the bounding box without turning the piece. A cell past the edge
        // or in a hole has no column, which drops the whole placement.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::vector<int> columns;
                bool fits = true;
                for (const BlockData& b : p.cells) {
                    auto it = cellColumn.find({x + b.x, y + b.y});
                    if (it == cellColumn.end()) {
                        fits = false;
                        break;
                    }
                    columns.push_back(it->second);
                }
                if (fits) {
                    // The piece's own column makes an exact cover use each piece once, and keeps
                    // two pieces of equal shape apart.
                    columns.push_back(pieceBase + 1 + static_cast<int>(k));
                    links.addRow(row++, columns);
                }
            }
        }
    }
    std::vector<int> solution;
    const bool solved = links.solve(solution);
    tries = links.tries();
    return solved;
}

/// A w x h rectangle cut into `count` connected pieces grown from random seeds.
engine::RefPtr<TangramPuzzleData> cutRectangle(int w, int h, int count) {
    std::vector<int> owner(static_cast<size_t>(w * h), -1);
    std::vector<std::vector<int>> pieces(static_cast<size_t>(count));
    std::vector<int> cells(static_cast<size_t>(w * h));
    for (int i = 0; i < w * h; ++i) {
        cells[static_cast<size_t>(i)] = i;
    }
    // Taking the first count entries of a shuffled list gives distinct seeds with no retry.
    std::shuffle(cells.begin(), cells.end(), engine::randomEngine());
    for (int k = 0; k < count; ++k) {
        pieces[static_cast<size_t>(k)].push_back(cells[static_cast<size_t>(k)]);
        owner[static_cast<size_t>(cells[static_cast<size_t>(k)])] = k;
    }
    int assigned = count;
    // Ends because the rectangle is connected: while a cell is free, some free cell touches an
    // owned one, so the chosen frontier is not empty.
    while (assigned < w * h) {
        int smallest = -1;
        std::vector<int> frontier;
        for (int k = 0; k < count; ++k) {
            std::vector<int> f;
            for (int c : pieces[static_cast<size_t>(k)]) {
                const int x = c % w;
                const int y = c / w;
                const int around[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
                for (const auto& n : around) {
                    // A free cell that touches two cells of the piece is listed twice and so is
                    // twice as likely to be picked.
                    if (n[0] >= 0 && n[1] >= 0 && n[0] < w && n[1] < h && owner[static_cast<size_t>(n[0] + n[1] * w)] < 0) {
                        f.push_back(n[0] + n[1] * w);
                    }
                }
            }
            // The smallest piece that still has room grows next, which keeps sizes close. The
            // strict comparison gives ties to the lower index.
            if (!f.empty() && (smallest < 0 || pieces[static_cast<size_t>(k)].size() < pieces[static_cast<size_t>(smallest)].size())) {
                smallest = k;
                frontier = f;
            }
        }
        const int pick = frontier[static_cast<size_t>(engine::randomInt(0, static_cast<int>(frontier.size()) - 1))];
        owner[static_cast<size_t>(pick)] = smallest;
        pieces[static_cast<size_t>(smallest)].push_back(pick);
        ++assigned;
    }
    engine::RefPtr<TangramPuzzleData> puzzle(new TangramPuzzleData());
    // Gives up the reference from creation, leaving the RefPtr as owner.
    puzzle->release();
    for (const auto& list : pieces) {
        int minX = w;
        int minY = h;
        for (int c : list) {
            minX = std::min(minX, c % w);
            minY = std::min(minY, c / w);
        }
        TangramShapeData piece;
        // Cells are stored relative to the piece's top-left corner. With w = 5, cells 7 and 8 are
        // (2,1) and (3,1), giving offset (2,1) and cells (0,0) and (1,0); adding the offset back
        // restores the silhouette.
        piece.offset = {minX, minY};
        for (int c : list) {
            piece.cells.push_back({c % w - minX, c / w - minY});
        }
        puzzle->addPiece(std::move(piece));
    }
    return puzzle;
}

void setUp() {
    engine::setLogLevel(engine::LogLevel::Warning);
    // A dump printed during a solve would count towards the resolver's measured time.
    TangramResolver::setGridDumpEnabled(false);
    engine::FileUtils::shared().addSearchPath(std::string(TESSERA_SOURCE_DIR) + "/resources", true);
    TangramPuzzleStore* store = TangramPuzzleStore::shared();
    store->loadBigPuzzles(nullptr);
    for (const auto& big : store->getBigPuzzles()) {
        big->loadData(nullptr);
        // A big puzzle that has no data after loading adds no benchmarks.
        if (big->getData() != nullptr) {
            for (const auto& p : big->getData()->getSubPuzzles()) {
                g_packaged.push_back(p);
            }
        }
    }
    // Seeded right before the cuts, so earlier random draws don't affect them. The cuts share one
    // sequence: changing or inserting a family entry also changes the puzzles after it.
    // std::shuffle may order cells differently under another standard library.
    engine::seedRandomEngine(5);
    // Width, height and piece count. The average piece grows from 4 cells (20 / 5) to 5 (60 / 12).
    const int kFamily[][3] = {{5, 4, 5}, {6, 5, 7}, {8, 5, 9}, {10, 6, 12}, {12, 5, 13}};
    for (const auto& f : kFamily) {
        g_hard.push_back(cutRectangle(f[0], f[1], f[2]));
        g_hardNames.push_back(std::to_string(f[0]) + "x" + std::to_string(f[1]) + "/" + std::to_string(f[2]));
    }
}

// Family 0 is the packaged list and any other value the cut rectangles. The index is not checked.
const engine::RefPtr<TangramPuzzleData>& puzzleAt(int family, int index) {
    return family == 0 ? g_packaged[static_cast<size_t>(index)] : g_hard[static_cast<size_t>(index)];
}

// A new resolver per iteration keeps one solve from reusing another's state, and puts construction
// inside the timing. The counters show the last iteration, with solved as 0 or 1.
void BM_Resolver(benchmark::State& state) {
    const auto& puzzle = puzzleAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    bool solved = false;
    int tries = 0;
    for (auto _ : state) {
        TangramResolver resolver(puzzle.get());
        benchmark::DoNotOptimize(resolver.resolvePuzzle());
        solved = resolver.isSolved();
        tries = resolver.getTryCount();
    }
    state.counters["solved"] = solved;
    state.counters["tries"] = tries;
}

// Steps are reported under the "tries" counter so that the three solvers share a column, though a
// step need not equal a try.
void BM_Greedy(benchmark::State& state) {
    const auto& puzzle = puzzleAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    bool solved = false;
    int steps = 0;
    for (auto _ : state) {
        TangramPuzzleSolver solver(nullptr, puzzle.get());
        solved = solver.solving();
        steps = solver.getStepCount();
    }
    state.counters["solved"] = solved;
    state.counters["tries"] = steps;
}

// Building the rows is timed together with the search.
void BM_DancingLinks(benchmark::State& state) {
    const auto& puzzle = puzzleAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    bool solved = false;
    long tries = 0;
    for (auto _ : state) {
        solved = solveWithDancingLinks(*puzzle, tries);
    }
    state.counters["solved"] = solved;
    state.counters["tries"] = static_cast<double>(tries);
}

// Registered at run time because the number of puzzles is known only after setUp. The two Args
// come back as range(0), the family, and range(1), the index.
void registerAll() {
    for (auto [name, fn] : {std::pair{"Resolver", &BM_Resolver}, std::pair{"Greedy", &BM_Greedy},
                            std::pair{"DancingLinks", &BM_DancingLinks}}) {
        for (size_t i = 0; i < g_packaged.size(); ++i) {
            benchmark::RegisterBenchmark((std::string(name) + "/packaged/" + g_packaged[i]->getTitle()).c_str(), fn)
                ->Args({0, static_cast<int64_t>(i)})
                ->Unit(benchmark::kMicrosecond);
        }
        for (size_t i = 0; i < g_hard.size(); ++i) {
            // The library appends the arguments to the name, so the first cut runs as
            // "Resolver/rect/5x4/5/1/0".
            benchmark::RegisterBenchmark((std::string(name) + "/rect/" + g_hardNames[i]).c_str(), fn)
                ->Args({1, static_cast<int64_t>(i)})
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // Must come before registerAll, which would otherwise find both lists empty.
    setUp();
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
