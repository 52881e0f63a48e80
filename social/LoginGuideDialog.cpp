/*
 * Decides when a guest is due an invitation to sign in, and runs that invitation. isReady weighs
 * the account, the finished games, a remote list of levels and a stored count of showings. Once
 * open, the dialog listens to the account store; its sign-in buttons only start a request, and the
 * result arrives through onAccountChanged. A failure leaves the guide open, while a success closes
 * it after the success notice exits.
 */
#include "social/LoginGuideDialog.h"

#include "engine/scene/Director.h"
#include "engine/text/Label.h"

#include "framework/i18n/TextFormat.h"
#include "framework/scene/NodeTemplates.h"

#include "analytics/Stats.h"
#include "bridge/Maple.h"
#include "classic/LevelManager.h"
#include "shell/Settings.h"
#include "social/SignErrorDialog.h"
#include "social/SignSuccessDialog.h"
#include "social/detail/AccountDialogs.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kWho = "LoginGuideDialog";
constexpr int kMaxShowings = 3;
constexpr int kMinFinishedGames = 10;

/// The pieces of "a,b,c" that are whole integers (spaces around them allowed); anything else is skipped.
std::vector<int> parseLevels(std::string_view text) {
    std::vector<int> levels;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view piece = text.substr(start, end - start);
        while (!piece.empty() && piece.front() == ' ') {
            piece.remove_prefix(1);
        }
        while (!piece.empty() && piece.back() == ' ') {
            piece.remove_suffix(1);
        }
        int value = 0;
        const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (!piece.empty() && ec == std::errc() && ptr == piece.data() + piece.size()) {
            levels.push_back(value);
        }
        // After the last piece this is size + 1, which ends the loop; a trailing comma merely adds
        // one empty piece, which is skipped.
        start = end + 1;
    }
    return levels;
}

} // namespace

// Has a side effect: each true answer stores one more showing, so call it only when the guide will
// really be opened. The refusals all return before the count is written and cost nothing.
bool LoginGuideDialog::isReady() {
    if (!AccountStore::shared()->isGuest()) {
        return false;
    }
    if (Settings::getInt(Settings::kFinishCount, 0) < kMinFinishedGames) {
        return false;
    }
    const std::string remote = maple::getStringConfig("login_guide");
    if (remote.empty()) {
        return false;
    }
    const std::vector<int> levels = parseLevels(remote);
    if (levels.empty()) {
        return false;
    }
    const int count = Settings::getInt(Settings::kLoginGuideShownCount, 0, 0, Settings::kCountMax);
    if (count >= kMaxShowings) {
        return false;
    }
    const int level = LevelManager::shared()->curLevel;
    // The stored count picks the next threshold. With levels 5, 12, 20 and one showing so far,
    // level 12 is due and level 11 is not. Past the last listed level the guide is due whatever
    // the count, so a list of just 20 can still show it again at 21. The size check keeps the
    // index inside a list shorter than the count.
    const bool due = level > levels.back() || (count >= 0 && static_cast<size_t>(count) < levels.size() &&
                                               level >= levels[static_cast<size_t>(count)]);
    if (!due) {
        return false;
    }
    Settings::set(Settings::kLoginGuideShownCount, count + 1);
    return true;
}

void LoginGuideDialog::makeContent() {
    bgOpacity = 226;
    content = social::detail::makeSkinnedLayout(kWho, "layout/sign/login_guide_dialog.xml", {{"height", "656"}});
    if (content == nullptr) {
        return;
    }
    if (auto* text = tessera::findChildById<engine::Label>(content, "text")) {
        text->setString(tessera::formatLocalized("LOGIN_GUIDE_DESC", {LevelManager::shared()->curLevel}));
    }
    social::detail::bindButton(kWho, content, "btn_close", [this] {
        Stats::onEvent("login_guide_page_close");
        dismiss();
    });
    social::detail::bindButton(kWho, content, "btn_sign_fb", [] {
        Stats::onEvent("Facebook_login_click");
        AccountStore::shared()->signInFaceBook();
    });
    social::detail::bindButton(kWho, content, "btn_sign_google", [] {
        AccountStore::shared()->signInGoogle();
        Stats::onEvent("google_login_click");
    });
    social::detail::removeAppleButton(content);
    Stats::onEvent("login_guide_page_show");
}

void LoginGuideDialog::onAccountChanged() {
    if (dismissed || engine::Director::shared()->getRunningScene() == nullptr) {
        return;
    }
    if (AccountStore::shared()->isGuest()) {
        // The guide stays beneath the notice, so that the player can try again.
        (void)tessera::show<SignErrorDialog>();
        return;
    }
    // When no notice could be made, the guide stays open.
    SignSuccessDialog* notice = tessera::show<SignSuccessDialog>();
    if (notice == nullptr) {
        return;
    }
    // The callback holds only a weak reference, so it does not prolong the guide's life. Testing
    // it first matters: isRunning may be called only while the guide still exists.
    std::weak_ptr<bool> alive = m_alive;
    notice->setOnExitCallback([this, alive] {
        // The guide may be gone, or leaving with its scene: then there is nothing to close.
        if (!alive.expired() && isRunning()) {
            dismiss();
        }
    });
}

// Listening starts on entering the scene and onExit ends it, so the store holds no pointer to a
// guide that has left.
void LoginGuideDialog::onEnter() {
    DialogBase::onEnter();
    AccountStore::shared()->addListener(this);
}

void LoginGuideDialog::onExit() {
    AccountStore::shared()->removeListener(this);
    DialogBase::onExit();
}
