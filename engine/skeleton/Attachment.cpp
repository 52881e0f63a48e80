/*
 * Computes the geometry of quads and meshes. The constructors do the work that does not change
 * from frame to frame, turning picture fractions into page UVs and, for quads, placing the corners
 * in bone space. The computeWorldVertices methods then apply the bones' current world transforms,
 * so those must be up to date before the call.
 */
#include "engine/skeleton/Attachment.h"

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"

#include <cmath>
#include <numbers>

namespace engine::skeletal {

namespace {

// Maps a point of the packed picture (fractions, v down) onto the page; turned pictures are stored
// rotated 90 degrees counter-clockwise.
void pageUV(const AtlasRegion& r, float fx, float fy, float* out) {
    // The picture's top edge runs up the left side of the stored rectangle: its top-left (0, 0)
    // lands at (u, v2) and its top-right (1, 0) at (u, v).
    if (r.rotated) {
        out[0] = r.u + fy * (r.u2 - r.u);
        out[1] = r.v2 - fx * (r.v2 - r.v);
    } else {
        out[0] = r.u + fx * (r.u2 - r.u);
        out[1] = r.v + fy * (r.v2 - r.v);
    }
}

} // namespace

RegionAttachment::RegionAttachment(std::string name, const AtlasRegion* region, Color4F color, const Setup& setup)
    : Attachment(AttachmentType::Region, std::move(name), region, color), m_setup(setup) {
    const AtlasRegion& r = *region;
    // The fallback to 1 avoids a division by zero.
    float originalW = r.originalWidth > 0 ? static_cast<float>(r.originalWidth) : 1.0f;
    float originalH = r.originalHeight > 0 ? static_cast<float>(r.originalHeight) : 1.0f;
    // Trimmed pictures cover only part of the attachment's rectangle.
    float regionScaleX = setup.width / originalW * setup.scaleX;
    float regionScaleY = setup.height / originalH * setup.scaleY;
    // The full rectangle is centred on the origin and the trimmed part set inside it. With width
    // 100, scale 1, original width 50, offset 5 and packed width 40, one pixel is 2 units, so x1
    // is -50 + 10 = -40 and x2 is 40.
    float x1 = -setup.width / 2 * setup.scaleX + static_cast<float>(r.offsetX) * regionScaleX;
    float y1 = -setup.height / 2 * setup.scaleY + static_cast<float>(r.offsetY) * regionScaleY;
    float x2 = x1 + static_cast<float>(r.width) * regionScaleX;
    float y2 = y1 + static_cast<float>(r.height) * regionScaleY;
    float radians = setup.rotation * std::numbers::pi_v<float> / 180.0f;
    float cosR = std::cos(radians);
    float sinR = std::sin(radians);
    const float corners[8] = {x1, y1, x1, y2, x2, y2, x2, y1};
    for (int i = 0; i < 8; i += 2) {
        // Rotates about the rectangle's centre first, then moves by the setup position.
        m_offsets[static_cast<size_t>(i)] = setup.x + corners[i] * cosR - corners[i + 1] * sinR;
        m_offsets[static_cast<size_t>(i) + 1] = setup.y + corners[i] * sinR + corners[i + 1] * cosR;
    }
    // Same corner order as `corners`, but v runs down, so the bottom corners have 1. Change both
    // tables together.
    const float fractions[8] = {0, 1, 0, 0, 1, 0, 1, 1};
    for (size_t i = 0; i < 8; i += 2) {
        pageUV(r, fractions[i], fractions[i + 1], &m_uvs[i]);
    }
}

void RegionAttachment::computeWorldVertices(const Bone& bone, float* out8) const {
    for (size_t i = 0; i < 8; i += 2) {
        Vec2 p = bone.localToWorld({m_offsets[i], m_offsets[i + 1]});
        out8[i] = p.x;
        out8[i + 1] = p.y;
    }
}

MeshAttachment::MeshAttachment(std::string name, const AtlasRegion* region, Color4F color, std::vector<float> regionUVs,
                               std::vector<uint16_t> triangles, std::vector<float> vertices, bool weighted)
    : Attachment(AttachmentType::Mesh, std::move(name), region, color), m_uvs(regionUVs.size()),
      m_triangles(std::move(triangles)), m_vertices(std::move(vertices)), m_weighted(weighted) {
    // Reads the region's UVs now; later changes to the region do not reach the mesh.
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        pageUV(*region, regionUVs[i], regionUVs[i + 1], &m_uvs[i]);
    }
}

void MeshAttachment::computeWorldVertices(const Skeleton& skeleton, const Bone& slotBone,
                                          std::vector<float>& out) const {
    size_t count = getVertexCount();
    // Sizes the buffer to fit, so a caller can reuse one vector between calls.
    out.resize(count * 2);
    if (!m_weighted) {
        for (size_t i = 0; i < count; ++i) {
            Vec2 p = slotBone.localToWorld({m_vertices[i * 2], m_vertices[i * 2 + 1]});
            out[i * 2] = p.x;
            out[i * 2 + 1] = p.y;
        }
        return;
    }
    // Weighted vertices ignore `slotBone`; their indices refer to the skeleton's bone order.
    const std::vector<Bone>& bones = skeleton.getBones();
    size_t v = 0;
    for (size_t i = 0; i < count; ++i) {
        // `v` walks a list of varying stride: a vertex with 2 influences takes 1 + 2 * 4 = 9
        // floats. Weights are used as given, without normalising: x positions 10 and 20 weighted
        // 0.25 and 0.75 give 17.5.
        auto influences = static_cast<size_t>(m_vertices[v++]);
        float wx = 0;
        float wy = 0;
        for (size_t k = 0; k < influences; ++k, v += 4) {
            const Bone& bone = bones[static_cast<size_t>(m_vertices[v])];
            Vec2 p = bone.localToWorld({m_vertices[v + 1], m_vertices[v + 2]});
            wx += p.x * m_vertices[v + 3];
            wy += p.y * m_vertices[v + 3];
        }
        out[i * 2] = wx;
        out[i * 2 + 1] = wy;
    }
}

} // namespace engine::skeletal
