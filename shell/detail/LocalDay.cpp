#include "shell/detail/LocalDay.h"

#include "engine/base/Clock.h"

namespace shell::detail {

int64_t localDayNumber(std::time_t t) {
    const std::tm local = engine::timezone::toLocal(t);
    // Days from the civil date: years start in March, so the leap day ends a year.
    int64_t year = static_cast<int64_t>(local.tm_year) + 1900;
    const int64_t month = local.tm_mon + 1;
    const int64_t day = local.tm_mday;
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::time_t fromSetting32(int stored) {
    return static_cast<std::time_t>(static_cast<uint32_t>(stored));
}

} // namespace shell::detail
