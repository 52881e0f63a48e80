/*
 * A HUD button that shows the state of the piggy bank in four ways: the pig's movement, a progress
 * bar, a count label and a red dot. init() builds the parts and fills them once; after that,
 * onVirtualItemChanged() schedules one delayed refresh of all four. The button listens to the coin
 * store only between onEnter() and onExit(). m_wasFull holds what the last refresh saw, so
 * updatePiggy() can tell a bank that has just filled from one that was full before.
 */
#include "economy/PiggyBank.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ProgressTo.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/anim/XmlAction.h"
#include "framework/i18n/Localization.h"
#include "framework/layout/Align.h"
#include "framework/scene/NodeTemplates.h"

#include "economy/PiggyBankDialog.h"
#include "economy/detail/HudSpark.h"
#include "shell/Settings.h"

namespace {

constexpr const char* kPig = "piggy/img_pig_game.png";
constexpr const char* kBarBackground = "piggy/pig_game_bar_bg.png";
constexpr const char* kBarProgress = "piggy/pig_game_bar_progress.png";
constexpr const char* kBarFull = "piggy/pig_game_bar_full.png";
constexpr const char* kRedDot = "red_dot";
constexpr int kPartsOrder = 10;

} // namespace

// Needs both the name set in init() and the right type; GiftCoinAnimation uses it to find its
// target and again at landing.
PiggyBank* PiggyBank::findCurrent() {
    engine::Scene* scene = tessera::getSceneOnScreen();
    return scene != nullptr ? tessera::findChildById<PiggyBank>(scene, "piggy_bank") : nullptr;
}

bool PiggyBank::init() {
    if (!tessera::FlatButton::init(kPig)) {
        return false;
    }
    setName("piggy_bank");
    setCallBack([this] { onClick(); });

    engine::Sprite* progressImage = engine::Sprite::createWithFrameOrFile(kBarProgress);
    m_barBackground = engine::Scale9Sprite::createWithFrameOrFile(kBarBackground, engine::Rect(23, 16, 1, 1));
    // The bar needs both images: the progress image sets the size of the background and is then
    // handed to the timer. Without either of them the button works with no bar and no label.
    if (m_barBackground != nullptr && progressImage != nullptr) {
        m_barBackground->setContentSize(progressImage->getContentSize());
        // Anchored at the middle of its bottom edge, which placeParts() sets 6 points below the
        // button's own bottom.
        m_barBackground->setAnchorPoint({0.5f, 0});
        addChild(m_barBackground, kPartsOrder);
        m_bar = engine::ProgressTimer::create(progressImage);
        if (m_bar != nullptr) {
            m_bar->setName("piggy_bar");
            m_bar->setType(engine::ProgressTimer::Type::Bar);
            // A midpoint at the left edge and a change rate of 1 in x and 0 in y make the bar grow
            // from left to right at full height.
            m_bar->setMidpoint({0, 0.5f});
            m_bar->setBarChangeRate({1, 0});
            m_bar->setPosition(tessera::getCenter(m_barBackground));
            m_barBackground->addChild(m_bar);
        }
        m_label = tessera::makeBoldLabel(m_barBackground, "", 17, engine::Color4B::white());
        if (m_label != nullptr) {
            m_label->enableOutline(engine::Color4B(0, 0, 0, 128), 2);
            m_label->setAlignment(engine::TextHAlignment::Center);
            const engine::Vec2 centre = tessera::getCenter(m_barBackground);
            m_label->setPosition(centre.x, centre.y + 1);
        }
    }
    placeParts();

    // Set before updatePiggy(), so that a bank already full when the button is made starts with
    // the shaking and skips the jump.
    m_wasFull = CoinManager::shared()->isPiggyBankFull();
    updatePiggy();
    updateProgress();
    updateLabel();
    updateRedDot();
    return true;
}

void PiggyBank::setContentSize(const engine::Size& size) {
    tessera::FlatButton::setContentSize(size);
    // The parts are placed from the button's size, so every resize has to place them again.
    placeParts();
}

// On a 100 x 90 button the bar goes to (50, -6) and the dot to (95, 79). Absent parts are skipped.
void PiggyBank::placeParts() {
    const engine::Size& size = getContentSize();
    if (m_barBackground != nullptr) {
        m_barBackground->setPosition(size.width / 2, -6);
    }
    if (engine::Node* dot = getChildByName(kRedDot)) {
        dot->setPosition(size.width - 5, size.height - 11);
    }
    if (icon != nullptr) {
        icon->setPosition(tessera::getCenter(this));
    }
}

void PiggyBank::onEnter() {
    tessera::FlatButton::onEnter();
    CoinManager::shared()->addListener(this);
}

void PiggyBank::onExit() {
    CoinManager::shared()->removeListener(this);
    // Drops a refresh that is still waiting, so it does not run for a button that has left the
    // scene.
    unschedule(kUpdateKey);
    tessera::FlatButton::onExit();
}

