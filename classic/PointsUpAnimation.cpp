/*
 * Builds the page for a risen points level, offers coins by a claim button or a video, and plays
 * the effects of leaving. Init fails without the layout, which lets PointsManager carry on its
 * chain without a page. Both ways to the coins end in showCoinAnimation followed by dismiss, and
 * the exit animation then sweeps a wave over the board. Coins and wave are attached to the scene
 * rather than to the page, so they can play on while the page goes. The page listens for ad
 * rewards only while it is in the scene.
 */
#include "classic/PointsUpAnimation.h"

#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/anim/XmlAction.h"
#include "framework/i18n/Localization.h"
#include "framework/i18n/TextFormat.h"
#include "framework/layout/Align.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"

#include "analytics/Stats.h"
#include "bridge/AdManager.h"
#include "classic/GameScene.h"
#include "classic/LevelLabel.h"
#include "classic/PointsManager.h"
#include "classic/PointsUpButton.h"
#include "economy/CoinManager.h"
#include "economy/PiggyBank.h"
#include "shell/Settings.h"
#include "shell/Sounds.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr const char* kLayout = "layout/level/points_up_animation.xml";
constexpr const char* kEnterAnimation = "anim/points_up_animation";
// 153 of 255 is an opacity of 60 percent.
constexpr uint8_t kBackdrop = 153;
constexpr float kPointsAboveCentre = 348;
constexpr float kRoundAboveCentre = 244;

// The board wave of the exit.
constexpr const char* kWaveSprite = "level/img_lv.png";
// One sprite for each cell of the 10 by 10 board.
constexpr size_t kWaveCapacity = 100;
constexpr float kWaveStart = 1.1f;
constexpr float kWaveRingStep = 0.08f;

// The coin flight.
constexpr float kSecondsPerPoint = 0.0015f;

engine::Vec2 visibleCentre() {
    const engine::Director* director = engine::Director::shared();
    const engine::Size size = director->getVisibleSize();
    return director->getVisibleOrigin() + engine::Vec2(size.width * 0.5f, size.height * 0.5f);
}

// The width as the parent sees it; 0 for a missing node, so layout sums still work.
float scaledWidth(const engine::Node* node) {
    return node != nullptr ? node->getContentSize().width * node->getScaleX() : 0.0f;
}

/// The rings of the rise sweep out from the board's middle, then the batch goes.
void sweepBoard(GameScene* game) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(kWaveSprite);
    if (frame == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "PointsUpAnimation: no '%s'; the board wave is left out", kWaveSprite);
        return;
    }
    // A batch draws from a single texture, which fits because all the wave's sprites share this
    // frame.
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createWithTexture(frame->getTexture(), kWaveCapacity);
    if (batch == nullptr) {
        return;
    }
    game->addChild(batch);
    for (int y = 0; y < GameScene::kBoardSize; ++y) {
        for (int x = 0; x < GameScene::kBoardSize; ++x) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
            if (sprite == nullptr) {
                continue;
            }
            // The middle lies between cells 4 and 5, so the larger of the two distances gives
            // square rings: 0.5 for cell (4, 4), 4.5 for cell (0, 7) and the whole border.
            const float ring = std::max(std::abs(static_cast<float>(x) - 4.5f), std::abs(static_cast<float>(y) - 4.5f));
            sprite->setPosition(game->metrics.getCellCenter({x, y}));
            // Hidden until its ring's turn comes.
            sprite->setScale(0);
            batch->addChild(sprite);
            // The innermost ring starts at 1.1 s and the outermost at 4 * 0.08 + 1.1 = 1.42 s.
            // Each sprite grows for 0.2 s and shrinks for 0.2 s, so the last one ends at 1.82 s.
            sprite->runAction(engine::Sequence::create(
                engine::DelayTime::create((ring - 0.5f) * kWaveRingStep + kWaveStart), engine::ScaleTo::create(0.2f, 1),
                engine::Spawn::create(
                    engine::ActionEase::create(engine::FadeOut::create(0.2f), engine::ActionEase::Curve::CubicIn),
                    engine::ScaleTo::create(0.2f, 0)),
                engine::RemoveSelf::create(true)));
        }
    }
    // The sound falls together with the first ring. The batch leaves at 1.9 s, just after the last
    // sprite; a slower wave needs a longer delay here, or its outer rings are cut off.
    batch->runAction(engine::Sequence::create(engine::DelayTime::create(kWaveStart), engine::CallFunc::create([] {
                                                  Sounds::playEffect(Sounds::EffectType::PointsUp, false);
                                              }),
                                              engine::DelayTime::create(0.8f), engine::RemoveSelf::create(true)));
}

} // namespace

