#pragma once

#include "engine/base/Ref.h"

#include "economy/DailyTaskData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

/// One daily task. Reference counted; the task list retains its tasks. Main thread only.
class Task : public engine::Ref {
public:
    Task() = default;
    /// Row `index` of DAILY_TASKS_DATA (0..5), no progress, not claimed. An index without a row keeps row 0's
    /// copy; the manager never makes one.
    explicit Task(int index);

    /// Adds `n` to the progress (kept within 32 bits); true when this crosses the goal.
    bool increase(int n);
    /// Claims a finished, unclaimed task and pays it through the manager; false (no change) otherwise.
    bool collectReward();
    /// getDailyTaskDesc(index).
    [[nodiscard]] std::string getDesc() const;

    /// The task's row in DAILY_TASKS_DATA, and its place in the day's list.
    int32_t index = 0;
    /// Counts up without bound; it may pass the target.
    int32_t progress = 0;
    bool claimed = false;
    /// A copy of row `index`, taken whenever the task is made or read; never stored.
    DailyTaskData data = DAILY_TASKS_DATA[0];
};

/// The localised description format of task `i` (one integer placeholder, the goal); empty outside 0..5.
[[nodiscard]] std::string getDailyTaskDesc(int i);

/// {"i": index, "n": progress, "c": claimed}; replaces j.
void to_json(nlohmann::json& j, const Task& task);
/// Reads "i", "n" and "c" when present and of their type (other members and types are skipped), then
/// copies the row of the index. An index outside the table leaves the row as it was: callers check it
/// with isDailyTaskIndex. Never throws.
void from_json(const nlohmann::json& j, Task& task);
