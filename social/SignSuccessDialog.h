#pragma once

#include "framework/scene/DialogBase.h"

/// Confirms a sign-in; its OK rebuilds the running page from its own state, so that it shows the progress
/// just downloaded for the account. A page that cannot be rebuilt stays as it is.
class SignSuccessDialog : public tessera::DialogBase {
public:
    void makeContent() override;
};
