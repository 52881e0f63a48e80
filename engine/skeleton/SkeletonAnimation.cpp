/*
 * Turns skeleton files into a scene node that plays animations and draws the result as textured
 * triangles. The create functions parse the data, or share data still in use, and initWithData
 * builds a skeleton and an animation state from it. On update the state advances first, then
 * pose() applies it to the skeleton and recomputes the world matrices. draw and getSkeletonBounds
 * read those matrices without posing, so code that changes a bone by hand must update the world
 * transform before either one shows it.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <limits>
#include <map>

namespace engine {

using namespace skeletal;

namespace {

// Parsed skeletons by (skeleton, atlas, scale); weak, so the data goes with the last node using it.
std::map<std::string, std::weak_ptr<const SkeletonData>>& loadedData() {
    static std::map<std::string, std::weak_ptr<const SkeletonData>> cache;
    return cache;
}

} // namespace

SkeletonAnimation::SkeletonAnimation() = default;
// Defined here, not in the header, because destroying the unique_ptr members needs the full
// Skeleton type, which the header only declares.
SkeletonAnimation::~SkeletonAnimation() = default;

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& skeletonJsonFile,
                                                         const std::string& atlasFile, float scale) {
    // The newline between the parts keeps different pairs apart: "a" with "bc" and "ab" with "c"
    // would otherwise give the same key.
    std::string key = skeletonJsonFile + '\n' + atlasFile + '\n' + std::to_string(scale);
    // Indexing adds an empty entry for a new key, which the failure path below erases again.
    // lock() yields a strong pointer, so data found here cannot go away before the new node holds
    // it.
    std::shared_ptr<const SkeletonData> data = loadedData()[key].lock();
    if (!data) {
        std::string error;
        std::shared_ptr<Atlas> atlas = Atlas::createFromFile(atlasFile, &error);
        if (atlas) {
            FileUtils& files = FileUtils::shared();
            if (!files.isFileExist(skeletonJsonFile)) {
                error = "skeleton \"" + skeletonJsonFile + "\" not found";
            } else {
                std::string why;
                data = SkeletonData::createFromJson(files.getStringFromFile(skeletonJsonFile), atlas, scale, &why);
                if (!data) {
                    error = "skeleton \"" + skeletonJsonFile + "\": " + why;
                }
            }
        }
        // A bad atlas, a missing skeleton file and a parse failure all meet here, so one load logs
        // one line whichever step stopped it.
        if (!data) {
            logAt(LogLevel::Error, "SkeletonAnimation: %s", error.c_str());
            loadedData().erase(key);
            return nullptr;
        }
        // The cache keeps a weak pointer; the strong one moves on into the node, which is what
        // keeps the entry usable for the next load.
        loadedData()[key] = data;
    }
    return createWithData(std::move(data));
}

SkeletonAnimation* SkeletonAnimation::createWithBinaryFile(const std::string& skeletonBinaryFile,
                                                           const std::string& /*atlasFile*/, float /*scale*/) {
    logAt(LogLevel::Error, "SkeletonAnimation: \"%s\": binary skeletons are not supported; export it as JSON",
          skeletonBinaryFile.c_str());
    return nullptr;
}

SkeletonAnimation* SkeletonAnimation::createWithData(std::shared_ptr<const SkeletonData> data) {
    if (!data) {
        return nullptr;
    }
    // The node is deleted directly if init fails and is autoreleased only once it is complete.
    auto* node = new SkeletonAnimation();
    if (!node->initWithData(std::move(data))) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool SkeletonAnimation::initWithData(std::shared_ptr<const SkeletonData> data) {
    if (!Node::init()) {
        return false;
    }
    // m_data has to be set first, since the skeleton and the state are both built from it.
    // scheduleUpdate comes last, when everything that update() uses exists.
    m_data = std::move(data);
    m_skeleton = std::make_unique<Skeleton>(m_data);
    m_state = std::make_unique<AnimationState>(m_data);
    scheduleUpdate();
    return true;
}

const std::shared_ptr<Atlas>& SkeletonAnimation::getAtlas() const {
    return m_data->getAtlas();
}

// Applying writes local bone values and the matrices are derived from them, so the order matters:
// swapped, the drawing would lag one pose behind.
void SkeletonAnimation::pose() {
    m_state->apply(*m_skeleton);
    m_skeleton->updateWorldTransform();
}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    TrackEntry* entry = m_state->setAnimation(trackIndex, name, loop);
    // A null entry means that nothing was started, so the present pose is left alone. Otherwise
    // posing now spares a frame that would still show the old pose.
    if (entry != nullptr) {
        pose();
    }
    return entry;
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    // Has to be read before the call below, which may fill the track. Only an animation added to
    // an empty track is posed now; behind a current one it waits, and update() brings it in.
    bool wasEmpty = m_state->getCurrent(trackIndex) == nullptr;
    TrackEntry* entry = m_state->addAnimation(trackIndex, name, loop, delay);
    if (entry != nullptr && wasEmpty) {
        pose();
    }
    return entry;
}

