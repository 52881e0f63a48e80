/*
 * Moves a target's percentage in a straight line between two values. ProgressFromTo gets both ends
 * at creation, while ProgressTo replaces the first with the target's own value at each start and
 * inherits the rest.
 */
#include "engine/action/ProgressTo.h"

#include "engine/scene/Node.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* action = new ProgressFromTo();
    if (!action->initWithDuration(duration, fromPercentage, toPercentage)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    m_from = fromPercentage;
    m_to = toPercentage;
    return ActionInterval::initWithDuration(duration);
}

void ProgressFromTo::update(float t) {
    if (auto* progress = dynamic_cast<ProgressTarget*>(m_target)) {
        // From 20 to 80, t = 0.25 sets 35. The result is not clamped here.
        progress->setPercentage(m_from + (m_to - m_from) * t);
    }
}

ProgressFromTo* ProgressFromTo::clone() const { return create(m_duration, m_from, m_to); }
ProgressFromTo* ProgressFromTo::reverse() const { return create(m_duration, m_to, m_from); }

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* action = new ProgressTo();
    // The 0 is a placeholder that startWithTarget overwrites.
    if (!action->initWithDuration(duration, 0, percentage)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    if (auto* progress = dynamic_cast<ProgressTarget*>(target)) {
        m_from = progress->getPercentage();
    }
}

// Only the end is passed on; the copy reads its starting percentage from its own target.
ProgressTo* ProgressTo::clone() const { return create(m_duration, m_to); }

} // namespace engine
