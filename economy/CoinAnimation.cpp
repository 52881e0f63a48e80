/*
 * Grants coins and plays their flight to the coin counter. show() picks the scene and makes the
 * node; init() finds or makes a counter, adds the coins to the store, launches the sprites and
 * schedules the spark and the end. The counter is held from init() until finish() or onExit(),
 * whichever comes first, and one that was already in the scene is given back enabled and lowered.
 */
#include "economy/CoinAnimation.h"

#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/DeviceHelpers.h"

#include "bridge/AdManager.h"
#include "economy/CoinHud.h"
#include "economy/CoinManager.h"
#include "shell/Sounds.h"

#include <string>

namespace {

constexpr float kTallScreen = 1500;
// Sized to the 48-point plate: at 42 points, 18 up, the digits stood 11 points above it.
constexpr float kBadgeLabelSize = 32;
constexpr float kBadgeLabelBottom = 8;

/// Where a temporary counter stands: at the top right, under the safe area's top and a banner at the top.
engine::Vec2 temporaryCounterPosition() {
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    float y = tessera::getSafeAreaRect().getMaxY();
    if (isBannerOnTop()) {
        y -= getBannerAdHeight();
    }
    // With the safe area's top at 1600, no banner and a visible size of 750 by 1600, the counter
    // stands at (560, 1532). A height of exactly 1500 still takes 76.
    y -= visible.height > kTallScreen ? 68.0f : 76.0f;
    return {visible.width - 190, y};
}

void addCoin(engine::Node* parent, const engine::Vec2& start, const engine::Vec2& target) {
    engine::Sprite* coin = engine::Sprite::createWithFrameOrFile("common/coin.png");
    if (coin == nullptr) {
        return;
    }
    const float dx = static_cast<float>(engine::randomInt(-200, 200));
    const float dy = static_cast<float>(engine::randomInt(-100, 100));
    coin->setPosition(start + engine::Vec2(dx, dy));
    coin->setScale(0);
    coin->setRotation(static_cast<float>(engine::randomInt(0, 60)));
    coin->setVisible(false);
    const float scale = engine::randomFloat(0.6f, 1.2f);
    // The random pause spreads the landings: 0.1 + 0.1 + pause + 0.4 gives 0.7 to 0.8 s, around
    // kArrival at 0.74 s. Changing a duration here moves the landings away from the spark and the
    // counter's roll.
    const float pause = engine::randomFloat(0.1f, 0.2f);
    coin->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::Show::create(),
                                             engine::ScaleTo::create(0.1f, scale), engine::DelayTime::create(pause),
                                             engine::EaseOut::create(engine::MoveTo::create(0.4f, target), 0.5f),
                                             engine::RemoveSelf::create()));
    parent->addChild(coin);
}

void addAmountBadge(engine::Node* parent, const engine::Vec2& start, int coins) {
    engine::Sprite* badge = engine::Sprite::createWithFrameOrFile("common/ic_coin_amount.png");
    if (badge == nullptr) {
        return;
    }
    badge->setPosition(start);
    if (engine::Label* amount =
            tessera::makeBoldLabel(badge, std::to_string(coins), kBadgeLabelSize, engine::Color4B::white())) {
        amount->setAnchorPoint({0.5f, 0});
        amount->setPosition(badge->getContentSize().width / 2, kBadgeLabelBottom);
    }
    // Lets the fade-out take the number along with the plate. The badge is gone after 0.3 + 0.6 +
    // 0.2 = 1.1 s, before the node itself goes.
    badge->setCascadeOpacityEnabled(true);
    badge->setScale(0);
    badge->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1), engine::DelayTime::create(0.6f),
                                              engine::FadeOut::create(0.2f), engine::RemoveSelf::create()));
    parent->addChild(badge, 1);
}

} // namespace

void CoinAnimation::show(int coins, bool showAmount) {
    engine::Scene* scene = tessera::getSceneOnScreen();
    if (scene == nullptr) {
        // Nothing to draw on; the coins are still the player's.
        CoinManager::shared()->add(kCoins, coins, kArrival);
        return;
    }
    if (CoinAnimation* animation = tessera::make<CoinAnimation>(scene, coins, showAmount)) {
        animation->setLocalZOrder(kLocalOrder);
        // Applied after init() has added the coins and the badge; sprites added later would not
        // get this order.
        tessera::setGlobalZOrderRecursively(animation, kGlobalOrder);
    }
}

bool CoinAnimation::init(int coins, bool showAmount) {
    if (!engine::Node::init()) {
        return false;
    }
    CoinHud* counter = CoinHud::findCurrent();
    engine::Scene* scene = tessera::getSceneOnScreen();
    if (counter == nullptr && scene != nullptr) {
        // The counter joins the scene and not this node, so it can still fade out after this node
        // has been removed.
        counter = tessera::make<CoinHud>(scene);
        if (counter != nullptr) {
            counter->setPosition(temporaryCounterPosition());
            counter->setTouchEnabled(false);
            counter->setCascadeOpacityEnabled(true);
            counter->setOpacity(0);
            counter->runAction(engine::FadeIn::create(0.2f));
            m_counterOwned = true;
        }
    }
    m_counter = counter;

    // The store passes kArrival on to its listeners, so a counter waits for the coins before it
    // rolls. A temporary counter is made earlier and so starts from the count before the grant.
    CoinManager::shared()->add(kCoins, coins, kArrival);

    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    const engine::Vec2 start = engine::Vec2(visible.width / 2, visible.height / 2) + engine::Vec2(0, 80);
    // A world position used as a position in this node, which is right while the node stays at the
    // world origin. Without a counter the coins fly to (0, 0).
    const engine::Vec2 target = counter != nullptr ? counter->getWorldPosition() : engine::Vec2(0, 0);
    for (int i = 0; i < kCoinCount; ++i) {
        addCoin(this, start, target);
    }
    if (showAmount) {
        addAmountBadge(this, start, coins);
    }

    if (counter != nullptr) {
        // Keeps a tap from opening the shop during the flight; releaseCounter() undoes both calls.
        counter->setEnabled(false);
        counter->setOnTop(true);
    }

    runAction(engine::Sequence::create(engine::DelayTime::create(kArrival), engine::CallFunc::create([] {
                                           // The counter on screen now, as the coins arrive.
                                           if (CoinHud* current = CoinHud::findCurrent()) {
                                               current->showSpark();
                                           }
                                       }),
                                       engine::DelayTime::create(kHold),
                                       engine::CallFunc::create([this] { finish(); })));

    Sounds::playEffect(Sounds::EffectType::CollectCoins, false);
    return true;
}

void CoinAnimation::finish() {
    // A temporary counter is left to fade and remove itself. One that was already there is only
    // given back.
    if (m_counterOwned && m_counter != nullptr) {
        m_counter->runAction(engine::Sequence::create(engine::FadeOut::create(0.5f), engine::RemoveSelf::create()));
        m_counter = nullptr;
    } else {
        releaseCounter();
    }
    // Comes last, since removal can free this node. It also runs onExit(), which by now finds no
    // counter to release.
    removeFromParentAndCleanup(true);
}

void CoinAnimation::releaseCounter() {
    // A null pointer means already released, so finish() and onExit() can both come here.
    if (m_counter == nullptr) {
        return;
    }
    m_counter->setOnTop(false);
    m_counter->setEnabled(true);
    m_counter = nullptr;
}

void CoinAnimation::onExit() {
    // Leaving before the end (a scene change) still gives the disabled counter back.
    if (!m_counterOwned) {
        releaseCounter();
    }
    engine::Node::onExit();
}
