#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

/// One rounding step of an integer user property: values from `threshold` up are rounded down (toward zero)
/// to a multiple of `precision`.
struct UserPropertyPrecision {
    int32_t threshold = 0;
    int32_t precision = 1;
};

/// Rounds integer user properties before they are sent. Formatters are registered per property name and
/// live for the whole run.
class UserPropertyFormatter {
public:
    explicit UserPropertyFormatter(std::vector<UserPropertyPrecision> steps) : m_steps(std::move(steps)) {}

    /// Replaces the formatter of `name` with a copy of `steps` (kept in the given order, not sorted).
    static void setFormatter(const std::string& name, const std::vector<UserPropertyPrecision>& steps);
    /// The formatter of `name`, else the default one (unit 1 from 0 up). Never null.
    static UserPropertyFormatter* getFormatter(const std::string& name);

    /// Decimal text of the value rounded by the last step whose threshold is at most the value; a step with
    /// precision 0 is skipped.
    [[nodiscard]] std::string format(int value) const;

private:
    std::vector<UserPropertyPrecision> m_steps;
};

/// The one door for analytics. Every event goes, in this order, to the Java side's analytics SDK, to the
/// in-house reporter (which keeps the names its rule accepts) and, when the name has an attribution token,
/// to the attribution service (token only, no parameters). Main thread only; nothing throws.
class Stats {
public:
    static void onAppLaunch();
    static void onAppEnterBackground();
    static void onAppEnterForeground();

    static void onEvent(const std::string& name);
    /// `params` is an object or null; while common parameters are set they are merged in (a common key wins),
    /// and any other value is sent as {"value": params}.
    static void onEvent(const std::string& name, const nlohmann::json& params);

    static void setUserProperty(const std::string& name, const std::string& value);
    /// Rounded through the property's formatter.
    static void setUserProperty(const std::string& name, int value);
    static void setUserPropertyPrecision(const std::string& name, const std::vector<UserPropertyPrecision>& steps);

    /// Merges an object into the common parameters (a key already there takes the new value).
    static void addCommonParameters(const nlohmann::json& params);
    static void clearCommonParameter(const std::string& name);
    static void clearCommonParameters(const std::vector<std::string>& names);
};
