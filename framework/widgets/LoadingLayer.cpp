/*
 * Puts a fading overlay on the scene on screen and takes it off again, using the node name as the
 * only link between the two. show adds a layer under that name if none is there, and dismiss looks
 * the name up and starts the fade-out. Backdrop and content fade in separately, but they fade out
 * together, which is why opacity cascading is off at first and switched on at dismissal.
 */
#include "framework/widgets/LoadingLayer.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/text/Label.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/ShallowTouches.h"

namespace tessera::exp {

namespace {

constexpr uint8_t kBackdropOpacity = 102;
constexpr float kFadeSeconds = 0.2f;

std::string& contentLayout() {
    // Shared by all layers and read in init, so a change leaves layers already built as they are.
    static std::string path = "maple/layout/loading_layer.xml";
    return path;
}

} // namespace

void LoadingLayer::setContentLayout(const std::string& path) {
    contentLayout() = path;
}

void LoadingLayer::show(float delay) {
    show("", delay);
}

void LoadingLayer::show(const std::string& text, float delay) {
    engine::Scene* scene = tessera::getSceneOnScreen();
    if (scene == nullptr || scene->getChildByName(kNodeName) != nullptr) {
        return;
    }
    if (LoadingLayer* layer = tessera::create<LoadingLayer>(text, delay)) {
        scene->addChild(layer, kZOrder, kNodeName);
    }
}

void LoadingLayer::dismiss() {
    if (LoadingLayer* layer = getCurrent()) {
        layer->dismissSelf();
    }
}

LoadingLayer* LoadingLayer::getCurrent() {
    engine::Scene* scene = tessera::getSceneOnScreen();
    return scene == nullptr ? nullptr : dynamic_cast<LoadingLayer*>(scene->getChildByName(kNodeName));
}

bool LoadingLayer::init(const std::string& text, float delay) {
    if (!initWithColor(engine::Color4B(0, 0, 0, kBackdropOpacity))) {
        return false;
    }
    // The content fades in by itself; the backdrop's opacity must not dim it.
    setCascadeOpacityEnabled(false);
    tessera::make<ShallowTouches>(this);

    content = makeNodeWithXml(this, contentLayout(), nullptr);
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Warning,
                      "LoadingLayer: content layout '%s' builds nothing; showing the backdrop only",
                      contentLayout().c_str());
    } else {
        if (auto* label = findChildById<engine::Label>(content, "label_desc")) {
            label->setString(text);
        }
        content->setOpacity(0);
        // With a delay of 0.5 the content stays invisible for 0.5 s and is fully shown at 0.7 s,
        // while the backdrop is done at 0.2 s.
        engine::Action* fadeIn =
            engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeIn::create(kFadeSeconds));
        fadeIn->setTag(kContentFadeTag);
        content->runAction(fadeIn);
    }
    // The backdrop has to start from 0, because FadeTo runs from the current opacity to its
    // target.
    setOpacity(0);
    runAction(engine::FadeTo::create(kFadeSeconds, kBackdropOpacity));
    return true;
}

void LoadingLayer::dismissSelf() {
    if (m_dismissing) {
        return;
    }
    m_dismissing = true;
    // Lookups by name stop finding this layer here, although it stays in the scene until the fade
    // ends.
    setName("");
    if (content != nullptr) {
        // A fade-in still waiting or running would otherwise raise the content's opacity during
        // the fade-out. A layer dismissed within the delay never shows its content.
        content->stopActionByTag(kContentFadeTag);
    }
    stopAllActions();
    // From here the layer's opacity also applies to the content, so one FadeOut covers both.
    setCascadeOpacityEnabled(true);
    runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create(true)));
}

} // namespace tessera::exp
