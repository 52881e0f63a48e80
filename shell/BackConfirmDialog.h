#pragma once

#include "framework/scene/DialogBase.h"

#include <string>

/// Asks whether to leave (the game, home, a replay): "btn_yes" reports 0 and closes; "btn_cancel" and the
/// back key close without a result. Shown with tessera::show<BackConfirmDialog>(text). Main thread only.
class BackConfirmDialog : public tessera::DialogBase {
public:
    using tessera::DialogBase::init;
    /// `message` is shown as given: callers pass text that is already localised.
    virtual bool init(const std::string& message);
    void makeContent() override;

private:
    std::string m_message;
};
