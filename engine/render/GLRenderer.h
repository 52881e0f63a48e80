#pragma once

#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

/// The OpenGL ES 2 backend. Create it with the context current (the window does) and use it only while
/// that context is current; `init` returns false, with the driver's log, when a shader fails to build.
class GLRenderer : public Renderer {
public:
    GLRenderer();
    ~GLRenderer() override;

    [[nodiscard]] bool init();
    /// The frame's pixels as drawn so far in this frame (call after endFrame, before presenting).
    [[nodiscard]] Image* captureFrame() override;

protected:
    void onBeginFrame(const Size& frameSize, const AffineTransform& worldToFrame) override;
    void onEndFrame() override;
    void submit(const Texture* texture, BlendFunc blend, const Vertex* vertices, size_t vertexCount,
                const uint16_t* indices, size_t indexCount) override;
    void onClipChanged(Mode mode, const std::vector<ClipLevel>& levels) override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace engine
