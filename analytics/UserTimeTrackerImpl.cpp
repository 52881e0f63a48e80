/*
 * Turns launches and background or foreground changes into stored day counters, a play-time total
 * and analytics events. A launch settles the first-launch time before the retention check uses it,
 * then compares the local day of the previous launch with today. Launch and foreground both set
 * the session start; background consumes it, adds the elapsed seconds to the stored total and
 * reports the minute marks passed. That start is the only state held in memory, the rest lives in
 * Settings.
 */
#include "analytics/UserTimeTrackerImpl.h"

#include "engine/base/Clock.h"

#include "analytics/Stats.h"
#include "bridge/Maple.h"
#include "shell/Settings.h"
#include "shell/detail/LocalDay.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

namespace {

using shell::detail::fromSetting32;
using shell::detail::localDayNumber;

constexpr int kSecondsPerDay = 86400;

/// Whole 24-hour periods between two times, as the float division the stored events were counted with.
int wholeDays(int64_t from, int64_t to) {
    // The cast truncates toward zero: 86399 seconds give 0, 172800 give 2, and a clock set back by
    // less than a day also gives 0.
    return static_cast<int>(static_cast<float>(to - from) / static_cast<float>(kSecondsPerDay));
}

std::string formatName(const char* format, int value) {
    char name[48];
    std::snprintf(name, sizeof name, format, value);
    return name;
}

} // namespace

void UserTimeTrackerImpl::onAppLaunch() {
    const int64_t now = engine::wallclock::now();
    m_sessionStartMs = engine::wallclock::nowMs();

    const int storedFirst = Settings::getInt(Settings::kFirstLaunchTime, 0);
    int64_t firstLaunch = fromSetting32(storedFirst);
    // A stored 0 means no launch was recorded yet; firstLaunch then equals now, so the day below
    // is 0 and no retention event goes out.
    if (storedFirst == 0) {
        firstLaunch = now;
        Settings::set(Settings::kFirstLaunchTime, static_cast<int>(now));
        Settings::set(Settings::kFirstInstallVersion, maple::getVersion());
        Settings::set(Settings::kStreakLoginDays, 1);
        Settings::set(Settings::kMaxStreakLoginDays, 1);
        Stats::setUserProperty("streak_login_days", 1);
        Stats::setUserProperty("max_streak_login_days", 1);
    }

    const int day = wholeDays(firstLaunch, now);
    // Counts 24-hour periods, not calendar days: 47 hours after the first launch is day 1. The
    // event name doubles as the settings key that stops a second sending, and days without a
    // launch are not made up later.
    if (day >= 1 && day <= 7) {
        const std::string name = formatName("Day_%d_retention", day);
        if (!Settings::getBool(name, false)) {
            Stats::onEvent(name);
            Settings::set(name, true);
        }
    }

    const int64_t lastLaunch = fromSetting32(Settings::getInt(Settings::kLastLaunchTime, 0));
    const int64_t lastDay = localDayNumber(lastLaunch);
    const int64_t today = localDayNumber(now);
    if (lastDay != today) {
        Settings::set(Settings::kFirstGiftAd, true);
        Settings::set(Settings::kDailyFinishCount, 0);
        Settings::set(Settings::kDailyScore, 0);
        const int loginDays = Settings::getInt(Settings::kLoginDays, 0, 0, Settings::kCountMax) + 1;
        Settings::set(Settings::kLoginDays, loginDays);
        Stats::setUserProperty("lt_login_days", loginDays);
        if (today - lastDay == 1) {
            const int oldStreak = Settings::getInt(Settings::kStreakLoginDays, 1, 1, Settings::kCountMax);
            const int streak = oldStreak + 1;
            Settings::set(Settings::kStreakLoginDays, streak);
            Stats::setUserProperty("streak_login_days", streak);
            // Compares the streak before the increment: with 4 stored and a maximum of 4, the new
            // 5 becomes the maximum; with 4 and 5 it only ties and nothing is written.
            if (oldStreak >= Settings::getInt(Settings::kMaxStreakLoginDays, 1, 1, Settings::kCountMax)) {
                Settings::set(Settings::kMaxStreakLoginDays, streak);
                Stats::setUserProperty("max_streak_login_days", streak);
            }
        } else {
            Settings::set(Settings::kStreakLoginDays, 1);
        }
    }
    // Must stay after the day comparison, which reads the previous value.
    Settings::set(Settings::kLastLaunchTime, static_cast<int>(now));
}

void UserTimeTrackerImpl::onAppEnterBackground() {
    if (m_sessionStartMs == 0) {
        return;
    }
    const int64_t nowMs = engine::wallclock::nowMs();
    // Whole seconds, truncated toward zero: a clock set back gives a negative session, which counts nothing.
    const int64_t secs = (nowMs - m_sessionStartMs) / 1000;
    if (secs < 1) {
        return;
    }
    const int64_t now = nowMs / 1000;
    const int old = Settings::getInt(Settings::kAccumulateTime, 0, 0, std::numeric_limits<int>::max());
    const int total = static_cast<int>(std::min<int64_t>(old + secs, std::numeric_limits<int>::max()));
    Settings::set(Settings::kAccumulateTime, total);
    if (wholeDays(fromSetting32(Settings::getInt(Settings::kFirstLaunchTime, 0)), now) == 0) {
        static constexpr std::array kMinutes = {5, 8, 10, 15, 20, 25, 30, 35, 40, 45};
        for (int minutes : kMinutes) {
            const int64_t mark = static_cast<int64_t>(minutes) * 60;
            // Open below and closed above, so consecutive sessions never report a mark twice: 290
            // stored seconds plus 320 reach 610 and send the 5, 8 and 10 minute events.
            if (old < mark && mark <= old + secs) {
                Stats::onEvent(formatName("retention_1day_%dmin", minutes));
            }
        }
    }
    m_sessionStartMs = 0;
}

void UserTimeTrackerImpl::onAppEnterForeground() {
    m_sessionStartMs = engine::wallclock::nowMs();
}
