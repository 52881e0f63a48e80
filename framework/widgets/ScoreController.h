#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace engine {
class Label;
}

namespace tessera {

/// An invisible child of a label that makes the label count up to a new number. Idle except between
/// startAnimation and reaching the target; dies with its label. Main thread only.
class ScoreController : public engine::Node {
public:
    using Easing = std::function<float(float)>;

    /// Made as a child of `label` (which may be null); autoreleased.
    static ScoreController* create(engine::Node* label);

    /// Shows `n` at once; a running animation stops at its next frame.
    void setScore(int n);
    /// Counts up to `value`; returns the animation's length in seconds. An empty easing counts linearly.
    float increaseTo(int value, const Easing& easing);
    float increaseBy(int delta, const Easing& easing);
    float startAnimation(const Easing& easing);
    void updateLabelText();

    void onEnter() override;
    void update(float dt) override;

    [[nodiscard]] int getShownValue() const { return shownValue; }
    [[nodiscard]] int getTargetValue() const { return targetValue; }

    /// printf-style, one integer conversion; empty: the plain decimal number.
    std::string format;
    float durationFactor = 1.0f;
    float minDuration = 0.2f;
    float maxDuration = 0.6f;
    std::function<void(int)> onValueChanged;

    ScoreController() = default;

private:
    int startValue = 0;
    int targetValue = 0;
    int shownValue = 0;
    float elapsed = 0;
    float duration = 0.8f;
    engine::Label* label = nullptr;
    Easing easing;
};

} // namespace tessera
