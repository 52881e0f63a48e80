#pragma once

#include <deque>

namespace tessera {

class SceneState;

/// The states of the scenes that were pushed, bottom first; each entry holds one reference. Main thread
/// only. The process's one stack is `globalStack`; at exit it goes without releasing what is left on it.
class SceneStack {
public:
    SceneStack() = default;
    ~SceneStack() = default;
    SceneStack(const SceneStack&) = delete;
    SceneStack& operator=(const SceneStack&) = delete;

    static SceneStack globalStack;

    /// Retains state and puts it on top; a null state is refused (logged).
    void push(SceneState* state);
    /// The top state, or null when empty; the stack is unchanged.
    [[nodiscard]] SceneState* top() const;
    /// Removes the top state and returns it autoreleased (valid until the end of the frame); null, logged,
    /// when the stack is empty: there is nothing to go back to.
    SceneState* pop();
    /// Removes every state, top first; returns the bottom one autoreleased, or null when already empty.
    SceneState* popToRoot();

private:
    std::deque<SceneState*> m_states;
};

} // namespace tessera
