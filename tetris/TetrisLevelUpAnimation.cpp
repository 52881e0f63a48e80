/*
 * Shows the level-up dialog and pays its reward once, either through the claim button or after a
 * rewarded video. The video button only shows the ad; the payment comes in through
 * onRewardReceived, which works while the dialog is registered with AdManager between onEnter and
 * onExit or the start of the exit. Both ways check m_paid, set it, show the coins and dismiss. The
 * exit adds a sweep of sprites over the board, owned by the scene so that it can outlast the
 * dialog.
 */
#include "tetris/TetrisLevelUpAnimation.h"

#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/text/Label.h"

#include "framework/anim/XmlAction.h"
#include "framework/i18n/Localization.h"
#include "framework/i18n/TextFormat.h"
#include "framework/layout/Align.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"

#include "bridge/AdManager.h"
#include "classic/LevelLabel.h"
#include "classic/PointsUpButton.h"
#include "economy/CoinAnimation.h"
#include "shell/Sounds.h"
#include "tetris/TetrisLevelManager.h"
#include "tetris/TetrisMetrics.h"
#include "tetris/TetrisScene.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr const char* kLayout = "layout/level/points_up_animation.xml";
constexpr const char* kEnterAnimation = "anim/points_up_animation";
constexpr uint8_t kBackdrop = 153;
constexpr float kLabelAboveCentre = 250;
constexpr float kLabelSize = 96;

constexpr const char* kSweepSprite = "level/img_lv.png";
constexpr size_t kSweepCapacity = 100;
constexpr float kSweepStart = 1.1f;
constexpr float kSweepRingStep = 0.08f;
// The falling-block board's middle, in cells.
constexpr float kBoardMiddleColumn = 5.5f;
constexpr float kBoardMiddleRow = 7.5f;

} // namespace

void TetrisLevelUpAnimation::makeContent() {
    bgOpacity = kBackdrop;
    setOpacity(kBackdrop);
    content = tessera::makeNodeWithXml(nullptr, kLayout, {{"coin", std::to_string(kClaimCoins)}});
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "TetrisLevelUpAnimation: %s makes no node", kLayout);
        return;
    }
    if (auto* bonus = tessera::findChildById<PointsUpButton>(content, "btn_bonus")) {
        bonus->setAmount(kVideoAmountShown);
        // Captures nothing and pays nothing: the coins depend on the reward report, not on the
        // press.
        bonus->setCallBack([] { AdManager::shared()->show(kVideoUnit); });
    }
    if (auto* claimButton = tessera::findChildById<tessera::FlatButton>(content, "btn_claim")) {
        claimButton->setCallBack([this] { claim(); });
    }
    makeLevelLabel();
    Sounds::playEffect(Sounds::EffectType::LevelUp, false);
}

engine::Label* TetrisLevelUpAnimation::makeLevelLabel() {
    if (content == nullptr) {
        return nullptr;
    }
    // The localised word is an argument, never the format.
    const std::string text =
        tessera::formatLocalized("%s %d", {tessera::L_STR("LEVEL"), TetrisLevelManager::shared()->level});
    // The :: is needed because the member function of the same name hides the free one.
    engine::Label* label = ::makeLevelLabel(content, text, kLabelSize);
    if (label != nullptr) {
        label->setName("label_round");
        label->setAnchorPoint({0.5f, 0.5f});
        tessera::Align(label).centerX(0).centerY(kLabelAboveCentre);
    }
    return label;
}

void TetrisLevelUpAnimation::claim() {
    if (m_paid) {
        return;
    }
    // The payment does not wait for the interstitial to close: showAdIfNeed calls back as soon as
    // show returns. At levels 1 and 2 no ad is requested and the payment follows directly.
    showAdIfNeed([this] {
        m_paid = true;
        CoinAnimation::show(kClaimCoins, true);
        dismiss();
    });
}

void TetrisLevelUpAnimation::showAdIfNeed(const std::function<void()>& then) {
    if (TetrisLevelManager::shared()->level > 2) {
        AdManager::shared()->show(kClaimInterstitial);
    }
    if (then) {
        then();
    }
}

void TetrisLevelUpAnimation::onRewardReceived(kAdUnit unit) {
    // Rewards for other ad units reach this listener too and are passed over. The other two tests
    // keep a late report from paying after a claim or after the dialog was dismissed.
    if (unit != kVideoUnit || m_paid || dismissed) {
        return;
    }
    m_paid = true;
    CoinAnimation::show(kVideoCoins, true);
    dismiss();
}

