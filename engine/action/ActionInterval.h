#pragma once

#include "engine/action/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

#include <vector>

namespace engine {

/// An action spread over a duration. `step(dt)` adds dt to the elapsed time (from the first step on)
/// and calls update(elapsed / duration, clamped to 0..1); a duration of 0 or less completes at once on
/// the first step. Subclasses set their start state in startWithTarget and implement update(t).
class ActionInterval : public FiniteTimeAction {
public:
    /// False only for a duration that is not a number.
    bool initWithDuration(float duration);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] double getElapsed() const { return m_elapsed; }

    [[nodiscard]] ActionInterval* clone() const override = 0;
    [[nodiscard]] ActionInterval* reverse() const override = 0;

protected:
    ActionInterval() = default;

    double m_elapsed = 0;
    bool m_started = false;
};

/// Moves by an offset; several running at once add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] MoveBy* clone() const override;
    [[nodiscard]] MoveBy* reverse() const override;

protected:
    MoveBy() = default;
    Vec2 m_delta;
    Vec2 m_start;
    Vec2 m_previous;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    [[nodiscard]] MoveTo* clone() const override;
    /// Null: a move to a point has no opposite.
    [[nodiscard]] MoveTo* reverse() const override { return nullptr; }

private:
    MoveTo() = default;
    Vec2 m_end;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] ScaleTo* clone() const override;
    [[nodiscard]] ScaleTo* reverse() const override { return nullptr; }

protected:
    ScaleTo() = default;
    float m_endX = 1, m_endY = 1;
    float m_startX = 1, m_startY = 1;
};

/// Multiplies the scale.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    [[nodiscard]] ScaleBy* clone() const override;
    [[nodiscard]] ScaleBy* reverse() const override;

private:
    ScaleBy() = default;
    float m_byX = 1, m_byY = 1;
};

/// Turns to an angle (degrees, clockwise) the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RotateTo* clone() const override;
    [[nodiscard]] RotateTo* reverse() const override { return nullptr; }

private:
    RotateTo() = default;
    float m_end = 0;
    float m_start = 0;
    float m_diff = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RotateBy* clone() const override;
    [[nodiscard]] RotateBy* reverse() const override;

private:
    RotateBy() = default;
    float m_angle = 0;
    float m_start = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] FadeTo* clone() const override;
    [[nodiscard]] FadeTo* reverse() const override { return nullptr; }

protected:
    FadeTo() = default;
    uint8_t m_to = 255;
    uint8_t m_from = 255;
};

/// Fades to 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    [[nodiscard]] FadeIn* clone() const override;
    [[nodiscard]] FadeTo* reverse() const override;

private:
    FadeIn() = default;
};

/// Fades to 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    [[nodiscard]] FadeOut* clone() const override;
    [[nodiscard]] FadeTo* reverse() const override;

private:
    FadeOut() = default;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    bool initWithDuration(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] TintTo* clone() const override;
    [[nodiscard]] TintTo* reverse() const override { return nullptr; }

private:
    TintTo() = default;
    Color3B m_to;
    Color3B m_from;
};

/// Changes the content size.
class ResizeTo : public ActionInterval {
public:
    static ResizeTo* create(float duration, const Size& size);
    bool initWithDuration(float duration, const Size& size);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] ResizeTo* clone() const override;
    [[nodiscard]] ResizeTo* reverse() const override { return nullptr; }

private:
    ResizeTo() = default;
    Size m_to;
    Size m_from;
};

/// A cubic curve in the parent's space: absolute control points and end.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint1;
    Vec2 controlPoint2;
};

/// Moves along the cubic from the node's position at the start through the config's points.
class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] BezierTo* clone() const override;
    [[nodiscard]] BezierTo* reverse() const override { return nullptr; }
    /// The point at `t` of the cubic p0..p3.
    [[nodiscard]] static Vec2 point(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t);

private:
    BezierTo() = default;
    BezierConfig m_config;
    Vec2 m_start;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
    [[nodiscard]] DelayTime* clone() const override;
    [[nodiscard]] DelayTime* reverse() const override { return clone(); }

private:
    DelayTime() = default;
};

/// Runs actions one after another; instant ones run when their turn comes, in order.
class Sequence : public ActionInterval {
public:
    /// Null entries are left out; null when none is left.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... A>
    static Sequence* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] Sequence* clone() const override;
    /// Null when one of the steps has no reverse.
    [[nodiscard]] Sequence* reverse() const override;

private:
    Sequence() = default;
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    size_t m_next = 0;
    bool m_currentStarted = false;
};

/// Runs actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... A>
    static Spawn* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] Spawn* clone() const override;
    [[nodiscard]] Spawn* reverse() const override;

private:
    Spawn() = default;
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<bool> m_finished;
};

/// Runs an action `times` times; finite for every count, so it can sit inside a sequence.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] Repeat* clone() const override;
    [[nodiscard]] Repeat* reverse() const override;
    [[nodiscard]] FiniteTimeAction* getInnerAction() const { return m_inner.get(); }

private:
    Repeat() = default;
    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times = 1;
    unsigned m_done = 0;
};

/// Repeats an interval action until stopped; never done.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return false; }
    [[nodiscard]] RepeatForever* clone() const override;
    [[nodiscard]] RepeatForever* reverse() const override;
    [[nodiscard]] ActionInterval* getInnerAction() const { return m_inner.get(); }

private:
    RepeatForever() = default;
    RefPtr<ActionInterval> m_inner;
};

/// Runs an action at a multiple of the frame time.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] Speed* clone() const override;
    [[nodiscard]] Speed* reverse() const override;
    [[nodiscard]] float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }

private:
    Speed() = default;
    RefPtr<ActionInterval> m_inner;
    float m_speed = 1;
};

} // namespace engine
