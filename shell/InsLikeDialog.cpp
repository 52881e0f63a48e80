/*
 * Builds the invitation to follow the Instagram account and handles its two buttons. Opening it
 * clears the home badge flag, while the separate reward flag decides whether the chest is shown
 * and whether following opens the reward dialog.
 */
#include "shell/InsLikeDialog.h"

#include "engine/base/Log.h"
#include "engine/text/RichText.h"

#include "framework/i18n/Localization.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include "economy/SkinManager.h"
#include "shell/Settings.h"
#include "shell/detail/SocialDialogs.h"
#include "social/SNSHelper.h"

bool InsLikeDialog::isReady() {
    return false;
}

void InsLikeDialog::makeContent() {
    bgOpacity = 178;
    content = tessera::makeNodeWithXml(nullptr, "layout/common/ins_like_dialog.xml", activeSkinOrEmpty().getConfig());
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "InsLikeDialog: layout/common/ins_like_dialog.xml makes no node");
    }
    if (auto* close = tessera::findChildById<tessera::FlatButton>(content, "btn_close")) {
        close->setCallBack([this] { dismiss(); });
    }
    if (auto* button = tessera::findChildById<tessera::FlatButton>(content, "btn_follow")) {
        button->setCallBack([this] { follow(); });
    }
    if (auto* desc = tessera::findChildById<engine::RichText>(content, "desc")) {
        desc->setHorizontalAlignment(engine::RichText::HorizontalAlignment::Left);
    }
    refreshChest();
    // Seeing the dialog is enough to clear the badge; kFirstInsFollow stays untouched, so the
    // reward remains due if the player just closes it.
    Settings::set(Settings::kFirstInsShow, false);
}

// Reads the flag at each call, so calling it again after a claim brings the chest up to date.
void InsLikeDialog::refreshChest() {
    shell::detail::refreshChest(tessera::findChildById<tessera::FlatButton>(content, "btn_follow"),
                                Settings::getBool(Settings::kFirstInsFollow, true));
}

void InsLikeDialog::follow() {
    SNSHelper::openInstagram();
    // A reward only while it is due; spent when the player claims it, not here.
    if (Settings::getBool(Settings::kFirstInsFollow, true)) {
        (void)shell::detail::openRewardDialog(tessera::L_STR("Thanks for following us!"), Settings::kFirstInsFollow);
    }
    // Closes in either case, whether or not a reward was opened.
    dismiss();
}
