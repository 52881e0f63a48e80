/*
 * Offers sign-in and closes once the account store answers. The sign-in buttons only start a
 * request and leave the dialog open; the answer comes through onAccountChanged, which picks the
 * notice to show. Entering and leaving the scene start and stop the listening.
 */
#include "social/SignInDialog.h"

#include "engine/scene/Director.h"

#include "framework/scene/NodeTemplates.h"

#include "analytics/Stats.h"
#include "social/SignErrorDialog.h"
#include "social/SignSuccessDialog.h"
#include "social/detail/AccountDialogs.h"

#include <nlohmann/json.hpp>

namespace {
constexpr const char* kWho = "SignInDialog";
}

bool SignInDialog::init(float delay) {
    return DialogBase::init(delay);
}

void SignInDialog::makeContent() {
    content = social::detail::makeSkinnedLayout(kWho, "layout/sign/sign_in_dialog.xml", {{"height", "885"}});
    if (content == nullptr) {
        return;
    }
    social::detail::bindButton(kWho, content, "btn_close", [this] {
        Stats::onEvent("Sign_in_page_close");
        dismiss();
    });
    social::detail::bindButton(kWho, content, "btn_sign_fb", [] {
        Stats::onEvent("Sign_in_click_facebook");
        AccountStore::shared()->signInFaceBook();
    });
    social::detail::bindButton(kWho, content, "btn_sign_google", [] {
        AccountStore::shared()->signInGoogle();
        Stats::onEvent("Sign_in_google_click");
    });
    social::detail::removeAppleButton(content);
    social::detail::placeUnderIcon(content, "label_desc", "node_icon");
    Stats::onEvent("Sign_in_page_show");
}

// The store passes no result, so the account itself tells: still a guest means the sign-in failed.
void SignInDialog::onAccountChanged() {
    // Closed by the player while the answer was under way: the answer shows nothing.
    if (dismissed) {
        return;
    }
    // A notice needs a running scene; without one it is skipped, but the dialog still closes.
    if (engine::Director::shared()->getRunningScene() != nullptr) {
        if (AccountStore::shared()->isGuest()) {
            (void)tessera::show<SignErrorDialog>();
        } else {
            (void)tessera::show<SignSuccessDialog>();
        }
    }
    dismiss();
}

void SignInDialog::onEnter() {
    DialogBase::onEnter();
    AccountStore::shared()->addListener(this);
}

// Mirrors onEnter in reverse: listening ends before the base class handles the exit.
void SignInDialog::onExit() {
    AccountStore::shared()->removeListener(this);
    DialogBase::onExit();
}
