/*
 * Converts the stored daily task state to and from JSON. Writing hands each task to Task's own
 * to_json; reading takes the time through readTime() and collects the tasks in a temporary list,
 * from which only those with a table row reach the state. Reading adds to the state it is given,
 * so a caller wanting just the stored tasks passes one with an empty list.
 */
#include "economy/TaskStateData.h"

#include "engine/base/Log.h"

#include "framework/util/JsonUtils.h"

#include <cmath>
#include <limits>

void to_json(nlohmann::json& j, const TaskStateData& state) {
    nlohmann::json tasks = nlohmann::json::array();
    for (const Task* task : state.tasks) {
        tasks.push_back(*task);
    }
    j = nlohmann::json{{"t", state.refreshTime}, {"dt", std::move(tasks)}};
}

namespace {

// Leaves out unchanged for anything but a usable number, so the state keeps the time it had.
void readTime(const nlohmann::json& value, int64_t& out) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<uint64_t>();
        out = v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                             : static_cast<int64_t>(v);
    } else if (value.is_number_integer()) {
        out = value.get<int64_t>();
    } else if (value.is_number_float()) {
        // NaN and values beyond the range have no int64 form.
        const double v = value.get<double>();
        // The limits lie just inside the int64 range of about 9.22e18, because casting a double
        // beyond it is undefined. A fraction is cut: 12.9 becomes 12.
        if (std::isfinite(v) && v >= -9.2e18 && v <= 9.2e18) {
            out = static_cast<int64_t>(v);
        }
    }
}

} // namespace

void from_json(const nlohmann::json& j, TaskStateData& state) {
    if (!j.is_object()) {
        return;
    }
    if (const auto t = j.find("t"); t != j.end()) {
        readTime(*t, state.refreshTime);
    }
    const auto dt = j.find("dt");
    if (dt == j.end() || !(dt->is_array() || dt->is_object())) {
        return;
    }
    engine::RefVector<Task> read;
    from_json<Task>(*dt, read);
    for (Task* task : read) {
        // Task's from_json accepts any index and leaves the row alone when it is out of range, so
        // the check has to happen here.
        if (isDailyTaskIndex(task->index)) {
            state.tasks.pushBack(task);
        } else {
            engine::logAt(engine::LogLevel::Warning, "dailyTask: dropping a task with index %d (no such task)",
                          task->index);
        }
    }
}
