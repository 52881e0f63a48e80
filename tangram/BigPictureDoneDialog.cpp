/*
 * Offers two ways to take the reward for a finished picture. The collect button plays the coin
 * animation and closes the dialog, while the ad button only starts the video and leaves the dialog
 * open. It then closes when onRewardReceived() hears of its own ad unit, for which it is
 * registered as a listener between onEnter() and onExit().
 */
#include "tangram/BigPictureDoneDialog.h"

#include "engine/base/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/layout/Align.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/FlatButton.h"

#include "analytics/Stats.h"
#include "bridge/AdManager.h"
#include "economy/CoinAnimation.h"
#include "economy/SkinManager.h"

#include <nlohmann/json.hpp>

void BigPictureDoneDialog::makeContent() {
    const Skin* skin = SkinManager::shared()->getActiveSkin();
    // A copy, so adding ad_coins does not change the skin; without an active skin the layout gets
    // that one variable alone.
    nlohmann::json variables = skin != nullptr ? skin->getConfig() : nlohmann::json::object();
    variables["ad_coins"] = tessera::to_string("+%d", kAdCoins);
    content = tessera::makeNodeWithXml(nullptr, "layout/tangram/big_pic_reward_dialog.xml", variables);
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "BigPictureDoneDialog: its layout builds nothing");
        return;
    }
    if (auto* collect = tessera::findChildById<tessera::FlatButton>(content, "btn_collect")) {
        collect->setCallBack([this] {
            CoinAnimation::show(kCollectCoins, true);
            dismiss();
        });
    }
    if (auto* ad = tessera::findChildById<tessera::FlatButton>(content, "btn_ad")) {
        ad->setCallBack([] { AdManager::shared()->show(kAdUnitId); });
    }
    if (auto* coins = tessera::findChildById<engine::Node>(content, "bg_coins")) {
        if (engine::Label* amount =
                tessera::makeBMFontLabel(coins, tessera::to_string("+%d", kCollectCoins), "fonts/coins_number.fnt")) {
            // Centred across, with the bottom edge 18 above that of bg_coins: at anchor 0.5,
            // height 40 and scale 1, y is 20 + 18 = 38.
            amount->setPosition(
                {tessera::getCenter(coins).x,
                 amount->getAnchorPoint().y * amount->getContentSize().height * amount->getScaleY() + 18});
        }
        if (engine::ParticleSystem* shine = engine::ParticleSystem::create("particle/coins_light.plist")) {
            shine->setPosition(tessera::getCenter(coins));
            coins->addChild(shine);
        }
    }
}

void BigPictureDoneDialog::onRewardReceived(kAdUnit unit) {
    // Rewards of other ad units reach this listener as well and must not close the dialog.
    if (unit == kAdUnitId) {
        dismiss();
    }
}

void BigPictureDoneDialog::onEnter() {
    AdManager::shared()->addListener(this);
    tessera::DialogBase::onEnter();
    Stats::onEvent("Ad_big_finish_show");
}

void BigPictureDoneDialog::onExit() {
    // Undoes the registration made in onEnter(), so the ad manager does not keep a pointer to a
    // dialog that has left the scene.
    AdManager::shared()->removeListener(this);
    tessera::DialogBase::onExit();
}
