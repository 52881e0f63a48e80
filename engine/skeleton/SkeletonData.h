#pragma once

#include "engine/base/Color.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::skeletal {

class Animation;
class Atlas;
class Attachment;

struct BoneData {
    std::string name;
    /// Index of the parent bone (always earlier in the list); -1 for the root.
    int parent = -1;
    /// Lengths in skeleton units; angles in degrees, counter-clockwise (y up).
    float length = 0;
    float x = 0, y = 0, rotation = 0;
    float scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
};

enum class BlendMode { Normal, Additive, Multiply, Screen };

struct SlotData {
    std::string name;
    int bone = 0;
    Color4F color;
    /// The attachment shown in the setup pose; empty for none.
    std::string attachmentName;
    BlendMode blend = BlendMode::Normal;
};

/// Attachments by slot and name.
class Skin {
public:
    explicit Skin(std::string name);
    ~Skin();
    Skin(Skin&&) noexcept;

    [[nodiscard]] const std::string& getName() const { return m_name; }
    /// Null when the skin has no attachment of that name for the slot.
    [[nodiscard]] const Attachment* getAttachment(int slot, const std::string& name) const;
    void addAttachment(int slot, std::unique_ptr<Attachment> attachment);

private:
    std::string m_name;
    std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>> m_attachments;
};

/// The immutable description of a skeleton: bones, slots in setup draw order, skins and animations,
/// with the atlas its attachments draw from. Shared by every skeleton made from it.
class SkeletonData {
public:
    /// Reads the JSON skeleton format. Null when the text is not JSON or not a skeleton (a bone whose
    /// parent comes later or is missing, an attachment whose region the atlas lacks, a timeline of an
    /// unknown bone or slot, ...); `error` then says why. Lengths are multiplied by `scale`.
    static std::shared_ptr<SkeletonData> createFromJson(const std::string& json, std::shared_ptr<Atlas> atlas,
                                                        float scale, std::string* error);
    ~SkeletonData();

    [[nodiscard]] const std::vector<BoneData>& getBones() const { return m_bones; }
    [[nodiscard]] const std::vector<SlotData>& getSlots() const { return m_slots; }
    [[nodiscard]] const std::vector<Skin>& getSkins() const { return m_skins; }
    [[nodiscard]] const std::vector<std::unique_ptr<Animation>>& getAnimations() const { return m_animations; }
    /// Index or pointer; -1 / null when absent.
    [[nodiscard]] int findBoneIndex(const std::string& name) const;
    [[nodiscard]] int findSlotIndex(const std::string& name) const;
    [[nodiscard]] const Skin* findSkin(const std::string& name) const;
    [[nodiscard]] const Skin* getDefaultSkin() const { return m_defaultSkin; }
    [[nodiscard]] const Animation* findAnimation(const std::string& name) const;
    [[nodiscard]] const std::shared_ptr<Atlas>& getAtlas() const { return m_atlas; }
    /// From the file's header; 0 when absent.
    [[nodiscard]] float getWidth() const { return m_width; }
    [[nodiscard]] float getHeight() const { return m_height; }

private:
    friend struct SkeletonJsonReader;
    SkeletonData() = default;

    std::vector<BoneData> m_bones;
    std::vector<SlotData> m_slots;
    std::vector<Skin> m_skins;
    const Skin* m_defaultSkin = nullptr;
    std::vector<std::unique_ptr<Animation>> m_animations;
    std::shared_ptr<Atlas> m_atlas;
    float m_width = 0;
    float m_height = 0;
};

} // namespace engine::skeletal
