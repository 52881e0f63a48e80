#pragma once

#include "engine/base/Color.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::skeletal {

struct AtlasRegion;
struct Bone;
class Skeleton;

enum class AttachmentType { Region, Mesh };

/// What a slot shows. Owned by its skin in the skeleton data; borrowed by slots.
class Attachment {
public:
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    [[nodiscard]] AttachmentType getType() const { return m_type; }
    /// The name a skin knows it by.
    [[nodiscard]] const std::string& getName() const { return m_name; }
    /// The atlas region it draws; kept alive by the skeleton data's atlas.
    [[nodiscard]] const AtlasRegion* getRegion() const { return m_region; }
    [[nodiscard]] const Color4F& getColor() const { return m_color; }

protected:
    Attachment(AttachmentType type, std::string name, const AtlasRegion* region, Color4F color)
        : m_type(type), m_name(std::move(name)), m_region(region), m_color(color) {}

private:
    AttachmentType m_type;
    std::string m_name;
    const AtlasRegion* m_region;
    Color4F m_color;
};

/// A textured quad placed in its bone's space. Lengths in skeleton units (already scaled).
class RegionAttachment : public Attachment {
public:
    struct Setup {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    };
    RegionAttachment(std::string name, const AtlasRegion* region, Color4F color, const Setup& setup);

    [[nodiscard]] const Setup& getSetup() const { return m_setup; }
    /// Corners in skeleton space: bottom-left, top-left, top-right, bottom-right, as x, y pairs.
    void computeWorldVertices(const Bone& bone, float* out8) const;
    /// Texture coordinates of the same corners (v down).
    [[nodiscard]] const std::array<float, 8>& getUVs() const { return m_uvs; }

private:
    Setup m_setup;
    std::array<float, 8> m_offsets{};
    std::array<float, 8> m_uvs{};
};

/// Textured triangles. Vertices are either in one bone's space (the slot's) or weighted over several bones.
class MeshAttachment : public Attachment {
public:
    /// `vertices`: x, y per vertex when unweighted; when weighted, per vertex a bone count n then n times
    /// (bone index, x, y, weight). `regionUVs` are 0..1 of the packed picture, v down.
    MeshAttachment(std::string name, const AtlasRegion* region, Color4F color, std::vector<float> regionUVs,
                   std::vector<uint16_t> triangles, std::vector<float> vertices, bool weighted);

    [[nodiscard]] size_t getVertexCount() const { return m_uvs.size() / 2; }
    [[nodiscard]] const std::vector<uint16_t>& getTriangles() const { return m_triangles; }
    /// Page texture coordinates, x, y per vertex.
    [[nodiscard]] const std::vector<float>& getUVs() const { return m_uvs; }
    /// Positions in skeleton space, x, y per vertex; `slotBone` places unweighted vertices.
    void computeWorldVertices(const Skeleton& skeleton, const Bone& slotBone, std::vector<float>& out) const;

private:
    std::vector<float> m_uvs;
    std::vector<uint16_t> m_triangles;
    std::vector<float> m_vertices;
    bool m_weighted;
};

} // namespace engine::skeletal
