/*
 * Checks the date helpers with the global inputs they read held fixed: the wall clock, the time
 * zone and the string tables. Most tests loop over a table of inputs and expected values, and
 * SCOPED_TRACE names the failing row. The fixture clears localization around every test but resets
 * clock and zone only afterwards. Local times are converted in the zone in force at that moment,
 * so a test must set its zone before it builds its table.
 */
#include "framework/util/DateUtils.h"

#include "engine/base/Clock.h"

#include "framework/i18n/Localization.h"
#include "framework/i18n/detail/LocalizationTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

// Pins the wall clock and the time zone; every case sets the zone it needs.
class DateUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { tessera::detail::resetLocalizationForTesting(); }
    void TearDown() override {
        // Passing no value ends the pinning done by pinNow(), so later tests see the running clock
        // again.
        engine::wallclock::setForTesting(std::nullopt);
        engine::timezone::set("UTC");
        tessera::detail::resetLocalizationForTesting();
    }

    // The result depends on the zone currently set, so the same arguments mean another instant
    // after a zone change.
    static time_t local(int year, int month, int day, int hour = 0, int minute = 0) {
        std::tm tm{};
        // std::tm counts years from 1900 and months from 0: June 2024 is stored as 124 and 5.
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        // A negative flag leaves it to the conversion to find out whether daylight saving applies;
        // 0 would claim standard time even in summer.
        tm.tm_isdst = -1;
        return engine::timezone::fromLocal(tm);
    }

    // The clock takes milliseconds. Widening before the multiplication keeps 1700000000 * 1000
    // from overflowing where time_t has 32 bits.
    static void pinNow(time_t t) { engine::wallclock::setForTesting(static_cast<int64_t>(t) * 1000); }
};

