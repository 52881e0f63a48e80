/*
 * Asks for confirmation before signing out. Two buttons merely close the dialog, and the third
 * signs out and restarts the game.
 */
#include "social/SignOutDialog.h"

#include "analytics/Stats.h"
#include "shell/Restart.h"
#include "social/AccountStore.h"
#include "social/detail/AccountDialogs.h"

#include <nlohmann/json.hpp>

namespace {
constexpr const char* kWho = "SignOutDialog";
}

bool SignOutDialog::init(float delay) {
    return DialogBase::init(delay);
}

void SignOutDialog::makeContent() {
    content = social::detail::makeSkinnedLayout(kWho, "layout/sign/sign_out_dialog.xml", nlohmann::json::object());
    if (content == nullptr) {
        return;
    }
    // Shared by both closing buttons, so they log the same event.
    const auto close = [this] {
        Stats::onEvent("Sign_out_page_close");
        dismiss();
    };
    social::detail::bindButton(kWho, content, "btn_close", close);
    social::detail::bindButton(kWho, content, "btn_later", close);
    // Signs out before restarting, so the splash starts with the sign-out already requested. No
    // dismiss is called here, as the restart ends this scene.
    social::detail::bindButton(kWho, content, "btn_sign_out", [] {
        Stats::onEvent("Sign_out_click");
        AccountStore::shared()->signOut();
        restartFromSplash();
    });
    social::detail::placeUnderIcon(content, "label_desc", "node_icon");
    Stats::onEvent("Sign_out_page_show");
}