void PiggyBank::updatePiggy() {
    if (icon == nullptr) {
        return;
    }
    // A jump or shake can be cut off halfway, so rotation, scale and position are put back before
    // anything new starts; otherwise the pig would stay tilted or displaced.
    icon->stopAllActions();
    icon->setRotation(0);
    icon->setScale(1);
    icon->setPosition(tessera::getCenter(this));
    if (!CoinManager::shared()->isPiggyBankFull()) {
        return;
    }
    if (m_wasFull) {
        tessera::runActionWithXml(icon, "anim/common_shaking", tessera::ActionCallbacks{});
        return;
    }
    // The shaking follows once the jump reports "finish". The callback belongs to an action on the
    // pig itself, so the captured pointer is valid when it runs.
    engine::Sprite* pig = icon;
    tessera::runActionWithXml(
        icon, "anim/piggy_jump",
        tessera::ActionCallbacks{
            {"finish", [pig] { tessera::runActionWithXml(pig, "anim/common_shaking", tessera::ActionCallbacks{}); }}});
}

void PiggyBank::updateProgress() {
    if (m_bar == nullptr) {
        return;
    }
    CoinManager* store = CoinManager::shared();
    if (engine::Sprite* image =
            engine::Sprite::createWithFrameOrFile(store->isPiggyBankFull() ? kBarFull : kBarProgress)) {
        m_bar->setSprite(image);
    }
    // Stops a fill still under way, so that two of them do not pull the bar to different values.
    m_bar->stopAllActions();
    // The cast comes before the division, which would otherwise drop the fraction: a half-full
    // bank gives 50, not 0.
    const float percent = static_cast<float>(store->getBankCoins()) / CoinManager::MAX_PIGGY_BANK * 100.0f;
    m_bar->runAction(engine::ProgressTo::create(0.2f, percent));
}

void PiggyBank::updateLabel() {
    if (m_label == nullptr) {
        return;
    }
    CoinManager* store = CoinManager::shared();
    m_label->setString(store->isPiggyBankFull() ? tessera::L_STR("FULL")
                                                : economy::detail::bankCount(store->getBankCoins()));
    // Undoes the shrinking of an earlier, longer text; a short one would otherwise stay small. A
    // text twice as wide as kMaxLabelWidth then gets scale 0.5.
    m_label->setScale(1);
    const float width = m_label->getContentSize().width;
    if (width > kMaxLabelWidth) {
        m_label->setScale(kMaxLabelWidth / width);
    }
}

void PiggyBank::updateRedDot() {
    // The setting counts as true until it is stored otherwise, so the dot appears the first time
    // the bank is full.
    const bool show = Settings::getBool(Settings::kFirstPiggyFull, true) && CoinManager::shared()->isPiggyBankFull();
    engine::Node* dot = getChildByName(kRedDot);
    if (!show) {
        if (dot != nullptr) {
            removeChild(dot, true);
        }
        return;
    }
    // Created only when absent, so repeated refreshes do not stack dots. placeParts() finds the
    // dot by name, so the name and the parent must be set before it is called.
    if (dot == nullptr) {
        if (engine::Sprite* sprite = engine::Sprite::createWithFrameOrFile("common/red_dot.png")) {
            sprite->setName(kRedDot);
            addChild(sprite, kPartsOrder);
            placeParts();
        }
    }
}

void PiggyBank::showSpark() {
    economy::detail::runHudSpark(this);
}

void PiggyBank::onVirtualItemChanged(VirtualItemType item, float delay) {
    if (item != kPiggyBank) {
        return;
    }
    // A newer change replaces the waiting refresh and its delay. Nothing is lost, since the
    // refresh reads the store's totals when it runs and not the amount of one change.
    unschedule(kUpdateKey);
    scheduleOnce(
        [this](float) {
            updatePiggy();
            updateProgress();
            updateLabel();
            updateRedDot();
            // Last on purpose: updatePiggy() above still needs the previous value to choose
            // between jump and shaking.
            m_wasFull = CoinManager::shared()->isPiggyBankFull();
        },
        delay, kUpdateKey);
}

// Gives the anchor point in world space, which is the centre when the anchor is (0.5, 0.5).
engine::Vec2 PiggyBank::getWorldPosition() const {
    const engine::Size& size = getContentSize();
    const engine::Vec2 anchor = getAnchorPoint();
    return convertToWorldSpace({size.width * anchor.x, size.height * anchor.y});
}

void PiggyBank::onClick() {
    if (tessera::getSceneOnScreen() != nullptr) {
        (void)tessera::show<PiggyBankDialog>(0.0f);
    }
    // The dialog has cleared "first_piggy_full", so the dot goes.
    updateRedDot();
}
