#pragma once

/// Local notifications of the game. Process-wide, created on first use. Main thread.
class PushManager {
public:
    static PushManager* shared();

    /// Schedules notification 1 for 17:15 local time, today when that is at least an hour away, else
    /// tomorrow, with one of the seven daily texts ("PUSH_DAILY_1" to "_7": title, line break, body) chosen
    /// by the engine's random generator. A text of fewer than two lines schedules nothing (logged).
    void scheduleDaily();
};
