#include "shell/AboutDialog.h"

#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

#include "framework/i18n/Localization.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/LegalLinks.h"
#include "framework/widgets/FlatButton.h"
#include "services/net/NetworkUtils.h"

#include "analytics/Stats.h"
#include "bridge/Maple.h"
#include "shell/DeleteDataDialog.h"
#include "shell/LoadingLayer.h"
#include "shell/MoreGameProduct.h"
#include "shell/Restart.h"
#include "shell/detail/DialogLayout.h"
#include "shell/detail/PageHeights.h"
#include "shell/detail/ProductButtons.h"
#include "social/AccountStore.h"

#include <nlohmann/json.hpp>

#include <string>

namespace {

constexpr const char* kLayout = "layout/settings/about_dialog.xml";

/// A DELETE is usually answered with no body at all; any other body must be JSON: a portal or proxy answering
/// 200 with its own page has deleted nothing.
bool isDeletionAnswer(const std::string& body) {
    if (body.find_first_not_of(" \t\r\n") == std::string::npos) {
        return true;
    }
    return !nlohmann::json::parse(body, nullptr, false).is_discarded();
}

/// Runs when the server has answered the deletion; holds nothing of the page, which may be gone by then.
void onDeletionReply(bool ok, const std::string& body) {
    LoadingLayer::dismiss();
    if (!ok || !isDeletionAnswer(body)) {
        engine::logAt(engine::LogLevel::Warning, "AboutDialog: the server did not delete the account; nothing changed");
        return;
    }
    AccountStore::shared()->signOut();
    restartFromSplash();
}

} // namespace

void AboutDialog::makeContent() {
    bgOpacity = 178;
    setName("about_dialog");
    content = tessera::makeNodeWithXml(nullptr, kLayout, shell_detail::skinnedPageParams());
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "AboutDialog: '%s' builds nothing; the page is empty", kLayout);
        return;
    }
    using shell_detail::bindButton;
    bindButton(content, "btn_back", [this] { dismiss(); });
    for (const kMoreGameProductType type : {6, 0, 5, 2, 4, 1}) {
        tessera::FlatButton* button =
            shell_detail::bindProductButton(content, type, "Recommend_setting_click_", "quillset_setting");
        const ProductLook* look = getMoreGameProductLook(type);
        if (type == 6 && button != nullptr && look != nullptr && !look->androidIcon.empty()) {
            button->setIcon(look->androidIcon, "");
        }
    }
    bindButton(content, "btn_policy", [] { maple::openLink(tessera::kPrivacyUrl); });
    bindButton(content, "btn_terms", [] { maple::openLink(tessera::kTermsUrl); });
    bindButton(content, "btn_gdpr", [] {
        Stats::onEvent("GDPR_personalized_settings_dialog_show");
        maple::showGdprDialog(true);
    });
    bindButton(content, "btn_delete_data", [this] { startDeletion(); });

    if (auto* version = tessera::findChildById<engine::Label>(content, "info_version")) {
        version->setString(tessera::L_STR("Version ") + maple::getVersion());
    }
    if (auto* list = tessera::findChildById<engine::ui::ListView>(content, "list_view")) {
        list->setBounceEnabled(true);
        list->setScrollBarOpacity(102);
    }
    Stats::onEvent("Recommend_setting_show");
    removeGdprBtnIfNeed();
}

void AboutDialog::removeGdprBtnIfNeed() {
    if (content == nullptr || maple::isSubjectToGDPR()) {
        return;
    }
    auto* list = tessera::findChildById<engine::ui::ListView>(content, "list_view");
    auto* row = tessera::findChildById<engine::ui::Widget>(content, "btn_gdpr");
    if (list != nullptr && row != nullptr && list->getIndex(row) >= 0) {
        list->removeItem(list->getIndex(row));
    }
    if (auto* line = tessera::findChildById<engine::Node>(content, "trems_line")) {
        line->removeFromParent();
    }
}

void AboutDialog::startDeletion() {
    auto* warning = tessera::show<DeleteDataDialog>(DeleteDataDialog::kWarningPage);
    if (warning == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "AboutDialog: the deletion question did not open");
        return;
    }
    warning->setCallback([](int result) {
        if (result != 0) {
            return;
        }
        // The session token goes with the request's standard headers, which never log it.
        tessera::NetworkUtils::DELETE("user", [](bool ok, const std::string& body) { onDeletionReply(ok, body); });
        LoadingLayer::show();
    });
}

void AboutDialog::showEnterAnimation(float delay) {
    if (content != nullptr) {
        const engine::Vec2 place = content->getPosition();
        content->stopAllActions();
        content->setPosition(place + engine::Vec2(kSlideDistance, 0));
        content->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay),
            engine::ActionEase::create(engine::MoveBy::create(kEnterSeconds, engine::Vec2(-kSlideDistance, 0)),
                                       engine::ActionEase::Curve::CubicOut)));
    }
    stopAllActions();
    setOpacity(0);
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::FadeTo::create(kBackdropSeconds, bgOpacity)));
}

void AboutDialog::showExitAnimation() {
    if (content != nullptr) {
        content->stopAllActions();
        content->runAction(engine::MoveBy::create(kExitSeconds, engine::Vec2(kSlideDistance, 0)));
    }
    stopAllActions();
    runAction(engine::Sequence::create(engine::FadeOut::create(kExitSeconds), engine::RemoveSelf::create(true)));
}
