/*
 * Runs actions that take no time: step forwards to update, and update calls execute at most once
 * per start. The concrete actions supply execute, which acts on the target if there still is one.
 * Starting again clears the done flag, so the same object can run in each round of a repeat.
 */
#include "engine/action/ActionInstant.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

// No init step that could fail, so there is no null result. The constructors are private, so this
// expands only inside members of T.
#define ENGINE_MAKE_INSTANT(T) static_cast<T*>((new T())->autorelease())

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float /*dt*/) { update(1.0f); }

void ActionInstant::update(float /*t*/) {
    if (m_done) {
        return;
    }
    // Set before execute, so an update that comes in from inside the call cannot run it a second
    // time.
    m_done = true;
    execute();
}

Place* Place::create(const Vec2& position) {
    Place* action = ENGINE_MAKE_INSTANT(Place);
    action->m_position = position;
    return action;
}

void Place::execute() {
    if (m_target != nullptr) {
        m_target->setPosition(m_position);
    }
}

Show* Show::create() { return ENGINE_MAKE_INSTANT(Show); }
void Show::execute() {
    if (m_target != nullptr) {
        m_target->setVisible(true);
    }
}
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return ENGINE_MAKE_INSTANT(Hide); }
void Hide::execute() {
    if (m_target != nullptr) {
        m_target->setVisible(false);
    }
}
ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return ENGINE_MAKE_INSTANT(ToggleVisibility); }
void ToggleVisibility::execute() {
    if (m_target != nullptr) {
        m_target->setVisible(!m_target->isVisible());
    }
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    RemoveSelf* action = ENGINE_MAKE_INSTANT(RemoveSelf);
    action->m_cleanup = cleanup;
    return action;
}

void RemoveSelf::execute() {
    if (m_target != nullptr) {
        m_target->removeFromParentAndCleanup(m_cleanup);
    }
}

CallFunc* CallFunc::create(std::function<void()> function) {
    CallFunc* action = ENGINE_MAKE_INSTANT(CallFunc);
    action->m_function = std::move(function);
    return action;
}

void CallFunc::execute() {
    if (m_function) {
        // Copy: the call may stop this action and drop the last reference to the function's captures.
        auto function = m_function;
        // Holds the action itself until the call is over, in case the function releases the last
        // other reference to it.
        RefPtr<CallFunc> keep(this);
        function();
    }
}

} // namespace engine
