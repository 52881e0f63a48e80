/*
 * Offers coins for a video and keeps its button beating while the player is short of them. The
 * button only starts the ad; the check that picks beat or rest is scheduled once by makeContent()
 * and runs again when the coin store reports a change in coins.
 */
#include "economy/ShopFreeItem.h"

#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include "bridge/AdManager.h"
#include "economy/SkinManager.h"

#include <string>

namespace {

constexpr kAdUnit kFreeCoinsUnit = 13;
/// Room the badge leaves beside its label, in all.
constexpr float kBadgeRoom = 30;

} // namespace

ShopFreeItem::ShopFreeItem() {
    CoinManager::shared()->addListener(this);
}

ShopFreeItem::~ShopFreeItem() {
    CoinManager::shared()->removeListener(this);
}

void ShopFreeItem::makeContent() {
    const Skin* skin = SkinManager::shared()->getActiveSkin();
    nlohmann::json params = skin != nullptr ? skin->getConfig() : nlohmann::json::object();
    if (!params.is_object()) {
        params = nlohmann::json::object();
    }
    // params is a copy, so the amount does not end up in the skin's config.
    params["amount"] = std::to_string(kAmount);
    content = tessera::makeNodeWithXml(this, "layout/shop/shop_free_item.xml", params);
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "ShopFreeItem: layout/shop/shop_free_item.xml makes no node");
        return;
    }
    if (auto* buy = tessera::findChildById<tessera::FlatButton>(content, "btn_buy")) {
        buy->setCallBack([] { AdManager::shared()->show(kFreeCoinsUnit); });
    }
    auto* badge = tessera::findChildById<engine::Scale9Sprite>(content, "limit");
    const auto* badgeLabel = tessera::findChildById<engine::Label>(content, "limit_label");
    if (badge != nullptr && badgeLabel != nullptr) {
        // The badge follows the drawn width of its text: a label 100 wide at scale 0.5 gives 50 +
        // 30 = 80. The height stays.
        badge->setContentSize({badgeLabel->getContentSize().width * badgeLabel->getScaleX() + kBadgeRoom,
                               badge->getContentSize().height});
    }
    scheduleOnce([this](float) { checkButtonAnimation(); }, 0.8f, "delay");
}

void ShopFreeItem::checkButtonAnimation() {
    // The store is heard from construction on, so a change may arrive before makeContent() has
    // built the button.
    auto* buy = content != nullptr ? tessera::findChildById<tessera::FlatButton>(content, "btn_buy") : nullptr;
    if (buy == nullptr) {
        return;
    }
    if (CoinManager::shared()->getCount(kCoins) < kBeatBelow) {
        buy->setScale(1);
        buy->runBeatAnim(3, -1);
    } else {
        // Ends the beat first, so it cannot go on beside the scale action. At 50 coins this branch
        // runs, at 49 the other.
        buy->stopAllActions();
        buy->runAction(engine::ScaleTo::create(0.3f, 1));
    }
}

void ShopFreeItem::onVirtualItemChanged(VirtualItemType item, float /*delay*/) {
    if (item == kCoins) {
        checkButtonAnimation();
    }
}
