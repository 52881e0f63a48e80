/*
 * Builds the leaderboard screen and keeps the player's own row in step with the board being shown.
 * makeContent sizes the layout to the space the banner leaves, then creates both boards up front;
 * switching tabs changes visibility and rebinds the row, without asking for a load. Board results
 * arrive through onLoadRankUsersFinished, which refreshes the row and an open hint. A profile
 * change takes the opposite path, from the editor's callback through reloadAfterProfile to forced
 * loads on both boards. Callbacks handed to the hint and the editor test m_alive before touching
 * the dialog.
 */
#include "social/LeaderboardDialog.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/XmlAction.h"
#include "framework/i18n/Localization.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/DeviceHelpers.h"
#include "framework/widgets/FlatButton.h"

#include "analytics/Stats.h"
#include "bridge/AdManager.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "shell/Settings.h"
#include "social/AccountStore.h"
#include "social/Avatar.h"
#include "social/LeaderboardHintDialog.h"
#include "social/LeaderboardTags.h"
#include "social/UserProfileDialog.h"
#include "social/detail/LeaderboardParts.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

const char* const kLoadingName = "loading";

} // namespace

void LeaderboardDialog::onEnter() {
    DialogBase::onEnter();
    // Remembered so that onExit hides the banner only when this dialog brought it up; a banner
    // that was there before stays.
    m_bannerWasShowing = AdManager::shared()->isBannerShowing();
    if (!m_bannerWasShowing) {
        AdManager::shared()->showBanner();
    }
}

void LeaderboardDialog::onExit() {
    if (!m_bannerWasShowing) {
        AdManager::shared()->hideBanner();
    }
    DialogBase::onExit();
}

void LeaderboardDialog::makeContent() {
    Skin* skin = SkinManager::shared()->getActiveSkin();
    nlohmann::json params = skin != nullptr ? skin->getConfig() : nlohmann::json::object();
    const engine::Rect& safe = tessera::getSafeAreaRect();
    float top = safe.getMaxY();
    float bottom = safe.getMinY();
    if (isBannerOnTop()) {
        top -= getBannerAdHeight();
    } else {
        bottom += getBannerAdHeight();
    }
    // The layout takes its height as text. With a safe area from 0 to 1920 and a 150 high banner
    // at the bottom, bottom is 150 and the value is 1920 - 460 - 150 = 1310, written as
    // "1310.000000".
    char height[32];
    std::snprintf(height, sizeof height, "%f", static_cast<double>(top - 460 - bottom));
    params["bgHeight"] = height;
    content = tessera::makeNodeWithXml(nullptr, "layout/leaderboard/leaderboard_dialog.xml", params);
    // Without a layout, m_self and both views stay null, and the methods that use them check for
    // that.
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error,
                      "LeaderboardDialog: layout/leaderboard/leaderboard_dialog.xml makes no node");
        return;
    }
    if (auto* back = tessera::findChildById<tessera::FlatButton>(content, "btn_back")) {
        back->setCallBack([this] { dismiss(); });
    }
    m_self = tessera::findChildById<engine::Node>(content, "btn_self");
    if (auto* self = dynamic_cast<tessera::FlatButton*>(m_self)) {
        self->setCallBack([this] {
            openProfileEditor();
            Stats::onEvent("Leaderboard_profile_click");
        });
    }
    updateSelfInfo();

    m_tags = tessera::make<LeaderboardTags>(content);
    if (m_tags != nullptr) {
        m_tags->setName("tags");
        m_tags->setAnchorPoint({0.5f, 0.5f});
        m_tags->setPosition(content->getContentSize().width / 2, top - 230);
        m_tags->callback = [this](int index) { switchToLeaderboard(index); };
    }
    for (int i = 0; i < 2; ++i) {
        contents[i] = tessera::make<LeaderboardContent>(nullptr, static_cast<LeaderboardManager::Type>(i));
        if (contents[i] == nullptr) {
            continue;
        }
        contents[i]->setName(i == 0 ? "board_0" : "board_1");
        content->addChild(contents[i], 1);
        contents[i]->owner = this;
        contents[i]->setVisible(i == 0);
    }
    current = 0;
    updateSelfInfo();
    Stats::onEvent("Leaderboard_show");
}

void LeaderboardDialog::switchToLeaderboard(int index) {
    // Anything but 1 counts as 0, so current stays a valid index into contents.
    current = index == 1 ? 1 : 0;
    for (int i = 0; i < 2; ++i) {
        if (contents[i] != nullptr) {
            contents[i]->setVisible(i == current);
        }
    }
    updateSelfInfo();
}

