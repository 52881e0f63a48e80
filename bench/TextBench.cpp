#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/Label.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using engine::Label;

const std::string kShort = "Level 12";
const std::string kLong = [] {
    std::string s;
    while (s.size() < 200) {
        s += "The quick brown fox jumps over the lazy dog. ";
    }
    return s.substr(0, 200);
}();

void addResources() {
    static bool done = [] {
        engine::FileUtils::shared().addSearchPath(TESSERA_BUILD_RESOURCE_DIR "/");
        return true;
    }();
    (void)done;
}

// Creation, measuring and glyph quads, wrapped at 400 points like a toast.
void BM_LabelCreate(benchmark::State& state) {
    addResources();
    const std::string& text = state.range(0) == 0 ? kShort : kLong;
    for (auto _ : state) {
        Label* label = Label::createWithTTF(text, "fonts/Roboto-Regular.ttf", 32, engine::Size(400, 0));
        benchmark::DoNotOptimize(label->getQuads().size());
        engine::AutoreleasePool::shared().drain();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LabelCreate)->Arg(0)->Arg(200)->ArgName("chars");

// A string change on a live label: layout and quads again.
void BM_LabelRelayout(benchmark::State& state) {
    addResources();
    const std::string& text = state.range(0) == 0 ? kShort : kLong;
    engine::RefPtr<Label> label = Label::createWithTTF(text, "fonts/Roboto-Regular.ttf", 32, engine::Size(400, 0));
    bool flip = false;
    for (auto _ : state) {
        label->setString(flip ? text : text + "!");
        flip = !flip;
        benchmark::DoNotOptimize(label->getQuads().size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LabelRelayout)->Arg(0)->Arg(200)->ArgName("chars");

// Atlas bytes once every glyph of a set is drawn (reported as counters, one pass).
void BM_AtlasMemory(benchmark::State& state) {
    addResources();
    std::string set;
    Label* label = nullptr;
    if (state.range(0) == 0) {
        for (char c = 32; c < 127; ++c) {
            set += c;
        }
        label = Label::createWithTTF(set, "fonts/Roboto-Regular.ttf", 32);
    } else {
        // The 2,500 most common Chinese characters sit in U+4E00..; a contiguous block stands in for them.
        std::u32string chars;
        for (char32_t c = 0x4E00; c < 0x4E00 + 2500; ++c) {
            chars += c;
        }
        for (char32_t c : chars) {
            // UTF-8 of a 3-byte character
            set += static_cast<char>(0xE0 | (c >> 12));
            set += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            set += static_cast<char>(0x80 | (c & 0x3F));
        }
        label = Label::createWithSystemFont(set, "", 32);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(label->getQuads().size());
    }
    state.counters["atlas_bytes"] = static_cast<double>(label->getFontAtlas()->getMemoryBytes());
    state.counters["pages"] = static_cast<double>(label->getFontAtlas()->getPageCount());
    engine::AutoreleasePool::shared().drain();
}
BENCHMARK(BM_AtlasMemory)->Arg(0)->Arg(1)->ArgName("cjk")->Iterations(1);

} // namespace

BENCHMARK_MAIN();
