#include "framework/anim/BezierToWithRotation.h"

#include "engine/scene/Node.h"

#include <cmath>
#include <new>

namespace tessera {

BezierToWithRotation* BezierToWithRotation::create(float duration, const engine::BezierConfig& config) {
    auto* action = new (std::nothrow) BezierToWithRotation();
    if (action == nullptr) {
        return nullptr;
    }
    if (!action->initWithDuration(duration, config)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool BezierToWithRotation::initWithDuration(float duration, const engine::BezierConfig& config) {
    m_config = config;
    return ActionInterval::initWithDuration(duration);
}

BezierToWithRotation* BezierToWithRotation::clone() const {
    return create(m_duration, m_config);
}

void BezierToWithRotation::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target != nullptr ? target->getPosition() : engine::Vec2();
}

void BezierToWithRotation::update(float t) {
    if (m_target == nullptr) {
        return;
    }
    const engine::Vec2& p0 = m_start;
    const engine::Vec2& p1 = m_config.controlPoint1;
    const engine::Vec2& p2 = m_config.controlPoint2;
    const engine::Vec2& p3 = m_config.endPosition;
    const float u = 1 - t;
    const engine::Vec2 position = p0 * (u * u * u) + p1 * (3 * t * u * u) + p2 * (3 * t * t * u) + p3 * (t * t * t);
    // The derivative in its difference form: equal points give an exact zero, not rounding noise.
    const engine::Vec2 tangent = (p1 - p0) * (3 * u * u) + (p2 - p1) * (6 * u * t) + (p3 - p2) * (3 * t * t);
    // The line of the path, not its direction (atan of the ratio); a zero tangent has no line, so the
    // node keeps its rotation.
    if (tangent.x != 0 || tangent.y != 0) {
        m_target->setRotation(std::atan(tangent.y / tangent.x) * -57.29578f);
    }
    m_target->setPosition(position);
}

} // namespace tessera
