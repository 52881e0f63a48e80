/*
 * Builds the revive offer from the active skin's config and an XML layout, shows scaled copies of
 * the tray's pieces and ends in one of two answers. A paid coin price and a rewarded ad both lead
 * to notifyCallback(1) and dismiss(); the close button leads to notifyCallback(0). The ad route is
 * indirect: the button only starts the ad, and the reward comes back through onRewardReceived
 * while onEnter has this dialog registered as a listener. closedByButton tells showExitAnimation
 * which way the dialog was left.
 */
#include "classic/ContinueDialog.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include "framework/anim/XmlAction.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/FlatButton.h"

#include "analytics/Stats.h"
#include "bridge/AdManager.h"
#include "classic/BlockDecorManager.h"
#include "classic/Drawer.h"
#include "classic/Shape.h"
#include "economy/CoinManager.h"
#include "economy/ShopDialog.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "shell/Settings.h"

#include <nlohmann/json.hpp>

namespace {

constexpr uint8_t kBackdropOpacity = 178;
// Distance between neighbouring centres, for the copies and the single cells alike. Copies sit at
// y +94 and single cells at y -94 in the holder.
constexpr float kCopyGap = 175;
constexpr float kCopyY = 94;
constexpr int kCopyCellSize = 70;
constexpr int kSingleCellSize = 50;
// Pieces are made at the tray's scale; here they show larger: a five-block copy just fills its 175 between centres.
constexpr float kCopyScale = 0.5f;
constexpr int kSlotCount = 3;
constexpr const char* kStartAnimTimer = "start_anim";

// Fixed six-decimal text for the XML parameters: 0.2 becomes "0.200000".
std::string seconds(float value) {
    return tessera::to_string("%.6f", static_cast<double>(value));
}

} // namespace

// The tray is stored before the base init, because the content is built in there and
// showDrawerContent reads it.
bool ContinueDialog::init(Drawer* tray, float delay) {
    drawer = tray;
    return tessera::DialogBase::init(delay);
}

void ContinueDialog::makeContent() {
    bgOpacity = kBackdropOpacity;
    const Skin* skin = SkinManager::shared()->getActiveSkin();
    nlohmann::json params = skin != nullptr ? skin->getConfig() : nlohmann::json::object();
    // A config that is an array or a plain value would throw on the string key below, so it gives
    // way to an empty object.
    if (!params.is_object()) {
        params = nlohmann::json::object();
    }
    // The label is made from the same constant that onCoinButton charges, so the two cannot drift
    // apart.
    params["price"] = std::to_string(kPrice);
    content = tessera::makeNodeWithXml(nullptr, "layout/game/continue_dialog.xml", params);
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "ContinueDialog: layout/game/continue_dialog.xml makes no node");
    }

    if (auto* close = tessera::findChildById<tessera::FlatButton>(content, "btn_close")) {
        close->setCallBack([this] {
            // Must be set before dismiss(): showExitAnimation reads it to choose between sliding
            // out and shrinking.
            closedByButton = true;
            notifyCallback(0);
            dismiss();
            Stats::onEvent("Revive_close_click");
        });
    }
    if (auto* coin = tessera::findChildById<tessera::FlatButton>(content, "btn_coin")) {
        coin->setCallBack([this] { onCoinButton(); });
    }
    auto* ad = tessera::findChildById<tessera::FlatButton>(content, "btn_ad");
    if (ad != nullptr) {
        // Only starts the ad and reports nothing; the dialog stays until onRewardReceived gets
        // this unit.
        ad->setCallBack([] { AdManager::shared()->show(kReviveAdUnit); });
    }
    scheduleOnce(
        [ad](float) {
            if (ad != nullptr) {
                ad->runBeatAnim(3, -1);
                ad->runFlashAnim("common/btn_slashlight.png", 3, -1);
            }
        },
        1.0f, kStartAnimTimer);

    Stats::onEvent("Ad_revive_show", nlohmann::json{{"finish", Settings::getInt(Settings::kFinishCount, 0)}});
    showDrawerContent();
}

void ContinueDialog::onCoinButton() {
    // use() both tests and takes the price, so the revive is reported only once the coins are
    // paid.
    if (CoinManager::shared()->use(kCoins, kPrice)) {
        notifyCallback(1);
        dismiss();
    } else if (engine::Scene* scene = tessera::getSceneOnScreen()) {
        // The shop opens over this dialog, which stays for a second try.
        if (auto* shop = tessera::create<ShopDialog>(0.0f)) {
            scene->addChild(shop, tessera::kDialogZOrder);
        }
    }
    // Counts presses, paid or not.
    Stats::onEvent("Revive_coin_click");
}