bool PointsUpAnimation::init(float delay) {
    // Without its content the page has nothing to offer: it is not made.
    return DialogBase::init(delay) && content != nullptr;
}

void PointsUpAnimation::makeContent() {
    bgOpacity = kBackdrop;
    setOpacity(kBackdrop);
    const PointsManager* points = PointsManager::shared();
    // PointsManager raises the level before it shows the page, so this is the level just reached.
    const int level = points->pointLevel;
    const int multiple = points->getScoreMultiple();

    content = tessera::makeNodeWithXml(nullptr, kLayout, {{"coin", std::to_string(kClaimCoins)}});
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "PointsUpAnimation: %s makes no node; no page", kLayout);
        // Leaving here keeps content null, which makes init fail; neither the sound nor the page
        // event below happens.
        return;
    }
    if (auto* bonus = tessera::findChildById<PointsUpButton>(content, "btn_bonus")) {
        bonus->setAmount(kVideoAmountShown);
        // Only asks for the video; the coins come through onRewardReceived.
        bonus->setCallBack([] { AdManager::shared()->show(kVideoUnit); });
    }
    if (auto* claimButton = tessera::findChildById<tessera::FlatButton>(content, "btn_claim")) {
        claimButton->setCallBack([this] { claim(); });
    }

    engine::Node* pointNode = engine::Node::create();
    pointNode->setName("node_point");
    pointNode->setAnchorPoint({0.5f, 0.5f});
    content->addChild(pointNode);
    engine::Label* times = makeLevelLabel(pointNode, tessera::L_STR("X") + std::to_string(multiple), 110);
    engine::Label* word = makeLevelLabel(pointNode, tessera::L_STR("POINTS!"), 80);
    if (times != nullptr && word != nullptr) {
        // Each label moves by half the other's width plus 10, which centres the pair with a gap of
        // 20. With widths of 100 and 200 the first moves 110 left and the second 60 right, so
        // together they span -160 to 160. Both widths include the label's scale.
        const float timesWidth = scaledWidth(times);
        const float wordWidth = scaledWidth(word);
        times->setPosition(times->getPosition() + engine::Vec2(-wordWidth * 0.5f - 10, 12));
        word->setPosition(word->getPosition() + engine::Vec2(timesWidth * 0.5f + 10, 0));
    }
    tessera::Align(pointNode).centerX(0).centerY(kPointsAboveCentre);

    const std::string round = tessera::formatLocalized("%s %d", {tessera::L_STR("ROUND"), level});
    if (engine::Label* roundLabel = makeLevelLabel(content, round, 60)) {
        roundLabel->setName("label_round");
        roundLabel->setAnchorPoint({0.5f, 0.5f});
        tessera::Align(roundLabel).centerX(0).centerY(kRoundAboveCentre);
    }

    Sounds::playEffect(Sounds::EffectType::LevelUp, false);
    Stats::onEvent("Level_up_page_show");
}

// The coins and the dismissal run inside showAdIfNeed, before the click event is sent.
void PointsUpAnimation::claim() {
    showAdIfNeed([this] {
        showCoinAnimation(kClaimCoins);
        dismiss();
    });
    Stats::onEvent("Level_up_coins_click");
}

void PointsUpAnimation::showEnterAnimation(float /*delay*/) {
    if (content != nullptr) {
        // The layout animation decides when "btn_effect" fires; the button is looked up at that
        // moment and may be absent.
        tessera::runActionWithXml(
            content, kEnterAnimation,
            tessera::ActionCallbacks{{"btn_effect", [this] {
                                          auto* bonus = tessera::findChildById<PointsUpButton>(content, "btn_bonus");
                                          if (bonus != nullptr) {
                                              bonus->runBeatAnim(5.0f, -1);
                                              bonus->runFlashAnim("common/btn_slashlight.png", 5.0f, -1);
                                          }
                                      }}});
    }
    // Starts the backdrop from nothing, undoing the opacity set in makeContent, and fades it in
    // after 1 s. The stop affects only the page's own actions; the entry animation runs on the
    // content.
    setOpacity(0);
    stopAllActions();
    runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::FadeTo::create(0.15f, kBackdrop)));
}

void PointsUpAnimation::showExitAnimation() {
    // The wave needs a classic scene for its cell positions; without one the page just closes.
    if (GameScene* game = GameScene::getCurrent()) {
        sweepBoard(game);
    }
    if (content != nullptr) {
        content->runAction(engine::ScaleTo::create(0.2f, 0));
    }
    // The page is removed after 0.3 + 0.8 = 1.1 s, the moment the board wave begins.
    runAction(engine::Sequence::create(engine::FadeOut::create(0.3f), engine::DelayTime::create(0.8f),
                                       engine::RemoveSelf::create(true)));
}

