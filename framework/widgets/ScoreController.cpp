/*
 * Moves `shownValue` toward `targetValue` frame by frame and writes it to the parent label.
 * setScore makes both equal, while increaseTo and increaseBy change the target and start the
 * per-frame update. An update eases between `startValue` and the target, tells onValueChanged,
 * then rewrites the text. The label is picked up from the parent in onEnter; until then
 * updateLabelText does nothing.
 */
#include "framework/widgets/ScoreController.h"

#include "engine/base/Log.h"
#include "engine/text/Label.h"

#include "framework/i18n/TextFormat.h"
#include "framework/scene/NodeTemplates.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace tessera {

namespace {

float linearEasing(float t) {
    return t;
}

} // namespace

ScoreController* ScoreController::create(engine::Node* label) {
    return make<ScoreController>(label);
}

void ScoreController::setScore(int n) {
    targetValue = n;
    shownValue = n;
    updateLabelText();
}

float ScoreController::increaseTo(int value, const Easing& easingFunction) {
    targetValue = value;
    return startAnimation(easingFunction);
}

float ScoreController::increaseBy(int delta, const Easing& easingFunction) {
    // Adds to the target, not to the shown number, so gains during a count add up: showing 40 on
    // the way to 100, a delta of 20 aims at 120.
    targetValue += delta;
    return startAnimation(easingFunction);
}

float ScoreController::startAnimation(const Easing& easingFunction) {
    easing = easingFunction ? easingFunction : Easing(linearEasing);
    startValue = shownValue;
    elapsed = 0;
    // std::clamp needs lo <= hi, and both limits are public fields.
    float lo = std::min(minDuration, maxDuration);
    float hi = std::max(minDuration, maxDuration);
    float distance = static_cast<float>(static_cast<double>(targetValue) - shownValue);
    // At the default settings a distance of 30 takes 0.5 s, 6 is raised to 0.2 s and 600 is cut to
    // 0.6 s.
    duration = std::clamp(durationFactor * distance / 60.0f, lo, hi);
    scheduleUpdate();
    return duration;
}

void ScoreController::updateLabelText() {
    if (label == nullptr) {
        return;
    }
    if (format.empty()) {
        label->setString(std::to_string(shownValue));
        return;
    }
    int conversions = 0;
    std::optional<std::string> text = checkedFormat(format, {shownValue}, &conversions);
    if (!text || conversions != 1) {
        engine::logAt(engine::LogLevel::Error, "ScoreController: format \"%s\" needs exactly one integer conversion",
                      format.c_str());
        label->setString(std::to_string(shownValue));
        return;
    }
    label->setString(*text);
}

void ScoreController::onEnter() {
    Node::onEnter();
    label = dynamic_cast<engine::Label*>(getParent());
    if (label == nullptr) {
        return;
    }
    if (shownValue == targetValue) {
        updateLabelText();
    } else {
        scheduleUpdate();
    }
}

void ScoreController::update(float dt) {
    // Also ends the schedule after setScore, or when a new target is not above the shown number.
    if (shownValue >= targetValue) {
        unscheduleUpdate();
        return;
    }
    float p = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
    double e = easing ? static_cast<double>(easing(p)) : static_cast<double>(p);
    // Rounding up shows progress early: 0 to 10 at e = 0.25 gives 3.
    double next = static_cast<double>(startValue) +
                  std::ceil((static_cast<double>(targetValue) - static_cast<double>(startValue)) * e);
    // An easing that undershoots may dip below the start; keep it within int.
    next = std::max(next, static_cast<double>(std::numeric_limits<int>::min()));
    shownValue = next >= static_cast<double>(targetValue) ? targetValue : static_cast<int>(next);
    elapsed += dt;
    if (shownValue >= targetValue) {
        shownValue = targetValue;
        unscheduleUpdate();
    }
    if (onValueChanged) {
        // The copy lets the callback replace onValueChanged while it runs.
        auto callback = onValueChanged;
        callback(shownValue);
    }
    updateLabelText();
}

} // namespace tessera
