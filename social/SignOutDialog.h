#pragma once

#include "framework/scene/DialogBase.h"

/// Asks before signing out; on confirmation signs out, wipes local progress and restarts at the splash.
///
/// Not built in this version: init logs and fails, so show<> and create<> give null and nothing opens.
class SignOutDialog : public tessera::DialogBase {
public:
    using tessera::DialogBase::init;
    /// False in this version.
    bool init(float delay) override;
    void makeContent() override;
};
