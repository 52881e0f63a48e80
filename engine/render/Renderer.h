#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image;
class Texture;

/// One vertex in world points (y up), a colour (not premultiplied) and texture coordinates (v = 0 at the
/// top row of the image).
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

/// Blend factors as the GL enum values (what particle files store).
struct BlendFunc {
    uint32_t src = 0x0302; // source alpha
    uint32_t dst = 0x0303; // one minus source alpha
    constexpr bool operator==(const BlendFunc&) const = default;
    static constexpr BlendFunc alphaNonPremultiplied() { return {0x0302, 0x0303}; }
    static constexpr BlendFunc additive() { return {0x0302, 1}; }
    static constexpr BlendFunc disable() { return {1, 0}; }
};

/// What nodes draw through. Geometry goes into a batch that is sent as one draw call while texture and
/// blend stay the same (and no clip boundary intervenes), so N sprites of one atlas cost one call.
/// Backends implement the submit and state hooks. Main thread only.
class Renderer {
public:
    static constexpr int kMaxClipDepth = 8;

    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Starts a frame of `frameSize` pixels; `worldToFrame` maps world points to pixels (y up).
    void beginFrame(const Size& frameSize, const AffineTransform& worldToFrame);
    /// Sends what is batched; the frame can then be captured and presented.
    void endFrame();
    void setClearColor(const Color4F& color) { m_clearColor = color; }
    [[nodiscard]] const Color4F& getClearColor() const { return m_clearColor; }

    /// Triangles; `texture` null draws flat colour. `indices` index into `vertices`.
    void drawTriangles(const Texture* texture, BlendFunc blend, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount);
    /// A quad given as bottom-left, bottom-right, top-left, top-right.
    void drawQuad(const Texture* texture, BlendFunc blend, const Vertex quad[4]);
    /// Sends the current batch now.
    void flush();

    // Clipping through the stencil: beginClipStencil, draw the stencil (it writes only the stencil: pixels
    // whose alpha is above `alphaThreshold` count, all drawn pixels when it is 1 or more), beginClipContent,
    // draw what is clipped, endClip. Nests up to kMaxClipDepth levels; beyond that it returns false and
    // the content is drawn unclipped.
    [[nodiscard]] bool beginClipStencil(float alphaThreshold, bool inverted);
    void beginClipContent();
    void endClip();
    [[nodiscard]] int getClipDepth() const { return static_cast<int>(m_clips.size()); }

    /// Draw calls and vertices of the frame in progress, or of the last one after endFrame.
    [[nodiscard]] unsigned getDrawCalls() const { return m_drawCalls; }
    [[nodiscard]] size_t getVertexCount() const { return m_vertexCount; }
    [[nodiscard]] Size getFrameSize() const { return m_frameSize; }

    /// The frame's pixels (rows top first, RGBA), autoreleased; null when the backend has no pixels.
    [[nodiscard]] virtual Image* captureFrame() = 0;
    /// captureFrame written as a PNG file; false (logged) when there is nothing to capture.
    [[nodiscard]] bool saveFrame(const std::string& path);

protected:
    struct ClipLevel {
        float alphaThreshold = 1;
        bool inverted = false;
    };
    enum class Mode { Normal, Stencil, Content };

    virtual void onBeginFrame(const Size& frameSize, const AffineTransform& worldToFrame) = 0;
    virtual void onEndFrame() {}
    /// One draw call.
    virtual void submit(const Texture* texture, BlendFunc blend, const std::vector<Vertex>& vertices,
                        const std::vector<uint16_t>& indices) = 0;
    /// The clip stack changed: `mode` says what draws do now; `levels` is the whole stack.
    virtual void onClipChanged(Mode mode, const std::vector<ClipLevel>& levels) = 0;

private:
    Color4F m_clearColor{0, 0, 0, 1};
    Size m_frameSize;
    const Texture* m_texture = nullptr;
    BlendFunc m_blend;
    std::vector<Vertex> m_vertices;
    std::vector<uint16_t> m_indices;
    std::vector<ClipLevel> m_clips;
    int m_overflow = 0;
    unsigned m_drawCalls = 0;
    size_t m_vertexCount = 0;
};

} // namespace engine
