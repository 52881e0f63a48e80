/*
 * Dims the screen around a highlighted rectangle and reports taps. The dark layer is a child of an
 * inverted clipping node, so the stencil set by highLight marks the part that stays clear. Touches
 * arrive through a listener that exists only between onEnter and onExit; the swallow flag is kept
 * apart from it and applied to each new listener.
 */
#include "classic/TutorialMask.h"

#include "engine/action/ActionInterval.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"

namespace {

constexpr uint8_t kDimAlpha = 153;
constexpr float kFadeTime = 0.3f;
constexpr float kCaptionSize = 36;
constexpr float kCaptionWidth = 580;
constexpr float kCaptionDrop = 200;

} // namespace

TutorialMask::~TutorialMask() = default;

bool TutorialMask::init() {
    if (!engine::ClippingNode::init()) {
        return false;
    }
    setInverted(true);
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    setContentSize(visible);
    if (engine::ColorLayer* dim =
            engine::ColorLayer::create(engine::Color4B(0, 0, 0, kDimAlpha), visible.width, visible.height)) {
        addChild(dim);
    }
    // show and hide animate this node's own opacity; without the cascade the dim layer and the
    // caption would not fade with it.
    setCascadeOpacityEnabled(true);
    return true;
}

// Replaces the previous stencil; when the picture cannot be made, the old window stays as it was.
void TutorialMask::highLight(const engine::Rect& rect) {
    engine::Scale9Sprite* cut =
        engine::Scale9Sprite::createWithFrameOrFile("tutorial/img_mask_cut.png", engine::Rect(9, 8, 2, 3));
    if (cut == nullptr) {
        return;
    }
    cut->setAnchorPoint({0, 0});
    cut->setPosition(rect.origin);
    cut->setContentSize(rect.size);
    setStencil(cut);
}

// Width, alignment and position are set on the first call only, from the content size given by
// init.
void TutorialMask::setString(const std::string& text) {
    if (m_label == nullptr) {
        m_label = tessera::makeBoldLabel(this, text, kCaptionSize, engine::Color4B::white());
        if (m_label == nullptr) {
            return;
        }
        m_label->setAlignment(engine::TextHAlignment::Center);
        m_label->setWidth(kCaptionWidth);
        const engine::Size& size = getContentSize();
        m_label->setPosition(size.width / 2, size.height / 2 - kCaptionDrop);
    }
    m_label->setString(text);
}

void TutorialMask::show() {
    stopAllActions();
    runAction(engine::FadeIn::create(kFadeTime));
}

void TutorialMask::hide() {
    stopAllActions();
    runAction(engine::FadeOut::create(kFadeTime));
}

void TutorialMask::setSwallowTouches(bool swallow) {
    m_swallow = swallow;
    if (m_touchListener != nullptr) {
        m_touchListener->setSwallowTouches(swallow);
    }
}

void TutorialMask::onEnter() {
    engine::ClippingNode::onEnter();
    m_touchListener = engine::TouchListener::create();
    if (m_touchListener == nullptr) {
        return;
    }
    m_touchListener->setSwallowTouches(m_swallow);
    // Claiming the touch here is what lets its end reach the handler below.
    m_touchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    m_touchListener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        if (onTap) {
            onTap();
        }
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener, this);
}

// The pointer is cleared with the removal, so a later setSwallowTouches only stores the flag for
// the next onEnter.
void TutorialMask::onExit() {
    getEventDispatcher()->removeEventListenersForTarget(this);
    m_touchListener = nullptr;
    engine::ClippingNode::onExit();
}
