#pragma once

#include "framework/scene/DialogBase.h"

#include "social/AccountStore.h"

#include <memory>

/// Invites a guest who has played a while to bind the account, at levels chosen by the remote text
/// "login_guide", at most three times per installation. On the store's answer it shows the error notice
/// (and stays open under it) or the success notice (and closes when that notice goes). Nothing in the game
/// opens it yet.
class LoginGuideDialog : public tessera::DialogBase, public AccountListener {
public:
    /// Whether the guide is due now; a true answer counts as one showing.
    static bool isReady();

    void makeContent() override;
    void onAccountChanged() override;

    void onEnter() override;
    void onExit() override;

private:
    // Expires with the guide: the success notice's exit callback may run after the guide has gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
