#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <limits>
#include <map>

namespace engine {

namespace {

// Parsed skeletons by (skeleton, atlas, scale); weak, so the data goes with the last node using it.
std::map<std::string, std::weak_ptr<const SkeletonData>>& loadedData() {
    static std::map<std::string, std::weak_ptr<const SkeletonData>> cache;
    return cache;
}

std::shared_ptr<Atlas> loadAtlas(const std::string& atlasFile, std::string& error) {
    FileUtils& files = FileUtils::shared();
    if (!files.isFileExist(atlasFile)) {
        error = "atlas \"" + atlasFile + "\" not found";
        return nullptr;
    }
    std::string text = files.getStringFromFile(atlasFile);
    size_t slash = atlasFile.find_last_of('/');
    std::string directory = slash == std::string::npos ? "" : atlasFile.substr(0, slash + 1);
    std::string why;
    std::shared_ptr<Atlas> atlas = Atlas::parse(text, directory, &why);
    if (!atlas) {
        error = "atlas \"" + atlasFile + "\": " + why;
    }
    return atlas;
}

} // namespace

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& skeletonJsonFile,
                                                         const std::string& atlasFile, float scale) {
    std::string key = skeletonJsonFile + '\n' + atlasFile + '\n' + std::to_string(scale);
    std::shared_ptr<const SkeletonData> data = loadedData()[key].lock();
    if (!data) {
        std::string error;
        std::shared_ptr<Atlas> atlas = loadAtlas(atlasFile, error);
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
        if (!data) {
            logAt(LogLevel::Error, "SkeletonAnimation: %s", error.c_str());
            loadedData().erase(key);
            return nullptr;
        }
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
    m_data = std::move(data);
    m_skeleton = std::make_unique<Skeleton>(m_data);
    m_state = std::make_unique<AnimationState>(m_data);
    scheduleUpdate();
    return true;
}

const std::shared_ptr<Atlas>& SkeletonAnimation::getAtlas() const { return m_data->getAtlas(); }

void SkeletonAnimation::pose() {
    m_state->apply(*m_skeleton);
    m_skeleton->updateWorldTransform();
}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    TrackEntry* entry = m_state->setAnimation(trackIndex, name, loop);
    if (entry != nullptr) {
        pose();
    }
    return entry;
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    bool wasEmpty = m_state->getCurrent(trackIndex) == nullptr;
    TrackEntry* entry = m_state->addAnimation(trackIndex, name, loop, delay);
    if (entry != nullptr && wasEmpty) {
        pose();
    }
    return entry;
}

void SkeletonAnimation::clearTracks() {
    m_state->clearTracks();
    pose();
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    m_state->clearTrack(trackIndex);
    pose();
}

TrackEntry* SkeletonAnimation::getCurrent(int trackIndex) const { return m_state->getCurrent(trackIndex); }

const Animation* SkeletonAnimation::findAnimation(const std::string& name) const {
    return m_data->findAnimation(name);
}

void SkeletonAnimation::setTimeScale(float scale) { m_state->setTimeScale(scale); }

float SkeletonAnimation::getTimeScale() const { return m_state->getTimeScale(); }

void SkeletonAnimation::setCompleteListener(CompleteListener listener) {
    m_state->setCompleteListener(std::move(listener));
}

bool SkeletonAnimation::setSkin(const std::string& skinName) { return m_skeleton->setSkin(skinName); }

bool SkeletonAnimation::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    return m_skeleton->setAttachment(slotName, attachmentName);
}

void SkeletonAnimation::update(float dt) {
    // A completion listener may remove this node from its parent.
    RefPtr<SkeletonAnimation> keep(this);
    m_state->update(dt);
    pose();
}

Rect SkeletonAnimation::getSkeletonBounds() const {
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
    if (minX > maxX) {
        return Rect::zero();
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void SkeletonAnimation::draw(Renderer* /*renderer*/, const AffineTransform& /*nodeToWorld*/,
                             uint8_t /*displayedOpacity*/) {}

} // namespace engine