void SkeletonAnimation::clearTracks() {
    // Posing again at once lets the skeleton reflect the remaining tracks without waiting for the
    // next update; clearTrack does the same.
    m_state->clearTracks();
    pose();
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    m_state->clearTrack(trackIndex);
    pose();
}

TrackEntry* SkeletonAnimation::getCurrent(int trackIndex) const {
    return m_state->getCurrent(trackIndex);
}

const Animation* SkeletonAnimation::findAnimation(const std::string& name) const {
    return m_data->findAnimation(name);
}

void SkeletonAnimation::setTimeScale(float scale) {
    m_state->setTimeScale(scale);
}

float SkeletonAnimation::getTimeScale() const {
    return m_state->getTimeScale();
}

void SkeletonAnimation::setCompleteListener(CompleteListener listener) {
    m_state->setCompleteListener(std::move(listener));
}

bool SkeletonAnimation::setSkin(const std::string& skinName) {
    // No pose() follows here or in setAttachment: they change what the slots show, and the world
    // matrices do not depend on that.
    return m_skeleton->setSkin(skinName);
}

bool SkeletonAnimation::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    return m_skeleton->setAttachment(slotName, attachmentName);
}

void SkeletonAnimation::update(float dt) {
    // A completion listener may remove this node from its parent.
    RefPtr<SkeletonAnimation> keep(this);
    // The listener can run inside this call. The reference held above lasts until the function
    // returns, so m_state and m_skeleton still exist when pose() uses them.
    m_state->update(dt);
    pose();
}

