#pragma once

#include "economy/TaskStateData.h"
#include "economy/detail/ListenerList.h"

#include <cstdint>
#include <vector>

class Task;

/// Told when a task reaches its goal and when its reward is paid.
class DailyTaskListener {
public:
    virtual void onTaskFinished(Task* task) = 0;
    virtual void onTaskClaimed(Task* task) = 0;

protected:
    ~DailyTaskListener() = default;
};

/// The day's six tasks: counts log-ins and classic points, deals a fresh set on another local calendar
/// day, pays claims through CoinManager, and keeps its state in the MessagePack file "dailyTask" of the
/// writable directory. Every change is on disk before listeners hear of it. Main thread only.
class DailyTaskManager {
public:
    /// Created on first call (loads the file, then checkDailyTaskRefresh()); never destroyed.
    static DailyTaskManager* shared();
    /// Drops the instance, so the next shared() reads the file again (a restart in tests).
    static void resetForTesting();

    void loadData();
    void saveData();
    /// Deals a new set when the set was dealt on another local date than today (also an earlier one).
    void checkDailyTaskRefresh();
    /// Deals the six tasks now and counts that as a log-in.
    void loadDailyTask();
    void onLoginGame();
    void onGotScore(int points);
    /// Pays `task` (already marked claimed by Task::collectReward); true.
    bool collectReward(Task* task);

    [[nodiscard]] bool isHaveUnclaimedReward() const;
    /// Every task claimed (true for an empty list).
    [[nodiscard]] bool isAllTaskFinished() const;
    /// Index of the first unclaimed task in list order; 0 when all are claimed.
    [[nodiscard]] int getFrontUnclaimedIndex() const;

    void notifyTaskFinished(Task* task);
    void notifyTaskClaimed(Task* task);
    /// Starts over: an empty list on disk, then a fresh set with the log-in counted.
    void clearData();

    /// The same listener may be added twice; it is then told twice.
    void addListener(DailyTaskListener* listener);
    /// Removes the first occurrence. Safe while the listeners are being told.
    void removeListener(DailyTaskListener* listener);

    /// The day's tasks in list order; borrowed.
    [[nodiscard]] const engine::RefVector<Task>& getTasks() const { return m_state.tasks; }
    /// When the set was dealt, seconds since 1970-01-01 UTC.
    [[nodiscard]] int64_t getRefreshTime() const { return m_state.refreshTime; }

private:
    DailyTaskManager();
    /// Adds to every task of `kind`, saves, then reports the goals crossed.
    void count(int32_t kind, int n);
    template <typename Call> void notify(Call call);

    TaskStateData m_state;
    economy::detail::ListenerList<DailyTaskListener> m_listeners;
};
