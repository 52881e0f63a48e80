#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"

#include <limits>

namespace engine {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::beginFrame(const Size& frameSize, const AffineTransform& worldToFrame) {
    m_vertices.clear();
    m_indices.clear();
    m_texture = nullptr;
    m_clips.clear();
    m_overflow = 0;
    m_drawCalls = 0;
    m_vertexCount = 0;
    m_frameSize = frameSize;
    onBeginFrame(frameSize, worldToFrame);
}

void Renderer::endFrame() {
    flush();
    if (!m_clips.empty() || m_overflow > 0) {
        logAt(LogLevel::Warning, "Renderer: %zu clip levels left open at the end of the frame",
              m_clips.size() + static_cast<size_t>(m_overflow));
        m_clips.clear();
        m_overflow = 0;
        onClipChanged(Mode::Normal, m_clips);
    }
    onEndFrame();
}

void Renderer::drawTriangles(const Texture* texture, BlendFunc blend, const Vertex* vertices, size_t vertexCount,
                             const uint16_t* indices, size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) {
        return;
    }
    constexpr size_t kMaxVertices = std::numeric_limits<uint16_t>::max();
    ENGINE_CHECK_RETURN(vertexCount <= kMaxVertices, , "Renderer::drawTriangles: %zu vertices; split the mesh",
                        vertexCount);
    if (!m_vertices.empty() &&
        (texture != m_texture || !(blend == m_blend) || m_vertices.size() + vertexCount > kMaxVertices)) {
        flush();
    }
    m_texture = texture;
    m_blend = blend;
    auto base = static_cast<uint16_t>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            logAt(LogLevel::Error, "Renderer::drawTriangles: index %u out of %zu vertices", indices[i], vertexCount);
            m_vertices.resize(base);
            m_indices.resize(m_indices.size() - i);
            return;
        }
        m_indices.push_back(static_cast<uint16_t>(base + indices[i]));
    }
}

void Renderer::drawQuad(const Texture* texture, BlendFunc blend, const Vertex quad[4]) {
    static const uint16_t kIndices[] = {0, 1, 2, 2, 1, 3};
    drawTriangles(texture, blend, quad, 4, kIndices, 6);
}

void Renderer::flush() {
    if (m_indices.empty()) {
        m_vertices.clear();
        return;
    }
    submit(m_texture, m_blend, m_vertices, m_indices);
    ++m_drawCalls;
    m_vertexCount += m_vertices.size();
    m_vertices.clear();
    m_indices.clear();
}

bool Renderer::beginClipStencil(float alphaThreshold, bool inverted) {
    flush();
    if (m_overflow > 0 || m_clips.size() >= kMaxClipDepth) {
        if (m_overflow++ == 0) {
            logAt(LogLevel::Warning, "Renderer: clipping nested deeper than %d levels is drawn unclipped",
                  kMaxClipDepth);
        }
        return false;
    }
    m_clips.push_back({alphaThreshold, inverted});
    onClipChanged(Mode::Stencil, m_clips);
    return true;
}

void Renderer::beginClipContent() {
    flush();
    if (m_overflow > 0 || m_clips.empty()) {
        return;
    }
    onClipChanged(Mode::Content, m_clips);
}

void Renderer::endClip() {
    flush();
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_clips.empty()) {
        logAt(LogLevel::Error, "Renderer::endClip: no clip is open");
        return;
    }
    m_clips.pop_back();
    onClipChanged(m_clips.empty() ? Mode::Normal : Mode::Content, m_clips);
}

bool Renderer::saveFrame(const std::string& path) {
    Image* image = captureFrame();
    if (image == nullptr) {
        logAt(LogLevel::Error, "Renderer::saveFrame: this backend has no pixels to write to %s", path.c_str());
        return false;
    }
    return image->saveToFile(path);
}

} // namespace engine
