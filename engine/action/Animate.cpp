/*
 * Plays a list of frames by turning an action's progress into a frame index. The Animation holds
 * the frames, delay and loop count; the Animate derives its duration from them at creation, then
 * reads frames and loops again on each update. Starting records the frame on display, so that
 * stopping can put it back if asked.
 */
#include "engine/action/Animate.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animation* Animation::create(const RefVector<Ref>& frames, float delayPerUnit, unsigned loops) {
    ENGINE_CHECK_RETURN(!frames.empty(), nullptr, "Animation: no frames (are the frame names right?)");
    auto* animation = new Animation();
    animation->m_frames = frames;
    // A negative delay becomes 0, and so does NaN, because std::max returns its first argument
    // when the comparison is false.
    animation->m_delay = std::max(0.0f, delayPerUnit);
    animation->m_loops = std::max(loops, 1u);
    animation->autorelease();
    return animation;
}

Animation* Animation::createEmpty(float delayPerUnit) {
    auto* animation = new Animation();
    animation->m_delay = std::max(0.0f, delayPerUnit);
    animation->autorelease();
    return animation;
}

void Animation::addFrame(Ref* frame) {
    ENGINE_CHECK_RETURN(frame != nullptr, , "Animation::addFrame: frame is null");
    m_frames.pushBack(frame);
}

void Animation::setDelayPerUnit(float delay) { m_delay = std::max(0.0f, delay); }

float Animation::getDuration() const { return m_delay * static_cast<float>(m_frames.size()); }

Animate* Animate::create(Animation* animation) {
    ENGINE_CHECK_RETURN(animation != nullptr, nullptr, "Animate: animation is null");
    auto* animate = new Animate();
    animate->m_animation = animation;
    // Covers all loops: 4 frames of 0.1 s played 3 times last 1.2 s. Later changes to the
    // Animation do not alter this duration.
    if (!animate->initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()))) {
        delete animate;
        return nullptr;
    }
    animate->autorelease();
    return animate;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No index equals -1, so the first update shows its frame even when that is frame 0.
    m_current = -1;
    auto* display = dynamic_cast<SpriteFrameTarget*>(target);
    m_original = display != nullptr ? display->getDisplayFrame() : nullptr;
}

// Also runs when the action is removed early, so the frame from before the start comes back then
// too.
void Animate::stop() {
    auto* display = dynamic_cast<SpriteFrameTarget*>(m_target);
    if (display != nullptr && m_animation->getRestoreOriginalFrame() && m_original) {
        display->setDisplayFrame(m_original.get());
    }
    m_original = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* display = dynamic_cast<SpriteFrameTarget*>(m_target);
    if (display == nullptr) {
        return;
    }
    const auto& frames = m_animation->getFrames();
    const size_t count = frames.size();
    if (count == 0) {
        return;
    }
    const double loops = m_animation->getLoops();
    // Position inside the current loop; the last loop ends on the last frame.
    double inLoop = t >= 1 ? 1.0 : std::fmod(static_cast<double>(t) * loops, 1.0);
    // With 4 frames and 2 loops, t = 0.625 gives 1.25 loops, 0.25 into the second, so index 1. At
    // t = 1 the product is 4, and the min brings it back to 3.
    auto index = std::min(count - 1, static_cast<size_t>(inLoop * static_cast<double>(count)));
    // Sets the frame only when the index changes, not on every update.
    if (static_cast<int>(index) != m_current) {
        display->setDisplayFrame(frames.at(index));
        m_current = static_cast<int>(index);
    }
}

namespace {

// Copies the list and settings but shares the frame objects. Starting from createEmpty lets an
// animation without frames be copied, which create would refuse.
Animation* copyOf(const RefVector<Ref>& frames, const Animation& original) {
    Animation* copy = Animation::createEmpty(original.getDelayPerUnit());
    for (Ref* frame : frames) {
        copy->addFrame(frame);
    }
    copy->setLoops(original.getLoops());
    copy->setRestoreOriginalFrame(original.getRestoreOriginalFrame());
    return copy;
}

} // namespace

Animate* Animate::clone() const {
    return create(copyOf(m_animation->getFrames(), *m_animation));
}

Animate* Animate::reverse() const {
    RefVector<Ref> reversed;
    const auto& frames = m_animation->getFrames();
    // Counts from size down to 1 and reads i - 1, so the unsigned index never wraps below 0.
    for (size_t i = frames.size(); i > 0; --i) {
        reversed.pushBack(frames.at(i - 1));
    }
    return create(copyOf(reversed, *m_animation));
}

} // namespace engine
