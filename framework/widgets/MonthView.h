#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/Widget.h"

#include <ctime>

namespace engine {
class Ref;
}

namespace tessera {

class CalendarView;
class CalendarViewDelegate;
class DayView;

/// One month page of a calendar: a 7-column, 6-row grid of day cells starting on Sunday, built once on
/// `active()`, with one selected day. Main thread only.
class MonthView : public engine::ui::Widget {
public:
    using Widget::init;
    /// month 1 to 12.
    bool init(int year, int month);

    /// Builds the day cells (once, and only with a delegate) and selects the default day.
    void active();
    [[nodiscard]] CalendarView* getCalendarView() const;
    /// The enclosing calendar's margin, or a zero rectangle.
    [[nodiscard]] engine::Rect getMargin() const;

    /// The click handler of every cell: selects a selectable day, tells the delegate, plays the click.
    virtual void onDayClick(engine::Ref* sender);
    /// Selects day and tells the delegate, without the checks and the sound of a click.
    void selectDay(DayView* day);
    /// Selects the cell of that day, if there is one.
    void setSelectedDate(int day);
    void selectDefaultDay();
    /// Local midnight of the selected day, or 0.
    [[nodiscard]] time_t getSelectedDate() const;

    /// Public for the framework's templates; call init before use.
    MonthView() = default;

    CalendarViewDelegate* delegate = nullptr;
    int year = 0;
    int month = 1;
    bool built = false;
    /// A child of this page, or null.
    DayView* selectedDay = nullptr;
};

} // namespace tessera
