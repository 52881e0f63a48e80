#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/render/GlobalOrder.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <limits>

namespace engine {

namespace {
constexpr size_t kMaxVertices = std::numeric_limits<uint16_t>::max();
} // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::beginFrame(const Size& frameSize, const AffineTransform& worldToFrame) {
    if (m_groups.empty()) {
        m_groups.emplace_back();
    }
    m_groups[0].stencil.clear();
    m_groups[0].content.clear();
    m_groups[0].inContent = true;
    m_groupCount = 1;
    m_open.assign(1, 0);
    m_recVertices.clear();
    m_recIndices.clear();
    m_heldTextures.clear();
    m_order = 0;
    m_fixedOrder = 0;
    m_drawCalls = 0;
    m_vertexCount = 0;
    m_frameSize = frameSize;
    onBeginFrame(frameSize, worldToFrame);
}

void Renderer::endFrame() {
    if (m_open.size() > 1) {
        logAt(LogLevel::Warning, "Renderer: %zu clip levels left open at the end of the frame", m_open.size() - 1);
        m_open.resize(1);
    }
    if (m_groups.empty()) {
        m_groups.emplace_back();
        m_groupCount = 1;
    }
    m_vertices.clear();
    m_indices.clear();
    m_texture = nullptr;
    m_clips.clear();
    m_overflow = 0;
    replay(m_groups[0].content, false);
    sendBatch();
    m_heldTextures.clear();
    onEndFrame();
}

void Renderer::setGlobalOrder(float order) {
    if (m_fixedOrder == 0) {
        m_order = order;
    }
}

void Renderer::beginFixedOrder(float order) {
    setGlobalOrder(order);
    ++m_fixedOrder;
}

void Renderer::endFixedOrder() {
    ENGINE_CHECK_RETURN(m_fixedOrder > 0, , "Renderer::endFixedOrder: no beginFixedOrder is open");
    --m_fixedOrder;
}

// ---- recording

std::vector<Renderer::Command>& Renderer::recordingList() {
    if (m_open.empty()) {
        // Drawing outside beginFrame: keep it for the next endFrame of the frame group.
        if (m_groups.empty()) {
            m_groups.emplace_back();
            m_groups[0].inContent = true;
            m_groupCount = 1;
        }
        m_open.assign(1, 0);
    }
    Group& group = m_groups[m_open.back()];
    return group.inContent ? group.content : group.stencil;
}

void Renderer::drawTriangles(const Texture* texture, BlendFunc blend, const Vertex* vertices, size_t vertexCount,
                             const uint16_t* indices, size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) {
        return;
    }
    ENGINE_CHECK_RETURN(vertexCount <= kMaxVertices, , "Renderer::drawTriangles: %zu vertices; split the mesh",
                        vertexCount);
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            logAt(LogLevel::Error, "Renderer::drawTriangles: index %u out of %zu vertices", indices[i], vertexCount);
            return;
        }
    }
    Command command;
    command.order = m_order;
    command.texture = texture;
    command.blend = blend;
    command.firstVertex = static_cast<uint32_t>(m_recVertices.size());
    command.vertexCount = static_cast<uint32_t>(vertexCount);
    command.firstIndex = static_cast<uint32_t>(m_recIndices.size());
    command.indexCount = static_cast<uint32_t>(indexCount);
    if (texture != nullptr && (m_heldTextures.empty() || m_heldTextures.back().get() != texture)) {
        m_heldTextures.emplace_back(const_cast<Texture*>(texture));
    }
    recordingList().push_back(command);
    m_recVertices.insert(m_recVertices.end(), vertices, vertices + vertexCount);
    m_recIndices.insert(m_recIndices.end(), indices, indices + indexCount);
}

void Renderer::drawQuad(const Texture* texture, BlendFunc blend, const Vertex quad[4]) {
    static const uint16_t kIndices[] = {0, 1, 2, 2, 1, 3};
    drawTriangles(texture, blend, quad, 4, kIndices, 6);
}

