// A 1024 x 1024 sprite sheet of 196 frames loaded from a zip with ZipResLoader::loadSpriteFramesAsync:
// the IO thread's read and decode, and apart from it the main-thread steps (texture creation, then frame
// registration), which must fit in a frame.
#include "tests/support/ZipWriter.h"

#include "engine/base/Clock.h"
#include "engine/base/MainThread.h"
#include "engine/base/RefPtr.h"
#include "engine/io/TaskPool.h"
#include "engine/io/ZipFile.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/testing/Harness.h"

#include "framework/zip/ZipResLoader.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kSheetSize = 1024;
constexpr int kGrid = 14; // 196 frames of 73 x 73

std::string sheetPlist() {
    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)";
    const int cell = kSheetSize / kGrid;
    for (int i = 0; i < kGrid * kGrid; ++i) {
        const std::string rect = "{{" + std::to_string((i % kGrid) * cell) + "," + std::to_string((i / kGrid) * cell) +
                                 "},{" + std::to_string(cell) + "," + std::to_string(cell) + "}}";
        text += "<key>bench_frame_" + std::to_string(i) + ".png</key><dict><key>frame</key><string>" + rect +
                "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key>"
                "<string>{" +
                std::to_string(cell) + "," + std::to_string(cell) + "}</string></dict>";
    }
    return text + R"(</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)";
}

// Shaded cells with soft edges, so that the PNG compresses like real art rather than like flat colour.
std::string sheetPng(const std::string& scratch) {
    std::vector<uint8_t> px(static_cast<size_t>(kSheetSize) * kSheetSize * 4);
    for (int y = 0; y < kSheetSize; ++y) {
        for (int x = 0; x < kSheetSize; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * kSheetSize + static_cast<size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>((x * 3 + y) & 255);
            p[1] = static_cast<uint8_t>((x ^ y) & 255);
            p[2] = static_cast<uint8_t>((y * 5) & 255);
            p[3] = static_cast<uint8_t>(((x % 73) < 4 || (y % 73) < 4) ? 0 : 255);
        }
    }
    engine::RefPtr<engine::Image> image(new engine::Image());
    image->release();
    if (!image->initWithRawData(px.data(), px.size(), kSheetSize, kSheetSize, engine::PixelFormat::RGBA8888)) {
        return {};
    }
    return testsupport::pngBytes(*image, scratch);
}

class SheetZip {
public:
    SheetZip() {
        const std::string dir = harness.getWritablePath().string();
        ok =
            testsupport::writeZip(path, {{"sheet.png", sheetPng(dir + "/scratch.png")}, {"sheet.plist", sheetPlist()}});
    }
    engine::testing::Harness harness;
    std::string path = (harness.getWritablePath() / "sheet.zip").string();
    bool ok = false;
};

// What the IO thread does for the sheet's first trip: read the entry and decode it.
void BM_SheetDecodeOnIoThread(benchmark::State& state) {
    SheetZip zip;
    if (!zip.ok) {
        state.SkipWithError("cannot write the sheet zip");
        return;
    }
    engine::ZipFile archive(zip.path);
    for (auto _ : state) {
        const engine::Data bytes = archive.getFileData("sheet.png");
        engine::RefPtr<engine::Image> image(new engine::Image());
        image->release();
        benchmark::DoNotOptimize(image->initWithImageData(bytes.getBytes(), bytes.getSize()));
    }
}

// The real loader; only the two main-thread drains are timed: the texture step, then the plist step.
void BM_SheetMainThreadSteps(benchmark::State& state) {
    SheetZip zip;
    if (!zip.ok) {
        state.SkipWithError("cannot write the sheet zip");
        return;
    }
    engine::mainthread::markMainThread();
    engine::RefPtr<tessera::ZipResLoader> loader(new tessera::ZipResLoader(zip.path));
    loader->release();
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    double textureSeconds = 0;
    double framesSeconds = 0;
    int failures = 0;
    for (auto _ : state) {
        bool loaded = false;
        loader->loadSpriteFramesAsync("sheet.plist", ".png", &cache,
                                      [&](engine::Texture* texture) { loaded = texture != nullptr; });
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
        const double t0 = engine::steadyclock::now();
        engine::mainthread::drain(); // texture from the decoded picture; queues the plist read
        const double t1 = engine::steadyclock::now();
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
        const double t2 = engine::steadyclock::now();
        engine::mainthread::drain(); // frames registered on the texture
        const double t3 = engine::steadyclock::now();
        state.SetIterationTime((t1 - t0) + (t3 - t2));
        textureSeconds += t1 - t0;
        framesSeconds += t3 - t2;
        failures += loaded ? 0 : 1;
        state.PauseTiming();
        cache.removeSpriteFramesFromFile("sheet.plist");
        state.ResumeTiming();
    }
    if (failures > 0) {
        state.SkipWithError("the sheet did not load");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["texture_ms"] = textureSeconds * 1000 / n;
    state.counters["frames_ms"] = framesSeconds * 1000 / n;
}

} // namespace

BENCHMARK(BM_SheetDecodeOnIoThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetMainThreadSteps)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
