#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::skeletal {

class Skeleton;

/// How a value moves from one key to the next: straight, held until the next key, or along a cubic
/// Bézier from (0, 0) to (1, 1) with control points given as fractions of the step's time and value.
struct Curve {
    enum class Type : uint8_t { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    /// The value fraction at `percent` (0..1) of the step's time.
    [[nodiscard]] float apply(float percent) const;
};

/// Keys of one bone property. Rotate keeps its angle in x (degrees); translate is added to the setup
/// position; scale multiplies the setup scale. Curves: two per key (x then y), the step to the next key.
struct BoneTimeline {
    enum class Kind { Rotate, Translate, Scale };
    Kind kind = Kind::Rotate;
    int bone = 0;
    std::vector<float> times;
    std::vector<Vec2> values;
    std::vector<Curve> curves;
    /// Rotations take the short way round between keys (the older files' rule).
    bool shortestRotation = true;
};

/// Which attachment a slot shows from each key on; nullopt hides it.
struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<std::optional<std::string>> names;
};

/// A slot's colour; curves: four per key (r, g, b, a).
struct ColorTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<Color4F> colors;
    std::vector<Curve> curves;
};

/// A named set of timelines. Time in seconds.
class Animation {
public:
    Animation(std::string name, float duration);

    [[nodiscard]] const std::string& getName() const { return m_name; }
    /// The time of the last key of any timeline.
    [[nodiscard]] float getDuration() const { return m_duration; }

    /// Poses the bones and slots that the timelines key at `time` (wrapped into the duration when
    /// looping, held at the end otherwise). What no timeline keys is left as it is.
    void apply(Skeleton& skeleton, float time, bool loop) const;
    /// Returns everything the timelines key to the setup pose (the animation stopped playing).
    void resetKeyed(Skeleton& skeleton) const;

    std::vector<BoneTimeline> boneTimelines;
    std::vector<AttachmentTimeline> attachmentTimelines;
    std::vector<ColorTimeline> colorTimelines;

private:
    std::string m_name;
    float m_duration;
};

} // namespace engine::skeletal
