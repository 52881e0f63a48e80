#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"

#include <vector>

namespace engine {

/// What Animate shows frames on: the sprite implements it. Frames are the renderer's sprite frames,
/// held here as reference-counted objects.
class SpriteFrameTarget {
public:
    virtual ~SpriteFrameTarget() = default;
    virtual void setDisplayFrame(Ref* frame) = 0;
    [[nodiscard]] virtual Ref* getDisplayFrame() const = 0;
};

/// A list of frames shown `delayPerUnit` seconds each, played `loops` times. Retains its frames.
class Animation : public Ref {
public:
    /// Null when there are no frames.
    static Animation* create(const RefVector<Ref>& frames, float delayPerUnit, unsigned loops = 1);
    /// An animation without frames yet (frames are added with addFrame); an Animate of it shows nothing.
    static Animation* createEmpty(float delayPerUnit = 0);
    void addFrame(Ref* frame);
    void setDelayPerUnit(float delay);
    template <typename Frame>
    static Animation* createWithSpriteFrames(const std::vector<Frame*>& frames, float delayPerUnit,
                                             unsigned loops = 1) {
        RefVector<Ref> refs;
        for (Frame* frame : frames) {
            if (frame != nullptr) {
                refs.pushBack(frame);
            }
        }
        return create(refs, delayPerUnit, loops);
    }

    [[nodiscard]] const RefVector<Ref>& getFrames() const { return m_frames; }
    [[nodiscard]] float getDelayPerUnit() const { return m_delay; }
    [[nodiscard]] unsigned getLoops() const { return m_loops; }
    void setLoops(unsigned loops) { m_loops = loops; }
    /// Frames x delay (one loop).
    [[nodiscard]] float getDuration() const;
    /// When set, the first frame is shown again when the animation ends.
    void setRestoreOriginalFrame(bool restore) { m_restore = restore; }
    [[nodiscard]] bool getRestoreOriginalFrame() const { return m_restore; }

private:
    Animation() = default;
    RefVector<Ref> m_frames;
    float m_delay = 0;
    unsigned m_loops = 1;
    bool m_restore = false;
};

/// Plays an Animation on a target that implements SpriteFrameTarget (other targets are left alone).
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] Animate* clone() const override;
    /// The frames in reverse order.
    [[nodiscard]] Animate* reverse() const override;
    [[nodiscard]] Animation* getAnimation() const { return m_animation.get(); }
    /// Index of the frame shown last, or -1.
    [[nodiscard]] int getCurrentFrameIndex() const { return m_current; }

private:
    Animate() = default;
    RefPtr<Animation> m_animation;
    RefPtr<Ref> m_original;
    int m_current = -1;
};

} // namespace engine
