#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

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

/// What nodes draw through. Main thread only.
///
/// Recording and ordering: nothing reaches the backend while a frame is recorded. Each drawTriangles
/// call is kept as one command (texture, blend, a range of a frame-wide vertex and index store) tagged
/// with the current global order (`setGlobalOrder`, which Node::visit sets from each node before it
/// draws). A clip (beginClipStencil .. endClip) is one command of the enclosing group, placed at the
/// order current when it began; it holds its stencil commands (in recorded order) and its content
/// commands. endFrame orders every group's content by a stable sort on the global order (negative
/// first, 0 in recorded order, positive last; see GlobalOrder.h), then replays the tree of groups:
/// geometry goes into a batch that is sent as one draw call while texture and blend stay the same and
/// no clip boundary intervenes, so N sprites of one atlas cost one call. A frame whose commands are all
/// at one order replays exactly in recorded order (no sort runs).
///
/// Backends implement the submit and state hooks; they are called only from endFrame.
class Renderer {
public:
    static constexpr int kMaxClipDepth = 8;

    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Starts a frame of `frameSize` pixels; `worldToFrame` maps world points to pixels (y up).
    void beginFrame(const Size& frameSize, const AffineTransform& worldToFrame);
    /// Orders and sends what was recorded; the frame can then be captured and presented.
    void endFrame();
    void setClearColor(const Color4F& color) { m_clearColor = color; }
    [[nodiscard]] const Color4F& getClearColor() const { return m_clearColor; }

    /// The global order of the geometry and clips recorded next (0 at the start of a frame). Ignored
    /// inside beginFixedOrder .. endFixedOrder.
    void setGlobalOrder(float order);
    [[nodiscard]] float getGlobalOrder() const { return m_order; }
    /// Everything recorded until the matching endFixedOrder takes `order`, whatever the nodes set (a
    /// sprite batch draws its children at its own order). Nests; the outermost wins.
    void beginFixedOrder(float order);
    void endFixedOrder();

    /// Triangles; `texture` null draws flat colour. `indices` index into `vertices`. The data is copied.
    void drawTriangles(const Texture* texture, BlendFunc blend, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount);
    /// A quad given as bottom-left, bottom-right, top-left, top-right.
    void drawQuad(const Texture* texture, BlendFunc blend, const Vertex quad[4]);
    /// Ends the draw call at this point of the recording: the next geometry starts a new one.
    void flush();

    // Clipping through the stencil: beginClipStencil, draw the stencil (it writes only the stencil: pixels
    // whose alpha is above `alphaThreshold` count, all drawn pixels when it is 1 or more), beginClipContent,
    // draw what is clipped, endClip. Nests up to kMaxClipDepth levels; beyond that it returns false and
    // the content is drawn unclipped (still ordered as one group).
    [[nodiscard]] bool beginClipStencil(float alphaThreshold, bool inverted);
    void beginClipContent();
    void endClip();
    /// Clips open in the recording.
    [[nodiscard]] int getClipDepth() const { return static_cast<int>(m_open.size()) - 1; }

    /// Draw calls and vertices sent by the last endFrame (0 while a frame is recorded).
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
    /// One draw call. The arrays are valid for this call only.
    virtual void submit(const Texture* texture, BlendFunc blend, const Vertex* vertices, size_t vertexCount,
                        const uint16_t* indices, size_t indexCount) = 0;
    /// The clip stack changed: `mode` says what draws do now; `levels` is the whole stack.
    virtual void onClipChanged(Mode mode, const std::vector<ClipLevel>& levels) = 0;

private:
    struct Command {
        enum class Kind : uint8_t { Geometry, Clip, Break };
        float order = 0;
        Kind kind = Kind::Geometry;
        const Texture* texture = nullptr;
        BlendFunc blend;
        // Geometry: ranges of m_recVertices and m_recIndices (indices relative to firstVertex).
        // Clip: firstVertex is the index of the group in m_groups.
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        // Geometry: the stored indices count from this vertex of m_recVertices (the start of its run).
        uint32_t runFirstVertex = 0;
    };
    struct Group {
        ClipLevel level;
        bool inContent = false;
        std::vector<Command> stencil;
        std::vector<Command> content;
    };

    [[nodiscard]] std::vector<Command>& recordingList();
    /// The ordering step's buffer, kept so that a frame with raised nodes allocates nothing for it.
    std::vector<Command> m_sortScratch;
    void replay(std::vector<Command>& commands, bool ordered);
    void replayClip(Group& group);
    void record(const Texture* texture, BlendFunc blend, const Vertex* vertices, size_t vertexCount,
                const uint16_t* indices, size_t indexCount);
    void batch(const Command& command);
    [[nodiscard]] size_t batchVertexCount() const;
    void sendBatch();
    bool openClip(const ClipLevel& level);
    void clipContent();
    void closeClip();

    Color4F m_clearColor{0, 0, 0, 1};
    Size m_frameSize;

    // Recording. Groups and stores keep their capacity from frame to frame.
    std::vector<Group> m_groups; // [0] is the frame itself
    size_t m_groupCount = 0;
    std::vector<uint32_t> m_open; // groups being recorded, innermost last
    std::vector<Vertex> m_recVertices;
    std::vector<uint16_t> m_recIndices;
    // Textures of recorded commands live until the replay (a label may drop its texture mid-visit).
    std::vector<RefPtr<Texture>> m_heldTextures;
    float m_order = 0;
    int m_fixedOrder = 0;
    // The run of geometry being recorded: same texture and blend, no break or clip step in between.
    bool m_runOpen = false;
    const Texture* m_runTexture = nullptr;
    BlendFunc m_runBlend;
    uint32_t m_runFirstVertex = 0;

    // Replay. A batch is a range of the stores while the commands come in recorded order (Direct), and
    // is copied into m_vertices and m_indices once they do not.
    enum class BatchMode : uint8_t { Empty, Direct, Copied };
    struct Range {
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    BatchMode m_batch = BatchMode::Empty;
    Range m_direct;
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
