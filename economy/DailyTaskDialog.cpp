/*
 * Shows the day's tasks as a list with a countdown of the time left today. init() has the tasks
 * checked for a refresh before the base class is set up; makeContent() then loads the layout,
 * fills the list and starts a one-second tick. A claim in a row calls back here to scroll to the
 * next unclaimed task and renew the caption. restoreContent() and showAllowTrackingContent()
 * switch the built content between two sizes.
 */
#include "economy/DailyTaskDialog.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

#include "framework/i18n/Localization.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/DateUtils.h"
#include "framework/widgets/FlatButton.h"

#include "analytics/Stats.h"
#include "economy/DailyTaskManager.h"
#include "economy/SkinManager.h"
#include "economy/TaskCell.h"
#include "shell/InterpolatingGame.h"
#include "shell/Settings.h"

namespace {

constexpr float kStripAboveCentre = 488;
constexpr float kScrollTime = 0.8f;
constexpr float kTick = 1.0f;
const char* const kTimeKey = "time_update";
const engine::Size kContentSize(658, 760);
const engine::Size kListSize(592, 510);
constexpr float kCloseRight = 24;
constexpr float kCloseTop = 14;
constexpr float kTrackingRoom = 128;
constexpr float kTrackingListCut = 74;

// The row's lower left corner at the lower left corner of the visible area.
const engine::Vec2 kRowCorner(0, 0);

engine::ui::ListView* taskList(const engine::Node* content) {
    return tessera::findChildById<engine::ui::ListView>(content, "list_tasks");
}

} // namespace

// The dialog never reports itself as due, so it opens only where the caller does not depend on
// this answer.
bool DailyTaskDialog::isReady() {
    return false;
}

bool DailyTaskDialog::init() {
    // Must come first: the rows hold plain Task pointers, which are to be taken from getTasks()
    // after the refresh.
    DailyTaskManager::shared()->checkDailyTaskRefresh();
    return DialogBase::init(0);
}

void DailyTaskDialog::makeContent() {
    bgOpacity = 178;
    content = tessera::makeNodeWithXml(nullptr, "layout/task/daily_task_dialog.xml", activeSkinOrEmpty().getConfig());
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "DailyTaskDialog: layout/task/daily_task_dialog.xml makes no node");
        return;
    }
    m_time = tessera::findChildById<engine::Label>(content, "time");
    if (auto* close = tessera::findChildById<tessera::FlatButton>(content, "btn_close")) {
        close->setCallBack([this] {
            notifyCallback(0);
            dismiss();
        });
    }
    if (auto* strip = tessera::make<InterpolatingGame>(content)) {
        const engine::Size size = content->getContentSize();
        // For a content of 658 by 760 this is (329, 868), so the strip's position lies 108 above
        // the top edge.
        strip->setPosition({size.width / 2, size.height / 2 + kStripAboveCentre});
    }
    reloadListView();
    updateTime();
    Stats::onEvent("Daily_task_show");
    // Stores the low 32 bits of the time in an int, so a time of 2^31 or more comes out negative
    // and has to be read back through uint32_t.
    Settings::set(Settings::kLastViewDailyTask, static_cast<int>(static_cast<uint32_t>(engine::wallclock::now())));
}

void DailyTaskDialog::reloadListView() {
    engine::ui::ListView* list = taskList(content);
    if (list == nullptr) {
        engine::logAt(engine::LogLevel::Error, "DailyTaskDialog: the layout has no list view \"list_tasks\"");
        return;
    }
    list->setScrollBarEnabled(false);
    // Makes a reload replace the rows instead of adding a second set.
    list->removeAllItems();
    for (Task* task : DailyTaskManager::shared()->getTasks()) {
        auto* row = tessera::create<TaskCell>(task);
        if (row == nullptr) {
            engine::logAt(engine::LogLevel::Error, "DailyTaskDialog: no row for task %d; it is left out", task->index);
            continue;
        }
        // Claiming changes which task is the first unclaimed one and may finish the last, so both
        // the scroll position and the caption are renewed. The captured list is the one that holds
        // the row.
        row->setClaimCallback([this, list] {
            list->scrollToItem(DailyTaskManager::shared()->getFrontUnclaimedIndex(), kRowCorner, kRowCorner,
                               kScrollTime);
            updateTime();
        });
        list->pushBackCustomItem(row);
    }
    // The rows are laid out before the jump, which depends on their positions.
    list->doLayout();
    list->jumpToItem(DailyTaskManager::shared()->getFrontUnclaimedIndex(), kRowCorner, kRowCorner);
}

void DailyTaskDialog::updateTime() {
    // Called again after each claim; removing the old tick first keeps a single one under this
    // key. The direct update(0) fills in the time without waiting a second for the first tick.
    unschedule(kTimeKey);
    schedule([this](float dt) { update(dt); }, kTick, kTimeKey);
    update(0);
    if (auto* caption = tessera::findChildById<engine::Label>(content, "time_desc")) {
        caption->setString(tessera::L_STR(
            DailyTaskManager::shared()->isAllTaskFinished() ? "Next Daily Task Releases in" : "Time Left"));
    }
}

// Reads the remaining time afresh instead of subtracting dt, so late ticks add no error.
void DailyTaskDialog::update(float /*dt*/) {
    if (m_time != nullptr) {
        m_time->setString(tessera::formatDuration(tessera::getRemainTimeToday()));
    }
}

// Sets fixed sizes, so it can be repeated and also undoes showAllowTrackingContent(). A 60 by 60
// button with a centred anchor lands at 658 - 24 - 30 = 604 and 760 - 14 - 30 = 716.
void DailyTaskDialog::restoreContent() {
    if (content == nullptr) {
        return;
    }
    content->setContentSize(kContentSize);
    if (auto* close = tessera::findChildById<engine::Node>(content, "btn_close")) {
        const engine::Size size = close->getContentSize() * close->getScaleX();
        const engine::Vec2 anchor = close->getAnchorPoint();
        close->setPosition({kContentSize.width - kCloseRight - size.width * (1 - anchor.x),
                            kContentSize.height - kCloseTop - size.height * (1 - anchor.y)});
    }
    if (auto* list = taskList(content)) {
        list->setContentSize(kListSize);
    }
}

// Works from the current sizes, so every call adds to the last; restoreContent() belongs between
// two calls. From the restored state the height goes from 760 to 888 and the list from 510 to 436,
// while the close button rises by 128 to keep its distance from the top edge.
void DailyTaskDialog::showAllowTrackingContent() {
    if (content == nullptr) {
        return;
    }
    const engine::Size size = content->getContentSize();
    content->setContentSize({size.width, size.height + kTrackingRoom});
    if (auto* close = tessera::findChildById<engine::Node>(content, "btn_close")) {
        close->setPositionY(close->getPositionY() + kTrackingRoom);
    }
    if (auto* list = taskList(content)) {
        const engine::Size listSize = list->getContentSize();
        list->setContentSize({listSize.width, listSize.height - kTrackingListCut});
    }
}
