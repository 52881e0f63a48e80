#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/FontAtlasCache.h"

#include "framework/layout/CustomNodeMaker.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The harness and the resources once for the binary: building needs a director and the main atlas.
void setUp() {
    static std::unique_ptr<engine::testing::Harness> harness = [] {
        auto h = std::make_unique<engine::testing::Harness>();
        engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/tests/framework/layout/fixtures/",
                                                    TESSERA_BUILD_RESOURCE_DIR "/", TESSERA_SOURCE_DIR "/resources/"});
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
        return h;
    }();
}

size_t countNodes(const engine::Node* node) {
    size_t n = 1;
    for (const engine::Node* child : node->getChildren()) {
        n += countNodes(child);
    }
    return n;
}

// One dialog of 60 elements (labels, buttons, sprites, rows) per iteration, the document read and parsed
// each time as screens do. Warm: the glyph atlases stay between builds. Cold: every build starts with no
// atlas, so each label rasterises its glyphs again (the first dialog after a language switch).
void BM_MakeDialog(benchmark::State& state) {
    setUp();
    const bool cold = state.range(0) != 0;
    engine::testing::LogCapture quiet;
    size_t nodes = 0;
    for (auto _ : state) {
        engine::Node* dialog = tessera::makeNodeWithXml(nullptr, "dialog_60.xml", nullptr);
        if (dialog == nullptr) {
            state.SkipWithError("dialog_60.xml builds nothing");
            break;
        }
        nodes = countNodes(dialog);
        state.PauseTiming();
        engine::AutoreleasePool::shared().drain();
        if (cold) {
            engine::FontAtlasCache::shared().removeUnusedFontAtlases();
        }
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MakeDialog)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
