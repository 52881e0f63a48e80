#pragma once

#include <ctime>
#include <string>

// Calendar helpers in the device's local time zone (engine::timezone), reading "now" from the engine's
// wall clock. Main thread.

namespace tessera {

/// "1d 3h", "5h 0m", "2m 5s", "42s" through the string table ("%1$dd %2$dh", "%1$dh %2$dm",
/// "%1$dm %2$ds", "%ds"). A translation may reorder the numbers with %1$d / %2$d; one that holds any
/// other conversion is not used (the English form is).
[[nodiscard]] std::string formatDuration(int seconds);
/// Seconds from now to the next local midnight.
[[nodiscard]] int getRemainTimeToday();
/// t + days * 86400: plain seconds, daylight-saving changes are not considered.
[[nodiscard]] time_t addDays(const time_t& t, int days);
/// Local time of t through a strftime-style pattern, in the classic locale (English names).
[[nodiscard]] std::string formatDate(time_t t, const std::string& pattern);
/// Hours east of UTC now, daylight saving included (5.5 for UTC+05:30).
[[nodiscard]] double getTimeZoneOffset();
/// Days of month 1-12 (Gregorian leap years); 31 for a month outside 1-11.
[[nodiscard]] int daysInMonth(int year, int month);
/// 0 = Sunday to 6 = Saturday.
[[nodiscard]] int getWeekDay(int year, int month, int day);
/// Same day and local time `months` later (negative: earlier); a last day of a month stays the last day,
/// a day past the target month's end becomes its last day.
[[nodiscard]] time_t addMonths(const time_t& t, int months);
/// Same local date and time `years` later; 29 February becomes 1 March in a common year.
[[nodiscard]] time_t addYears(const time_t& t, int years);
/// L_STR of "January".."December" for 1-12; empty otherwise.
[[nodiscard]] std::string getMonthName(int month);
/// L_STR of "Jan".."Dec" for 1-12; empty otherwise.
[[nodiscard]] std::string getAbbrMonthName(int month);
/// Seconds from `since` to now.
[[nodiscard]] float elapsed(time_t since);
/// 16 characters of [0-9A-Za-z] from a process-wide generator seeded once from the system's random
/// device. Thread-safe.
[[nodiscard]] std::string genUuid();

} // namespace tessera
