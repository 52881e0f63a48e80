#pragma once

#include "framework/scene/DialogBase.h"

/// Asks the player to update the app: "btn_update" closes the prompt and opens the store page; "btn_close"
/// closes it. Each step is an analytics event. Main thread only.
class DialogPushNotification : public tessera::DialogBase {
public:
    void makeContent() override;
};
