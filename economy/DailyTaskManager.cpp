/*
 * Keeps the day's tasks in m_state, mirrors them to a MessagePack file and turns game events into
 * progress. Log-ins and points both go through count(), which adds, saves and then reports the
 * goals reached; a claim goes through collectReward(), which pays, saves and then reports. The
 * date check compares the stored refresh time with the wall clock and replaces the whole list when
 * the local days differ. shared() runs that check only when it creates the manager, so a day that
 * changes during a session takes effect at the next checkDailyTaskRefresh().
 */
#include "economy/DailyTaskManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"

#include "framework/util/JsonUtils.h"

#include "analytics/Stats.h"
#include "economy/CoinManager.h"
#include "economy/Task.h"
#include "economy/detail/StoreFile.h"

#include <algorithm>
#include <exception>
#include <string>

namespace {

constexpr const char* kFileName = "dailyTask";
constexpr const char* kOwner = "DailyTaskManager";
constexpr float kClaimDelay = 1.2f;

// Returned by reference so that shared() can fill the pointer and resetForTesting() can clear it.
DailyTaskManager*& instance() {
    static DailyTaskManager* manager = nullptr;
    return manager;
}

std::string dataPath() {
    return engine::FileUtils::shared().getWritablePath() + kFileName;
}

// Events are numbered from 1, task indexes from 0: index 0 gives "Daily_task_reach_goal_1".
std::string eventName(const char* prefix, const Task* task) {
    return prefix + std::to_string(task->index + 1);
}

} // namespace

DailyTaskManager* DailyTaskManager::shared() {
    DailyTaskManager*& manager = instance();
    if (manager == nullptr) {
        // Published before the first check: dealing a set calls back into shared().
        manager = new DailyTaskManager();
        manager->checkDailyTaskRefresh();
    }
    return manager;
}

void DailyTaskManager::resetForTesting() {
    delete instance();
    instance() = nullptr;
}

DailyTaskManager::DailyTaskManager() {
    loadData();
}

void DailyTaskManager::loadData() {
    // Emptied first, so that each early return below leaves time 0 and no tasks, which the date
    // check then replaces.
    m_state.refreshTime = 0;
    m_state.tasks.clear();
    const std::string path = dataPath();
    std::optional<engine::Data> bytes = economy::detail::readStoreFile(path, kOwner);
    if (!bytes || bytes->isNull()) {
        return;
    }
    const nlohmann::json doc = tessera::parseMsgPackFile(path);
    if (!doc.is_object()) {
        // Kept for inspection; the next refresh finds 1970 and deals a fresh set.
        economy::detail::keepAside(path, kOwner);
        return;
    }
    from_json(doc, m_state);
}

void DailyTaskManager::saveData() {
    std::vector<uint8_t> bytes;
    try {
        bytes = nlohmann::json::to_msgpack(nlohmann::json(m_state));
    } catch (const std::exception& e) {
        // Returning here leaves the file on disk as it was; the state in memory stays current.
        engine::logAt(engine::LogLevel::Error, "Invalid daily file: %s", e.what());
        return;
    }
    economy::detail::writeStoreFile(dataPath(), bytes.data(), bytes.size(), kOwner);
}

void DailyTaskManager::checkDailyTaskRefresh() {
    if (economy::detail::isSameLocalDay(static_cast<std::time_t>(m_state.refreshTime), engine::wallclock::now())) {
        return;
    }
    loadDailyTask();
    saveData();
}

void DailyTaskManager::loadDailyTask() {
    // The time and the list must both be in place before the log-in is counted, because count()
    // saves the state and may call listeners.
    m_state.refreshTime = static_cast<int64_t>(engine::wallclock::now());
    m_state.tasks.clear();
    for (size_t i = 0; i < DAILY_TASKS_DATA.size(); ++i) {
        Task* task = new Task(static_cast<int>(i));
        m_state.tasks.pushBack(task);
        // The list holds its own reference; giving up the one from `new` makes the list the task's
        // owner.
        task->release();
    }
    onLoginGame();
}

void DailyTaskManager::onLoginGame() {
    count(0, 1);
}

void DailyTaskManager::onGotScore(int points) {
    count(1, points);
}

void DailyTaskManager::count(int32_t kind, int n) {
    // Goals are collected first and reported after the loop, so a listener that deals a new set
    // cannot disturb the iteration. The references keep the tasks alive even when the list has
    // dropped them.
    std::vector<engine::RefPtr<Task>> finished;
    for (Task* task : m_state.tasks) {
        if (task->data.kind == kind && task->increase(n)) {
            finished.emplace_back(task);
        }
    }
    saveData();
    for (const engine::RefPtr<Task>& task : finished) {
        Stats::onEvent(eventName("Daily_task_reach_goal_", task.get()));
        notifyTaskFinished(task.get());
    }
}

bool DailyTaskManager::collectReward(Task* task) {
    // A listener may clear the task list during the notification below; this reference keeps the
    // task valid until the method ends.
    engine::RefPtr<Task> hold(task);
    CoinManager::shared()->add(static_cast<VirtualItemType>(task->data.rewardItem), task->data.rewardAmount,
                               kClaimDelay);
    // Saved before anyone hears of it: a crash in a listener must not leave a paid task unclaimed on disk.
    saveData();
    Stats::onEvent(eventName("Daily_task_collect_goal_", task));
    notifyTaskClaimed(task);
    return true;
}

bool DailyTaskManager::isHaveUnclaimedReward() const {
    // The goal itself counts as reached: with goal 5, progress 5 is claimable and 4 is not. An
    // empty list gives false.
    return std::any_of(m_state.tasks.begin(), m_state.tasks.end(),
                       [](const Task* t) { return !t->claimed && t->progress >= t->data.goal; });
}

bool DailyTaskManager::isAllTaskFinished() const {
    return std::all_of(m_state.tasks.begin(), m_state.tasks.end(), [](const Task* t) { return t->claimed; });
}

int DailyTaskManager::getFrontUnclaimedIndex() const {
    for (const Task* task : m_state.tasks) {
        if (!task->claimed) {
            return task->index;
        }
    }
    // An empty list also ends here, so 0 does not prove that a task with index 0 exists.
    return 0;
}

template <typename Call> void DailyTaskManager::notify(Call call) {
    m_listeners.notify(call);
}

void DailyTaskManager::notifyTaskFinished(Task* task) {
    notify([task](DailyTaskListener* l) { l->onTaskFinished(task); });
}

void DailyTaskManager::notifyTaskClaimed(Task* task) {
    notify([task](DailyTaskListener* l) { l->onTaskClaimed(task); });
}

void DailyTaskManager::clearData() {
    m_state.refreshTime = static_cast<int64_t>(engine::wallclock::now());
    m_state.tasks.clear();
    saveData();
    // The log-in counted in here saves again, so the file ends up with the new set. Listeners stay
    // registered throughout.
    loadDailyTask();
}

void DailyTaskManager::addListener(DailyTaskListener* listener) {
    m_listeners.add(listener);
}

void DailyTaskManager::removeListener(DailyTaskListener* listener) {
    m_listeners.remove(listener);
}
