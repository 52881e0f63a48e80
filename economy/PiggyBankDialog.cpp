/*
 * Builds the dialog, takes the bank's coins out once and plays the matching animation. Both the
 * collect button and the reward callback meet in withdraw(), which fixes the balance, has the coin
 * store pay it and starts runWithdrawAnimation(). That counts the label down through m_shown and
 * hands a copy of the balance to flyCoins(), which sends coin sprites to the coin counter and
 * closes the dialog when the flight time is over. m_withdrawn guards the payment and m_animated
 * the animation. The dialog is registered with the ad manager from onEnter() to onExit().
 */
#include "economy/PiggyBankDialog.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ProgressTo.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/i18n/Localization.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"
#include "framework/widgets/ShallowTouches.h"

#include "analytics/Stats.h"
#include "bridge/AdManager.h"
#include "economy/CoinHud.h"
#include "economy/CoinManager.h"
#include "economy/PiggyBankButton.h"
#include "economy/detail/HudSpark.h"
#include "shell/Settings.h"
#include "shell/Sounds.h"

#include <string>

namespace {

constexpr kAdUnit kPiggyBankUnit = 17;
constexpr uint8_t kBackdrop = 178;
// The label loses one coin per tick, so a balance of 24 takes about 0.8 s to reach 0, inside the
// 0.9 s flight.
constexpr float kTickSeconds = 1.0f / 30;
/// Where the coins burst from: above the visible centre.
constexpr float kBurstRaise = 114;

} // namespace

void PiggyBankDialog::makeContent() {
    bgOpacity = kBackdrop;
    content = tessera::makeNodeWithXml(nullptr, "layout/common/piggy_bank_dialog.xml", nlohmann::json::object());
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "PiggyBankDialog: layout/common/piggy_bank_dialog.xml makes no node");
        return;
    }
    auto* close = tessera::findChildById<tessera::FlatButton>(content, "btn_close");
    auto* collect = tessera::findChildById<tessera::FlatButton>(content, "btn_collect");
    auto* ad = tessera::findChildById<PiggyBankButton>(content, "btn_ad");
    m_progress = tessera::findChildById<engine::ProgressTimer>(content, "progress");
    m_label = tessera::findChildById<engine::Label>(content, "label");
    if (close != nullptr) {
        close->setCallBack([this] { dismiss(); });
    }
    if (collect != nullptr) {
        collect->setCallBack([this] {
            if (withdraw(false)) {
                Stats::onEvent("Piggy_bank_click_coin");
            }
        });
    }
    if (ad != nullptr) {
        // The click only starts the video; the coins are taken out when onRewardReceived() hears
        // this unit.
        ad->setCallBack([] { AdManager::shared()->show(kPiggyBankUnit); });
        ad->scheduleOnce([ad](float) { ad->runFlashAnim("common/btn_slashlight.png", -1, 3); }, 0.8f, "adBtn");
    }

    CoinManager* store = CoinManager::shared();
    m_shown = store->getBankCoins();
    if (m_shown < 1) {
        for (tessera::FlatButton* button : {collect, static_cast<tessera::FlatButton*>(ad)}) {
            if (button != nullptr) {
                button->setVisible(false);
            }
        }
    }
    const bool full = store->isPiggyBankFull();
    if (m_progress != nullptr) {
        if (engine::Sprite* image =
                engine::Sprite::createWithFrameOrFile(full ? "piggy/pig_bar_full.png" : "piggy/pig_bar_progress.png")) {
            m_progress->setSprite(image);
        }
        // The cast comes before the division, which between integers would drop the fraction and
        // give 0 for a count below the maximum. A quarter of the maximum puts the bar at 25.
        m_progress->setPercentage(static_cast<float>(m_shown) / CoinManager::MAX_PIGGY_BANK * 100.0f);
    }
    if (m_label != nullptr) {
        m_label->setString(m_shown < CoinManager::MAX_PIGGY_BANK ? economy::detail::bankCount(m_shown)
                                                                 : tessera::L_STR("FULL"));
    }
    Settings::set(Settings::kFirstPiggyFull, false);
}

bool PiggyBankDialog::withdraw(bool doubled) {
    if (m_withdrawn) {
        return false;
    }
    // What the store pays now, not what the dialog showed when built: "+ n" must be what was granted.
    const int balance = CoinManager::shared()->getBankCoins();
    // An empty bank returns before m_withdrawn is set, so a later try can still succeed once coins
    // are there.
    if (balance < 1) {
        return false;
    }
    m_withdrawn = true;
    // The count-down and the flight both start from m_shown, so it takes the paid balance before
    // the animation begins.
    m_shown = balance;
    CoinManager::shared()->withdrawCoin(doubled, kFlightSeconds);
    runWithdrawAnimation(doubled);
    return true;
}

