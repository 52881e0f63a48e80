// The tangram scene's hot paths: a touch move over a nearly full board (snap search and shadow), the scene's
// build for the largest packaged puzzle, and the board outline of a whole picture and of a large blob.

#include "tests/tangram/TangramFixtures.h"

#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"

#include "framework/scene/NodeTemplates.h"

#include "economy/SkinManager.h"
#include "tangram/BorderNode.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramGameScene.h"
#include "tangram/TangramPuzzleStore.h"
#include "tangram/TangramShape.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct World {
    World() {
        engine::FileUtils::shared().setSearchPaths({TESSERA_BUILD_RESOURCE_DIR "/", TESSERA_SOURCE_DIR "/resources/"});
        for (const char* sheet : {"res/main.plist", "res/tangram.plist", "res/shop.plist"}) {
            engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
        }
        SkinManager::shared()->setActive(SkinManager::shared()->getDefaultSkin());
        TangramPuzzleStore::shared()->loadBigPuzzles(nullptr);
        for (const auto& big : TangramPuzzleStore::shared()->getBigPuzzles()) {
            big->loadData(nullptr);
        }
        harness.runScene(engine::Scene::create());
    }

    std::vector<TangramPuzzleData*> packaged() const {
        std::vector<TangramPuzzleData*> all;
        for (const auto& big : TangramPuzzleStore::shared()->getBigPuzzles()) {
            if (big->getData() != nullptr) {
                for (const auto& sub : big->getData()->getSubPuzzles()) {
                    all.push_back(sub.get());
                }
            }
        }
        return all;
    }

    engine::testing::TempDir dir;
    engine::testing::Harness harness;
};

World& world() {
    static World w;
    return w;
}

/// A 12 x 10 board cut into 16 rectangles: four bands of three columns by rows of 3, 3, 2 and 2.
engine::RefPtr<TangramPuzzleData> sixteenPieces() {
    std::vector<std::string> rows(10, std::string(12, '.'));
    const int bandRows[] = {0, 3, 6, 8, 10};
    for (int band = 0; band < 4; ++band) {
        for (int r = 0; r < 4; ++r) {
            for (int y = bandRows[r]; y < bandRows[r + 1]; ++y) {
                for (int x = band * 3; x < band * 3 + 3; ++x) {
                    rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = static_cast<char>('a' + band * 4 + r);
                }
            }
        }
    }
    return tangram_test::puzzleFromArt(rows);
}

/// Every piece but the last on its stored cell, the last one lifted by a finger; each iteration moves it one
/// point back or forth and searches its snap cell and shadow, as a touch move does (the event dispatch, the
/// engine's, is left out: `dispatch` adds it).
void touchMoveOverFullBoard(benchmark::State& state, TangramPuzzleData* puzzle, bool dispatch) {
    World& w = world();
    auto* game = tessera::create<TangramGameScene>(puzzle);
    if (game == nullptr) {
        state.SkipWithError("the scene did not build");
        return;
    }
    w.harness.runScene(game);
    w.harness.advance(0.1f);
    const TangramMetrics& m = game->getMetrics();
    const std::vector<TangramShape*> shapes = game->getShapes();
    for (size_t i = 0; i + 1 < shapes.size(); ++i) {
        const TangramShapeData* data = shapes[i]->getShapeData();
        const IRect b = computeBounds(*data);
        const IVec2 cell = data->offset + IVec2{b.x, b.y};
        shapes[i]->setScale(1);
        shapes[i]->setPosition(
            m.origin + engine::Vec2(static_cast<float>(cell.x), static_cast<float>(cell.y)) * m.cell +
            engine::Vec2(shapes[i]->getContentSize().width / 2, shapes[i]->getContentSize().height / 2));
        shapes[i]->setInContainer(true);
    }
    const engine::Vec2 start = shapes.back()->getPosition();
    w.harness.touchDown(start);
    // Over the board, where every cell is tested against the silhouette and the placed pieces.
    const engine::Vec2 over = m.origin + engine::Vec2(m.size.width / 2, m.size.height / 2 - 200);
    w.harness.touchMove(over);
    TangramShape* lifted = game->getSelectedShape();
    if (lifted == nullptr) {
        state.SkipWithError("the finger lifted nothing");
        return;
    }
    float dx = 1;
    for (auto _ : state) {
        if (dispatch) {
            w.harness.touchMove(over + engine::Vec2(dx, 0));
        } else {
            lifted->setPosition(lifted->getPosition() + engine::Vec2(dx, 0));
            game->updateShadow();
        }
        dx = -dx;
    }
    w.harness.touchUp(over);
    w.harness.runScene(engine::Scene::create());
    w.harness.advance(0.1f);
}

