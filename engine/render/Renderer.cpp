/*
 * Records draw calls during a frame and replays them at its end as few, larger ones. Between
 * beginFrame and endFrame, geometry is appended to shared vertex and index stores, and commands
 * pointing into them go to the list of the innermost open clip group. endFrame walks those groups
 * from the frame's own, sorts content by global order, merges neighbouring geometry and calls the
 * backend hooks. Recording already stores indices in a form that can be sent without a copy, which
 * the replay uses while commands arrive in recorded order. Hooks must not record, because the
 * replay iterates over the same lists.
 */
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/render/GlobalOrder.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <limits>

namespace engine {

namespace {
// 65535 vertices per mesh and per batch, so the largest index is 65534 and fits 16 bits.
constexpr size_t kMaxVertices = std::numeric_limits<uint16_t>::max();
} // namespace

Renderer::Renderer() = default;
// Defined here because destroying m_heldTextures releases textures, and the header only
// forward-declares Texture.
Renderer::~Renderer() = default;

void Renderer::beginFrame(const Size& frameSize, const AffineTransform& worldToFrame) {
    if (m_groups.empty()) {
        m_groups.emplace_back();
    }
    // Only the frame's own group is reset here. Clip groups of earlier frames stay allocated
    // beyond m_groupCount, and beginClipStencil clears each one as it is reused.
    m_groups[0].stencil.clear();
    m_groups[0].content.clear();
    m_groups[0].inContent = true;
    m_groupCount = 1;
    m_open.assign(1, 0);
    m_recVertices.clear();
    m_recIndices.clear();
    m_heldTextures.clear();
    m_runOpen = false;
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
        // Dropping the open entries is enough to close the clips: their groups already hang in the
        // tree as commands, and replayClip closes each level it opens.
        m_open.resize(1);
    }
    if (m_groups.empty()) {
        m_groups.emplace_back();
        m_groupCount = 1;
    }
    m_vertices.clear();
    m_indices.clear();
    m_batch = BatchMode::Empty;
    m_texture = nullptr;
    m_clips.clear();
    m_overflow = 0;
    replay(m_groups[0].content, false);
    // The replay leaves its last batch pending, so it is sent here. The held textures may go only
    // afterwards, since submit gets plain pointers to them.
    sendBatch();
    m_heldTextures.clear();
    onEndFrame();
}

void Renderer::setGlobalOrder(float order) {
    if (m_fixedOrder == 0) {
        m_order = order;
    }
}

// The order is set before the counter rises, so the outermost call takes effect and a nested one
// is ignored by setGlobalOrder. After the matching end the value stays until the next
// setGlobalOrder.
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
    // The reference is good only until m_groups or the returned list grows, so callers use it at
    // once and do not keep it.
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
    // An index past the mesh would reach the vertices of a neighbouring command once both share a
    // batch, so the whole mesh is refused before anything is stored.
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            logAt(LogLevel::Error, "Renderer::drawTriangles: index %u out of %zu vertices", indices[i], vertexCount);
            return;
        }
    }
    record(texture, blend, vertices, vertexCount, indices, indexCount);
}

// Appends one command and its data. Indices are shifted to count from the start of the current
// run: of two quads with the same texture and blend, the second starts at vertex 4 and its 0 1 2 2
// 1 3 is stored as 4 5 6 6 5 7. The callers have already ensured that the indices are in range.
void Renderer::record(const Texture* texture, BlendFunc blend, const Vertex* vertices, size_t vertexCount,
                      const uint16_t* indices, size_t indexCount) {
    const auto first = static_cast<uint32_t>(m_recVertices.size());
    // Geometry that could share a draw call is stored against one run start, so that a replay in recorded
    // order can send the stores as they are.
    if (!m_runOpen || texture != m_runTexture || !(blend == m_runBlend) ||
        first - m_runFirstVertex + vertexCount > kMaxVertices) {
        m_runOpen = true;
        m_runTexture = texture;
        m_runBlend = blend;
        m_runFirstVertex = first;
    }
    // Compares with the last entry only, which is cheap and catches the usual repeats; a texture
    // held twice does no harm. The const_cast is there because holding a reference changes the
    // texture's count.
    if (texture != nullptr && (m_heldTextures.empty() || m_heldTextures.back().get() != texture)) {
        m_heldTextures.emplace_back(const_cast<Texture*>(texture));
    }
    // Filled in place: a command built aside and copied in stalls on the copy's wide loads.
    Command& command = recordingList().emplace_back();
    command.order = m_order;
    command.texture = texture;
    command.blend = blend;
    command.firstVertex = first;
    command.vertexCount = static_cast<uint32_t>(vertexCount);
    command.firstIndex = static_cast<uint32_t>(m_recIndices.size());
    command.indexCount = static_cast<uint32_t>(indexCount);
    command.runFirstVertex = m_runFirstVertex;
    m_recVertices.insert(m_recVertices.end(), vertices, vertices + vertexCount);
    // Fits 16 bits because the run check above keeps the run's start and this mesh within
    // kMaxVertices.
    const auto bias = static_cast<uint16_t>(first - m_runFirstVertex);
    const size_t at = m_recIndices.size();
    m_recIndices.insert(m_recIndices.end(), indices, indices + indexCount);
    if (bias != 0) {
        uint16_t* out = m_recIndices.data() + at;
        for (size_t i = 0; i < indexCount; ++i) {
            out[i] = static_cast<uint16_t>(out[i] + bias);
        }
    }
}

