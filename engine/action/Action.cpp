/*
 * Records the target as plain pointers without owning it; stop clears only the current one.
 */
#include "engine/action/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

void Action::stop() { m_target = nullptr; }

void Action::update(float /*t*/) {}

} // namespace engine
