#pragma once

#include "framework/scene/DialogBase.h"

/// Tells the player that a permission is missing: "btn_setting" opens the app's page in the system settings
/// and closes the prompt; "btn_close" closes it. No result. Main thread only.
class OpenSystemSettingDialog : public tessera::DialogBase {
public:
    using tessera::DialogBase::init;
    bool init() override;
    void makeContent() override;
};
