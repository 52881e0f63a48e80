#pragma once

#include "framework/scene/DialogBase.h"

#include "social/AccountStore.h"

/// Offers the sign-in buttons and waits for the account store's answer, then hands over to the success or
/// error notice.
///
/// Not built in this version: init logs and fails, so show<> and create<> give null and nothing opens.
class SignInDialog : public tessera::DialogBase, public AccountListener {
public:
    using tessera::DialogBase::init;
    /// False in this version.
    bool init(float delay) override;
    void makeContent() override;
    void onAccountChanged() override;
};
