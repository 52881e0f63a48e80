#pragma once

#include <cstdint>

/// The tracker's state: the start of the session being timed (wall-clock milliseconds, so that a session
/// under a second never counts; 0 while none).
class UserTimeTrackerImpl {
public:
    void onAppLaunch();
    void onAppEnterBackground();
    void onAppEnterForeground();

private:
    int64_t m_sessionStartMs = 0;
};
