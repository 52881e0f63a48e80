/*
 * Turns keyed timelines into a skeleton pose for a given time. For each timeline, apply finds the
 * current key with findKey, blends towards the next key through the step's Curve, and writes the
 * result to the bone or slot. Values are computed from the setup data and the keys, not from the
 * current pose, so applying the same time repeatedly does not accumulate. resetKeyed walks the
 * same timelines to put the setup values back.
 */
#include "engine/skeleton/Animation.h"

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>

namespace engine::skeletal {

namespace {

// One axis of a cubic Bézier whose end points are 0 and 1; the term of the first end point is zero
// and drops out. With t = 0.5, p1 = 0 and p2 = 1 the result is 0.375 + 0.125 = 0.5.
float bezierAt(float t, float p1, float p2) {
    float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// The step a key time falls in: the last key at or before `time`; -1 before the first key.
int findKey(const std::vector<float>& times, float time) {
    // Needs ascending times. For keys 0, 0.5, 1 and time 0.5, upper_bound points at index 2, so
    // the result is 1. Among keys of equal time the last one wins.
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return static_cast<int>(it - times.begin()) - 1;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace

float Curve::apply(float percent) const {
    switch (type) {
    case Type::Linear:
        return percent;
    case Type::Stepped:
        return percent >= 1 ? 1.0f : 0.0f;
    case Type::Bezier:
        break;
    }
    // The ends are returned exactly, so the search below runs only for fractions strictly between
    // 0 and 1.
    if (percent <= 0) {
        return 0;
    }
    if (percent >= 1) {
        return 1;
    }
    // x(t) is monotonic for control x in 0..1 (the reader clamps them): bisect for the t that gives percent.
    float lo = 0;
    float hi = 1;
    // The fraction itself is the first guess. With cx1 = cx2 = 0 and percent 0.5, x is 0.125, too
    // small, so lo becomes 0.5 and the next guess is 0.75. The loop stops within 1e-6 of the
    // target or after 24 halvings.
    float t = percent;
    for (int i = 0; i < 24; ++i) {
        float x = bezierAt(t, cx1, cx2);
        if (std::fabs(x - percent) < 1e-6f) {
            break;
        }
        if (x < percent) {
            lo = t;
        } else {
            hi = t;
        }
        t = (lo + hi) / 2;
    }
    // The t found on the time axis is put into the value axis to get the eased fraction.
    return bezierAt(t, cy1, cy2);
}

Animation::Animation(std::string name, float duration) : m_name(std::move(name)), m_duration(duration) {}

void Animation::apply(Skeleton& skeleton, float time, bool loop) const {
    // Time 2.5 in a 1-second loop becomes 0.5, and exactly 1 becomes 0. The duration test matters
    // because fmod by zero gives NaN, which would spread into the pose.
    if (loop && m_duration > 0) {
        time = std::fmod(time, m_duration);
    }
    std::vector<Bone>& bones = skeleton.getBones();
    for (const BoneTimeline& tl : boneTimelines) {
        // The timeline's bone number must be a valid index into this skeleton's bones.
        Bone& bone = bones[static_cast<size_t>(tl.bone)];
        const BoneData& setup = *bone.data;
        int key = findKey(tl.times, time);
        if (key < 0) {
            // Before the first key the bone holds its setup value.
            switch (tl.kind) {
            case BoneTimeline::Kind::Rotate:
                bone.rotation = setup.rotation;
                break;
            case BoneTimeline::Kind::Translate:
                bone.x = setup.x;
                bone.y = setup.y;
                break;
            case BoneTimeline::Kind::Scale:
                bone.scaleX = setup.scaleX;
                bone.scaleY = setup.scaleY;
                break;
            }
            continue;
        }
        auto k = static_cast<size_t>(key);
        Vec2 value = tl.values[k];
        // The last key has no next one, so its value is held from there on.
        if (k + 1 < tl.times.size()) {
            float span = tl.times[k + 1] - tl.times[k];
            // The fraction of the step that has passed: keys at 1 and 3 with time 1.5 give 0.25.
            // The span test avoids a division by zero.
            float percent = span > 0 ? (time - tl.times[k]) / span : 1.0f;
            Vec2 next = tl.values[k + 1];
            if (tl.kind == BoneTimeline::Kind::Rotate && tl.shortestRotation) {
                float delta = next.x - value.x;
                // Brings the turn into -180 up to, but not including, 180. From 350 to 10 the
                // delta is -340, floor gives -1, and the delta becomes 20, so the bone turns on to
                // 370. A half turn of exactly 180 becomes -180.
                delta -= 360.0f * std::floor((delta + 180.0f) / 360.0f);
                next.x = value.x + delta;
            }
            // Key k owns curves 2k and 2k + 1, so key 3 uses 6 and 7. Rotate timelines need both
            // entries too, although only x is used.
            value.x = lerp(value.x, next.x, tl.curves[k * 2].apply(percent));
            value.y = lerp(value.y, next.y, tl.curves[k * 2 + 1].apply(percent));
        }
        // Keys are relative to the setup pose: a setup scale of 2 with a key of 1.5 gives 3.
        switch (tl.kind) {
        case BoneTimeline::Kind::Rotate:
            bone.rotation = setup.rotation + value.x;
            break;
        case BoneTimeline::Kind::Translate:
            bone.x = setup.x + value.x;
            bone.y = setup.y + value.y;
            break;
        case BoneTimeline::Kind::Scale:
            bone.scaleX = setup.scaleX * value.x;
            bone.scaleY = setup.scaleY * value.y;
            break;
        }
    }

    std::vector<Slot>& slots = skeleton.getSlots();
    for (const AttachmentTimeline& tl : attachmentTimelines) {
        int key = findKey(tl.times, time);
        if (key < 0) {
            // Before the first key the slot shows its setup attachment.
            skeleton.showAttachment(tl.slot, &slots[static_cast<size_t>(tl.slot)].data->attachmentName);
            continue;
        }
        const std::optional<std::string>& name = tl.names[static_cast<size_t>(key)];
        // Names are not blended: a key's choice holds until the next key, and an empty optional is
        // passed on as a null pointer.
        skeleton.showAttachment(tl.slot, name ? &*name : nullptr);
    }

    for (const ColorTimeline& tl : colorTimelines) {
        Slot& slot = slots[static_cast<size_t>(tl.slot)];
        int key = findKey(tl.times, time);
        if (key < 0) {
            slot.color = slot.data->color;
            continue;
        }
        auto k = static_cast<size_t>(key);
        Color4F c = tl.colors[k];
        if (k + 1 < tl.times.size()) {
            float span = tl.times[k + 1] - tl.times[k];
            float percent = span > 0 ? (time - tl.times[k]) / span : 1.0f;
            const Color4F& n = tl.colors[k + 1];
            // Each channel has its own curve, starting at 4k: key 2 uses curves 8 to 11.
            c.r = lerp(c.r, n.r, tl.curves[k * 4].apply(percent));
            c.g = lerp(c.g, n.g, tl.curves[k * 4 + 1].apply(percent));
            c.b = lerp(c.b, n.b, tl.curves[k * 4 + 2].apply(percent));
            c.a = lerp(c.a, n.a, tl.curves[k * 4 + 3].apply(percent));
        }
        // Unlike bone keys, a colour key replaces the setup colour instead of being combined with
        // it.
        slot.color = c;
    }
}

// Only keyed properties are touched: a bone with just a Rotate timeline keeps its current position
// and scale.
void Animation::resetKeyed(Skeleton& skeleton) const {
    std::vector<Bone>& bones = skeleton.getBones();
    for (const BoneTimeline& tl : boneTimelines) {
        Bone& bone = bones[static_cast<size_t>(tl.bone)];
        switch (tl.kind) {
        case BoneTimeline::Kind::Rotate:
            bone.rotation = bone.data->rotation;
            break;
        case BoneTimeline::Kind::Translate:
            bone.x = bone.data->x;
            bone.y = bone.data->y;
            break;
        case BoneTimeline::Kind::Scale:
            bone.scaleX = bone.data->scaleX;
            bone.scaleY = bone.data->scaleY;
            break;
        }
    }
    std::vector<Slot>& slots = skeleton.getSlots();
    for (const AttachmentTimeline& tl : attachmentTimelines) {
        skeleton.showAttachment(tl.slot, &slots[static_cast<size_t>(tl.slot)].data->attachmentName);
    }
    for (const ColorTimeline& tl : colorTimelines) {
        Slot& slot = slots[static_cast<size_t>(tl.slot)];
        slot.color = slot.data->color;
    }
}

} // namespace engine::skeletal
