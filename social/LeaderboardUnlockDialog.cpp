/*
 * Shows a notice built from its own layout without skin data, with one button that dismisses it.
 * It fades in over a backdrop but leaves at once.
 */
#include "social/LeaderboardUnlockDialog.h"

#include "engine/base/Log.h"

#include "framework/layout/CustomNodeMaker.h"

#include "social/detail/AccountDialogs.h"
#include "social/detail/LeaderboardParts.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kWho = "LeaderboardUnlockDialog";
// Out of 255, so the backdrop is 60% opaque.
constexpr uint8_t kBackdropOpacity = 153;

} // namespace

void LeaderboardUnlockDialog::makeContent() {
    content =
        tessera::makeNodeWithXml(nullptr, "layout/leaderboard/leaderboard_unlock_dialog.xml", nlohmann::json::object());
    // Without a layout there is no button to bind, so the failure is logged and content stays
    // null.
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "%s: layout/leaderboard/leaderboard_unlock_dialog.xml makes no node",
                      kWho);
        return;
    }
    social::detail::bindButton(kWho, content, "btn_confirm", [this] { dismiss(); });
}

void LeaderboardUnlockDialog::showEnterAnimation(float delay) {
    social::detail::fadeInNotice(this, content, delay, kBackdropOpacity);
}

// Replaces the base exit animation: the dialog leaves its parent in the same call.
void LeaderboardUnlockDialog::showExitAnimation() {
    removeFromParent();
}