TEST_F(DateUtilsTest, FormatsDurationsByRange) {
    // Two units are shown at most and the rest is cut, not rounded: 86399 loses its 59 seconds and
    // gives 23h 59m. Negative input ends in the seconds form, with -3600 giving 0s.
    const struct {
        int seconds;
        const char* text;
    } kCases[] = {
        {0, "0s"},        {59, "59s"},        {60, "1m 0s"},    {125, "2m 5s"},   {3599, "59m 59s"}, {3600, "1h 0m"},
        {18000, "5h 0m"}, {86399, "23h 59m"}, {86400, "1d 0h"}, {97200, "1d 3h"}, {-5, "-5s"},       {-3600, "0s"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(tessera::formatDuration(c.seconds), c.text);
    }
}

TEST_F(DateUtilsTest, DurationTranslationsMayReorderButNotInjectConversions) {
    // The English format is the lookup key. For 3660 the hours are argument 1 and the minutes
    // argument 2, so the translation can print them in reverse order, and %% gives one percent
    // sign.
    ASSERT_TRUE(tessera::loadExtraStringTable(R"json({
        "%1$dh %2$dm": "%2$d min, %1$d h (100%%)",
        "%1$dm %2$ds": "%s %n",
        "%ds": "%2$d s",
        "%1$dd %2$dh": "%d j %d h"
    })json"));
    EXPECT_EQ(tessera::formatDuration(3660), "1 min, 1 h (100%)");
    EXPECT_EQ(tessera::formatDuration(61), "1m 1s") << "%s and %n fall back to English";
    EXPECT_EQ(tessera::formatDuration(5), "5s") << "a one-number form has no second number";
    // Unnumbered conversions take the values in order: 90000 is 86400 + 3600, one day and one
    // hour.
    EXPECT_EQ(tessera::formatDuration(90000), "1 j 1 h");
}

TEST_F(DateUtilsTest, RemainingTimeTodayAcrossDaylightSavingDays) {
    // Must come before the table, whose initializers already call local().
    engine::timezone::set("Europe/Berlin");
    // The expected values are real seconds until local midnight. On 31 March the clock skips an
    // hour, so 23.5 hours on the dial are 22.5 real ones; on 27 October an hour repeats and they
    // become 24.5.
    const struct {
        const char* name;
        time_t now;
        int remaining;
    } kCases[] = {
        {"ordinary day", local(2024, 6, 15, 18, 0), 6 * 3600},
        {"23-hour day, before the change", local(2024, 3, 31, 0, 30), 22 * 3600 + 1800},
        {"25-hour day, before the change", local(2024, 10, 27, 0, 30), 24 * 3600 + 1800},
        {"last second", local(2024, 1, 1, 23, 59) + 59, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        pinNow(c.now);
        EXPECT_EQ(tessera::getRemainTimeToday(), c.remaining);
    }
}

TEST_F(DateUtilsTest, DaysInMonth) {
    // Century years are leap years only when divisible by 400, hence 28 for 1900 and 29 for 2000.
    // Months outside 1 to 12 answer 31.
    const struct {
        int year, month, days;
    } kCases[] = {{1900, 2, 28}, {2000, 2, 29},  {2023, 2, 28}, {2024, 2, 29}, {2023, 12, 31},
                  {2023, 4, 30}, {2023, 11, 30}, {2023, 0, 31}, {2023, 13, 31}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month);
        EXPECT_EQ(tessera::daysInMonth(c.year, c.month), c.days);
    }
}

TEST_F(DateUtilsTest, WeekDayInZonesWithSummerAndNegativeDaylightSaving) {
    // Sunday is 0 and Saturday 6. In the Sao Paulo row summer time began at midnight, so 00:00 did
    // not exist that day and a calculation based on it could slip into Saturday.
    const struct {
        const char* zone;
        int year, month, day, weekDay;
    } kCases[] = {
        {"UTC", 2000, 1, 1, 6},
        {"Europe/Berlin", 2024, 2, 29, 4},
        {"Europe/Berlin", 2024, 7, 1, 1},
        {"Europe/Dublin", 2024, 1, 15, 1}, // winter is the zone's "daylight saving" time
        {"America/Sao_Paulo", 2018, 11, 4, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.zone);
        engine::timezone::set(c.zone);
        EXPECT_EQ(tessera::getWeekDay(c.year, c.month, c.day), c.weekDay);
    }
}

TEST_F(DateUtilsTest, AddMonthsKeepsDayTimeAndMonthEnds) {
    engine::timezone::set("Europe/Berlin");
    // A day the target month lacks is held at its end, and the last day of a month maps to the
    // last day of the target, so 30 April gives 31 May. The local hour is kept as well: adding 31
    // * 86400 seconds to 15 March 23:30 would land on 16 April 00:30.
    const struct {
        const char* name;
        time_t from;
        int months;
        time_t to;
    } kCases[] = {
        {"into a short month", local(2023, 1, 31, 12), 1, local(2023, 2, 28, 12)},
        {"leap February", local(2024, 1, 31, 12), 1, local(2024, 2, 29, 12)},
        {"last day stays last", local(2023, 4, 30, 12), 1, local(2023, 5, 31, 12)},
        {"last February day, a year on", local(2023, 2, 28, 12), 12, local(2024, 2, 29, 12)},
        {"last February day, a month on", local(2023, 2, 28, 12), 1, local(2023, 3, 31, 12)},
        {"over the year end", local(2023, 12, 15, 12), 1, local(2024, 1, 15, 12)},
        {"backwards over the year end", local(2024, 1, 31, 12), -2, local(2023, 11, 30, 12)},
        {"winter to summer, last hour", local(2024, 3, 15, 23, 30), 1, local(2024, 4, 15, 23, 30)},
        {"summer to winter, last hour", local(2024, 10, 15, 23, 30), 1, local(2024, 11, 15, 23, 30)},
        {"within summer, last hour", local(2024, 6, 10, 23, 30), 1, local(2024, 7, 10, 23, 30)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tessera::addMonths(c.from, c.months), c.to);
    }
}

TEST_F(DateUtilsTest, AddYearsAndDays) {
    engine::timezone::set("Europe/Berlin");
    // A missing 29 February rolls over to 1 March here, whereas addMonths() holds 31 January at
    // the end of February.
    EXPECT_EQ(tessera::addYears(local(2024, 2, 29, 8), 1), local(2025, 3, 1, 8));
    EXPECT_EQ(tessera::addYears(local(2023, 7, 1, 8), 1), local(2024, 7, 1, 8));
    EXPECT_EQ(tessera::addDays(1000, 2), 1000 + 2 * 86400);
}

TEST_F(DateUtilsTest, TimeZoneOffsetIncludesDaylightSaving) {
    const struct {
        const char* zone;
        time_t now; // UTC
        double hours;
    } kCases[] = {
        {"Asia/Kolkata", 1700000000, 5.5},      {"Europe/Berlin", 1718000000, 2.0}, // June
        {"Europe/Berlin", 1705000000, 1.0},                                         // January
        {"America/St_Johns", 1705000000, -3.5}, {"UTC", 1705000000, 0.0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.zone);
        engine::timezone::set(c.zone);
        // The offset is asked for without a time argument, so the pinned instant decides between
        // summer and winter time.
        pinNow(c.now);
        EXPECT_DOUBLE_EQ(tessera::getTimeZoneOffset(), c.hours);
    }
}

TEST_F(DateUtilsTest, FormatDateUsesLocalTimeAndEnglishNames) {
    engine::timezone::set("Asia/Kolkata");
    // Time 0 is midnight UTC, which is 05:30 in a zone five and a half hours ahead.
    EXPECT_EQ(tessera::formatDate(0, "%Y-%m-%d %H:%M %b %A"), "1970-01-01 05:30 Jan Thursday");
    // Above 2147483647, so a 32-bit step anywhere in the formatting would give a wrong year.
    const time_t after2038 = static_cast<time_t>(4102444800); // 2100-01-01 UTC
    engine::timezone::set("UTC");
    EXPECT_EQ(tessera::formatDate(after2038, "%Y"), "2100");
}

TEST_F(DateUtilsTest, MonthNamesGoThroughTheStringTable) {
    // Only the full name is translated; the abbreviation is a separate text and stays English.
    // Months outside 1 to 12 give an empty string.
    ASSERT_TRUE(tessera::loadExtraStringTable(R"({"September":"Septembre"})"));
    EXPECT_EQ(tessera::getMonthName(9), "Septembre");
    EXPECT_EQ(tessera::getMonthName(1), "January");
    EXPECT_EQ(tessera::getAbbrMonthName(9), "Sep");
    EXPECT_EQ(tessera::getMonthName(0), "");
    EXPECT_EQ(tessera::getMonthName(13), "");
    EXPECT_EQ(tessera::getAbbrMonthName(-1), "");
}

TEST_F(DateUtilsTest, ElapsedReadsTheWallClock) {
    pinNow(1700000100);
    // The difference has to be taken before narrowing to float: near 1.7e9 neighbouring floats are
    // 128 apart, so the 100 seconds would be lost.
    EXPECT_FLOAT_EQ(tessera::elapsed(1700000000), 100.0f);
}

TEST_F(DateUtilsTest, UuidsDifferWithinASecondAndLeaveRandAlone) {
    // With the clock standing still, the time cannot be what makes the ids differ.
    pinNow(1700000000);
    std::srand(7);
    // Notes the first number after seed 7, then seeds again. If genUuid() seeded or drew from
    // std::rand(), the call at the end would give another number.
    const int expected = std::rand();
    std::srand(7);
    std::set<std::string> ids;
    for (int i = 0; i < 100; ++i) {
        const std::string id = tessera::genUuid();
        ASSERT_EQ(id.size(), 16u);
        EXPECT_EQ(id.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
                  std::string::npos);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 100u);
    EXPECT_EQ(std::rand(), expected) << "the C generator is not reseeded";
}

} // namespace