void Renderer::drawQuad(const Texture* texture, BlendFunc blend, const Vertex quad[4]) {
    // Two triangles sharing the edge from bottom-right to top-left, both counter-clockwise with y
    // up. Being fixed and below 4, the indices skip the check in drawTriangles.
    static const uint16_t kIndices[] = {0, 1, 2, 2, 1, 3};
    record(texture, blend, quad, 4, kIndices, 6);
}

// The break is a command with the current order, so sorting moves it along with the geometry of
// that order. Ending the run as well lets the next geometry start a batch straight from the
// stores.
void Renderer::flush() {
    Command command;
    command.order = m_order;
    command.kind = Command::Kind::Break;
    recordingList().push_back(command);
    m_runOpen = false;
}

// Opens a clip level even when it returns false, so beginClipContent and endClip must follow
// either way. With 8 clips already open the result is false.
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
    m_runOpen = false;
    Command command;
    command.order = m_order;
    command.kind = Command::Kind::Clip;
    // A clip command carries no vertices; this field holds the group's index, which stays valid
    // when m_groups reallocates.
    command.firstVertex = index;
    // Looked up after the groups may have grown.
    recordingList().push_back(command);
    // Pushed only after the command is recorded. The other way round, the clip would be listed
    // inside itself and the enclosing group would never reach it.
    m_open.push_back(index);
    return clipped;
}

void Renderer::beginClipContent() {
    if (m_open.size() > 1) {
        m_groups[m_open.back()].inContent = true;
    }
    // Stencil and content cannot share a draw call, so the content begins a run of its own.
    m_runOpen = false;
}

void Renderer::endClip() {
    if (m_open.size() <= 1) {
        logAt(LogLevel::Error, "Renderer::endClip: no clip is open");
        return;
    }
    m_open.pop_back();
    m_runOpen = false;
}

// ---- replay

