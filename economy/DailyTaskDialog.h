#pragma once

#include "framework/scene/DialogBase.h"

namespace engine {
class Label;
}

/// The day's six tasks, one row each with its reward, progress and claim button, and the time left in the set.
/// Opened by the menu; reports 0 when closed. Main thread only.
class DailyTaskDialog : public tessera::DialogBase {
public:
    /// Always false: nothing opens the dialog by itself.
    static bool isReady();

    using tessera::DialogBase::init;
    /// Deals a new set first when the day changed, then builds the content.
    bool init() override;
    void makeContent() override;
    /// Shows the time left until the next local midnight.
    void update(float dt) override;

    /// One row per task of the day; the list starts at the first unclaimed row.
    void reloadListView();
    /// Restarts the once-a-second countdown and sets its caption.
    void updateTime();
    /// The frame without the tracking row: 658 x 760, the list 592 x 510.
    void restoreContent();
    /// Makes room for the tracking row: 128 taller, the list 74 shorter.
    void showAllowTrackingContent();

private:
    /// Owned by the content.
    engine::Label* m_time = nullptr;
};