void Renderer::flush() {
    Command command;
    command.order = m_order;
    command.kind = Command::Kind::Break;
    recordingList().push_back(command);
}

bool Renderer::beginClipStencil(float alphaThreshold, bool inverted) {
    (void)recordingList(); // opens the frame group when drawing outside beginFrame
    // The depth is decided here as the replay will decide it, so the caller knows whether to draw a stencil.
    const bool clipped = m_open.size() - 1 < static_cast<size_t>(kMaxClipDepth);
    if (m_groupCount == m_groups.size()) {
        m_groups.emplace_back();
    }
    const auto index = static_cast<uint32_t>(m_groupCount++);
    Group& group = m_groups[index];
    group.level = {alphaThreshold, inverted};
    group.inContent = false;
    group.stencil.clear();
    group.content.clear();
    Command command;
    command.order = m_order;
    command.kind = Command::Kind::Clip;
    command.firstVertex = index;
    // Looked up after the groups may have grown.
    recordingList().push_back(command);
    m_open.push_back(index);
    return clipped;
}

void Renderer::beginClipContent() {
    if (m_open.size() > 1) {
        m_groups[m_open.back()].inContent = true;
    }
}

void Renderer::endClip() {
    if (m_open.size() <= 1) {
        logAt(LogLevel::Error, "Renderer::endClip: no clip is open");
        return;
    }
    m_open.pop_back();
}

// ---- replay

void Renderer::replay(std::vector<Command>& commands, bool ordered) {
    if (!ordered) {
        stableSortByGlobalOrder(commands.begin(), commands.end(), [](const Command& c) { return c.order; });
    }
    for (const Command& command : commands) {
        switch (command.kind) {
        case Command::Kind::Geometry:
            batch(command.texture, command.blend, m_recVertices.data() + command.firstVertex, command.vertexCount,
                  m_recIndices.data() + command.firstIndex, command.indexCount);
            break;
        case Command::Kind::Break:
            sendBatch();
            break;
        case Command::Kind::Clip:
            replayClip(m_groups[command.firstVertex]);
            break;
        }
    }
}

void Renderer::replayClip(Group& group) {
    if (openClip(group.level)) {
        replay(group.stencil, true);
    }
    clipContent();
    replay(group.content, false);
    closeClip();
}

void Renderer::batch(const Texture* texture, BlendFunc blend, const Vertex* vertices, size_t vertexCount,
                     const uint16_t* indices, size_t indexCount) {
    if (!m_vertices.empty() &&
        (texture != m_texture || !(blend == m_blend) || m_vertices.size() + vertexCount > kMaxVertices)) {
        sendBatch();
    }
    m_texture = texture;
    m_blend = blend;
    auto base = static_cast<uint16_t>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; ++i) {
        m_indices.push_back(static_cast<uint16_t>(base + indices[i]));
    }
}

void Renderer::sendBatch() {
    if (m_indices.empty()) {
        m_vertices.clear();
        return;
    }
    submit(m_texture, m_blend, m_vertices.data(), m_vertices.size(), m_indices.data(), m_indices.size());
    ++m_drawCalls;
    m_vertexCount += m_vertices.size();
    m_vertices.clear();
    m_indices.clear();
}

bool Renderer::openClip(const ClipLevel& level) {
    sendBatch();
    if (m_overflow > 0 || m_clips.size() >= kMaxClipDepth) {
        if (m_overflow++ == 0) {
            logAt(LogLevel::Warning, "Renderer: clipping nested deeper than %d levels is drawn unclipped",
                  kMaxClipDepth);
        }
        return false;
    }
    m_clips.push_back(level);
    onClipChanged(Mode::Stencil, m_clips);
    return true;
}

void Renderer::clipContent() {
    sendBatch();
    if (m_overflow > 0 || m_clips.empty()) {
        return;
    }
    onClipChanged(Mode::Content, m_clips);
}

void Renderer::closeClip() {
    sendBatch();
    if (m_overflow > 0) {
        --m_overflow;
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
