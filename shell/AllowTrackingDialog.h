#pragma once

#include "framework/scene/DialogBase.h"

/// Explains why the game asks for ad tracking and sends the player to the system's tracking settings:
/// "btn_ok" records the pending request ("have_allow_tracking_task"), opens the settings and stays open;
/// "btn_close" reports 0 and closes. Main thread only.
class AllowTrackingDialog : public tessera::DialogBase {
public:
    void makeContent() override;
};