void PointsUpAnimation::onEnter() {
    DialogBase::onEnter();
    // Paired with the removal in onExit, so the ad manager does not keep a pointer to a page that
    // has left the scene.
    AdManager::shared()->addListener(this);
}

void PointsUpAnimation::onExit() {
    AdManager::shared()->removeListener(this);
    DialogBase::onExit();
}

void PointsUpAnimation::onRewardReceived(kAdUnit unit) {
    // Rewards of other ad units also reach this listener and must not pay here.
    if (unit != kVideoUnit) {
        return;
    }
    showCoinAnimation(kVideoCoins);
    dismiss();
}

// Asks for the interstitial from level 3 on, or after more than 4 finished games. `then` runs at
// once in either case and does not wait for the ad to close.
void PointsUpAnimation::showAdIfNeed(const std::function<void()>& then) {
    if (PointsManager::shared()->pointLevel > 2 || Settings::getInt(Settings::kFinishCount, 0) > 4) {
        AdManager::shared()->show(kClaimInterstitial);
    }
    if (then) {
        then();
    }
}

void PointsUpAnimation::showCoinAnimation(int coins) {
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    PiggyBank* bank = PiggyBank::findCurrent();
    CoinManager* store = CoinManager::shared();
    if (scene == nullptr || bank == nullptr) {
        // Without a scene or a bank there is nowhere to fly to, but the coins are still deposited.
        store->depositCoin(coins, 0);
        return;
    }
    const engine::Vec2 start = visibleCentre() + engine::Vec2(0, 70);
    const engine::Vec2 target = bank->getWorldPosition();
    // The flight time grows with the distance: 600 points take 0.9 s.
    const float t = start.distance(target) * kSecondsPerPoint;
    // Deposited before any sprite is made, so a missing picture costs only the flight, not the
    // coins.
    store->depositCoin(coins, t);

    // One sprite for every 5 coins, rounded up, and at least 5: 42 coins show 9, while 10 coins
    // show 5.
    const int count = std::max((coins + 4) / 5, 5);
    for (int i = 0; i < count; ++i) {
        engine::Sprite* coin = engine::Sprite::createWithFrameOrFile("common/coin.png");
        if (coin == nullptr) {
            // The other coins use the same picture, so trying on would gain nothing.
            break;
        }
        coin->setPosition(start + engine::Vec2(static_cast<float>(engine::randomInt(-200, 200)),
                                               static_cast<float>(engine::randomInt(-100, 100))));
        coin->setScale(0);
        coin->setRotation(static_cast<float>(engine::randomInt(0, 60)));
        // Added to the scene because the page is dismissed right after this call.
        scene->addChild(coin);
        // The random pause spreads the arrivals between t + 0.2 and t + 0.3 s; the bank's spark
        // below is timed to the earliest.
        coin->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0.1f, engine::randomFloat(0.6f, 1.2f)),
            engine::DelayTime::create(engine::randomFloat(0.1f, 0.2f)),
            engine::ActionEase::create(engine::MoveTo::create(t, target), engine::ActionEase::Curve::CubicIn),
            engine::Spawn::create(engine::FadeOut::create(0.2f), engine::ScaleTo::create(0.2f, 0)),
            engine::RemoveSelf::create(true)));
    }

    // The bank and the scene are looked up again: either may be gone when the coins arrive.
    bank->runAction(engine::Sequence::create(
        engine::DelayTime::create(t + 0.2f), engine::CallFunc::create([coins, target] {
            // The callback captures only the amount and the target point by value, so it holds no
            // node that may have gone.
            PiggyBank* arrived = PiggyBank::findCurrent();
            engine::Scene* now = engine::Director::shared()->getRunningScene();
            if (arrived == nullptr || now == nullptr) {
                return;
            }
            arrived->showSpark();
            Sounds::playEffect(Sounds::EffectType::CollectCoins, false);
            engine::Label* amount = tessera::makeBMFontLabel(now, "+ " + std::to_string(coins), "fonts/fx_number.fnt");
            if (amount == nullptr) {
                return;
            }
            // Uses the point the coins flew to, even if the bank has moved since.
            amount->setPosition(target);
            amount->setOpacity(0);
            // The amount rises 60 points while it appears, holds and fades, and is gone after 0.36
            // + 0.24 + 0.16 = 0.76 s.
            amount->runAction(engine::Sequence::create(
                engine::Spawn::create(engine::FadeIn::create(0.1f), engine::MoveBy::create(0.36f, {0, 60})),
                engine::DelayTime::create(0.24f), engine::FadeOut::create(0.16f), engine::RemoveSelf::create(true)));
        })));
}
