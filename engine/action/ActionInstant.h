/*
 * Declares the zero-length actions: placing, showing, hiding, toggling or removing a node, and
 * calling a function. Each one keeps just its settings and the done flag, and its duration stays
 * 0, so it adds nothing to the length of a sequence. Instances come from the static create
 * functions.
 */
#pragma once

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

#include <functional>

namespace engine {

/// An action that completes on its first step: step calls update(1), which calls execute() once.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Ignores the progress value: even update(0) executes the action.
    void update(float t) override;
    [[nodiscard]] bool isDone() const override { return m_done; }
    /// What the action does; runs once per start.
    virtual void execute() {}

    [[nodiscard]] ActionInstant* clone() const override = 0;
    [[nodiscard]] ActionInstant* reverse() const override = 0;

protected:
    ActionInstant() = default;
    // False from the start until the first update, true from just before execute.
    bool m_done = false;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void execute() override;
    [[nodiscard]] Place* clone() const override { return create(m_position); }
    // The earlier position is not recorded, so the reverse places the node at the same point
    // again.
    [[nodiscard]] Place* reverse() const override { return clone(); }

private:
    Place() = default;
    Vec2 m_position;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void execute() override;
    [[nodiscard]] Show* clone() const override { return create(); }
    [[nodiscard]] ActionInstant* reverse() const override;

private:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void execute() override;
    [[nodiscard]] Hide* clone() const override { return create(); }
    [[nodiscard]] ActionInstant* reverse() const override;

private:
    Hide() = default;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void execute() override;
    [[nodiscard]] ToggleVisibility* clone() const override { return create(); }
    // Toggling twice restores the first state, so the action is its own opposite.
    [[nodiscard]] ToggleVisibility* reverse() const override { return create(); }

private:
    ToggleVisibility() = default;
};

/// Removes the target from its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void execute() override;
    [[nodiscard]] RemoveSelf* clone() const override { return create(m_cleanup); }
    // A removal has no opposite here. Returning a copy rather than null keeps a sequence that
    // contains it reversible, though the removal then comes at the mirrored place in the order.
    [[nodiscard]] RemoveSelf* reverse() const override { return clone(); }

private:
    RemoveSelf() = default;
    bool m_cleanup = true;
};

/// Calls a function; an empty one does nothing.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    void execute() override;
    // Copies the function along with its captures: values are duplicated, while captured pointers
    // and references still lead to the same objects.
    [[nodiscard]] CallFunc* clone() const override { return create(m_function); }
    [[nodiscard]] CallFunc* reverse() const override { return clone(); }

private:
    CallFunc() = default;
    std::function<void()> m_function;
};

} // namespace engine
