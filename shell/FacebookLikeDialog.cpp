#include "shell/FacebookLikeDialog.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/text/RichText.h"

#include "framework/i18n/Localization.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include "analytics/Stats.h"
#include "economy/SkinManager.h"
#include "shell/Settings.h"
#include "shell/detail/LocalDay.h"
#include "shell/detail/SocialDialogs.h"
#include "social/SNSHelper.h"

bool FacebookLikeDialog::isReady() {
    if (Settings::getBool(Settings::kFBLikeShow, false)) {
        return false;
    }
    const std::time_t firstLaunch = shell::detail::fromSetting32(Settings::getInt(Settings::kFirstLaunchTime, 0));
    return shell::detail::localDayNumber(firstLaunch) != shell::detail::localDayNumber(engine::wallclock::now());
}

bool FacebookLikeDialog::init(bool automatic) {
    m_automatic = automatic;
    return DialogBase::init(0.0f);
}

void FacebookLikeDialog::makeContent() {
    bgOpacity = 178;
    content = tessera::makeNodeWithXml(nullptr, "layout/common/fb_like_dialog.xml", activeSkinOrEmpty().getConfig());
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "FacebookLikeDialog: layout/common/fb_like_dialog.xml makes no node");
    }
    if (auto* close = tessera::findChildById<tessera::FlatButton>(content, "btn_close")) {
        close->setCallBack([this] { dismiss(); });
    }
    if (auto* button = tessera::findChildById<tessera::FlatButton>(content, "btn_like")) {
        button->setCallBack([this] { like(); });
    }
    if (auto* desc = tessera::findChildById<engine::RichText>(content, "desc")) {
        desc->setHorizontalAlignment(engine::RichText::HorizontalAlignment::Left);
    }
    refreshChest();
    Settings::set(Settings::kFirstFBShow, false);
    Settings::set(Settings::kFBLikeShow, true);
}

void FacebookLikeDialog::refreshChest() {
    shell::detail::refreshChest(tessera::findChildById<tessera::FlatButton>(content, "btn_like"),
                                Settings::getBool(Settings::kFirstFBLike, true));
}

void FacebookLikeDialog::like() {
    Stats::onEvent(m_automatic ? "FB_like_toast_click" : "FB_like_click");
    SNSHelper::openFacebookPage();
    if (Settings::getBool(Settings::kFirstFBLike, true)) {
        // The reward is spent when the player claims it, not here.
        (void)shell::detail::openRewardDialog(tessera::L_STR("Thanks for liking us!"), Settings::kFirstFBLike);
    }
    dismiss();
}