void Renderer::replay(std::vector<Command>& commands, bool ordered) {
    // Stencil lists are passed as ordered and keep their recorded order; content lists are sorted
    // in place. The sort is finished before the loop starts, so nested groups can use the same
    // scratch buffer.
    if (!ordered) {
        stableSortByGlobalOrder(commands, m_sortScratch, [](const Command& c) { return c.order; });
    }
    for (const Command& command : commands) {
        switch (command.kind) {
        case Command::Kind::Geometry:
            batch(command);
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

// A level beyond the depth limit skips its stencil but still replays its content, under the clips
// already in force. closeClip runs in both cases to keep the count balanced.
void Renderer::replayClip(Group& group) {
    if (openClip(group.level)) {
        replay(group.stencil, true);
    }
    clipContent();
    replay(group.content, false);
    closeClip();
}

void Renderer::batch(const Command& command) {
    // A single command never exceeds the vertex limit, so after this send the new one is sure to
    // fit.
    if (m_batch != BatchMode::Empty && (command.texture != m_texture || !(command.blend == m_blend) ||
                                        batchVertexCount() + command.vertexCount > kMaxVertices)) {
        sendBatch();
    }
    m_texture = command.texture;
    m_blend = command.blend;
    // Recorded order (the usual frame): the batch is a range of the stores, sent without a copy.
    if (m_batch == BatchMode::Empty && command.runFirstVertex == command.firstVertex) {
        m_batch = BatchMode::Direct;
        m_direct = {command.firstVertex, command.vertexCount, command.firstIndex, command.indexCount};
        return;
    }
    if (m_batch == BatchMode::Direct) {
        // The range grows only if the command follows it directly in both stores and counts from
        // the same start. Quads at vertices 0 and 4 of one run, with indices at 0 and 6, merge
        // into 8 vertices and 12 indices.
        if (command.firstVertex == m_direct.firstVertex + m_direct.vertexCount &&
            command.firstIndex == m_direct.firstIndex + m_direct.indexCount &&
            command.runFirstVertex == m_direct.firstVertex) {
            m_direct.vertexCount += command.vertexCount;
            m_direct.indexCount += command.indexCount;
            return;
        }
        // Out of recorded order: continue as a copy. The range's indices already count from its start.
        m_vertices.assign(m_recVertices.begin() + m_direct.firstVertex,
                          m_recVertices.begin() + m_direct.firstVertex + m_direct.vertexCount);
        m_indices.assign(m_recIndices.begin() + m_direct.firstIndex,
                         m_recIndices.begin() + m_direct.firstIndex + m_direct.indexCount);
    }
    m_batch = BatchMode::Copied;
    const auto base = static_cast<uint16_t>(m_vertices.size());
    const auto bias = static_cast<uint16_t>(command.firstVertex - command.runFirstVertex);
    const Vertex* vertices = m_recVertices.data() + command.firstVertex;
    m_vertices.insert(m_vertices.end(), vertices, vertices + command.vertexCount);
    const uint16_t* indices = m_recIndices.data() + command.firstIndex;
    for (size_t i = 0; i < command.indexCount; ++i) {
        // Removes the run's offset and adds the position in the copy. If the quad stored as 4 5 6
        // 6 5 7 comes first, base 0 and bias 4 give 0 1 2 2 1 3; the run's first quad then follows
        // with base 4 and bias 0.
        m_indices.push_back(static_cast<uint16_t>(base + indices[i] - bias));
    }
}

size_t Renderer::batchVertexCount() const {
    return m_batch == BatchMode::Direct ? m_direct.vertexCount : m_vertices.size();
}

// Safe to call with nothing pending: an empty batch returns before the counters change. Clearing
// the copy after submit matters, because the next copied batch appends to these vectors.
void Renderer::sendBatch() {
    const BatchMode mode = m_batch;
    m_batch = BatchMode::Empty;
    size_t vertexCount = 0;
    if (mode == BatchMode::Direct) {
        vertexCount = m_direct.vertexCount;
        submit(m_texture, m_blend, m_recVertices.data() + m_direct.firstVertex, vertexCount,
               m_recIndices.data() + m_direct.firstIndex, m_direct.indexCount);
    } else if (mode == BatchMode::Copied) {
        vertexCount = m_vertices.size();
        submit(m_texture, m_blend, m_vertices.data(), vertexCount, m_indices.data(), m_indices.size());
        m_vertices.clear();
        m_indices.clear();
    } else {
        return;
    }
    ++m_drawCalls;
    m_vertexCount += vertexCount;
}

bool Renderer::openClip(const ClipLevel& level) {
    // Pending geometry belongs to the old clip state and must be sent before the hook changes it;
    // clipContent and closeClip do the same.
    sendBatch();
    if (m_overflow > 0 || m_clips.size() >= kMaxClipDepth) {
        // Counts the levels beyond the limit instead of pushing them, so that closeClip can undo
        // them in turn: levels 9 and 10 raise it to 2, and two closes bring it back to 0 before
        // level 8 is popped. The warning appears only on the step from 0.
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
    // The stack cannot be empty here, since replayClip pairs each close with an openClip that
    // either pushed a level or raised m_overflow.
    m_clips.pop_back();
    onClipChanged(m_clips.empty() ? Mode::Normal : Mode::Content, m_clips);
}

bool Renderer::saveFrame(const std::string& path) {
    // The image is autoreleased, so it is used without a release. Call this after endFrame, when
    // the recorded commands have reached the backend.
    Image* image = captureFrame();
    if (image == nullptr) {
        logAt(LogLevel::Error, "Renderer::saveFrame: this backend has no pixels to write to %s", path.c_str());
        return false;
    }
    return image->saveToFile(path);
}

} // namespace engine
