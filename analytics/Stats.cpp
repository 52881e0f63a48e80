/*
 * Forwards events to three receivers and user properties to Firebase through the maple bridge. Two
 * function-local statics hold the state between calls: the common parameters, merged into event
 * parameters, and the formatters by property name, which round integers on their way out. Neither
 * has a lock, so calls must stay on one thread. Common parameters and precisions affect just what
 * is sent after they are set.
 */
#include "analytics/Stats.h"

#include "analytics/MTStats.h"
#include "bridge/Maple.h"
#include "bridge/RoutingKeys.h"
#include "engine/base/Log.h"

#include <map>
#include <memory>

namespace {

// Starts as JSON null and becomes an object on the first addCommonParameters. Clearing keys can
// leave an empty object, so readers test it with isEmptyParameters rather than for null.
nlohmann::json& commonParameters() {
    static nlohmann::json common;
    return common;
}

bool isEmptyParameters(const nlohmann::json& value) {
    return value.is_null() || ((value.is_object() || value.is_array()) && value.empty());
}

std::map<std::string, std::unique_ptr<UserPropertyFormatter>>& formatters() {
    static std::map<std::string, std::unique_ptr<UserPropertyFormatter>> registry;
    return registry;
}

void sendAttribution(const std::string& name) {
    if (const char* token = getAdjustKey(name.c_str())) maple::onAdjustEvent(token, nullptr);
}

} // namespace

// Assigning over an existing name destroys the old formatter, so a pointer from getFormatter must
// not be kept across this call.
void UserPropertyFormatter::setFormatter(const std::string& name, const std::vector<UserPropertyPrecision>& steps) {
    formatters()[name] = std::make_unique<UserPropertyFormatter>(steps);
}

UserPropertyFormatter* UserPropertyFormatter::getFormatter(const std::string& name) {
    auto& registry = formatters();
    if (auto it = registry.find(name); it != registry.end()) return it->second.get();
    static UserPropertyFormatter fallback({UserPropertyPrecision{0, 1}});
    return &fallback;
}

std::string UserPropertyFormatter::format(int value) const {
    int64_t unit = 1;
    // The search runs from the back, so steps must come in rising threshold order for the highest
    // matching one to win. With {0,1}, {100,10}, {1000,100}, 1234 becomes 1200, 256 becomes 250
    // and 57 stays 57. A value that matches no step keeps unit 1.
    for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it) {
        // A zero unit cannot round anything; such a step is skipped rather than divided by.
        if (it->precision != 0 && it->threshold <= value) {
            unit = it->precision;
            break;
        }
    }
    // 64-bit: INT_MIN over a unit of -1 does not fit in an int.
    const int64_t rounded = (static_cast<int64_t>(value) / unit) * unit;
    return std::to_string(rounded);
}

void Stats::onAppLaunch() {
    tessera::MTStats::onAppLaunch();
}

void Stats::onAppEnterBackground() {
    tessera::MTStats::onAppEnterBackground();
}

void Stats::onAppEnterForeground() {
    tessera::MTStats::onAppEnterForeground();
}

void Stats::onEvent(const std::string& name) {
    if (!isEmptyParameters(commonParameters())) {
        // The nullptr arrives as JSON null, which the other overload turns into an object holding
        // just the common parameters.
        onEvent(name, nullptr);
        return;
    }
    maple::onFirebaseEvent(name);
    tessera::MTStats::onEvent(name);
    sendAttribution(name);
}

void Stats::onEvent(const std::string& name, const nlohmann::json& params) {
    nlohmann::json merged = params;
    const nlohmann::json& common = commonParameters();
    if (!isEmptyParameters(common)) {
        // Keys can be merged only into an object: with common {"a":1}, a params of 5 goes out as
        // {"value":5,"a":1}. Without common parameters, params is passed on unchanged.
        if (!merged.is_object() && !merged.is_null()) merged = nlohmann::json{{"value", std::move(merged)}};
        if (merged.is_null()) merged = nlohmann::json::object();
        if (common.is_object()) {
            for (auto it = common.begin(); it != common.end(); ++it) merged[it.key()] = it.value();
        }
    }
    maple::onFirebaseEvent(name, merged);
    tessera::MTStats::onEvent(name, merged);
    sendAttribution(name);
}

void Stats::setUserProperty(const std::string& name, const std::string& value) {
    maple::setFirebaseUserProperty(name, value);
}

void Stats::setUserProperty(const std::string& name, int value) {
    maple::setFirebaseUserProperty(name, UserPropertyFormatter::getFormatter(name)->format(value));
}

void Stats::setUserPropertyPrecision(const std::string& name, const std::vector<UserPropertyPrecision>& steps) {
    UserPropertyFormatter::setFormatter(name, steps);
}

void Stats::addCommonParameters(const nlohmann::json& params) {
    if (!params.is_object()) {
        engine::logAt(engine::LogLevel::Error, "Stats::addCommonParameters: expected an object, got %s",
                      params.type_name());
        return;
    }
    nlohmann::json& common = commonParameters();
    if (!common.is_object()) common = nlohmann::json::object();
    for (auto it = params.begin(); it != params.end(); ++it) common[it.key()] = it.value();
}

void Stats::clearCommonParameter(const std::string& name) {
    nlohmann::json& common = commonParameters();
    // Erasing by key throws on a JSON value that is not an object, and the common value is null
    // until something is added.
    if (common.is_object()) common.erase(name);
}

void Stats::clearCommonParameters(const std::vector<std::string>& names) {
    for (const std::string& name : names) clearCommonParameter(name);
}
