#pragma once

#include "engine/render/Renderer.h"

namespace engine {

/// Batches and counts like a real backend but draws nothing and needs no GL (logic tests, benchmarks).
class NullRenderer : public Renderer {
public:
    [[nodiscard]] Image* captureFrame() override { return nullptr; }

protected:
    void onBeginFrame(const Size&, const AffineTransform&) override {}
    void submit(const Texture*, BlendFunc, const Vertex*, size_t, const uint16_t*, size_t) override {}
    void onClipChanged(Mode, const std::vector<ClipLevel>&) override {}
};

} // namespace engine
