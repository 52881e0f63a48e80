#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"

#include "economy/Task.h"

#include <functional>
#include <string>

/// One row of the daily task dialog: the task's reward, description, progress and claim button, or its check
/// mark once claimed. The row retains its task; a claim pays only a task that is still in the manager's list
/// (an account wipe deals new ones while the dialog may be open). Main thread only.
class TaskCell : public engine::ui::Widget {
public:
    using engine::ui::Widget::init;
    /// Builds "layout/task/daily_task_cell.xml" for task; false for a null task or a layout that makes no node.
    bool init(Task* task);
    /// The reward flies to its counter, the button fades out and the check mark is wiped in from the left.
    void playClaimAnimation();
    /// Run after a claim that paid; replaces any earlier one.
    void setClaimCallback(std::function<void()> callback) { m_claimCallback = std::move(callback); }

    [[nodiscard]] Task* getTask() const { return m_task.get(); }

private:
    void claim();

    engine::RefPtr<Task> m_task;
    std::function<void()> m_claimCallback;
};

/// "daily_task/icon_rotate.png" for rotate props, "daily_task/icon_coin.png" for anything else.
[[nodiscard]] std::string dailyTaskRewardIcon(const Task& task);
