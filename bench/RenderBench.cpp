// Frame time and draw calls: 500 sprites of one atlas and 50 label-sized quads, null and offscreen GL.
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using Backend = engine::testing::Harness::Backend;

engine::Texture* atlas() {
    std::vector<uint8_t> px(256u * 256u * 4u);
    for (size_t i = 0; i < px.size(); ++i) {
        px[i] = static_cast<uint8_t>(i * 7);
    }
    auto* image = new engine::Image();
    engine::Texture* texture = nullptr;
    if (image->initWithRawData(px.data(), px.size(), 256, 256, engine::PixelFormat::RGBA8888)) {
        texture = engine::TextureCache::shared().addImage(image, "bench/atlas");
    }
    image->release();
    return texture;
}

// `raised`: every tenth node at global order 5, so the frame is sorted before it is batched.
void frame(benchmark::State& state, Backend backend, bool raised = false) {
    engine::testing::Harness harness({750, 1334}, backend);
    if (harness.renderer() == nullptr) {
        state.SkipWithError("no renderer for this backend");
        return;
    }
    engine::Texture* texture = atlas();
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < 500; ++i) {
        // Frames of one atlas: 16 cells of 64 x 64.
        engine::Rect cell(static_cast<float>(i % 4) * 64, static_cast<float>((i / 4) % 4) * 64, 64, 64);
        auto* sprite = engine::Sprite::createWithSpriteFrame(engine::SpriteFrame::createWithTexture(texture, cell));
        sprite->setPosition(static_cast<float>((i * 37) % 750), static_cast<float>((i * 53) % 1334));
        sprite->setRotation(static_cast<float>(i % 90));
        sprite->setGlobalZOrder(raised && i % 10 == 0 ? 5.0f : 0.0f);
        scene->addChild(sprite);
    }
    for (int i = 0; i < 50; ++i) {
        auto* quad = engine::ColorLayer::create({255, 255, 255, 200}, 160, 32);
        quad->setPosition(static_cast<float>((i * 91) % 600), static_cast<float>((i * 131) % 1300));
        quad->setGlobalZOrder(raised && i % 10 == 0 ? 5.0f : 0.0f);
        scene->addChild(quad);
    }
    harness.runScene(scene);
    for (auto _ : state) {
        harness.step();
    }
    state.counters["draw_calls"] = static_cast<double>(harness.renderer()->getDrawCalls());
    state.counters["vertices"] = static_cast<double>(harness.renderer()->getVertexCount());
}

void BM_FrameNullBackend(benchmark::State& state) {
    frame(state, Backend::Null);
}
void BM_FrameOffscreenGL(benchmark::State& state) {
    frame(state, Backend::OffscreenGL);
}
void BM_FrameNullBackendTenthRaised(benchmark::State& state) {
    frame(state, Backend::Null, true);
}
void BM_FrameOffscreenGLTenthRaised(benchmark::State& state) {
    frame(state, Backend::OffscreenGL, true);
}

} // namespace

BENCHMARK(BM_FrameNullBackend)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOffscreenGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameNullBackendTenthRaised)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOffscreenGLTenthRaised)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
