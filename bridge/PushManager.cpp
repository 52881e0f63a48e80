/*
 * Works out the seconds until the next 17:15, picks a random localized text, splits it into title
 * and body, and hands all of it to the Java side through maple::scheduleNotification().
 */
#include "bridge/PushManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

#include "framework/i18n/Localization.h"

#include "bridge/Maple.h"

#include <ctime>
#include <string>

namespace {

constexpr int kDailyNotificationId = 1;
constexpr int kDailyTexts = 7;
constexpr std::time_t kMinLead = 3600;
constexpr std::time_t kDay = 86400;

} // namespace

PushManager* PushManager::shared() {
    static PushManager* manager = new PushManager();
    return manager;
}

void PushManager::scheduleDaily() {
    const std::time_t now = engine::wallclock::now();
    std::tm local = engine::timezone::toLocal(now);
    local.tm_hour = 17;
    local.tm_min = 15;
    // Minus one means "not known", so the daylight-saving flag of the current moment is not forced
    // on 17:15.
    local.tm_isdst = -1;
    std::time_t at = engine::timezone::fromLocal(local);
    // At 16:30 the lead is 2700 s, so a day is added: 89100 s. At 16:15 it is exactly 3600 and
    // stays today.
    if (at - now < kMinLead)
        at += kDay;

    const std::string key = "PUSH_DAILY_" + std::to_string(engine::randomInt(1, kDailyTexts));
    const std::string text = tessera::L_STR(key);
    const size_t lineBreak = text.find('\n');
    if (lineBreak == std::string::npos) {
        engine::logAt(engine::LogLevel::Warning, "PushManager: %s is not a title and a body; nothing scheduled",
                      key.c_str());
        return;
    }
    // Lines after the second are dropped: "A\nB\nC" gives title "A" and body "B".
    const size_t bodyEnd = text.find('\n', lineBreak + 1);
    const std::string title = text.substr(0, lineBreak);
    const std::string body =
        text.substr(lineBreak + 1, bodyEnd == std::string::npos ? std::string::npos : bodyEnd - lineBreak - 1);
    maple::scheduleNotification(kDailyNotificationId, static_cast<int>(at - now), title, body, true);
}
