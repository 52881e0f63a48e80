#pragma once

#include "framework/scene/DialogBase.h"

namespace engine {
class Label;
}

/// The day's six tasks, one row each with its reward, progress and claim button, and the time left in the set.
///
/// Not built in this version: init logs and fails, so show<> and create<> give null and nothing opens.
class DailyTaskDialog : public tessera::DialogBase {
public:
    /// Always false.
    static bool isReady();

    using tessera::DialogBase::init;
    /// False in this version.
    bool init() override;
    void makeContent() override;
    void update(float dt) override;

    void reloadListView();
    void updateTime();
    void restoreContent();
    void showAllowTrackingContent();

private:
    /// Owned by the content.
    engine::Label* m_time = nullptr;
};
