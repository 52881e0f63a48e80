#pragma once

#include "framework/scene/DialogBase.h"

#include "social/AccountStore.h"

/// Offers the sign-in buttons and waits for the account store's answer, then hands over to the success or
/// error notice and closes. Listens to the store only while it is in the scene; an answer that comes after
/// the player closed it shows nothing.
class SignInDialog : public tessera::DialogBase, public AccountListener {
public:
    using tessera::DialogBase::init;
    bool init(float delay) override;
    void makeContent() override;
    void onAccountChanged() override;

    void onEnter() override;
    void onExit() override;
};
