#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::skeletal {

class Attachment;
class Skin;
class SkeletonData;
struct BoneData;
struct SlotData;

/// A bone's pose: local values (as in the data, degrees counter-clockwise, y up) and, after
/// Skeleton::updateWorldTransform, the world matrix in skeleton space: x' = a·x + b·y + worldX,
/// y' = c·x + d·y + worldY.
struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    [[nodiscard]] Vec2 localToWorld(Vec2 local) const {
        return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY};
    }
    /// Direction of the bone's x axis in skeleton space, degrees counter-clockwise.
    [[nodiscard]] float getWorldRotationX() const;
    [[nodiscard]] float getWorldScaleX() const;
    [[nodiscard]] float getWorldScaleY() const;
};

struct Slot {
    const SlotData* data = nullptr;
    int bone = 0;
    Color4F color;
    /// Empty with a null attachment when the slot shows nothing; a name the skins lack also shows nothing.
    std::string attachmentName;
    const Attachment* attachment = nullptr;
};

/// One posable instance of skeleton data. Slots are kept in setup draw order.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    [[nodiscard]] const SkeletonData& getData() const { return *m_data; }
    [[nodiscard]] std::vector<Bone>& getBones() { return m_bones; }
    [[nodiscard]] const std::vector<Bone>& getBones() const { return m_bones; }
    [[nodiscard]] std::vector<Slot>& getSlots() { return m_slots; }
    [[nodiscard]] const std::vector<Slot>& getSlots() const { return m_slots; }
    /// Null when absent.
    [[nodiscard]] Bone* findBone(const std::string& name);
    [[nodiscard]] Slot* findSlot(const std::string& name);

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    /// Computes every bone's world matrix from the local values, parents first.
    void updateWorldTransform();

    /// Looks in the current skin, then the default skin. Null when neither has it.
    [[nodiscard]] const Attachment* getAttachment(int slot, const std::string& name) const;
    /// Shows `attachmentName` in the slot ("" shows nothing). False, changing nothing, when the slot is
    /// unknown or no skin has such an attachment for it.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    /// Switches skins; each slot keeps its attachment name, looked up in the new skin. "" returns to the
    /// default skin alone. False when the data has no skin of that name.
    bool setSkin(const std::string& name);
    [[nodiscard]] const Skin* getSkin() const { return m_skin; }

    /// Multiplies every slot's colour when drawing.
    Color4F color;

    /// Sets a slot's attachment by name (timelines); an unknown name shows nothing.
    void showAttachment(int slot, const std::string* name);

private:
    std::shared_ptr<const SkeletonData> m_data;
    std::vector<Bone> m_bones;
    std::vector<Slot> m_slots;
    const Skin* m_skin = nullptr;
};

} // namespace engine::skeletal
