#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/PageView.h"

#include <cstdint>
#include <ctime>

namespace tessera {

class DayView;
class MonthView;

/// What a calendar shows and whom it tells. Not owned by the calendar: it must outlive it. Main thread.
class CalendarViewDelegate {
public:
    virtual ~CalendarViewDelegate() = default;
    /// Any moment in the first month shown (local time).
    virtual time_t getStartDate() = 0;
    /// A new, initialised day cell (month 1 to 12); the month page adds it as a child. Null skips the day.
    virtual DayView* makeDayView(int year, int month, int day) = 0;
    /// The day selected when the month is first shown; a day without a cell selects nothing.
    virtual int getDefaultDay(int year, int month) = 0;
    /// The page at the centre of the view changed.
    virtual void onMonthChanged() = 0;
    /// A day became the selected one of its month page.
    virtual void onDaySelected() = 0;
};

/// Months from start's month to end's month, both counted, in local time (1 for the same month; 0 or less
/// when end's month is earlier).
[[nodiscard]] int getNumOfMonth(time_t start, time_t end);

/// A horizontal page view with one month page from the delegate's start month up to the current month
/// (wall clock, local time). A page builds its day cells when it first scrolls into view. The selection is
/// that of the page at the centre of the view.
class CalendarView : public engine::ui::PageView {
public:
    bool init() override;

    /// Builds the month pages; d must not be null.
    void setDelegate(CalendarViewDelegate* d);
    /// Adds the month pages for the delegate (called by setDelegate).
    void makeContent();

    /// Selects the default day of the centre page's month (when its cells are built).
    void selectDefaultDay();
    /// Shows the page of date's month and selects date's day; nothing for a month without a page.
    void setSelectedDate(time_t date);
    /// Local midnight of the centre page's selected day, or 0.
    [[nodiscard]] time_t getSelectedDate();
    [[nodiscard]] DayView* getSelectedDayView();

    /// Public for the framework's templates; call init before use.
    CalendarView() = default;

    CalendarViewDelegate* delegate = nullptr;
    /// Margins of the day grid inside each page: x left, y top, width right, height bottom.
    engine::Rect margin;
    int64_t lastPageIndex = 0;

protected:
    void moveInnerContainer(const engine::Vec2& deltaMove, bool canStartBounceBack) override;

private:
    [[nodiscard]] MonthView* getPage(ssize_t index) const;
};

} // namespace tessera
