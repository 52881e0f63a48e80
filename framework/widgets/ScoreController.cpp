#include "framework/widgets/ScoreController.h"

#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "framework/scene/NodeTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tessera {

namespace {

/// True when `format` holds exactly one integer conversion (flags, width and precision allowed) and
/// otherwise only "%%": anything else would read a missing argument.
bool isSingleIntFormat(const std::string& format) {
    int conversions = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        ++i;
        if (i < format.size() && format[i] == '%') {
            continue;
        }
        while (i < format.size() && std::string_view("-+ #0123456789.").find(format[i]) != std::string_view::npos) {
            ++i;
        }
        if (i >= format.size() || std::string_view("dixX").find(format[i]) == std::string_view::npos) {
            return false;
        }
        ++conversions;
    }
    return conversions == 1;
}

float linearEasing(float t) { return t; }

} // namespace

ScoreController* ScoreController::create(engine::Node* label) { return make<ScoreController>(label); }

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
    targetValue += delta;
    return startAnimation(easingFunction);
}

float ScoreController::startAnimation(const Easing& easingFunction) {
    easing = easingFunction ? easingFunction : Easing(linearEasing);
    startValue = shownValue;
    elapsed = 0;
    float lo = std::min(minDuration, maxDuration);
    float hi = std::max(minDuration, maxDuration);
    float distance = static_cast<float>(static_cast<double>(targetValue) - shownValue);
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
    if (!isSingleIntFormat(format)) {
        engine::logAt(engine::LogLevel::Error, "ScoreController: format \"%s\" needs exactly one integer conversion",
                      format.c_str());
        label->setString(std::to_string(shownValue));
        return;
    }
    char buffer[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int written = std::snprintf(buffer, sizeof buffer, format.c_str(), shownValue);
#pragma GCC diagnostic pop
    label->setString(written < 0 ? std::to_string(shownValue) : std::string(buffer));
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
    if (shownValue >= targetValue) {
        unscheduleUpdate();
        return;
    }
    float p = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
    double e = easing ? static_cast<double>(easing(p)) : static_cast<double>(p);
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
        auto callback = onValueChanged;
        callback(shownValue);
    }
    updateLabelText();
}

} // namespace tessera
