// Atlas text up to the first NUL byte, skeleton JSON after it. Whatever loads must pose, play each of its
// animations and give vertices without faults; whatever does not load must say why.
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace engine::skeletal;

// Parses the atlas first, because the skeleton data is created against it, then plays every
// animation and computes the vertices of each attached slot. A refusal at either parse ends the
// run normally, provided an error text was given. One Skeleton and one AnimationState serve all
// the animations, with no reset between them here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    // Without a NUL the whole input is the JSON, paired with a fixed atlas of one 8 by 8 region
    // named "r". With one, only the first NUL separates; later ones stay in the JSON.
    std::string atlasText = split == std::string::npos ? "p.png\nsize: 64,64\nr\nbounds: 0,0,8,8\n" : input.substr(0, split);
    std::string json = split == std::string::npos ? input : input.substr(split + 1);

    std::string error;
    std::shared_ptr<Atlas> atlas = Atlas::parse(atlasText, "", &error);
    if (!atlas) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    std::shared_ptr<SkeletonData> skeletonData = SkeletonData::createFromJson(json, atlas, 1.5f, &error);
    if (!skeletonData) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    Skeleton skeleton(skeletonData);
    AnimationState state(skeletonData);
    std::vector<float> vertices(8);
    for (const auto& animation : skeletonData->getAnimations()) {
        state.setAnimation(0, animation->getName(), true);
        for (int i = 0; i < 4; ++i) {
            state.update(0.37f);
            // World transforms are updated after the pose is applied, so the vertices below come
            // from the current pose.
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
        for (const Slot& slot : skeleton.getSlots()) {
            if (slot.attachment == nullptr) {
                continue;
            }
            const Bone& bone = skeleton.getBones()[static_cast<size_t>(slot.bone)];
            if (slot.attachment->getType() == AttachmentType::Region) {
                // The region call gets a bare pointer and cannot grow the buffer, while a mesh
                // gets the vector itself and may leave it another size. Eight floats hold four
                // corners of x and y.
                vertices.resize(8);
                static_cast<const RegionAttachment*>(slot.attachment)->computeWorldVertices(bone, vertices.data());
            } else {
                static_cast<const MeshAttachment*>(slot.attachment)->computeWorldVertices(skeleton, bone, vertices);
            }
        }
    }
    return 0;
}
