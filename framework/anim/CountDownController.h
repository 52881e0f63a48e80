#pragma once

#include "engine/scene/Node.h"

#include <cstdint>
#include <ctime>
#include <functional>

namespace engine {
class Label;
}

namespace tessera {

/// An invisible child of a label that counts down in whole seconds of game time and writes the rest into
/// the label ("1d 3h", "2m 5s"). Under a parent that is not a label it counts without writing. The finished
/// callback runs once, when the count reaches 0. Main thread only.
class CountDownController : public engine::Node {
public:
    /// Made as a child of label (any node), autoreleased; null when label is null.
    static CountDownController* create(engine::Node* label);
    ~CountDownController() override;

    /// Truncated to whole seconds; restarts the count.
    void setSecondsLeft(float seconds);
    /// Seconds since the epoch; counts from the wall clock's now (a past time shows 0). Restarts the count.
    void setEndTime(time_t endTime);
    /// Seconds between steps; 0 or less is refused (logged) and changes nothing. Restarts the count.
    void setRefreshInterval(int seconds);
    [[nodiscard]] int getRefreshInterval() const { return m_refreshInterval; }
    [[nodiscard]] int64_t getSecondsLeft() const { return m_secondsLeft; }
    /// Runs once when the count reaches 0; may remove the label.
    void setFinishedCallback(std::function<void()> callback) { m_finishedCallback = std::move(callback); }

    /// Writes the label now and steps every interval from here on.
    void refreshTimer();
    /// Writes the label once.
    void updateCountDownLabel();

    void onEnter() override;

    /// Public for the framework's templates; call init before use.
    CountDownController() = default;

private:
    void tick();

    engine::Label* m_label = nullptr;
    int64_t m_secondsLeft = 0;
    int32_t m_refreshInterval = 1;
    std::function<void()> m_finishedCallback;
};

} // namespace tessera
