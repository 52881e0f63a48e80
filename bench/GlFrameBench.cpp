// The renderer's offscreen GL frame against the raw GL ES 2 reference of RawGlFrame.h, alternately in
// one process, both drawing FrameContent.h and each frame finished with glFinish. Run it pinned, with
// the software GL's rasterizer threads fixed (it starts one per core otherwise, and the figures then
// follow the machine's load):
//   LP_NUM_THREADS=4 taskset -c 8-13 build/rel/bench/bench_glframe
// One iteration is one pair: kFrames raw frames, then kFrames renderer frames. The counters are medians
// over the pairs: raw_ms and gl_ms per finished frame and ratio = gl / raw; raw_main_us, gl_main_us and
// main_ratio the same for the CPU time of the calling thread alone (what the frame costs the game's main
// thread; the rasterizer threads' work is in the wall time only). differing_pixels compares one frame of
// each (0: the two draw the same picture).
#include "bench/FrameScene.h"
#include "bench/RawGlFrame.h"

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int kFrames = 100;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Timing {
    double wallMs = 0;    // per frame
    double mainCpuMs = 0; // per frame, this thread only (the rasterizer threads excluded)
};

template <typename Draw> Timing timeFrames(Draw draw) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();
    for (int i = 0; i < kFrames; ++i) {
        draw();
    }
    const double cpu = threadCpuMs() - cpuStart;
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return {elapsed.count() / kFrames, cpu / kFrames};
}

// Pixels of the renderer's capture (rows top first) that differ from the raw frame (rows bottom first).
double differingPixels(engine::Image* captured, const std::vector<uint8_t>& raw) {
    if (captured == nullptr || captured->getWidth() != frame::kWidth || captured->getHeight() != frame::kHeight) {
        return -1;
    }
    double differing = 0;
    const size_t stride = static_cast<size_t>(frame::kWidth) * 4;
    for (int y = 0; y < frame::kHeight; ++y) {
        const uint8_t* rawRow = raw.data() + stride * static_cast<size_t>(frame::kHeight - 1 - y);
        for (int x = 0; x < frame::kWidth; ++x) {
            engine::Image::Rgba p = captured->getPixel(x, y);
            const uint8_t* q = rawRow + static_cast<size_t>(x) * 4;
            if (p.r != q[0] || p.g != q[1] || p.b != q[2] || p.a != q[3]) {
                ++differing;
            }
        }
    }
    return differing;
}

void BM_GLFrameVersusRaw(benchmark::State& state) {
    engine::testing::Harness harness({frame::kWidth, frame::kHeight}, engine::testing::Harness::Backend::OffscreenGL);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    engine::Scene* scene = frame::buildScene();
    if (harness.renderer() == nullptr || context == nullptr || scene == nullptr) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    RawGlFrame raw;
    if (!raw.init()) {
        state.SkipWithError(raw.error());
        return;
    }
    harness.runScene(scene);
    auto glFrame = [&] {
        harness.step();
        glFinish();
    };
    auto rawFrame = [&] { raw.draw(); };

    raw.makeCurrent();
    rawFrame();
    std::vector<uint8_t> rawPixels = raw.readPixels();
    SDL_GL_MakeCurrent(window, context);
    glFrame();
    state.counters["differing_pixels"] = differingPixels(harness.captureFrame(), rawPixels);

    std::vector<double> rawMs;
    std::vector<double> glMs;
    std::vector<double> ratios;
    std::vector<double> rawCpuUs;
    std::vector<double> glCpuUs;
    std::vector<double> cpuRatios;
    for (auto _ : state) {
        raw.makeCurrent();
        const Timing r = timeFrames(rawFrame);
        SDL_GL_MakeCurrent(window, context);
        const Timing g = timeFrames(glFrame);
        rawMs.push_back(r.wallMs);
        glMs.push_back(g.wallMs);
        ratios.push_back(g.wallMs / r.wallMs);
        rawCpuUs.push_back(r.mainCpuMs * 1e3);
        glCpuUs.push_back(g.mainCpuMs * 1e3);
        cpuRatios.push_back(g.mainCpuMs / r.mainCpuMs);
        state.SetIterationTime(g.wallMs / 1e3);
    }
    state.counters["raw_ms"] = median(rawMs);
    state.counters["gl_ms"] = median(glMs);
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["raw_main_us"] = median(rawCpuUs);
    state.counters["gl_main_us"] = median(glCpuUs);
    state.counters["main_ratio"] = median(cpuRatios);
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::string("LP_NUM_THREADS=") + (threads != nullptr ? threads : "unset"));
}

} // namespace

BENCHMARK(BM_GLFrameVersusRaw)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
