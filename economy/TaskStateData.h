#pragma once

#include "engine/base/RefVector.h"

#include "economy/Task.h"

#include <nlohmann/json.hpp>

#include <cstdint>

/// The stored state of the daily tasks.
struct TaskStateData {
    /// When the current set was dealt, seconds since 1970-01-01 UTC.
    int64_t refreshTime = 0;
    /// The day's tasks in display order; holds one reference per task.
    engine::RefVector<Task> tasks;
};

/// {"t": refreshTime, "dt": [task, ...]}; replaces j.
void to_json(nlohmann::json& j, const TaskStateData& state);
/// Reads "t" when it is a number and appends the tasks of "dt" (an array, or an object's values in key
/// order) after those the state holds. A task whose index is not a table row is dropped (and logged), so
/// every task in the list has its row. Members of other types are skipped. Never throws.
void from_json(const nlohmann::json& j, TaskStateData& state);
