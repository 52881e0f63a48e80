#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/// One row of the daily-task table.
struct DailyTaskData {
    /// 0: log in (progress counts launches), 1: score (progress counts points).
    int32_t kind = 0;
    /// The progress at which the task is finished.
    int32_t goal = 0;
    /// A VirtualItemType: 0 coins, 2 rotate props.
    int32_t rewardItem = 0;
    int32_t rewardAmount = 0;
};

/// The day's six tasks, in table order; a task's index is its row here.
inline constexpr std::array<DailyTaskData, 6> DAILY_TASKS_DATA{{
    {0, 1, 2, 1},
    {1, 5000, 2, 2},
    {1, 10000, 0, 50},
    {1, 20000, 0, 80},
    {1, 50000, 0, 100},
    {1, 100000, 0, 150},
}};

/// Whether `index` names a row of DAILY_TASKS_DATA.
constexpr bool isDailyTaskIndex(int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < DAILY_TASKS_DATA.size();
}
