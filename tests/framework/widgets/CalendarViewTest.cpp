/*
 * Checks a paged calendar with one month view per page and one day view per cell. The calendar
 * asks its delegate for the start date, the default day and the day cells, and reports month
 * changes and selections back to it; the test delegate counts these calls. The time zone and the
 * clock are pinned, because the number of pages, the selectable days and the selected date all
 * follow from local time. Pages exist as soon as the delegate is set, but their cells are built
 * later, when a page is activated or scrolled to.
 */
#include "framework/widgets/CalendarView.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/Harness.h"
#include "engine/text/Label.h"

#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/DayView.h"
#include "framework/widgets/MonthView.h"

#include "shell/detail/SoundsTesting.h"

#include "framework/fixtures/Pictures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using tessera::CalendarView;
using tessera::DayView;
using tessera::MonthView;

// Builds a moment in the zone set at the time of the call, so the zone has to be set first. The
// default of noon keeps the date well away from midnight, where a wrong offset could move it to a
// neighbouring day.
time_t local(int year, int month, int day, int hour = 12) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    // A negative value leaves it to the conversion to find out whether daylight saving applies on
    // that date.
    tm.tm_isdst = -1;
    return engine::timezone::fromLocal(tm);
}

// Supplies the calendar's data and records what it asks for. One instance serves all calendars of
// a test, so its counters add up across them.
class Delegate : public tessera::CalendarViewDelegate {
public:
    time_t start = 0;
    int defaultDay = 0;
    int monthChanges = 0;
    int selections = 0;
    std::vector<std::string> made;

    time_t getStartDate() override { return start; }
    // Logging each request lets a test count how often a month's cells were built; the date is
    // written without leading zeros, as in "2024-1-5".
    DayView* makeDayView(int year, int month, int day) override {
        made.push_back(std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day));
        return tessera::create<DayView>(year, month, day);
    }
    int getDefaultDay(int /*year*/, int /*month*/) override { return defaultDay; }
    void onMonthChanged() override { ++monthChanges; }
    void onDaySelected() override { ++selections; }
};

// Berlin time (daylight saving in summer), "now" pinned at noon on 14 February 2024, the packaged sounds.
class CalendarViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The zone comes before the clock, because local() on the next line converts with it. The
        // clock takes milliseconds, hence the factor 1000 in 64-bit arithmetic.
        engine::timezone::set("Europe/Berlin");
        engine::wallclock::setForTesting(int64_t{local(2024, 2, 14)} * 1000);
        engine::FileUtils::shared().addSearchPath(TESSERA_SOURCE_DIR "/resources/");
        resetSoundsForTesting();
        audio = engine::testing::AudioRecorder::install();
        scene = harness.runScene(engine::Scene::create());
    }
    // Zone, clock and sounds are global to the process, so they are put back for the tests that
    // follow.
    void TearDown() override {
        resetSoundsForTesting();
        engine::AudioEngine::end();
        engine::wallclock::setForTesting(std::nullopt);
        engine::timezone::set("UTC");
    }

    // The start date goes into the delegate before setDelegate, since the calendar can learn it
    // from nowhere else and the tests read its pages right after this returns. Size and margin are
    // also in place by then. The position is the centre of the 750 x 1334 screen.
    CalendarView* makeCalendar(time_t start, const engine::Rect& margin = engine::Rect()) {
        delegate.start = start;
        CalendarView* calendar = tessera::make<CalendarView>(scene);
        calendar->setContentSize({700, 600});
        calendar->margin = margin;
        calendar->setPosition(375, 667);
        calendar->setDelegate(&delegate);
        return calendar;
    }

    // Gives null when the item is not a month view.
    static MonthView* page(CalendarView* calendar, ssize_t index) {
        return dynamic_cast<MonthView*>(calendar->getItem(index));
    }
    // Counts the sounds started since SetUp, whichever they were; other recorded audio events are
    // left out.
    size_t clicks() const {
        size_t n = 0;
        for (const auto& e : audio->events()) {
            n += e.kind == engine::testing::AudioRecorder::Event::Kind::Play ? 1 : 0;
        }
        return n;
    }

    // Members are destroyed in reverse order, so the font and picture fixtures declared ahead of
    // the harness outlive it.
    fixtures::FontRoot fonts;
    fixtures::FramePicture selectorPicture{"calendar/selector.png", 60, 60};
    engine::testing::Harness harness;
    std::shared_ptr<engine::testing::AudioRecorder> audio;
    engine::Scene* scene = nullptr;
    Delegate delegate;
};

TEST_F(CalendarViewTest, CountsMonthsInLocalTime) {
    // Both end months count: November 2023 to February 2024 is 12 + 2 - 11 + 1 = 4. The new year
    // case is 22:00 and 23:00 UTC on 31 December, which would give 1 if months were taken in UTC.
    // An end before the start is not clamped: 1 - 3 + 1 = -1.
    const struct {
        const char* name;
        time_t start;
        time_t end;
        int months;
    } kCases[] = {
        {"same month", local(2024, 2, 1), local(2024, 2, 29), 1},
        {"across a year", local(2023, 11, 30), local(2024, 2, 1), 4},
        {"local new year, still December in UTC", local(2023, 12, 31, 23), local(2024, 1, 1, 0), 2},
        {"end before start", local(2024, 3, 1), local(2024, 1, 1), -1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tessera::getNumOfMonth(c.start, c.end), c.months);
    }
}

