#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

/// What the progress actions drive: the progress timer implements it. Percentages in 0..100.
class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual void setPercentage(float percentage) = 0;
    [[nodiscard]] virtual float getPercentage() const = 0;
};

/// From a percentage to another; targets that are not a ProgressTarget are left alone.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);
    void update(float t) override;
    [[nodiscard]] ProgressFromTo* clone() const override;
    [[nodiscard]] ProgressFromTo* reverse() const override;

protected:
    ProgressFromTo() = default;
    float m_from = 0;
    float m_to = 100;
};

/// From the target's percentage at the start.
class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float percentage);
    void startWithTarget(Node* target) override;
    [[nodiscard]] ProgressTo* clone() const override;
    [[nodiscard]] ProgressTo* reverse() const override { return nullptr; }

private:
    ProgressTo() = default;
};

} // namespace engine
