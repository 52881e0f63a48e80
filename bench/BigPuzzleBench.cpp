// The picture pages: drawing a whole solved picture (the packaged one and a synthetic 30 x 30), building the
// scene over the packaged catalogue, and turning to a page whose picture is not loaded yet.

#include "tests/tangram/TangramFixtures.h"

#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"

#include "framework/scene/NodeTemplates.h"

#include "economy/SkinManager.h"
#include "shell/Settings.h"
#include "tangram/BigPuzzleScene.h"
#include "tangram/BigPuzzleWidget.h"
#include "tangram/PuzzlePageView.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramImage.h"
#include "tangram/TangramPuzzleStore.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Setup shared by the benchmarks: sheets, default skin and catalogue. Each picture's data is
// loaded here, so that loading stays out of the timed loops except where a benchmark drops the
// data itself.
struct World {
    World() {
        engine::FileUtils::shared().setSearchPaths({TESSERA_BUILD_RESOURCE_DIR "/", TESSERA_SOURCE_DIR "/resources/"});
        for (const char* sheet : {"res/main.plist", "res/tangram.plist", "res/shop.plist"}) {
            engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
        }
        SkinManager::shared()->setActive(SkinManager::shared()->getDefaultSkin());
        Settings::set(Settings::kFirstTangram, false);
        TangramPuzzleStore::shared()->loadBigPuzzles(nullptr);
        for (const auto& big : TangramPuzzleStore::shared()->getBigPuzzles()) {
            big->loadData(nullptr);
        }
        scene = harness.runScene(engine::Scene::create());
    }

    // Members are built in this order before the constructor's body runs and destroyed in reverse,
    // so the temporary folder exists before the harness and outlives it.
    engine::testing::TempDir dir;
    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
};

// Built on the first call and kept until exit, so settings and picture data changed by one
// benchmark are still changed for the next.
World& world() {
    static World w;
    return w;
}

/// A picture outside the catalogue (id 0: counted as solved) of side x side cells, one puzzle covering it.
engine::RefPtr<TangramBigPuzzle> solidPicture(int side) {
    engine::RefPtr<TangramBigPuzzle> picture(new TangramBigPuzzle());
    // The new object starts with one reference and the RefPtr adds its own; dropping the first
    // leaves the RefPtr as sole owner. Releasing before the RefPtr exists would destroy the
    // object.
    picture->release();
    engine::RefPtr<TangramBigPuzzleData> data(new TangramBigPuzzleData());
    data->release();
    engine::RefPtr<TangramImage> image(new TangramImage(side, side));
    image->release();
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Gives each cell its own colour. At side 30 the middle byte peaks at 0x20 + 0x1D +
            // 0x91 = 0xCE, so nothing carries into the byte above.
            image->setColor({x, y}, static_cast<unsigned int>(0x102030 + x * 0x010101 + y * 0x000500));
        }
    }
    data->setImage(image.get());
    std::vector<std::string> rows(static_cast<size_t>(side));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // One letter per 3 x 3 block: cell (4, 7) is in block 1 + 2 * 10 = 21, letter 'v'. At
            // side 30 the 100 blocks reuse 26 letters, but side neighbours differ by 1 or 10 and
            // so never share one.
            rows[static_cast<size_t>(y)] += static_cast<char>('a' + (x / 3 + (y / 3) * 10) % 26);
        }
    }
    auto puzzle = tangram_test::puzzleFromArt(rows);
    data->addSubPuzzle(puzzle.get());
    data->setBigPuzzle(picture.get());
    picture->setData(data.get());
    return picture;
}

// Times creating the page widget and drawing its blocks. Taking the page away again is paused, so
// pages neither pile up in the shared scene nor add to the figure.
void drawPicture(benchmark::State& state, TangramBigPuzzle* picture) {
    World& w = world();
    size_t nodes = 0;
    for (auto _ : state) {
        auto* page = tessera::make<BigPuzzleWidget>(w.scene, picture);
        page->drawBlocks();
        // Overwritten on each pass, so the counter reports the last page, as twice the batch's
        // child count, and not a sum over iterations.
        nodes = page->getBlockBatch()->getChildrenCount() * 2;
        state.PauseTiming();
        page->removeFromParent();
        w.harness.step(0);
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}

void BM_DrawBlocksPackagedPicture(benchmark::State& state) {
    // Called first because it fills the puzzle store; front() below needs a loaded, non-empty
    // catalogue.
    World& w = world();
    (void)w;
    // The first packaged picture's content on a picture counted as solved.
    const TangramBigPuzzle* packaged = TangramPuzzleStore::shared()->getBigPuzzles().front().get();
    engine::RefPtr<TangramBigPuzzle> picture(new TangramBigPuzzle());
    picture->release();
    engine::RefPtr<TangramBigPuzzleData> data(new TangramBigPuzzleData());
    data->release();
    data->setImage(packaged->getData()->getImage());
    for (const auto& sub : packaged->getData()->getSubPuzzles()) {
        // Only the origin and the pieces are carried into a new puzzle; the packaged one stays
        // with its own data, which the later benchmarks still use.
        engine::RefPtr<TangramPuzzleData> copy(new TangramPuzzleData());
        copy->release();
        copy->setOrigin(sub->getOrigin());
        for (const TangramShapeData& piece : sub->getPieces()) {
            copy->addPiece(piece);
        }
        data->addSubPuzzle(copy.get());
    }
    data->setBigPuzzle(picture.get());
    picture->setData(data.get());
    drawPicture(state, picture.get());
}
BENCHMARK(BM_DrawBlocksPackagedPicture)->Unit(benchmark::kMillisecond);

void BM_DrawBlocksThirtyByThirty(benchmark::State& state) {
    // Made once, before the timed loop, so generating the 900 cells is not measured.
    auto picture = solidPicture(30);
    drawPicture(state, picture.get());
}
BENCHMARK(BM_DrawBlocksThirtyByThirty)->Unit(benchmark::kMillisecond);

void BM_SceneInitPackagedCatalogue(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        auto* scene = tessera::create<BigPuzzleScene>(static_cast<tessera::SceneState*>(nullptr));
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        // The scene was created but never run; this zero-length frame lets the autorelease pool
        // drop it while the clock is stopped.
        w.harness.step(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneInitPackagedCatalogue)->Unit(benchmark::kMillisecond);

// Each pass starts from a new scene at stored index 0 and turns to the last picture after its data
// was dropped. It takes at least two pictures for this to be a real change of page.
void BM_PageChangeToAnUnloadedPicture(benchmark::State& state) {
    World& w = world();
    const auto& pictures = TangramPuzzleStore::shared()->getBigPuzzles();
    const auto last = static_cast<ssize_t>(pictures.size()) - 1;
    for (auto _ : state) {
        state.PauseTiming();
        Settings::set(Settings::kChallengePuzzleIndex, 0);
        auto* scene = tessera::create<BigPuzzleScene>(static_cast<tessera::SceneState*>(nullptr));
        // Holds the scene through the frame stepped below, whose autorelease pool would otherwise
        // free it.
        const engine::RefPtr<BigPuzzleScene> keep(scene);
        // Dropped after the scene is built, so creation cannot load it again and the loading falls
        // into the timed part.
        pictures.back()->setData(nullptr);
        state.ResumeTiming();
        scene->getPageView()->setCurrentPageIndex(last);
        scene->getPageView()->ensureVisiblePage();
        // The handler is called directly because this scene is never the running one; it must
        // follow the index change to see the new page.
        scene->onPageChanged();
        state.PauseTiming();
        w.harness.step(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PageChangeToAnUnloadedPicture)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