TEST_F(CalendarViewTest, OnePagePerMonthUpToNow) {
    CalendarView* calendar = makeCalendar(local(2023, 11, 20));
    ASSERT_EQ(calendar->getItems().size(), 4u);
    const int kMonths[][2] = {{2023, 11}, {2023, 12}, {2024, 1}, {2024, 2}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(page(calendar, static_cast<ssize_t>(i))->year, kMonths[i][0]);
        EXPECT_EQ(page(calendar, static_cast<ssize_t>(i))->month, kMonths[i][1]);
        EXPECT_EQ(page(calendar, static_cast<ssize_t>(i))->getContentSize(), engine::Size(700, 600));
    }
    // May lies after the pinned February, so the month count is negative and must lead to no pages
    // at all.
    EXPECT_EQ(makeCalendar(local(2024, 5, 1))->getItems().size(), 0u);
}

TEST_F(CalendarViewTest, MonthGridStartsOnSundayWithTheMonthsLength) {
    // With the clock at the end of 2024 none of the months below lies in the future.
    engine::wallclock::setForTesting(int64_t{local(2024, 12, 31)} * 1000);
    // 700 x 600 page of 70 x 70 cells, no margin: column step 105, row step 106; first centre (35, 565).
    const struct {
        const char* name;
        int year;
        int month;
        size_t days;
        int firstColumn;
        int lastColumn;
        int lastRow;
    } kCases[] = {
        {"leap February from a Thursday", 2024, 2, 29, 4, 4, 4},
        {"30 days from a Saturday", 2024, 6, 30, 6, 0, 5},
        {"31 days from a Saturday", 2020, 8, 31, 6, 1, 5},
        {"31 days from a Sunday", 2024, 12, 31, 0, 2, 4},
        {"common February", 2023, 2, 28, 3, 2, 4},
    };
    // The last cell follows from the first: with c = firstColumn + days - 1, the column is c % 7
    // and the row c / 7. June 2024 gives 6 + 29 = 35, so column 0 in row 5, the sixth row; a grid
    // of five rows would lose that day.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        MonthView* month = tessera::make<MonthView>(scene, c.year, c.month);
        month->setContentSize({700, 600});
        // The delegate has to be set before active(), which builds the cells through it.
        month->delegate = &delegate;
        month->active();
        ASSERT_EQ(month->getChildrenCount(), c.days);
        auto* first = dynamic_cast<DayView*>(month->getChildByTag(1));
        // A cell's tag is its day of the month, so the last tag equals the month's length.
        auto* last = dynamic_cast<DayView*>(month->getChildByTag(static_cast<int>(c.days)));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(first->getPosition(), engine::Vec2(35 + 105.0f * static_cast<float>(c.firstColumn), 565));
        EXPECT_EQ(last->getPosition(), engine::Vec2(35 + 105.0f * static_cast<float>(c.lastColumn),
                                                    565 - 106.0f * static_cast<float>(c.lastRow)));
    }
}

TEST_F(CalendarViewTest, MarginShrinksTheGrid) {
    // The four values are x 10, y 20, width 30 and height 40. The first cell is moved by x from
    // the left and by y from the top, and the grid loses 10 + 30 = 40 in width and 20 + 40 = 60 in
    // height.
    CalendarView* calendar = makeCalendar(local(2024, 2, 1), engine::Rect(10, 20, 30, 40));
    MonthView* month = page(calendar, 0);
    month->active();
    // column step 70 + (700 - 40 - 490) / 6; row step 70 + (600 - 60 - 420) / 5.
    EXPECT_EQ(month->getChildByTag(1)->getPosition(), engine::Vec2(10 + 35 + 4 * (70 + 170.0f / 6), 600 - 35 - 20));
    // Day 29 shares the first day's column four rows further down, at 545 - 4 * 94 = 169.
    EXPECT_FLOAT_EQ(month->getChildByTag(29)->getPositionY(), 600 - 35 - 20 - 4 * (70 + 24.0f));
}

