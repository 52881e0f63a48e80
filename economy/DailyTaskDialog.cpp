#include "economy/DailyTaskDialog.h"

#include "engine/base/Log.h"

bool DailyTaskDialog::isReady() {
    return false;
}

bool DailyTaskDialog::init() {
    engine::logAt(engine::LogLevel::Warning,
                  "DailyTaskDialog: the daily tasks are not in this build; it opens nothing");
    return false;
}

void DailyTaskDialog::makeContent() {}
void DailyTaskDialog::update(float /*dt*/) {}
void DailyTaskDialog::reloadListView() {}
void DailyTaskDialog::updateTime() {}
void DailyTaskDialog::restoreContent() {}
void DailyTaskDialog::showAllowTrackingContent() {}
