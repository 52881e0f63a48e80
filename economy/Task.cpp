/*
 * Holds the rules of one daily task: counting progress, claiming the reward once, and going to
 * JSON and back. The index ties these together: it selects the table row copied into data, whose
 * goal is compared with progress, and it selects the description. Saved JSON carries no row, so
 * reading looks it up again by index.
 */
#include "economy/Task.h"

#include "framework/i18n/Localization.h"

#include "economy/DailyTaskManager.h"

#include <algorithm>
#include <limits>

namespace {

// Integers only ("5" or 5.5 is another type); out-of-range values clamp.
void readInt(const nlohmann::json& j, const char* key, int32_t& field) {
    const auto it = j.find(key);
    if (it == j.end()) {
        return;
    }
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // Tested first because is_number_integer() is also true for unsigned values, and one above the
    // int64 range would turn negative there.
    if (it->is_number_unsigned()) {
        field = static_cast<int32_t>(std::min<uint64_t>(it->get<uint64_t>(), static_cast<uint64_t>(kMax)));
    } else if (it->is_number_integer()) {
        field = static_cast<int32_t>(std::clamp(it->get<int64_t>(), kMin, kMax));
    }
}

} // namespace

void to_json(nlohmann::json& j, const Task& task) {
    j = nlohmann::json{{"i", task.index}, {"n", task.progress}, {"c", task.claimed}};
}

void from_json(const nlohmann::json& j, Task& task) {
    if (!j.is_object()) {
        return;
    }
    readInt(j, "i", task.index);
    readInt(j, "n", task.progress);
    const auto claimed = j.find("c");
    if (claimed != j.end() && claimed->is_boolean()) {
        task.claimed = claimed->get<bool>();
    }
    if (isDailyTaskIndex(task.index)) {
        task.data = DAILY_TASKS_DATA[static_cast<size_t>(task.index)];
    }
}

Task::Task(int taskIndex) : index(taskIndex) {
    if (isDailyTaskIndex(taskIndex)) {
        data = DAILY_TASKS_DATA[static_cast<size_t>(taskIndex)];
    }
}

bool Task::increase(int n) {
    const int32_t old = progress;
    // Summed in 64 bits, so 2147483647 plus 1 stays at 2147483647 instead of overflowing.
    progress = static_cast<int32_t>(std::clamp<int64_t>(int64_t{progress} + n, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    // With a goal of 5, going from 3 to 5 gives true and from 5 to 6 gives false.
    return old < data.goal && progress >= data.goal;
}

bool Task::collectReward() {
    if (claimed || progress < data.goal) {
        return false;
    }
    // Set before the manager is called, so a nested claim of this task stops at the check above.
    claimed = true;
    return DailyTaskManager::shared()->collectReward(this);
}

std::string Task::getDesc() const {
    return getDailyTaskDesc(index);
}

std::string getDailyTaskDesc(int i) {
    if (i == 0) {
        return tessera::L_STR("DAILY_TASK_LOGIN");
    }
    if (isDailyTaskIndex(i)) {
        return tessera::L_STR("DAILY_TASK_GET_SCORE");
    }
    return {};
}