void PiggyBankDialog::runWithdrawAnimation(bool doubled) {
    // This method is public and can run without withdraw(), so it keeps its own once-only flag.
    if (m_animated) {
        return;
    }
    m_animated = true;
    if (auto* shield = tessera::make<tessera::ShallowTouches>(this)) {
        shield->setLocalZOrder(1000);
    }
    if (m_progress != nullptr) {
        m_progress->stopAllActions();
        m_progress->runAction(engine::ProgressTo::create(0.6f, 0));
    }
    // Copied first because the tick below lowers m_shown, while flyCoins() needs the full amount.
    const int balance = m_shown;
    schedule(
        [this](float) {
            if (m_label != nullptr) {
                // The label is written before the decrement: from 3 the ticks show 3, 2, 1 and 0,
                // and the fourth one ends the schedule.
                m_label->setString(economy::detail::bankCount(std::max(m_shown, 0)));
            }
            if (m_shown <= 0) {
                unschedule(kEasingKey);
                return;
            }
            --m_shown;
        },
        kTickSeconds, kEasingKey);

    if (CoinHud::findCurrent() != nullptr) {
        flyCoins(balance, doubled);
    } else {
        dismiss();
    }
    Stats::onEvent("Piggy_bank_show");
}

void PiggyBankDialog::flyCoins(int balance, bool doubled) {
    engine::Scene* scene = tessera::getSceneOnScreen();
    CoinHud* counter = CoinHud::findCurrent();
    if (scene == nullptr || counter == nullptr) {
        dismiss();
        return;
    }
    const engine::Vec2 target = counter->getWorldPosition();
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::shared()->getVisibleOrigin();
    const engine::Vec2 burst =
        scene->convertToNodeSpace({origin.x + visible.width / 2, origin.y + visible.height / 2 + kBurstRaise});
    // Integer division: 24 coins send 7 sprites and 9 send 5. Doubling does not change the number.
    const int coins = balance / 10 + 5;
    for (int i = 0; i < coins; ++i) {
        engine::Sprite* coin = engine::Sprite::createWithFrameOrFile("common/coin.png");
        if (coin == nullptr) {
            break;
        }
        const engine::Vec2 offset(static_cast<float>(engine::randomInt(-200, 200)),
                                  static_cast<float>(engine::randomInt(-200, 200)));
        coin->setPosition(burst);
        // The flight home runs at 1000 points per second from where the burst leaves the coin: 600
        // points take 0.6 s.
        const float home = (target - (burst + offset)).length() * 0.001f;
        coin->runAction(engine::Sequence::create(engine::DelayTime::create(engine::randomFloat(0.01f, 0.08f)),
                                                 engine::MoveBy::create(0.2f, offset), engine::DelayTime::create(0.2f),
                                                 engine::MoveTo::create(home, target), engine::FadeOut::create(0.1f),
                                                 engine::RemoveSelf::create()));
        // Coins hang on the scene, not on the dialog, so they can finish their flight after
        // dismiss(); RemoveSelf then takes each one away.
        scene->addChild(coin, tessera::kDialogZOrder);
    }
    const int amount = doubled ? 2 * balance : balance;
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kFlightSeconds), engine::CallFunc::create([this, target, amount] {
            // From here the callback works with its captured target and amount and reads no member
            // of the dialog, which is closing.
            dismiss();
            engine::Scene* now = tessera::getSceneOnScreen();
            if (now == nullptr) {
                return;
            }
            if (engine::Label* plus =
                    tessera::makeBMFontLabel(nullptr, "+ " + std::to_string(amount), "fonts/fx_number.fnt")) {
                plus->setPosition(now->convertToNodeSpace(target));
                plus->setOpacity(0);
                // The label starts at opacity 0 so that it can fade in while rising 60 points; it
                // lasts 0.36 + 0.24 + 0.16 = 0.76 s in all.
                plus->runAction(engine::Sequence::create(
                    engine::Spawn::create(engine::FadeIn::create(0.1f), engine::MoveBy::create(0.36f, {0, 60})),
                    engine::DelayTime::create(0.24f), engine::FadeOut::create(0.16f), engine::RemoveSelf::create()));
                now->addChild(plus, tessera::kDialogZOrder);
            }
            // Looked up again: the counter may have gone during the flight.
            if (CoinHud* hud = CoinHud::findCurrent()) {
                hud->showSpark();
            }
        })));
    Sounds::playEffect(Sounds::EffectType::CollectCoins, false);
}

void PiggyBankDialog::onRewardReceived(kAdUnit unit) {
    if (unit == kPiggyBankUnit) {
        (void)withdraw(true);
    }
}

void PiggyBankDialog::onEnter() {
    tessera::DialogBase::onEnter();
    AdManager::shared()->addListener(this);
}

void PiggyBankDialog::onExit() {
    // Leaves the ad manager's listeners first, so no reward reaches a dialog that is on its way
    // out.
    AdManager::shared()->removeListener(this);
    tessera::DialogBase::onExit();
}