TEST_F(CalendarViewTest, OnlyDaysUpToTodayAreSelectable) {
    CalendarView* calendar = makeCalendar(local(2024, 2, 1));
    MonthView* month = page(calendar, 0);
    month->active();
    // Now is noon on the 14th, so the 15th is the first day that must refuse a click.
    auto* future = dynamic_cast<DayView*>(month->getChildByTag(15));
    auto* today = dynamic_cast<DayView*>(month->getChildByTag(14));
    EXPECT_EQ(future->label->getTextColor(), engine::Color4B(204, 206, 211, 255));
    EXPECT_EQ(today->label->getTextColor(), engine::Color4B(77, 89, 117, 255));

    // A refused click must leave no trace: no selection, no callback and no sound.
    month->onDayClick(future);
    EXPECT_EQ(month->selectedDay, nullptr);
    EXPECT_EQ(delegate.selections, 0);
    EXPECT_EQ(clicks(), 0u);

    month->onDayClick(today);
    EXPECT_EQ(month->selectedDay, today);
    EXPECT_EQ(delegate.selections, 1);
    EXPECT_EQ(clicks(), 1u);
    ASSERT_NE(today->selector, nullptr);
    EXPECT_TRUE(today->selector->isVisible());
    // A negative order draws the selector behind the cell's own label, which turns white to stand
    // out against it.
    EXPECT_EQ(today->selector->getLocalZOrder(), -1);
    EXPECT_EQ(today->selector->getPosition(), engine::Vec2(35, 35));
    EXPECT_EQ(today->label->getTextColor(), engine::Color4B::white());

    auto* earlier = dynamic_cast<DayView*>(month->getChildByTag(3));
    // Selecting another day has to undo the look of the previous one, so the month view must
    // remember which cell that was.
    month->onDayClick(earlier);
    EXPECT_FALSE(today->selector->isVisible());
    EXPECT_EQ(today->label->getTextColor(), engine::Color4B(77, 89, 117, 255));
    EXPECT_EQ(calendar->getSelectedDayView(), earlier);
}

TEST_F(CalendarViewTest, SelectedDateIsLocalMidnightInSummerToo) {
    engine::wallclock::setForTesting(int64_t{local(2024, 7, 20)} * 1000);
    CalendarView* calendar = makeCalendar(local(2024, 1, 5));
    // January to July makes seven pages, which puts July at index 6.
    ASSERT_EQ(calendar->getItems().size(), 7u);
    calendar->setSelectedDate(local(2024, 7, 10));
    EXPECT_EQ(calendar->getCurrentPageIndex(), 6);
    ASSERT_NE(calendar->getSelectedDayView(), nullptr);
    EXPECT_EQ(calendar->getSelectedDayView()->day, 10);
    // 22:00 UTC on 9 July is midnight in Berlin's summer time (UTC+2).
    EXPECT_EQ(calendar->getSelectedDate(), time_t{1720562400});
    // January is at UTC+1, so a fixed summer offset would miss midnight here by an hour.
    calendar->setSelectedDate(local(2024, 1, 10));
    EXPECT_EQ(calendar->getSelectedDate(), local(2024, 1, 10, 0));
}

TEST_F(CalendarViewTest, SelectingADateOutsideThePagesChangesNothing) {
    // The pages are December, January and February. The two dates tried below fall one month
    // before the first page and one after the last.
    CalendarView* calendar = makeCalendar(local(2023, 12, 5));
    calendar->setSelectedDate(local(2024, 2, 2));
    const time_t selected = calendar->getSelectedDate();
    ASSERT_NE(selected, 0);
    // Taken after the valid selection, so that the callbacks it caused do not count.
    const int selections = delegate.selections;
    for (time_t outside : {local(2023, 11, 30), local(2024, 3, 1)}) {
        calendar->setSelectedDate(outside);
        EXPECT_EQ(calendar->getSelectedDate(), selected);
        EXPECT_EQ(calendar->getCurrentPageIndex(), 2);
    }
    EXPECT_EQ(delegate.selections, selections);
}

TEST_F(CalendarViewTest, PagesBuildOnceWhenScrolledIntoViewAndReportMonthChanges) {
    delegate.defaultDay = 1;
    CalendarView* calendar = makeCalendar(local(2023, 12, 5));
    harness.step();
    EXPECT_FALSE(page(calendar, 1)->built);
    // Setting up may already have reported a change, so the checks compare with this baseline.
    const int changes = delegate.monthChanges;
    calendar->setCurrentPageIndex(1);
    EXPECT_TRUE(page(calendar, 1)->built);
    EXPECT_EQ(delegate.monthChanges, changes + 1);
    EXPECT_EQ(page(calendar, 1)->selectedDay, page(calendar, 1)->getChildByTag(1)); // the default day
    calendar->setCurrentPageIndex(0);
    calendar->setCurrentPageIndex(1);
    calendar->setCurrentPageIndex(0);
    // Four page changes in all, 0 to 1 and back, twice; returning to a page that is already built
    // is reported too.
    EXPECT_EQ(delegate.monthChanges, changes + 4);
    size_t januaryCells = 0;
    for (const std::string& made : delegate.made) {
        // rfind with position 0 tests for a prefix. The hyphen after the 1 keeps months 10 to 12
        // from matching.
        januaryCells += made.rfind("2024-1-", 0) == 0 ? 1u : 0u;
    }
    // January was opened twice, so a second build would show up as 62 requests.
    EXPECT_EQ(januaryCells, 31u);
    EXPECT_EQ(page(calendar, 1)->getChildrenCount(), 31u);
}

} // namespace
