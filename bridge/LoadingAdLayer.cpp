/*
 * Puts up the waiting screen of a rewarded video and takes it down again. No pointer to the layer
 * is kept: each static call looks it up by tag on the running scene, so a call after a scene
 * change misses the old layer. show() arms a one-shot timer on the layer, and both cancelTimeout()
 * and dismissSelf() remove it by its key.
 */
#include "bridge/LoadingAdLayer.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include "framework/anim/SpineAnimation.h"
#include "framework/layout/Align.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/ShallowTouches.h"

#include "bridge/AdManager.h"

namespace {

constexpr uint8_t kDimOpacity = 102;
constexpr float kFadeSeconds = 0.2f;
constexpr const char* kTimeoutKey = "ad_answer_timeout";

LoadingAdLayer* currentLayer() {
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    // The cast gives null as well when the node with this tag is of another type.
    return scene == nullptr ? nullptr : dynamic_cast<LoadingAdLayer*>(scene->getChildByTag(LoadingAdLayer::kTag));
}

} // namespace

void LoadingAdLayer::show() {
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    if (scene == nullptr || scene->getChildByTag(kTag) != nullptr) {
        return;
    }
    LoadingAdLayer* layer = tessera::make<LoadingAdLayer>(scene);
    if (layer == nullptr) {
        return;
    }
    layer->setTag(kTag);
    layer->setLocalZOrder(kZOrder);
    // The callback captures nothing and does not remove the layer itself; it only reports the
    // failure.
    layer->scheduleOnce(
        [](float) {
            engine::logAt(engine::LogLevel::Warning, "LoadingAdLayer: no answer from the ad layer in %.0f s",
                          static_cast<double>(kAnswerTimeout));
            AdManager::shared()->onRewardAdFailed();
        },
        kAnswerTimeout, kTimeoutKey);
}

void LoadingAdLayer::dismiss() {
    if (LoadingAdLayer* layer = currentLayer()) {
        layer->dismissSelf();
    }
}

void LoadingAdLayer::cancelTimeout() {
    if (LoadingAdLayer* layer = currentLayer()) {
        layer->unschedule(kTimeoutKey);
    }
}

bool LoadingAdLayer::init() {
    if (!initWithColor(engine::Color4B(0, 0, 0, kDimOpacity))) {
        return false;
    }
    tessera::make<tessera::ShallowTouches>(this);
    if (auto* loader =
            tessera::make<tessera::SpineAnimation>(this, "spine/video_loading.json", "spine/video_loading.atlas")) {
        loader->setPosition(tessera::getCenter(this));
        loader->setAnimation(1, "animation", true);
        loader->getSkeletonNode()->setTimeScale(1.5f);
    }
    // Start invisible, so that the fade runs from 0 to 102 (40 % black) instead of starting at the
    // end value.
    setOpacity(0);
    runAction(engine::FadeTo::create(kFadeSeconds, kDimOpacity));
    return true;
}

void LoadingAdLayer::dismissSelf() {
    if (m_dismissing) {
        return;
    }
    m_dismissing = true;
    setTag(kInvalidTag);
    // Without its tag the layer is out of cancelTimeout()'s reach, so the timer has to go here or
    // it could still fire during the fade.
    unschedule(kTimeoutKey);
    // A fade-in still running would set the opacity against the fade-out.
    stopAllActions();
    setCascadeOpacityEnabled(true);
    runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create(true)));
}
