/*
 * Counts seconds down on the node's scheduler and shows the rest in the parent label. Entering the
 * scene or changing the count, end time or interval goes through refreshTimer, which writes the
 * label and starts a fresh interval. Each tick then takes one interval off, until the count is
 * used up and the finished callback is called.
 */
#include "framework/anim/CountDownController.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/text/Label.h"

#include "framework/scene/NodeTemplates.h"
#include "framework/util/DateUtils.h"

#include <algorithm>
#include <limits>
#include <string>

namespace tessera {

namespace {
const std::string kRefreshKey = "refresh";
}

CountDownController* CountDownController::create(engine::Node* label) {
    ENGINE_CHECK_RETURN(label != nullptr, nullptr, "CountDownController::create: pass the label to count in");
    return make<CountDownController>(label);
}

CountDownController::~CountDownController() = default;

void CountDownController::onEnter() {
    Node::onEnter();
    m_label = dynamic_cast<engine::Label*>(getParent());
    refreshTimer();
}

void CountDownController::setSecondsLeft(float seconds) {
    m_secondsLeft = static_cast<int64_t>(seconds);
    refreshTimer();
}

void CountDownController::setEndTime(time_t endTime) {
    m_secondsLeft = static_cast<int64_t>(endTime) - static_cast<int64_t>(engine::wallclock::now());
    refreshTimer();
}

void CountDownController::setRefreshInterval(int seconds) {
    // An interval of 0 would never move the count.
    ENGINE_CHECK_RETURN(seconds > 0, , "CountDownController::setRefreshInterval(%d): pass a whole number of seconds > 0",
                        seconds);
    m_refreshInterval = seconds;
    refreshTimer();
}

void CountDownController::refreshTimer() {
    // Dropped first so that a restart leaves one schedule under this key, with its full interval
    // ahead.
    unschedule(kRefreshKey);
    updateCountDownLabel();
    schedule([this](float) { tick(); }, static_cast<float>(m_refreshInterval), kRefreshKey);
}

void CountDownController::tick() {
    // May step past 0: 10 seconds at an interval of 3 go 7, 4, 1, -2. The label shows the last as
    // 0, and the count is set to 0 below.
    m_secondsLeft -= m_refreshInterval;
    updateCountDownLabel();
    if (m_secondsLeft > 0) {
        return;
    }
    m_secondsLeft = 0;
    // Stopped before the callback, so that a count the callback starts anew keeps its schedule.
    unschedule(kRefreshKey);
    if (m_finishedCallback) {
        // The callback may remove the label and with it this node.
        engine::RefPtr<CountDownController> keepAlive(this);
        // A copy, because the callback may set another one and so destroy the function while it
        // runs.
        std::function<void()> callback = m_finishedCallback;
        callback();
    }
}

void CountDownController::updateCountDownLabel() {
    // A controller taken off its label keeps counting but no longer writes to it.
    if (m_label == nullptr || m_label != getParent()) {
        return;
    }
    // Limited while still 64 bits wide, so the cast to int below cannot change the value.
    const int64_t shown = std::clamp<int64_t>(m_secondsLeft, 0, std::numeric_limits<int>::max());
    m_label->setString(formatDuration(static_cast<int>(shown)));
}

} // namespace tessera
