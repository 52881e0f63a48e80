#pragma once

#include "framework/scene/DialogBase.h"

/// Asks before signing out; on confirmation signs out, wipes local progress and restarts at the splash. The
/// dialog then goes with the old scene.
class SignOutDialog : public tessera::DialogBase {
public:
    using tessera::DialogBase::init;
    bool init(float delay) override;
    void makeContent() override;
};
