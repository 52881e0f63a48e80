#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace tessera {

/// The in-house analytics reporter: keeps the events its key rule accepts ("Game..." and "Notification...",
/// and every name getSTesseraKey accepts) and posts them to the game server's "event" endpoint in batches that
/// survive restarts ("stats.dat", "statsRep.dat"). Static facade over MTStatsImpl; the key rule runs on the
/// calling thread (the main thread, or the Java side's thread for its callbacks), all batch work on the IO queue.
class MTStats {
public:
    /// Creates the reporter: loads the cached batches and sends what is due.
    static void onAppLaunch();
    /// Main thread.
    static void onAppEnterBackground();
    /// Main thread.
    static void onAppEnterForeground();

    static void onEvent(const std::string& name);
    static void onEvent(const std::string& name, const nlohmann::json& params);
    /// `paramsJson` is JSON text from the Java side; text that is not JSON keeps the event without "params".
    static void onEvent(const std::string& name, const std::string& paramsJson);

    /// Events of these types are sent at once. Set before the first event, or never.
    static void setRealTimeEvents(const std::vector<std::string>& types);
    /// Pending events at which a batch is due (5 by default).
    static void setEventReportSize(int n);
    /// Switches the default key rule ("Game..." and "Notification...") off for the rest of the run.
    static void disableDefaultSTesseraKey();
};

} // namespace tessera
