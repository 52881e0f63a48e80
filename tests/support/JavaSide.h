#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace testing_jni {

/// The desktop Java side as tests script and read it.
struct JavaSide {
    /// Replaces the whole configuration.
    static void setConfig(const nlohmann::json& config);
    /// One value at a dotted path ("intConfig.enable_tutorial").
    static void set(const std::string& path, const nlohmann::json& value);
    /// The calls recorded since the last take, as [{"method", "args"}].
    static nlohmann::json takeCalls();
    /// The analytics events among calls, in order: [name] or [name, params].
    static nlohmann::json eventsIn(const nlohmann::json& calls);
    /// eventsIn(takeCalls()).
    static nlohmann::json takeEvents();
    /// One frame of the Java side's hand-over; returns how many deliveries ran.
    static int runFrame();
};

} // namespace testing_jni
