/*
 * Formats durations and dates, does calendar arithmetic and generates random ids. Calendar work
 * goes through a broken-down local time: toLocal splits a time, the fields are changed, and
 * fromLocal builds the new time. Texts shown to the player pass through the string table. The only
 * state kept between calls is the id generator and its mutex.
 */
#include "framework/util/DateUtils.h"

#include "engine/base/Clock.h"

#include "framework/i18n/Localization.h"
#include "framework/i18n/TextFormat.h"

#include <algorithm>
#include <iomanip>
#include <locale>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>

namespace tessera {

namespace {

// The table's text when it reads as a format of these numbers, else the built-in English form.
std::string formatWith(const char* key, const char* english, std::initializer_list<FormatArg> args) {
    if (auto text = checkedFormat(L_STR(key), args)) {
        return *text;
    }
    return checkedFormat(english, args).value_or(std::string());
}

// Takes the numbering of std::tm, years since 1900 and months from 0, so (124, 1) asks for
// February 2024.
int daysIn(int year, int month0) {
    return daysInMonth(year + 1900, month0 + 1);
}

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kAbbrMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

std::string formatDuration(int seconds) {
    if (seconds >= 86400) {
        const int days = seconds / 86400;
        // The second number is the total hours less those in the whole days: 97200 s is 27 h, so 1
        // day and 27 - 24 = 3 hours. Smaller units are dropped, not rounded.
        return formatWith("%1$dd %2$dh", "%1$dd %2$dh", {days, seconds / 3600 - days * 24});
    }
    if (seconds >= 3600) {
        const int hours = seconds / 3600;
        return formatWith("%1$dh %2$dm", "%1$dh %2$dm", {hours, seconds / 60 - hours * 60});
    }
    if (const int minutes = seconds / 60; minutes >= 1) {
        return formatWith("%1$dm %2$ds", "%1$dm %2$ds", {minutes, seconds % 60});
    }
    return formatWith("%ds", "%ds", {seconds % 60});
}

int getRemainTimeToday() {
    const time_t now = engine::wallclock::now();
    // Midnight of the next calendar day: adding 86400 s would skip or miss a day on 23- and 25-hour days.
    std::tm midnight = engine::timezone::toLocal(now);
    // The day may run past the month's end, as in 32 January; fromLocal has to carry it into the
    // next month.
    midnight.tm_mday += 1;
    midnight.tm_hour = 0;
    midnight.tm_min = 0;
    midnight.tm_sec = 0;
    // Midnight can lie on the other side of a clock change from now, so today's daylight-saving
    // flag must not be reused.
    midnight.tm_isdst = -1;
    return static_cast<int>(engine::timezone::fromLocal(midnight) - now);
}

time_t addDays(const time_t& t, int days) {
    // Widened before multiplying: as a 32-bit int the product would overflow from 24856 days on.
    return t + static_cast<time_t>(days) * 86400;
}

std::string formatDate(time_t t, const std::string& pattern) {
    const std::tm local = engine::timezone::toLocal(t);
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::put_time(&local, pattern.c_str());
    return out.str();
}

double getTimeZoneOffset() {
    // The C library's offset of the local time now, daylight saving included.
    const std::tm local = engine::timezone::toLocal(engine::wallclock::now());
    return static_cast<double>(local.tm_gmtoff) / 3600.0;
}

int daysInMonth(int year, int month) {
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        // Century years are leap only when divisible by 400: 2000 has 29 days, 1900 has 28.
        return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 29 : 28;
    default:
        return 31;
    }
}

int getWeekDay(int year, int month, int day) {
    std::tm tm{};
    tm.tm_mday = day;
    tm.tm_mon = month - 1;
    tm.tm_year = year - 1900;
    tm.tm_isdst = -1;
    // The input fields carry no weekday; the round trip through a time value fills in tm_wday.
    return engine::timezone::toLocal(engine::timezone::fromLocal(tm)).tm_wday;
}

time_t addMonths(const time_t& t, int months) {
    const std::tm local = engine::timezone::toLocal(t);
    const int cur = daysIn(local.tm_year, local.tm_mon);
    // Both % and / truncate toward zero, so the month lands at most one year out of range and one
    // correction is enough. November 2023 plus 14: 10 + 2 = 12 becomes January, and the year gains
    // 1 + 1, giving 2025. February minus 3: 1 - 3 = -2 becomes November of the year before.
    int month = local.tm_mon + months % 12;
    int year = local.tm_year + months / 12;
    if (month > 11) {
        month -= 12;
        year += 1;
    } else if (month < 0) {
        month += 12;
        year -= 1;
    }
    const int len = daysIn(year, month);
    std::tm target{};
    // 31 January 2024 plus one month gives 29 February, and 29 February plus one month gives 31
    // March, since a last day stays last. 30 January is not a last day and is merely capped to 29.
    target.tm_mday = local.tm_mday == cur ? len : std::min(local.tm_mday, len);
    target.tm_mon = month;
    target.tm_year = year;
    target.tm_hour = local.tm_hour;
    target.tm_min = local.tm_min;
    target.tm_sec = local.tm_sec;
    // Let the C library decide on daylight saving: a fixed 0 shifts summer times by an hour.
    target.tm_isdst = -1;
    return engine::timezone::fromLocal(target);
}

time_t addYears(const time_t& t, int years) {
    std::tm local = engine::timezone::toLocal(t);
    local.tm_year += years;
    return engine::timezone::fromLocal(local);
}

std::string getMonthName(int month) {
    return month >= 1 && month <= 12 ? L_STR(kMonthNames[month - 1]) : "";
}

std::string getAbbrMonthName(int month) {
    return month >= 1 && month <= 12 ? L_STR(kAbbrMonthNames[month - 1]) : "";
}

float elapsed(time_t since) {
    return static_cast<float>(std::difftime(engine::wallclock::now(), since));
}

std::string genUuid() {
    static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    static std::mutex mutex;
    // Seeded with several words: ids of different devices must not share a sequence.
    static std::mt19937 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937(seed);
    }();
    // Both bounds are included: 62 characters, leaving out the array's terminating zero.
    std::uniform_int_distribution<int> pick(0, 61);
    std::string id(16, '0');
    // The generator changes with each draw, so the lock is held for the whole id.
    std::lock_guard<std::mutex> lock(mutex);
    for (char& c : id) {
        c = kAlphabet[pick(generator)];
    }
    return id;
}

} // namespace tessera
