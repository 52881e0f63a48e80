#include "framework/widgets/CalendarView.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/DayView.h"
#include "framework/widgets/MonthView.h"

namespace tessera {

namespace {

struct YearMonth {
    int year;
    int month; // 1 to 12
};

YearMonth localYearMonth(time_t t) {
    const std::tm tm = engine::timezone::toLocal(t);
    return {tm.tm_year + 1900, tm.tm_mon + 1};
}

int monthsBetween(const YearMonth& from, const YearMonth& to) {
    return (to.year - from.year) * 12 + to.month - from.month;
}

} // namespace

int getNumOfMonth(time_t start, time_t end) {
    return monthsBetween(localYearMonth(start), localYearMonth(end)) + 1;
}

bool CalendarView::init() {
    if (!PageView::init()) {
        return false;
    }
    setBounceEnabled(true);
    setScrollBarEnabled(false);
    return true;
}

void CalendarView::setDelegate(CalendarViewDelegate* d) {
    ENGINE_CHECK_RETURN(d != nullptr, , "CalendarView::setDelegate: pass the delegate that supplies the days");
    delegate = d;
    makeContent();
}

void CalendarView::makeContent() {
    if (delegate == nullptr) {
        return;
    }
    YearMonth ym = localYearMonth(delegate->getStartDate());
    const int count = getNumOfMonth(delegate->getStartDate(), engine::wallclock::now());
    for (int i = 0; i < count; ++i) {
        if (MonthView* page = make<MonthView>(this, ym.year, ym.month)) {
            page->setContentSize(getContentSize());
            page->delegate = delegate;
        }
        if (++ym.month > 12) {
            ym.month = 1;
            ++ym.year;
        }
    }
}

MonthView* CalendarView::getPage(ssize_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= getItems().size()) {
        return nullptr;
    }
    return dynamic_cast<MonthView*>(getItem(index));
}

void CalendarView::moveInnerContainer(const engine::Vec2& deltaMove, bool canStartBounceBack) {
    PageView::moveInnerContainer(deltaMove, canStartBounceBack);
    const ssize_t index = getCurrentPageIndex();
    if (index < 0) {
        return;
    }
    // The page coming into view: from the left when the content moves right, else from the right.
    const float left = -getInnerContainerPosition().x;
    const float right = left + getContentSize().width;
    MonthView* entering = nullptr;
    for (Widget* item : getItems()) {
        const engine::Rect box = item->getBoundingBox();
        if (box.getMaxX() <= left || box.getMinX() >= right) {
            continue;
        }
        entering = dynamic_cast<MonthView*>(item);
        if (deltaMove.x > 0) {
            break;
        }
    }
    if (entering != nullptr) {
        entering->active();
    }
    if (index != lastPageIndex) {
        lastPageIndex = index;
        if (delegate != nullptr) {
            delegate->onMonthChanged();
        }
    }
}

void CalendarView::selectDefaultDay() {
    if (MonthView* page = getPage(getCurrentPageIndex())) {
        page->selectDefaultDay();
    }
}

void CalendarView::setSelectedDate(time_t date) {
    if (delegate == nullptr) {
        return;
    }
    const int m = monthsBetween(localYearMonth(delegate->getStartDate()), localYearMonth(date));
    MonthView* page = getPage(m);
    if (page == nullptr) {
        return;
    }
    setCurrentPageIndex(m);
    page->active();
    page->setSelectedDate(engine::timezone::toLocal(date).tm_mday);
}

time_t CalendarView::getSelectedDate() {
    MonthView* page = getPage(getCurrentPageIndex());
    return page != nullptr ? page->getSelectedDate() : 0;
}

DayView* CalendarView::getSelectedDayView() {
    MonthView* page = getPage(getCurrentPageIndex());
    return page != nullptr ? page->selectedDay : nullptr;
}

} // namespace tessera
