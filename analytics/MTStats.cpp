/*
 * Filters analytics events by name on the calling thread and hands the kept ones to MTStatsImpl as
 * JSON objects with an "eventType" and, where given, "params". The settings live here as
 * file-level state and are read from the other side: MTStatsImpl asks for them on its worker
 * through the detail functions while a setter may run on another thread, hence the mutex and the
 * atomics.
 */
#include "analytics/MTStats.h"

#include "engine/base/Log.h"

#include "analytics/MTStatsImpl.h"
#include "analytics/detail/MTStatsSettings.h"
#include "bridge/RoutingKeys.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace tessera {

namespace {

std::mutex g_settingsMutex;
std::vector<std::string> g_realTimeEvents;
std::atomic<int> g_reportSize{5};
std::atomic<bool> g_defaultKeysOff{false};

bool isKept(const std::string& name) {
    // "GameStart" passes on its prefix alone; once the default rule is off, it needs a key from
    // getSTesseraKey like other names.
    if (!g_defaultKeysOff && (name.starts_with("Game") || name.starts_with("Notification"))) {
        return true;
    }
    return getSTesseraKey(name.c_str()) != nullptr;
}

} // namespace

namespace detail {

bool isRealTimeEvent(const std::string& type) {
    std::lock_guard lock(g_settingsMutex);
    return std::find(g_realTimeEvents.begin(), g_realTimeEvents.end(), type) != g_realTimeEvents.end();
}

int eventReportSize() {
    return g_reportSize;
}

} // namespace detail

void MTStats::onAppLaunch() {
    (void)MTStatsImpl::shared();
}

void MTStats::onAppEnterBackground() {
    MTStatsImpl::shared()->onAppEnterBackground();
}

void MTStats::onAppEnterForeground() {
    MTStatsImpl::shared()->onAppEnterForeground();
}

void MTStats::onEvent(const std::string& name) {
    if (isKept(name)) {
        MTStatsImpl::shared()->addEvent({{"eventType", name}});
    }
}

void MTStats::onEvent(const std::string& name, const nlohmann::json& params) {
    if (isKept(name)) {
        // Both inner pairs start with a string, so the JSON library builds an object from the
        // braces, not an array.
        MTStatsImpl::shared()->addEvent({{"eventType", name}, {"params", params}});
    }
}

void MTStats::onEvent(const std::string& name, const std::string& paramsJson) {
    if (!isKept(name)) {
        return;
    }
    if (std::optional<nlohmann::json> params = MTStatsImpl::parseParams(paramsJson)) {
        MTStatsImpl::shared()->addEvent({{"eventType", name}, {"params", std::move(*params)}});
        return;
    }
    // The text itself may hold anything: only the name is logged.
    engine::logAt(engine::LogLevel::Warning, "MTStats: the parameters of %s are not JSON; kept without them",
                  name.c_str());
    MTStatsImpl::shared()->addEvent({{"eventType", name}});
}

void MTStats::setRealTimeEvents(const std::vector<std::string>& types) {
    std::lock_guard lock(g_settingsMutex);
    g_realTimeEvents = types;
}

void MTStats::setEventReportSize(int n) {
    // Zero or less makes the size condition in shouldReportNow hold for a single pending event;
    // the checks before it still apply.
    g_reportSize = n;
}

void MTStats::disableDefaultSTesseraKey() {
    g_defaultKeysOff = true;
}

} // namespace tessera
