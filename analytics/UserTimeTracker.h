#pragma once

#include <string>

/// When the player first launched, on how many local days and how many days in a row the player came
/// back, and how long the player has played; sends the first week's retention events, the first day's
/// play-time milestones and the login-day user properties. Driven by the app's lifecycle only: the launch
/// calls onAppLaunch once (after Stats::onAppLaunch), the background and foreground hooks follow Stats'
/// own. Main thread only.
class UserTimeTracker {
public:
    UserTimeTracker() = delete;

    /// Creates the tracker on the first call, then records a launch and starts timing a session.
    static void onAppLaunch();
    /// Counts the session's whole seconds into "acTime"; nothing before onAppLaunch or without a session.
    static void onAppEnterBackground();
    /// Starts timing a session; nothing before onAppLaunch.
    static void onAppEnterForeground();
    /// The stored "lastLaunch" (seconds since the epoch), 0 when absent.
    [[nodiscard]] static int getLastLaunchTime();
};

/// Compares two dotted versions: 1 when `a` is newer, -1 when older, 0 when they weigh the same. Parts
/// weigh 1,000,000, 10,000, 100, 1, 0.01... each read from its leading digits (none reads 0, an overlong
/// one saturates), so "1.10" is newer than "1.2.3" and "1.2" equals "1.2.0".
[[nodiscard]] int compileVersion(const std::string& a, const std::string& b);
