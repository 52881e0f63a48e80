/*
 * Wraps SpineAnimation::setAnimation as an instant action, storing track, name and loop flag at
 * creation and using them when execute runs.
 */
#include "framework/anim/SpineAction.h"

#include "framework/anim/SpineAnimation.h"

#include <new>

namespace tessera {

SpineAction* SpineAction::create(int32_t track, const std::string& name, bool loop) {
    auto* action = new (std::nothrow) SpineAction();
    if (action == nullptr) {
        return nullptr;
    }
    action->init(track, name, loop);
    action->autorelease();
    return action;
}

bool SpineAction::init(int32_t track, const std::string& name, bool loop) {
    m_track = track;
    m_name = name;
    m_loop = loop;
    return true;
}

SpineAction* SpineAction::clone() const {
    return create(m_track, m_name, m_loop);
}

// Starting an animation has no opposite, so the reverse starts the same animation again.
SpineAction* SpineAction::reverse() const {
    return clone();
}

void SpineAction::update(float t) {
    ActionInstant::update(t);
}

void SpineAction::execute() {
    // The cast also covers a missing target, which does nothing.
    if (auto* spine = dynamic_cast<SpineAnimation*>(getTarget())) {
        spine->setAnimation(m_track, m_name, m_loop);
    }
}

} // namespace tessera
