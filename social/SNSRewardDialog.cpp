/*
 * Shows a reward notice and pays its coins when the claim button is tapped. The description is
 * stored at init and passed into the layout, and the amount and a particle light are added on top
 * of the coin picture. Claiming pays, reports the result and then closes.
 */
#include "social/SNSRewardDialog.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/layout/Align.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/StringUtils.h"

#include "analytics/Stats.h"
#include "economy/CoinAnimation.h"
#include "social/detail/AccountDialogs.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kWho = "SNSRewardDialog";
constexpr float kAmountAboveBottom = 18;

// Half the node's size, or half the visible screen when the node is 0 x 0. A 200 x 100 node gives
// (100, 50).
engine::Vec2 halfSize(const engine::Node* node) {
    engine::Size size = node->getContentSize();
    if (size.width == 0 && size.height == 0) {
        size = engine::Director::shared()->getVisibleSize();
    }
    return {size.width / 2, size.height / 2};
}

} // namespace

bool SNSRewardDialog::init(std::string text) {
    // Stored before the base init runs, so that the text is in place whenever makeContent reads
    // it.
    m_desc = std::move(text);
    return DialogBase::init(0.0f);
}

void SNSRewardDialog::makeContent() {
    bgOpacity = 178;
    dismissOnBack = true;
    content = social::detail::makeSkinnedLayout(kWho, "layout/common/sns_reward_dialog.xml", {{"desc", m_desc}});
    if (content == nullptr) {
        return;
    }
    social::detail::bindButton(kWho, content, "btn_claim", [this] { claim(); });
    // The amount and the light are decoration: if the picture is missing, the claim button still
    // works.
    if (auto* coins = tessera::findChildById<engine::Node>(content, "bg_coins")) {
        if (engine::Label* amount =
                tessera::makeBMFontLabel(coins, tessera::to_string("+%d", kRewardCoins), "fonts/coins_number.fnt")) {
            // Puts the label's bottom edge 18 above the picture's bottom whatever its anchor. With
            // anchor 0.5, height 40 and scale 1, y is 20 + 18 = 38.
            const engine::Vec2 anchor = amount->getAnchorPoint();
            amount->setPosition(tessera::getCenter(coins).x,
                                anchor.y * amount->getContentSize().height * amount->getScaleY() + kAmountAboveBottom);
        }
        if (engine::ParticleSystem* light = engine::ParticleSystem::create("particle/coins_light.plist")) {
            light->setPosition(halfSize(coins));
            coins->addChild(light);
        }
    }
    Stats::onEvent("Gift_Ins_like_show");
}

void SNSRewardDialog::claim() {
    // Coins first, then the caller spends its offer on result 1: a kill between the two repeats the offer
    // rather than losing the reward.
    CoinAnimation::show(kRewardCoins, true);
    // Reported before dismiss, so the caller hears the result while the dialog is still open.
    notifyCallback(1);
    dismiss();
    Stats::onEvent("Gift_Ins_open_claim");
}
