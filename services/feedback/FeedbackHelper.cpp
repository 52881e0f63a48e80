/*
 * Supplies the feedback form with the game's layouts, topics, player facts and on-screen notices.
 * Facts are read from the managers and settings at each call, so a message describes the player's
 * state at the moment of sending. The form reads the layouts and topics while it is being built,
 * and the facts when a submission is put together. The text builders return finished strings that
 * the message takes over unchanged or, for the status, appends to its own prefix.
 */
#include "services/feedback/FeedbackHelper.h"

#include "engine/scene/Scene.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/Toast.h"
#include "services/feedback/FeedbackUrls.h"

#include "classic/LevelManager.h"
#include "classic/StateManager.h"
#include "economy/CoinManager.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "shell/LoadingLayer.h"
#include "shell/OpenSystemSettingDialog.h"
#include "shell/Settings.h"
#include "social/AccountStore.h"

namespace tessera {

// Returns the public field, so a configuration can change the limit by assigning it or by
// overriding this method.
int FeedbackHelperBase::getMaxAttachedPictureCount() {
    return maxAttachedPictureCount;
}

} // namespace tessera

namespace {

/// Toasts stand this far above their usual place, clear of the form's keyboard.
const engine::Vec2 kToastOffset(0, 240);

// A key that was never written reads as "0", so the property strings keep all their names.
std::string setting(const char* key) {
    return std::to_string(Settings::getInt(key, 0));
}

} // namespace

// The function-local static creates the object on the first call and later calls return the same
// one. It is deliberately not deleted: dialogs keep bare pointers to it.
FeedbackHelper* FeedbackHelper::shared() {
    static auto* helper = new FeedbackHelper();
    return helper;
}

std::string FeedbackHelper::getAddPictureButtonXml() {
    return "layout/common/feedback_add_picture_btn.xml";
}

// 178 out of a byte's maximum of 255 is about 70 percent.
uint8_t FeedbackHelper::getBgOpacity() {
    return 178;
}

std::string FeedbackHelper::getDialogXml() {
    return "layout/common/feedback_dialog.xml";
}

std::string FeedbackHelper::getDialogItemXml() {
    return "layout/common/feedback_item.xml";
}

// Built by walking getOptions, so index i names the same topic in both lists; makeContent pairs
// them by index.
std::vector<std::string> FeedbackHelper::getLSTROptions() {
    std::vector<std::string> labels;
    for (const std::string& key : getOptions()) {
        labels.push_back(tessera::L_STR(key));
    }
    return labels;
}

// Static because callers receive a reference that has to outlive the call. Each text is both the
// answer sent in the message and the key for its label, so rewording one affects both.
const std::vector<std::string>& FeedbackHelper::getOptions() {
    static const std::vector<std::string> topics = {"About Ads", "Crash/Freeze/Bugs", "Use of coins", "Others"};
    return topics;
}

std::string FeedbackHelper::getPictureItemXml() {
    return "layout/common/feedback_picture_item.xml";
}

std::string FeedbackHelper::getOtherInfor() {
    const CoinManager* coins = CoinManager::shared();
    const Skin* skin = SkinManager::shared()->getActiveSkin();
    return "Level: " + std::to_string(LevelManager::shared()->curLevel) +
           "\nBest Score: " + std::to_string(StateManager::shared()->getBestOfAll()) +
           "\nCoins: " + std::to_string(coins->getCount(kCoins)) +
           "\nPiggy Bank Coins:" + std::to_string(coins->getBankCoins()) +
           "\nRotate: " + std::to_string(coins->getCount(kRotate)) +
           "\nSkin: " + (skin != nullptr ? skin->getString("name") : std::string());
}

// The message still carries its "value" field, as an empty string.
std::string FeedbackHelper::getValueProperties() {
    return "";
}

// Must not start with ";", because generateFeedbackMessage puts one in front. Without an active
// skin the id is 0, as in "max_game_lv:40;max_user_score:900;user_skin_id:0;max_user_lv:41".
std::string FeedbackHelper::getStatusProperties() {
    const Skin* skin = SkinManager::shared()->getActiveSkin();
    return "max_game_lv:" + setting(Settings::kFinishCount) +
           ";max_user_score:" + std::to_string(StateManager::shared()->getBestOfAll()) +
           ";user_skin_id:" + std::to_string(skin != nullptr ? skin->getId() : 0) +
           ";max_user_lv:" + std::to_string(LevelManager::shared()->curLevel);
}

std::string FeedbackHelper::getTimeProperties() {
    return "streak_login_days:" + setting(Settings::kStreakLoginDays) +
           ";max_streak_login_days:" + setting(Settings::kMaxStreakLoginDays) +
           ";lt_login_days:" + setting(Settings::kLoginDays);
}

void FeedbackHelper::showErrorNoOption() {
    tessera::Toast::show(tessera::L_STR("FEED_BACK_DESC"), kToastOffset);
}

void FeedbackHelper::showErrorNoPermission() {
    engine::Scene* scene = tessera::getSceneOnScreen();
    if (scene == nullptr) {
        return;
    }
    if (auto* prompt = tessera::create<OpenSystemSettingDialog>()) {
        scene->addChild(prompt, tessera::kDialogZOrder);
    }
}

void FeedbackHelper::showErrorNoEmail() {
    tessera::Toast::show(tessera::L_STR("FEED_BACK_EMAIL_PLACEHOLDER"), kToastOffset);
}

void FeedbackHelper::showThanks() {
    tessera::Toast::show(tessera::L_STR("FEED_BACK_THANKS"), kToastOffset);
}

// Goes into the signature of the upload token request, between the user id and the package name.
std::string FeedbackHelper::getApiKey() {
    return tessera::kFileServiceApiKey;
}

// The account's session token, not the upload token, which FeedbackDialog::getToken requests from
// the service.
std::string FeedbackHelper::getToken() {
    return AccountStore::shared()->getToken();
}

std::string FeedbackHelper::getFirstInstallVersion() {
    return Settings::getString(Settings::kFirstInstallVersion);
}

void FeedbackHelper::showLoadingLayer(bool show) {
    if (show) {
        LoadingLayer::show();
    } else {
        LoadingLayer::dismiss();
    }
}

// Falls back to an empty object instead of null, so layouts are given an object with or without an
// active skin.
nlohmann::json FeedbackHelper::getSkinConfig() {
    const Skin* skin = SkinManager::shared()->getActiveSkin();
    return skin != nullptr ? skin->getConfig() : nlohmann::json::object();
}
