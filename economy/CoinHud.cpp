/*
 * Shows the store's coin count on a button and rolls it to each new value. init() lets the variant
 * set its pictures, size and label width, then writes the first number. On stage the counter
 * listens to CoinManager: a change in coins schedules a delayed update, which starts a per-frame
 * roll that reads its position back from the label. Both timers have fixed keys, by which a newer
 * one replaces the older.
 */
#include "economy/CoinHud.h"

#include "engine/action/ActionInterval.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

#include "framework/layout/Align.h"
#include "framework/scene/NodeTemplates.h"

#include "economy/ShopDialog.h"
#include "economy/SkinManager.h"
#include "economy/detail/HudSpark.h"
#include "tetris/TetrisScene.h"

#include <cstdlib>
#include <string>

namespace {

/// Rows of the roll: one coin a frame for small changes, a 24th of the change a frame for larger ones.
int rollStep(int difference) {
    // 47 is one below 2 * 24, so the divided step starts at 2: a change of 48 takes 24 frames, and
    // one of 100 steps by 4 for 25 frames.
    constexpr int kSmall = 47;
    constexpr int kFrames = 24;
    if (difference > 0) {
        return difference <= kSmall ? 1 : difference / kFrames;
    }
    return difference >= -kSmall ? -1 : -(-difference / kFrames);
}

} // namespace

CoinHud* CoinHud::findCurrent() {
    engine::Scene* scene = tessera::getSceneOnScreen();
    return scene != nullptr ? tessera::findChildById<CoinHud>(scene, "coinHud") : nullptr;
}

bool CoinHud::init() {
    if (!tessera::FlatButton::init()) {
        return false;
    }
    // The variants inherit this name, so findCurrent() can find them as well.
    setName("coinHud");
    // Must come before setCoin(), which needs maxLabelWidth, and before the colours, which depend
    // on onPill.
    makeContent();
    setFontSize(kFontSize);
    setCoin(CoinManager::shared()->getCount(kCoins));
    if (onPill) {
        setTextColor(engine::Color4B::white());
        enableShadow(engine::Color4B(0, 0, 0, 128), engine::Size(0, -2));
        setClickTextColor(engine::Color4B(216, 216, 216, 255));
    } else if (const Skin* skin = SkinManager::shared()->getActiveSkin()) {
        // The skin's colour is the one that reads on its own background.
        setTextColor(skin->getColor4B("hudTextColor"));
        enableShadow(skin->getColor4B("hudTextShadowColor"), engine::Size(0, -2));
        setClickTextColor(skin->getColor4B("hudTextClickColor"));
    }
    enableBold();
    if (label != nullptr) {
        label->setAlignment(engine::TextHAlignment::Center);
    }
    setCallBack([this] { onClick(); });
    return true;
}

void CoinHud::makeContent() {}

void CoinHud::makeVariant(const std::string& iconFrame, const std::string& backgroundFrame, const engine::Size& size,
                          float maxWidth) {
    // The number sits beside the coin, not under it.
    setTextAlign(kTextAlignHorizontal);
    setIcon(iconFrame, "");
    if (!backgroundFrame.empty()) {
        setBackground(backgroundFrame, engine::Rect());
        onPill = true;
    }
    setIconOffset({0, 2});
    setLabelOffset({0, 2});
    setContentSize(size);
    maxLabelWidth = maxWidth;
}

void GameCoinHud::makeContent() {
    makeVariant("hud/icon_coin_p", "", {160, 80}, 84);
}

void HomeCoinHud::makeContent() {
    makeVariant("hud/icon_coin_p", "common/btn_coin", {162, 87}, 78);
}

void ShopCoinHud::makeContent() {
    makeVariant("hud/icon_coin", "common/btn_coin", {162, 87}, 78);
    setTouchEnabled(false);
}

void CoinHud::onEnter() {
    tessera::FlatButton::onEnter();
    CoinManager::shared()->addListener(this);
}

void CoinHud::onExit() {
    CoinManager::shared()->removeListener(this);
    // A counter off stage follows nothing: the pending update and the roll end here.
    unschedule(kUpdateKey);
    unschedule(kRollKey);
    tessera::FlatButton::onExit();
}

void CoinHud::setCoin(int n) {
    setText(std::to_string(n), label == nullptr ? kFontSize : 0);
    if (label == nullptr) {
        return;
    }
    const float width = label->getContentSize().width;
    // A label 104 wide with a maximum of 78 is scaled to 0.75; one that fits returns to full size.
    label->setScale(width > maxLabelWidth ? maxLabelWidth / width : 1.0f);
    markLayoutDirty();
}

int CoinHud::getShownCoin() const {
    // The label is the roll's record of where it stands, so setCoin() must keep writing plain
    // digits.
    return label != nullptr ? std::atoi(label->getString().c_str()) : 0;
}

void CoinHud::onVirtualItemChanged(VirtualItemType item, float delay) {
    if (item != kCoins) {
        return;
    }
    // A later change replaces a pending one, with its own delay.
    unschedule(kUpdateKey);
    scheduleOnce([this](float) { startRoll(); }, delay, kUpdateKey);
}

void CoinHud::startRoll() {
    // Read now and not when the change came, so one roll also covers changes whose updates were
    // replaced.
    const int target = CoinManager::shared()->getCount(kCoins);
    const int difference = target - getShownCoin();
    if (difference == 0) {
        return;
    }
    const int step = rollStep(difference);
    unschedule(kRollKey);
    schedule(
        [this, step, target](float) {
            int shown = getShownCoin() + step;
            // The last step may overshoot: from 50 to 149 the step is 99 / 24 = 4, frame 24 shows
            // 146 and frame 25 would show 150, so it is cut to 149. Without the cut the equality
            // below would be missed and the roll would run on.
            if ((step > 0 && shown > target) || (step < 0 && shown < target)) {
                shown = target;
            }
            setCoin(shown);
            if (shown == target) {
                unschedule(kRollKey);
            }
        },
        kRollKey);
}

void CoinHud::showSpark() {
    economy::detail::runHudSpark(this);
}

engine::Vec2 CoinHud::getWorldPosition() const {
    return convertToWorldSpace(tessera::getCenter(this));
}

void CoinHud::setOnTop(bool onTop) {
    tessera::setGlobalZOrderRecursively(this, onTop ? kOnTopOrder : 0);
}

void CoinHud::onClick() {
    if (auto* tetris = dynamic_cast<TetrisScene*>(getScene())) {
        tetris->pauseGame();
    }
    // Keeps a second tap from stacking another shop on the open one; the game above is paused
    // either way.
    if (ShopDialog::getCurrent() != nullptr) {
        return;
    }
    // Over the scene the player sees; nothing when there is none.
    (void)tessera::show<ShopDialog>(0.0f);
}
