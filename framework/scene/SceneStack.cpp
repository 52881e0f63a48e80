#include "framework/scene/SceneStack.h"

#include "engine/base/Log.h"

#include "framework/scene/SceneState.h"

namespace tessera {

// Deliberately never releases: at exit the engine may already be gone.
SceneStack SceneStack::globalStack;

void SceneStack::push(SceneState* state) {
    ENGINE_CHECK_RETURN(state != nullptr, , "SceneStack::push: pass the state of the scene being left");
    state->retain();
    m_states.push_back(state);
}

SceneState* SceneStack::top() const { return m_states.empty() ? nullptr : m_states.back(); }

SceneState* SceneStack::pop() {
    if (m_states.empty()) {
        engine::logAt(engine::LogLevel::Warning, "SceneStack::pop: the stack is empty, there is no scene to go back to");
        return nullptr;
    }
    SceneState* state = m_states.back();
    m_states.pop_back();
    // The stack's reference goes to the pool, so the caller may still restore it this frame.
    state->autorelease();
    return state;
}

SceneState* SceneStack::popToRoot() {
    SceneState* root = nullptr;
    while (!m_states.empty()) {
        root = m_states.back();
        m_states.pop_back();
        root->autorelease();
    }
    return root;
}

} // namespace tessera
