/*
 * Grants one coin and draws its flight to the HUD. show() picks the target, changes the store and
 * only then adds the animation to the scene, so the coin counts even if the node cannot be made.
 * init() starts two timelines with the same flight time: one moves the coin sprite, the other runs
 * on the node itself, sets off the spark, sound and label at landing, and then removes the node.
 */
#include "economy/GiftCoinAnimation.h"

#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/scene/NodeTemplates.h"

#include "economy/CoinHud.h"
#include "economy/CoinManager.h"
#include "economy/PiggyBank.h"
#include "shell/Sounds.h"

#include <string>

namespace {

constexpr int kOneCoin = 1;

/// Null when the target is not on screen.
engine::Node* findTarget(bool toPiggyBank) {
    if (toPiggyBank) {
        return PiggyBank::findCurrent();
    }
    return CoinHud::findCurrent();
}

// The anchor is a fraction of the size, so it is scaled to local points first: a 100 x 40 node
// with anchor (0.5, 0.5) gives (50, 20) before the conversion to world space.
engine::Vec2 anchorInWorld(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 anchor = node->getAnchorPoint();
    return node->convertToWorldSpace({size.width * anchor.x, size.height * anchor.y});
}

} // namespace

void GiftCoinAnimation::show(const engine::Vec2& from, bool toPiggyBank) {
    CoinManager* store = CoinManager::shared();
    engine::Scene* scene = tessera::getSceneOnScreen();
    engine::Node* target = scene != nullptr ? findTarget(toPiggyBank) : nullptr;
    if (target == nullptr) {
        // Whichever target was asked for, the coin goes into the bank.
        store->depositCoin(kOneCoin, 0.0f);
        return;
    }
    const engine::Vec2 to = anchorInWorld(target);
    const float distance = (to - from).length();
    if (toPiggyBank) {
        // The delay equals the flight time worked out in init(), so the bank changes as the coin
        // lands: 400 points away gives 0.6 s. Both places must keep the same formula.
        store->depositCoin(kOneCoin, distance * kSecondsPerPoint);
    } else {
        // The counter's delay is fixed whatever the distance; it matches the flight time at 600
        // points.
        store->add(kCoins, kOneCoin, kCounterDelay);
    }
    if (GiftCoinAnimation* animation = tessera::make<GiftCoinAnimation>(scene, from, to, toPiggyBank)) {
        animation->setLocalZOrder(kLocalOrder);
    }
}

bool GiftCoinAnimation::init(const engine::Vec2& from, const engine::Vec2& to, bool toPiggyBank) {
    if (!engine::Node::init()) {
        return false;
    }
    const float flight = (to - from).length() * kSecondsPerPoint;
    if (engine::Sprite* coin = engine::Sprite::createWithFrameOrFile("game/ic_fly_coin.png")) {
        coin->setPosition(from);
        coin->setScale(0.5f);
        // The coin starts slowly and speeds up, then fades and shrinks for 0.2 s at the target
        // before its sprite goes.
        coin->runAction(engine::Sequence::create(
            engine::EaseCubicIn::create(engine::MoveTo::create(flight, to)),
            engine::Spawn::create(engine::FadeOut::create(0.2f), engine::ScaleTo::create(0.2f, 0)),
            engine::RemoveSelf::create()));
        addChild(coin);
    }
    // Runs on this node, not on the coin, so the landing effects still play when the coin image is
    // missing. The callback uses `this`, which is alive while its own action runs.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(flight), engine::CallFunc::create([this, to, toPiggyBank] {
            // Looked up again: the target may have gone while the coin flew.
            if (toPiggyBank) {
                if (PiggyBank* bank = PiggyBank::findCurrent()) {
                    bank->showSpark();
                }
            } else if (CoinHud* counter = CoinHud::findCurrent()) {
                counter->showSpark();
            }
            Sounds::playEffect(Sounds::EffectType::CollectCoins, false);
            if (engine::Label* plus =
                    tessera::makeBMFontLabel(this, "+ " + std::to_string(kOneCoin), "fonts/fx_number.fnt")) {
                plus->setPosition(to);
                // Starts invisible so that the fade-in shows; the label rises 60 points from the
                // target meanwhile.
                plus->setOpacity(0);
                plus->runAction(engine::Sequence::create(
                    engine::Spawn::create(engine::FadeIn::create(0.1f), engine::MoveBy::create(0.36f, {0, 60})),
                    engine::DelayTime::create(0.24f), engine::FadeOut::create(0.16f), engine::RemoveSelf::create()));
            }
        }),
        engine::DelayTime::create(0.6f), engine::RemoveSelf::create()));
    return true;
}