void LeaderboardDialog::updateSelfInfo() {
    if (m_self == nullptr) {
        return;
    }
    social::detail::OwnRowNodes row;
    row.rankIcon = tessera::findChildById<engine::Sprite>(m_self, "ic_ranking");
    row.rankNumber = tessera::findChildById<engine::Label>(m_self, "lb_ranking");
    row.avatar = tessera::findChildById<Avatar>(m_self, "avatar");
    row.pencil = tessera::findChildById<engine::Sprite>(m_self, "pencil");
    row.name = tessera::findChildById<engine::Label>(m_self, "name");
    row.score = tessera::findChildById<engine::Label>(m_self, "cell_score");
    row.boardName = tessera::findChildById<engine::Label>(content, "cell_label");
    const auto shown = social::detail::bindOwnRow(row, static_cast<LeaderboardManager::Type>(current));
    // An unknown rank starts the spinner and any other outcome fades it out, so calling this again
    // after a load is what ends the waiting state.
    loadingAnimation(shown == social::detail::OwnRank::Unknown);
}

void LeaderboardDialog::openProfileEditor() {
    auto* editor = tessera::show<UserProfileDialog>();
    if (editor == nullptr) {
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    editor->setCallback([this, alive](int result) {
        if (!alive.expired() && result == 1) {
            reloadAfterProfile();
        }
    });
}

// The row is redrawn at once from what is known now, and again through onLoadRankUsersFinished as
// the forced loads succeed. The hidden board reloads too, since switching tabs does not ask for
// it.
void LeaderboardDialog::reloadAfterProfile() {
    updateSelfInfo();
    for (LeaderboardContent* view : contents) {
        if (view != nullptr) {
            view->reloadTopUser(true);
        }
    }
}

void LeaderboardDialog::loadingAnimation(bool on) {
    engine::Node* spinner = m_self != nullptr ? m_self->getChildByName(kLoadingName) : nullptr;
    if (on) {
        if (m_self == nullptr || spinner != nullptr) {
            return;
        }
        auto* sprite = engine::Sprite::createWithFrameOrFile("rank/icon_loading.png");
        if (sprite == nullptr) {
            return;
        }
        sprite->setName(kLoadingName);
        m_self->addChild(sprite);
        // Puts the sprite's left edge 50 from the row's left side whatever its anchor: width 80,
        // scale 1 and anchor 0.5 give x = 40 + 50 = 90.
        sprite->setPosition(sprite->getAnchorPoint().x * sprite->getContentSize().width * sprite->getScaleX() + 50,
                            m_self->getContentSize().height / 2);
        tessera::runActionWithXml(sprite, "anim/rank_loading", tessera::ActionCallbacks{});
        return;
    }
    if (spinner != nullptr) {
        // Comes before the fade, which it would otherwise cancel as well.
        spinner->stopAllActions();
        // Renamed at once, so a new spinner can come while this one fades.
        spinner->setName("");
        spinner->runAction(engine::Sequence::create(engine::FadeOut::create(0.1f), engine::RemoveSelf::create()));
    }
}

void LeaderboardDialog::showEnterAnimation(float /*delay*/) {
    if (content != nullptr) {
        content->setVisible(true);
    }
    if (Settings::getBool(Settings::kFirstEnterLeaderBoard, true) && !AccountStore::shared()->hasName()) {
        // Deferred to the scheduler, so the hint opens after this call has returned rather than
        // inside it.
        scheduleOnce([this](float) { showFirstVisitHint(); }, 0, "showEdit");
    }
}

void LeaderboardDialog::showFirstVisitHint() {
    // Stored before the hint is made, so the visit counts as used even if the hint cannot be
    // shown.
    Settings::set(Settings::kFirstEnterLeaderBoard, false);
    m_hint = tessera::show<LeaderboardHintDialog>(0.0f);
    if (m_hint == nullptr) {
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    // Whichever way the hint goes (its buttons, or its scene going), the dialog forgets it.
    m_hint->setOnExitCallback([this, alive] {
        if (!alive.expired()) {
            m_hint = nullptr;
        }
    });
    m_hint->setCallback([this, alive](int result) {
        if (alive.expired()) {
            return;
        }
        // The hint reports before it dismisses itself, so it is still in the scene here; clearing
        // the pointer now stops later board results from reaching it.
        m_hint = nullptr;
        if (result != LeaderboardHintDialog::kResultOwnRow) {
            return;
        }
        // Unlike openProfileEditor, this path reloads however the editor was left, without looking
        // at its result.
        auto* editor = tessera::show<UserProfileDialog>();
        if (editor == nullptr) {
            return;
        }
        // The editor also leaves when its scene goes; a leaderboard going with it reloads nothing.
        editor->setOnExitCallback([this, alive] {
            if (!alive.expired() && isRunning()) {
                reloadAfterProfile();
            }
        });
    });
}

void LeaderboardDialog::showExitAnimation() {
    // Detached first, so a load that finishes during or after the removal does not report to a
    // dialog on its way out.
    for (LeaderboardContent* view : contents) {
        if (view != nullptr) {
            view->owner = nullptr;
        }
    }
    removeFromParent();
}

void LeaderboardDialog::onLoadRankUsersFinished(bool ok) {
    if (!ok) {
        return;
    }
    updateSelfInfo();
    if (m_hint != nullptr) {
        m_hint->updateSelfInfo();
    }
}
