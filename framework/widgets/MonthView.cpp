/*
 * Lays out the days of one month as a grid of cells obtained from the delegate and keeps track of
 * the selected one. The delegate, the content size and the place inside the calendar must be set
 * before active, because the grid is computed once from them. Clicks, dates set by code and the
 * default day all end in selectDay, which moves the selection and informs the delegate.
 */
#include "framework/widgets/MonthView.h"

#include "framework/util/DateUtils.h"
#include "framework/widgets/CalendarView.h"
#include "framework/widgets/DayView.h"

#include "shell/Sounds.h"

namespace tessera {

bool MonthView::init(int y, int m) {
    if (!Widget::init()) {
        return false;
    }
    year = y;
    month = m;
    return true;
}

CalendarView* MonthView::getCalendarView() const {
    // The calendar need not be the direct parent, so the search climbs through all ancestors.
    for (engine::Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (auto* calendar = dynamic_cast<CalendarView*>(node)) {
            return calendar;
        }
    }
    return nullptr;
}

engine::Rect MonthView::getMargin() const {
    const CalendarView* calendar = getCalendarView();
    return calendar != nullptr ? calendar->margin : engine::Rect();
}

void MonthView::active() {
    if (delegate == nullptr || built) {
        return;
    }
    built = true;
    const int days = daysInMonth(year, month);
    const int firstColumn = getWeekDay(year, month, 1);
    // The first cell is made ahead of the loop because its size sets the spacing of the whole
    // grid; without it the page stays empty.
    DayView* first = delegate->makeDayView(year, month, 1);
    if (first == nullptr) {
        return;
    }
    const engine::Size cell = first->getContentSize();
    const engine::Rect m = getMargin();
    // The margin rectangle holds left and top in its origin, right and bottom in its size.
    const float ml = m.origin.x;
    const float mt = m.origin.y;
    const float mr = m.size.width;
    const float mb = m.size.height;
    const float width = getContentSize().width * getScaleX();
    const float height = getContentSize().height * getScaleY();
    // The space left over is split into the 6 gaps between 7 columns. With width 720, side margins
    // of 15 and cells 90 wide, 60 remain, so the step is 100 and the columns run from x = 60 to x
    // = 660.
    const float stepX = cell.width + (width - ml - mr - 7 * cell.width) / 6;
    const float stepY = cell.height + (height - mt - mb - 6 * cell.height) / 5;
    const float x0 = ml + cell.width / 2;
    const float y0 = height - cell.height / 2 - mt;

    for (int d = 1; d <= days; ++d) {
        DayView* dayView = d == 1 ? first : delegate->makeDayView(year, month, d);
        if (dayView == nullptr) {
            continue;
        }
        // If day 1 falls in column 3, day 5 gets slot 7, which is column 0 of row 1. The latest
        // possible slot is 6 + 31 - 1 = 36, in row 5, so six rows are enough.
        const int slot = firstColumn + d - 1;
        const int column = slot % 7;
        const int row = slot / 7;
        dayView->setPosition(x0 + static_cast<float>(column) * stepX, y0 - static_cast<float>(row) * stepY);
        dayView->addClickEventListener([this, dayView](engine::Ref*) { onDayClick(dayView); });
        addChild(dayView);
    }
    // Cells are found by tag, which must equal the day of the month; addChild above passes no tag,
    // so the cell has to carry it already.
    if (auto* defaultDay = dynamic_cast<DayView*>(getChildByTag(delegate->getDefaultDay(year, month)))) {
        selectDay(defaultDay);
    }
}

void MonthView::onDayClick(engine::Ref* sender) {
    auto* dayView = dynamic_cast<DayView*>(sender);
    if (dayView == nullptr || !dayView->isSelectable()) {
        return;
    }
    selectDay(dayView);
    Sounds::playEffect(Sounds::EffectType::Click, false);
}

void MonthView::selectDay(DayView* dayView) {
    if (dayView == nullptr) {
        return;
    }
    // The old cell is cleared first, so that selecting the same day again leaves it selected.
    if (selectedDay != nullptr) {
        selectedDay->setSelected(false);
    }
    dayView->setSelected(true);
    selectedDay = dayView;
    if (delegate != nullptr) {
        // Called after selectedDay is updated, so the delegate can already read the new date.
        delegate->onDaySelected();
    }
}

void MonthView::setSelectedDate(int d) {
    if (auto* dayView = dynamic_cast<DayView*>(getChildByTag(d))) {
        selectDay(dayView);
    }
}

void MonthView::selectDefaultDay() {
    if (delegate != nullptr) {
        setSelectedDate(delegate->getDefaultDay(year, month));
    }
}

time_t MonthView::getSelectedDate() const {
    return selectedDay != nullptr ? selectedDay->getDate() : 0;
}

} // namespace tessera