void BM_TouchMoveNinePiecesEightPlaced(benchmark::State& state) {
    for (TangramPuzzleData* puzzle : world().packaged()) {
        if (puzzle->getPieces().size() == 9) {
            touchMoveOverFullBoard(state, puzzle, state.range(0) != 0);
            return;
        }
    }
    state.SkipWithError("no packaged puzzle of nine pieces");
}
BENCHMARK(BM_TouchMoveNinePiecesEightPlaced)->ArgName("dispatch")->Arg(0)->Arg(1);

void BM_TouchMoveSixteenPiecesTwelveByTen(benchmark::State& state) {
    auto puzzle = sixteenPieces();
    touchMoveOverFullBoard(state, puzzle.get(), state.range(0) != 0);
}
BENCHMARK(BM_TouchMoveSixteenPiecesTwelveByTen)->ArgName("dispatch")->Arg(0)->Arg(1);

/// Layout, drawer packing, board fill, border and every sprite, for the packaged puzzle with most cells.
void BM_BuildLargestPackagedPuzzle(benchmark::State& state) {
    TangramPuzzleData* largest = nullptr;
    size_t most = 0;
    for (TangramPuzzleData* puzzle : world().packaged()) {
        size_t cells = 0;
        for (const TangramShapeData& piece : puzzle->getPieces()) {
            cells += piece.cells.size();
        }
        if (cells > most) {
            most = cells;
            largest = puzzle;
        }
    }
    if (largest == nullptr) {
        state.SkipWithError("no packaged puzzle");
        return;
    }
    for (auto _ : state) {
        engine::RefPtr<TangramGameScene> game(tessera::create<TangramGameScene>(largest));
        benchmark::DoNotOptimize(game.get());
    }
    state.counters["cells"] = static_cast<double>(most);
}
BENCHMARK(BM_BuildLargestPackagedPuzzle)->Unit(benchmark::kMillisecond);

void BM_OutlineOfAWholePicture(benchmark::State& state) {
    world();
    const auto& pictures = TangramPuzzleStore::shared()->getBigPuzzles();
    if (pictures.empty() || pictures.front()->getData() == nullptr) {
        state.SkipWithError("no packaged picture");
        return;
    }
    const TangramBigPuzzleData& picture = *pictures.front()->getData();
    for (auto _ : state) {
        benchmark::DoNotOptimize(computeOutline(picture));
    }
}
BENCHMARK(BM_OutlineOfAWholePicture)->Unit(benchmark::kMicrosecond);

/// A seeded 64 x 64 blob, a disc with a ragged rim and holes, cut into 16 x 16 pieces (a piece's cells keep
/// their coordinates under 16).
void BM_OutlineOfA64By64Blob(benchmark::State& state) {
    std::mt19937 random(7);
    std::bernoulli_distribution hole(0.08);
    std::bernoulli_distribution rim(0.5);
    engine::RefPtr<TangramPuzzleData> blob(new TangramPuzzleData());
    blob->release();
    for (int ty = 0; ty < 4; ++ty) {
        for (int tx = 0; tx < 4; ++tx) {
            TangramShapeData piece;
            piece.offset = {tx * 16, ty * 16};
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    const int dx = tx * 16 + x - 32;
                    const int dy = ty * 16 + y - 32;
                    const int r2 = dx * dx + dy * dy;
                    if ((r2 < 28 * 28 && !hole(random)) || (r2 < 32 * 32 && rim(random))) {
                        piece.cells.push_back({x, y});
                    }
                }
            }
            if (!piece.cells.empty()) {
                blob->addPiece(std::move(piece));
            }
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(computeOutline(*blob));
    }
}
BENCHMARK(BM_OutlineOfA64By64Blob)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
