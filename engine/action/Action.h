#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// What the action manager runs on a node. Subclasses implement clone (a fresh copy, not started),
/// reverse (the opposite action, or null when there is none) and update(t). Main thread only.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// A new autoreleased copy that has not started.
    [[nodiscard]] virtual Action* clone() const = 0;
    /// A new autoreleased opposite, or null.
    [[nodiscard]] virtual Action* reverse() const = 0;

    virtual void startWithTarget(Node* target);
    /// Called when the action ends or is removed; the target is unset afterwards.
    virtual void stop();
    /// Advances by `dt` seconds.
    virtual void step(float dt) = 0;
    /// Progress `t` in 0..1.
    virtual void update(float t);
    [[nodiscard]] virtual bool isDone() const { return true; }

    [[nodiscard]] Node* getTarget() const { return m_target; }
    void setTarget(Node* target) { m_target = target; }
    /// The node the action was started on (the target of inner actions may differ).
    [[nodiscard]] Node* getOriginalTarget() const { return m_originalTarget; }
    void setOriginalTarget(Node* target) { m_originalTarget = target; }
    [[nodiscard]] int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;

    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;
};

/// An action with a length in seconds.
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    [[nodiscard]] FiniteTimeAction* clone() const override = 0;
    [[nodiscard]] FiniteTimeAction* reverse() const override = 0;

protected:
    FiniteTimeAction() = default;
    float m_duration = 0;
};

} // namespace engine
