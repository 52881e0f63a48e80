#pragma once

#include "engine/base/Color.h"
#include "engine/ui/Widget.h"

#include <ctime>

namespace engine {
class Label;
class Sprite;
} // namespace engine

namespace tessera {

/// A day cell of a month page, 70 x 70 with the day number; its tag is the day. Days after today (wall
/// clock, local time) cannot be selected. Subclass it for another look. Main thread only.
class DayView : public engine::ui::Widget {
public:
    using Widget::init;
    /// month 1 to 12.
    bool init(int year, int month, int day);

    [[nodiscard]] virtual bool isSelectable();
    /// Shows or hides the selector ("calendar/selector.png", made on the first selection).
    virtual void setSelected(bool on);
    /// Local time of 00:00 on the cell's date (daylight saving as the zone has it that day).
    [[nodiscard]] virtual time_t getDate();
    virtual void makeContent(int year, int month, int day);
    [[nodiscard]] virtual engine::Color4B getTextColor();

    /// Public for the framework's templates; call init before use.
    DayView() = default;

    /// Children of this cell, or null.
    engine::Label* label = nullptr;
    engine::Sprite* selector = nullptr;
    int year = 0;
    int month = 1;
    int day = 1;
};

} // namespace tessera