Rect SkeletonAnimation::getSkeletonBounds() const {
    // The limits start inverted, the minimum at the largest float and the maximum at its negative,
    // so the first vertex replaces both.
    float minX = std::numeric_limits<float>::max();
    float minY = minX;
    float maxX = -minX;
    float maxY = -minX;
    std::vector<float> vertices;
    for (const Slot& slot : m_skeleton->getSlots()) {
        if (slot.attachment == nullptr) {
            continue;
        }
        const Bone& bone = m_skeleton->getBones()[static_cast<size_t>(slot.bone)];
        if (slot.attachment->getType() == AttachmentType::Region) {
            // A region is a quad: four corners with x and y each. The vector is reused from slot
            // to slot, so it must be set back to 8 after a mesh.
            vertices.resize(8);
            static_cast<const RegionAttachment*>(slot.attachment)->computeWorldVertices(bone, vertices.data());
        } else {
            static_cast<const MeshAttachment*>(slot.attachment)->computeWorldVertices(*m_skeleton, bone, vertices);
        }
        for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
            minX = std::min(minX, vertices[i]);
            maxX = std::max(maxX, vertices[i]);
            minY = std::min(minY, vertices[i + 1]);
            maxY = std::max(maxY, vertices[i + 1]);
        }
    }
    // Still inverted means that no vertex was seen. Without this test the width and height would
    // come out as huge negative numbers.
    if (minX > maxX) {
        return Rect::zero();
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

namespace {

// GL blend factors.
constexpr uint32_t kOne = 1;
constexpr uint32_t kSrcAlpha = 0x0302;
constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
constexpr uint32_t kOneMinusSrcColor = 0x0301;
constexpr uint32_t kDstColor = 0x0306;

// Picks source and destination factors. With premultiplied alpha the colour already contains
// alpha, so the source factor is one; multiplying by alpha again would darken soft edges. Multiply
// and Screen use the same factors for both kinds of page.
BlendFunc blendFor(BlendMode mode, bool premultiplied) {
    uint32_t src = premultiplied ? kOne : kSrcAlpha;
    switch (mode) {
    case BlendMode::Normal:
        return {src, kOneMinusSrcAlpha};
    case BlendMode::Additive:
        return {src, kOne};
    case BlendMode::Multiply:
        return {kDstColor, kOneMinusSrcAlpha};
    case BlendMode::Screen:
        // Gives src + dst * (1 - src), so 0.5 over 0.5 becomes 0.5 + 0.25 = 0.75.
        return {kOne, kOneMinusSrcColor};
    }
    return {src, kOneMinusSrcAlpha};
}

// Clamps first, because products of colours can exceed 1 and converting a float too large for a
// byte is undefined. Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

void SkeletonAnimation::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    if (renderer == nullptr) {
        return;
    }
    const Atlas& atlas = *m_data->getAtlas();
    const Color3B& tint = getDisplayedColor();
    const Color4F& skeletonColor = m_skeleton->color;
    const float nodeR = static_cast<float>(tint.r) / 255.0f;
    const float nodeG = static_cast<float>(tint.g) / 255.0f;
    const float nodeB = static_cast<float>(tint.b) / 255.0f;
    const float nodeA = static_cast<float>(displayedOpacity) / 255.0f;
    std::vector<Vertex> vertices;
    // Two triangles, 0-1-2 and 2-3-0, that share the diagonal between corners 0 and 2.
    static const uint16_t kQuad[6] = {0, 1, 2, 2, 3, 0};

    for (const Slot& slot : m_skeleton->getSlots()) {
        const Attachment* attachment = slot.attachment;
        if (attachment == nullptr) {
            continue;
        }
        const AtlasRegion* region = attachment->getRegion();
        const AtlasPage& page = atlas.getPages()[region->page];
        // A page without a texture hides its attachments but does not stop the slots after it.
        if (!page.texture) {
            continue;
        }
        const Color4F& ac = attachment->getColor();
        // Alpha is the product of skeleton, slot, attachment and node, so a zero in any of them
        // lets the slot be skipped before its vertices are computed.
        float a = skeletonColor.a * slot.color.a * ac.a * nodeA;
        if (a <= 0) {
            continue;
        }
        float r = skeletonColor.r * slot.color.r * ac.r * nodeR;
        float g = skeletonColor.g * slot.color.g * ac.g * nodeG;
        float b = skeletonColor.b * slot.color.b * ac.b * nodeB;
        // Colour must carry the complete alpha, node opacity included, to match the texture and
        // the blend factors. White at alpha 0.5 becomes 128 in all four channels.
        if (page.premultipliedAlpha) {
            r *= a;
            g *= a;
            b *= a;
        }
        Color4B color(toByte(r), toByte(g), toByte(b), toByte(a));
        const Bone& bone = m_skeleton->getBones()[static_cast<size_t>(slot.bone)];
        BlendFunc blend = blendFor(slot.data->blend, page.premultipliedAlpha);

        const float* uvs = nullptr;
        const uint16_t* indices = nullptr;
        size_t indexCount = 0;
        if (attachment->getType() == AttachmentType::Region) {
            const auto* quad = static_cast<const RegionAttachment*>(attachment);
            // m_scratch is a member so that its memory is reused between slots and frames; its
            // contents matter only within one slot.
            m_scratch.resize(8);
            quad->computeWorldVertices(bone, m_scratch.data());
            uvs = quad->getUVs().data();
            indices = kQuad;
            indexCount = 6;
        } else {
            const auto* mesh = static_cast<const MeshAttachment*>(attachment);
            mesh->computeWorldVertices(*m_skeleton, bone, m_scratch);
            uvs = mesh->getUVs().data();
            indices = mesh->getTriangles().data();
            indexCount = mesh->getTriangles().size();
        }
        // The count comes from the computed positions, so the attachment's uvs must hold as many
        // pairs, in the same order.
        size_t count = m_scratch.size() / 2;
        vertices.resize(count);
        for (size_t i = 0; i < count; ++i) {
            // World vertices are in skeleton space, which is the node's own space; this takes them
            // the rest of the way.
            vertices[i].position = nodeToWorld.apply({m_scratch[i * 2], m_scratch[i * 2 + 1]});
            vertices[i].color = color;
            vertices[i].texCoord = {uvs[i * 2], uvs[i * 2 + 1]};
        }
        renderer->drawTriangles(page.texture.get(), blend, vertices.data(), count, indices, indexCount);
    }
}

} // namespace engine
