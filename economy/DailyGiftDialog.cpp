/*
 * Builds the gift dialog from a layout and hands out the gift through one button. makeContent()
 * connects "btn_ok" to collect() and adds the amount label, and showEnterAnimation() moves the
 * content and the backdrop separately. Whether the gift is due is kept by CoinManager, so the
 * dialog holds no state of its own about it.
 */
#include "economy/DailyGiftDialog.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/layout/Align.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include "economy/CoinAnimation.h"
#include "economy/CoinManager.h"
#include "economy/SkinManager.h"

#include <string>

namespace {

constexpr uint8_t kBuildingBackdrop = 178;
constexpr uint8_t kShownBackdrop = 102;
constexpr float kAmountBelowCentre = 124;

} // namespace

bool DailyGiftDialog::isReady() {
    return CoinManager::shared()->isDailyCoinReady();
}

void DailyGiftDialog::makeContent() {
    bgOpacity = kBuildingBackdrop;
    // The gift is only collected by its button; back closes it and leaves the gift ready.
    dismissOnBack = true;
    nlohmann::json params = activeSkinOrEmpty().getConfig();
    // The layout gets an object as its parameters even when the skin's configuration is of another
    // kind.
    if (!params.is_object()) {
        params = nlohmann::json::object();
    }
    content = tessera::makeNodeWithXml(nullptr, "layout/shop/daily_gift_dialog.xml", params);
    // Without content there is no button or label, and showEnterAnimation() fades only the
    // backdrop.
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "DailyGiftDialog: layout/shop/daily_gift_dialog.xml makes no node");
        return;
    }
    if (auto* ok = tessera::findChildById<tessera::FlatButton>(content, "btn_ok")) {
        ok->setCallBack([this] { collect(); });
    }
    if (engine::Node* coins = tessera::findChildById<engine::Node>(content, "bg_coins")) {
        amountLabel = tessera::makeBMFontLabel(coins, "+" + std::to_string(kGiftCoins), "fonts/coins_number.fnt");
        if (amountLabel != nullptr) {
            const engine::Vec2 centre = tessera::getCenter(coins);
            amountLabel->setPosition(centre.x, centre.y - kAmountBelowCentre);
        }
    }
}

// Recording the collection makes isReady() false for the rest of the local day. dismiss() comes
// last, so nothing here uses the dialog after it.
void DailyGiftDialog::collect() {
    CoinAnimation::show(kGiftCoins, true);
    CoinManager::shared()->onDailyCoinCollected();
    dismiss();
}

void DailyGiftDialog::showEnterAnimation(float delay) {
    if (content != nullptr) {
        // Ends a running entrance, so a repeated call starts from the same state. The fade does
        // not wait: with a delay of 0.5 the content is opaque at 0.3 s, still at scale 0.2, and
        // reaches its final size at 0.82 s.
        content->stopAllActions();
        content->setOpacity(0);
        content->setScale(0.2f);
        content->runAction(engine::Spawn::create(engine::Sequence::create(engine::DelayTime::create(delay),
                                                                          engine::ScaleTo::create(0.16f, 1.15f),
                                                                          engine::ScaleTo::create(0.16f, 1.0f)),
                                                 engine::FadeIn::create(0.3f)));
    }
    stopAllActions();
    setVisible(true);
    setOpacity(0);
    runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeTo::create(0.15f, kShownBackdrop)));
}
