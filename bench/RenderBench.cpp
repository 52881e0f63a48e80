// Frame time and draw calls: 500 sprites of one atlas and 50 label-sized quads, null and offscreen GL.
#include "bench/FrameScene.h"

#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"

#include <benchmark/benchmark.h>

namespace {

using Backend = engine::testing::Harness::Backend;

// `raised`: see frame::buildScene.
void runFrame(benchmark::State& state, Backend backend, bool raised = false) {
    engine::testing::Harness harness({frame::kWidth, frame::kHeight}, backend);
    if (harness.renderer() == nullptr) {
        // SkipWithError only marks the run as failed and does not leave the function, so the
        // return is needed to keep the null renderer from being used below.
        state.SkipWithError("no renderer for this backend");
        return;
    }
    engine::Scene* scene = frame::buildScene(raised);
    if (scene == nullptr) {
        state.SkipWithError("no atlas");
        return;
    }
    harness.runScene(scene);
    for (auto _ : state) {
        harness.step();
    }
    // Both counters are one reading taken after the last step, not an average over the iterations.
    state.counters["draw_calls"] = static_cast<double>(harness.renderer()->getDrawCalls());
    state.counters["vertices"] = static_cast<double>(harness.renderer()->getVertexCount());
}

// The four benchmarks cross two backends with two scenes, so any two that share one of these
// differ only in the other.
void BM_FrameNullBackend(benchmark::State& state) {
    runFrame(state, Backend::Null);
}
void BM_FrameOffscreenGL(benchmark::State& state) {
    runFrame(state, Backend::OffscreenGL);
}
void BM_FrameNullBackendTenthRaised(benchmark::State& state) {
    runFrame(state, Backend::Null, true);
}
void BM_FrameOffscreenGLTenthRaised(benchmark::State& state) {
    runFrame(state, Backend::OffscreenGL, true);
}

} // namespace

// The null backend reports microseconds and the GL one milliseconds: 0.5 ms there compares with
// 500 us here.
BENCHMARK(BM_FrameNullBackend)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOffscreenGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameNullBackendTenthRaised)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOffscreenGLTenthRaised)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
