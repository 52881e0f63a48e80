#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace tessera {

/// The in-house analytics reporter: keeps the events its key rule accepts and posts them to the game
/// server in batches. Static facade, main thread (the Java side's callbacks may call onEvent too).
///
/// Not built yet: every call is accepted and does nothing (the first one logs that the reporter is off).
class MTStats {
public:
    static void onAppLaunch();
    static void onAppEnterBackground();
    static void onAppEnterForeground();

    static void onEvent(const std::string& name);
    static void onEvent(const std::string& name, const nlohmann::json& params);
    /// `paramsJson` is JSON text from the Java side.
    static void onEvent(const std::string& name, const std::string& paramsJson);

    /// Events of these types are sent at once.
    static void setRealTimeEvents(const std::vector<std::string>& types);
    /// Pending events at which a batch is due (5 by default).
    static void setEventReportSize(int n);
    /// Switches the default key rule ("Game..." and "Notification...") off for the rest of the run.
    static void disableDefaultSTesseraKey();
};

} // namespace tessera
