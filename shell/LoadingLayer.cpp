/*
 * Puts a dimming overlay with a spinner on the running scene and takes it off again. show() and
 * dismiss() find the overlay by its tag on whichever scene runs at the time, so nothing is stored
 * between the calls. init() builds it transparent and fades it in, and dismissSelf() fades it out
 * and removes it.
 */
#include "shell/LoadingLayer.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/ShallowTouches.h"

LoadingLayer* LoadingLayer::show() {
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    // The cast makes sure that the node under this tag really is an overlay. Repeated calls return
    // the same one and are not counted, so a single dismiss() ends them all.
    if (auto* shown = dynamic_cast<LoadingLayer*>(scene->getChildByTag(kTag))) {
        return shown;
    }
    LoadingLayer* layer = tessera::make<LoadingLayer>(scene);
    if (layer != nullptr) {
        layer->setTag(kTag);
        layer->setLocalZOrder(kZOrder);
    }
    return layer;
}

void LoadingLayer::dismiss() {
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    if (scene == nullptr) {
        return;
    }
    if (auto* layer = dynamic_cast<LoadingLayer*>(scene->getChildByTag(kTag))) {
        layer->dismissSelf();
    }
}

bool LoadingLayer::init() {
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, kOpacity), visible.width, visible.height)) {
        return false;
    }
    setPosition(engine::Director::shared()->getVisibleOrigin());
    tessera::make<tessera::ShallowTouches>(this);

    m_spinner = engine::Sprite::createWithFrameOrFile("loading.png");
    if (m_spinner != nullptr) {
        m_spinner->setPosition(visible.width / 2, visible.height / 2);
        // 180 degrees in 1.5 seconds, repeated for ever, gives a full turn every 3 seconds.
        m_spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(kSpinSeconds, kSpinDegrees)));
        addChild(m_spinner);
    } else {
        engine::logAt(engine::LogLevel::Warning, "LoadingLayer: no spinner picture 'loading.png'");
    }
    // The spinner keeps its own opacity while the dim layer fades in.
    setCascadeOpacityEnabled(false);
    // Starts from clear, so the fade climbs from 0 to kOpacity (102), not to full black.
    setOpacity(0);
    runAction(engine::FadeTo::create(kFadeSeconds, kOpacity));
    return true;
}

void LoadingLayer::dismissSelf() {
    if (m_dismissing) {
        return;
    }
    m_dismissing = true;
    setTag(kInvalidTag);
    // Stops a fade-in that is still running, which would otherwise pull the opacity back up
    // against the fade-out.
    stopAllActions();
    // Undoes the setting from init(), so the spinner now fades together with the layer.
    setCascadeOpacityEnabled(true);
    runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create(true)));
}
