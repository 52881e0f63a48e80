/*
 * Holds the changing pose of one skeleton over shared, constant data. Setup values or callers fill
 * the local bone values, and updateWorldTransform turns them into world matrices, so it must run
 * after local changes before anything reads world positions. Slots remember an attachment by name
 * as well as by pointer, which lets a skin change look the same names up again.
 */
#include "engine/skeleton/Skeleton.h"

#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonData.h"

#include <cmath>
#include <numbers>

namespace engine::skeletal {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
} // namespace

// (a, c) is where the bone's local x axis points in skeleton space, and its length is the x scale;
// (b, d) is the same for y.
float Bone::getWorldRotationX() const {
    return std::atan2(c, a) * kRadToDeg;
}
float Bone::getWorldScaleX() const {
    return std::sqrt(a * a + c * c);
}
float Bone::getWorldScaleY() const {
    return std::sqrt(b * b + d * d);
}

// Bones and slots are created in data order, so an index found in the data also fits these
// vectors. The `data` pointers refer into the shared data, which `m_data` keeps alive. The slots
// must exist before the setup pose is applied.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {
    for (const BoneData& bd : m_data->getBones()) {
        Bone bone;
        bone.data = &bd;
        bone.parent = bd.parent;
        m_bones.push_back(bone);
    }
    for (const SlotData& sd : m_data->getSlots()) {
        Slot slot;
        slot.data = &sd;
        slot.bone = sd.bone;
        m_slots.push_back(slot);
    }
    setToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(const std::string& name) {
    int i = m_data->findBoneIndex(name);
    return i < 0 ? nullptr : &m_bones[static_cast<size_t>(i)];
}

Slot* Skeleton::findSlot(const std::string& name) {
    int i = m_data->findSlotIndex(name);
    return i < 0 ? nullptr : &m_slots[static_cast<size_t>(i)];
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

// Resets local values only; world values stay as they were until updateWorldTransform runs.
void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : m_bones) {
        const BoneData& d = *bone.data;
        bone.x = d.x;
        bone.y = d.y;
        bone.rotation = d.rotation;
        bone.scaleX = d.scaleX;
        bone.scaleY = d.scaleY;
        bone.shearX = d.shearX;
        bone.shearY = d.shearY;
    }
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < m_slots.size(); ++i) {
        m_slots[i].color = m_slots[i].data->color;
        // Resolves through the current skin, so returning to the setup pose does not drop the
        // skin.
        showAttachment(static_cast<int>(i), &m_slots[i].data->attachmentName);
    }
}

// One pass in stored order. It relies on parents coming before their children; otherwise a child
// would be combined with its parent's previous transform.
void Skeleton::updateWorldTransform() {
    for (Bone& bone : m_bones) {
        float rx = (bone.rotation + bone.shearX) * kDegToRad;
        // The y axis has its own angle, 90 degrees ahead of x, so shear can tilt the axes
        // separately. Without rotation and shear the matrix is just scaleX and scaleY on the
        // diagonal.
        float ry = (bone.rotation + 90.0f + bone.shearY) * kDegToRad;
        float la = std::cos(rx) * bone.scaleX;
        float lb = std::cos(ry) * bone.scaleY;
        float lc = std::sin(rx) * bone.scaleX;
        float ld = std::sin(ry) * bone.scaleY;
        if (bone.parent < 0) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        const Bone& p = m_bones[static_cast<size_t>(bone.parent)];
        // The parent's matrix applies to the child's offset. A parent at (100, 0) turned 90
        // degrees with scale 1 has a = 0, b = -1, c = 1, d = 0, so a child at (10, 0) ends up at
        // (100, 10).
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
    }
}

// The chosen skin wins and the default skin fills its gaps; null when neither has the name.
const Attachment* Skeleton::getAttachment(int slot, const std::string& name) const {
    if (m_skin != nullptr) {
        if (const Attachment* a = m_skin->getAttachment(slot, name)) {
            return a;
        }
    }
    const Skin* fallback = m_data->getDefaultSkin();
    return fallback != nullptr ? fallback->getAttachment(slot, name) : nullptr;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    int slot = m_data->findSlotIndex(slotName);
    if (slot < 0) {
        logAt(LogLevel::Error, "Skeleton: no slot \"%s\"", slotName.c_str());
        return false;
    }
    // Checked before anything changes, so a failed call leaves the slot as it was. An empty name
    // skips the check and hides the slot.
    if (!attachmentName.empty() && getAttachment(slot, attachmentName) == nullptr) {
        logAt(LogLevel::Error, "Skeleton: slot \"%s\" has no attachment \"%s\" in its skins", slotName.c_str(),
              attachmentName.c_str());
        return false;
    }
    showAttachment(slot, &attachmentName);
    return true;
}

bool Skeleton::setSkin(const std::string& name) {
    const Skin* skin = nullptr;
    if (!name.empty()) {
        skin = m_data->findSkin(name);
        if (skin == nullptr) {
            logAt(LogLevel::Error, "Skeleton: no skin \"%s\"", name.c_str());
            return false;
        }
    }
    // Has to be set before the loop, because getAttachment reads it. An empty name leaves only the
    // default skin.
    m_skin = skin;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        // A name the new skins lack shows nothing, but the name is kept, so a later skin that has
        // it brings the picture back.
        slot.attachment =
            slot.attachmentName.empty() ? nullptr : getAttachment(static_cast<int>(i), slot.attachmentName);
    }
    return true;
}

// `slot` must be a valid index. Null and an empty name both hide the slot; an unknown name is
// stored with a null attachment and no log line.
void Skeleton::showAttachment(int slot, const std::string* name) {
    Slot& s = m_slots[static_cast<size_t>(slot)];
    if (name == nullptr || name->empty()) {
        s.attachmentName.clear();
        s.attachment = nullptr;
        return;
    }
    s.attachmentName = *name;
    s.attachment = getAttachment(slot, *name);
}

} // namespace engine::skeletal
