/*
 * Shows a short message over the running scene that removes itself when its actions end. show
 * creates the node and hands it to the scene, while init does the rest: it measures the label,
 * sizes the background around it and starts the timed sequence. No reference is kept, so each call
 * makes an independent toast.
 */
#include "framework/widgets/Toast.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/scene/NodeTemplates.h"

namespace tessera {

namespace {
constexpr const char* kBackground = "toast_bg.png";
constexpr float kFontSize = 32;
constexpr float kWrapWidth = 400;
constexpr int kZOrder = 1000;
} // namespace

void Toast::show(const std::string& text, const engine::Vec2& offset) {
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    if (scene == nullptr) {
        return;
    }
    // A failed init gives null here, so a missing picture means no toast and nothing is added to
    // the scene.
    if (Toast* toast = tessera::create<Toast>(text, offset)) {
        scene->addChild(toast, kZOrder);
    }
}

bool Toast::init(const std::string& text, const engine::Vec2& offset) {
    if (!Node::init()) {
        return false;
    }
    engine::Scale9Sprite* background =
        engine::Scale9Sprite::createWithFrameOrFile(kBackground, engine::Rect(12, 12, 8, 12));
    ENGINE_CHECK_RETURN(background != nullptr, false, "Toast: the picture '%s' is missing; the toast is not shown",
                        kBackground);
    addChild(background);
    engine::Label* label = makeLabel(background, text, kFontSize, engine::Color4B::white());
    if (label == nullptr) {
        return false;
    }
    label->setHorizontalAlignment(engine::TextHAlignment::Center);
    // Only text that is too wide gets a line limit. The size is read after this step, because
    // wrapping changes both width and height.
    if (label->getContentSize().width * label->getScaleX() > kWrapWidth) {
        label->setMaxLineWidth(kWrapWidth);
    }
    const engine::Size labelSize = label->getContentSize();
    // Leaves 60 points on each side and 20 above and below: a label of 300 x 40 gets a background
    // of 420 x 80.
    background->setContentSize(engine::Size(labelSize.width + 120, labelSize.height + 40));
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    // In a visible area of 1280 x 720 with no offset this is (640, 180).
    background->setPosition(visible.width * 0.5f + offset.x, visible.height * 0.25f + offset.y);
    const engine::Size& backgroundSize = background->getContentSize();
    label->setPosition(backgroundSize.width / 2, backgroundSize.height / 2);

    // The label sits inside the background, so both levels must pass the opacity on for the fades
    // to reach it.
    setCascadeOpacityEnabled(true);
    background->setCascadeOpacityEnabled(true);
    setOpacity(0);
    runAction(engine::Sequence::create(engine::FadeIn::create(0.2f), engine::DelayTime::create(1.0f),
                                       engine::FadeOut::create(0.2f), engine::RemoveSelf::create()));
    return true;
}

} // namespace tessera