void ContinueDialog::showDrawerContent() {
    auto* holder = tessera::findChildById<engine::Node>(content, "drawer");
    if (holder == nullptr) {
        return;
    }
    std::vector<Shape*> copies;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Only slots 0 to 2 are asked, so a piece parked in the holder is not shown. An empty slot
        // gives null and leaves no gap in the row.
        const Shape* piece = drawer != nullptr ? drawer->getShapeByIndex(slot) : nullptr;
        if (piece == nullptr) {
            continue;
        }
        // A new piece is made from the cell text, so the tray's own piece keeps its parent and its
        // place.
        Shape* copy = tessera::create<Shape>(piece->data.text, kCopyCellSize);
        if (copy == nullptr) {
            continue;
        }
        if (piece->getSpecialDecor() == BlockDecorManager::kCoinDecor) {
            copy->setSpecialDecotRandom(BlockDecorManager::kCoinDecor);
        }
        copy->setEnabled(false);
        copy->setScale(kCopyScale);
        holder->addChild(copy);
        copies.push_back(copy);
    }
    const float n = static_cast<float>(copies.size());
    // Placed in a second pass because the row is centred on the number of copies made: three stand
    // at -175, 0 and 175, two at -87.5 and 87.5, one at 0.
    for (size_t i = 0; i < copies.size(); ++i) {
        copies[i]->setPosition(kCopyGap * static_cast<float>(i) - kCopyGap * (n - 1) / 2, kCopyY);
    }

    for (int k = 0; k < kSlotCount; ++k) {
        Shape* single = tessera::create<Shape>("1", kSingleCellSize);
        if (single == nullptr) {
            continue;
        }
        // The single cells go by slot, not by copy, so a coin shows in the slot where
        // Drawer::replaceForRevive will carry it over.
        const Shape* piece = drawer != nullptr ? drawer->getShapeByIndex(k) : nullptr;
        if (piece != nullptr && piece->getSpecialDecor() == BlockDecorManager::kCoinDecor) {
            single->setSpecialDecotRandom(BlockDecorManager::kCoinDecor);
        }
        single->setScale(1);
        single->setPosition(kCopyGap * static_cast<float>(k - 1), -kCopyY);
        holder->addChild(single);
    }
}

void ContinueDialog::showEnterAnimation(float delay) {
    auto* coin = tessera::findChildById<tessera::FlatButton>(content, "btn_coin");
    if (coin != nullptr) {
        coin->setTouchEnabled(false);
    }
    // A second call drops the running entrance first, so its "coin_show" cannot unlock the button
    // ahead of the new one.
    stopAllActions();
    // The offsets count from the dialog's own delay: with delay 0.5 the parts get 0.7, 1.6 and 2.6
    // seconds.
    const nlohmann::json params = {
        {"delay", seconds(delay)},
        {"bgOpacity", std::to_string(bgOpacity)},
        {"delay_ad1", seconds(delay + 0.2f)},
        {"delay_ad2", seconds(delay + 1.1f)},
        {"delay_coin", seconds(delay + 2.1f)},
    };
    tessera::runActionWithXml(this, "anim/continue_dialog_enter", params, {{"coin_show", [coin] {
                                                                                if (coin != nullptr) {
                                                                                    coin->setTouchEnabled(true);
                                                                                }
                                                                            }}});
}

void ContinueDialog::showExitAnimation() {
    const float width = engine::Director::shared()->getVisibleSize().width;
    // Closing slides the content one screen width to the left. The dialog waits the same 0.3
    // seconds before it removes itself, as an earlier removal would cut the slide short.
    if (closedByButton) {
        if (content != nullptr) {
            content->runAction(engine::MoveTo::create(0.3f, content->getPosition() - engine::Vec2(width, 0)));
        }
        runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), engine::RemoveSelf::create()));
        return;
    }
    // After a revive the content shrinks within 0.2 seconds, before the 0.3 second fade ends and
    // removes the dialog.
    if (content != nullptr) {
        content->runAction(engine::ScaleTo::create(0.2f, 0));
    }
    runAction(engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
}

void ContinueDialog::onEnter() {
    tessera::DialogBase::onEnter();
    // The flag pairs one addListener with one removeListener, even if the dialog enters a scene
    // again.
    if (!m_listening) {
        AdManager::shared()->addListener(this);
        m_listening = true;
    }
}

void ContinueDialog::onExit() {
    if (m_listening) {
        AdManager::shared()->removeListener(this);
        m_listening = false;
    }
    tessera::DialogBase::onExit();
}

void ContinueDialog::onRewardReceived(kAdUnit unit) {
    if (unit != kReviveAdUnit) {
        return;
    }
    notifyCallback(1);
    dismiss();
}