// The delay is ignored; the backdrop waits a fixed 1 s and then fades in over 0.15 s. The content
// runs its own document meanwhile, and "btn_effect" in it starts the repeating effects of the
// video button.
void TetrisLevelUpAnimation::showEnterAnimation(float /*delay*/) {
    if (content != nullptr) {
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
    // makeContent left the backdrop at its full value, so it goes back to 0 before the fade.
    setOpacity(0);
    stopAllActions();
    runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::FadeTo::create(0.15f, kBackdrop)));
}

void TetrisLevelUpAnimation::sweepBoard() {
    // The sweep needs the scene, so it has to be called while the dialog is still part of it.
    // Under any other kind of scene it is skipped.
    auto* scene = dynamic_cast<TetrisScene*>(getScene());
    if (scene == nullptr) {
        return;
    }
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(kSweepSprite);
    if (frame == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "TetrisLevelUpAnimation: no '%s'; the board sweep is left out",
                      kSweepSprite);
        return;
    }
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createWithTexture(frame->getTexture(), kSweepCapacity);
    if (batch == nullptr) {
        return;
    }
    // Added to the scene and not to this dialog, which removes itself while the sweep is still to
    // be seen.
    scene->addChild(batch);
    const TetrisMetrics* metrics = TetrisMetrics::shared();
    for (int r = 0; r < metrics->rows; ++r) {
        for (int c = 0; c < metrics->columns; ++c) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
            if (sprite == nullptr) {
                continue;
            }
            // The larger of the two distances gives square rings around the middle. Cell (5, 7)
            // has ring 0.5 and starts at 1.1 s; cell (0, 0) has ring 7.5 and starts 7 steps later,
            // at 1.66 s.
            const float ring = std::max(std::abs(static_cast<float>(c) - kBoardMiddleColumn),
                                        std::abs(static_cast<float>(r) - kBoardMiddleRow));
            sprite->setPosition(metrics->getCellCenter({c, r}));
            // Starts at scale 0 so that the sprite stays unseen until its delay is over.
            sprite->setScale(0);
            batch->addChild(sprite);
            sprite->runAction(engine::Sequence::create(
                engine::DelayTime::create(kSweepStart + kSweepRingStep * (ring - 0.5f)),
                engine::ScaleTo::create(0.2f, 1),
                engine::Spawn::create(
                    engine::ActionEase::create(engine::FadeOut::create(0.2f), engine::ActionEase::Curve::CubicIn),
                    engine::ScaleTo::create(0.2f, 0)),
                engine::RemoveSelf::create(true)));
        }
    }
    // The sound waits for the same 1.1 s as the innermost ring, so both start together.
    batch->runAction(engine::Sequence::create(engine::DelayTime::create(kSweepStart), engine::CallFunc::create([] {
                                                  Sounds::playEffect(Sounds::EffectType::PointsUp, false);
                                              }),
                                              engine::DelayTime::create(0.8f), engine::RemoveSelf::create(true)));
}

void TetrisLevelUpAnimation::showExitAnimation() {
    // A reward reported during the exit must not pay again.
    stopListening();
    sweepBoard();
    if (content != nullptr) {
        content->runAction(engine::ScaleTo::create(0.2f, 0));
    }
    // The fade and the wait add up to 1.1 s, the same as kSweepStart, so the dialog goes away just
    // as the first ring appears.
    runAction(engine::Sequence::create(engine::FadeOut::create(0.3f), engine::DelayTime::create(0.8f),
                                       engine::RemoveSelf::create(true)));
}

void TetrisLevelUpAnimation::onEnter() {
    DialogBase::onEnter();
    // m_listening keeps a second onEnter from registering twice, and a dialog already dismissed
    // does not register again.
    if (!dismissed && !m_listening) {
        m_listening = true;
        AdManager::shared()->addListener(this);
    }
}

void TetrisLevelUpAnimation::onExit() {
    // Unregisters even when the node leaves without its exit animation, so that AdManager is not
    // left with a pointer to a dialog that may be gone.
    stopListening();
    DialogBase::onExit();
}

void TetrisLevelUpAnimation::stopListening() {
    // Called from both showExitAnimation and onExit; the flag makes the second call do nothing.
    if (m_listening) {
        m_listening = false;
        AdManager::shared()->removeListener(this);
    }
}
