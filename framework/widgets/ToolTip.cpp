/*
 * Shows one tool tip at a time, which fades in, waits, fades out and removes itself. show guards a
 * static pointer to the current tip; init builds the background and label, centres them and starts
 * the animation. The pointer is cleared when the tip leaves its scene or is destroyed, and only
 * then can show make another one.
 */
#include "framework/widgets/ToolTip.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/layout/Align.h"
#include "framework/scene/NodeTemplates.h"

#include <algorithm>

namespace tessera {

namespace {
constexpr float kFontSize = 28;
constexpr float kWrapWidth = 450;
constexpr float kFade = 0.3f;
constexpr float kShownSeconds = 2;
} // namespace

// Not an owning pointer: onExit and the destructor must both clear it, or show would return a tip
// that no longer exists.
ToolTip* ToolTip::_currentToolTip = nullptr;

ToolTip* ToolTip::show(const std::string& background, const std::string& text, const engine::Vec2& position,
                       const engine::Vec2& textOffset, engine::Node* parent) {
    // While a tip is up, its fade-out included, the new text, position and parent are ignored and
    // the existing tip is returned.
    if (_currentToolTip != nullptr) {
        return _currentToolTip;
    }
    if (parent == nullptr) {
        parent = engine::Director::shared()->getRunningScene();
    }
    ENGINE_CHECK_RETURN(parent != nullptr, nullptr, "ToolTip::show: pass a parent or run a scene first");
    ToolTip* tip = make<ToolTip>(parent, background, text, textOffset);
    if (tip != nullptr) {
        _currentToolTip = tip;
        tip->setPosition(position);
    }
    return tip;
}

bool ToolTip::init(const std::string& background, const std::string& text, const engine::Vec2& textOffset) {
    if (!Widget::init()) {
        return false;
    }
    m_background = background;
    m_text = text;
    m_textOffset = textOffset;
    if (!makeContent()) {
        return false;
    }
    updateLayout();
    // Must follow makeContent, since it can only reach children that already exist.
    enableCascadeOpacityRecursively(this);
    setOpacity(0);
    showEnterAnimation(kShownSeconds);
    return true;
}

bool ToolTip::makeContent() {
    m_backgroundNode = engine::Scale9Sprite::createWithFrameOrFile(m_background, engine::Rect(48, 48, 2, 2));
    ENGINE_CHECK_RETURN(m_backgroundNode != nullptr, false, "ToolTip: the picture '%s' is missing; no tool tip",
                        m_background.c_str());
    addChild(m_backgroundNode);
    m_label = makeBoldLabel(m_backgroundNode, m_text, kFontSize, engine::Color4B::white());
    if (m_label == nullptr) {
        return false;
    }
    m_label->setHorizontalAlignment(engine::TextHAlignment::Center);
    m_label->setMaxLineWidth(kWrapWidth);
    const engine::Size labelSize = m_label->getContentSize();
    const engine::Size picture = m_backgroundNode->getOriginalSize();
    // The smaller height on purpose: setMinHeight raises a bubble that is too low.
    const engine::Size size(std::max(labelSize.width + 50, picture.width + 50),
                            std::min(picture.height + 20, labelSize.height + 20));
    m_backgroundNode->setContentSize(size);
    setContentSize(size);
    return true;
}

// Centres the background in the tip, then the label in the background, moved by the text offset.
// Has to run again after each change of the background's size, because the label's place depends
// on it.
void ToolTip::updateLayout() {
    if (m_backgroundNode == nullptr || m_label == nullptr) {
        return;
    }
    Align(m_backgroundNode).centerX(0).centerY(0);
    Align(m_label).centerX(m_textOffset.x).centerY(m_textOffset.y);
}

void ToolTip::setMinHeight(float height) {
    if (m_backgroundNode == nullptr) {
        return;
    }
    const engine::Size size = m_backgroundNode->getContentSize();
    // Only ever raises the background: at height 54 a minimum of 80 gives 80, while 40 changes
    // nothing. The width stays as it is.
    m_backgroundNode->setContentSize(engine::Size(size.width, std::max(size.height, height)));
    updateLayout();
}

// The given time counts between the fades, so the default of 2 s keeps the tip alive for 0.3 + 2 +
// 0.3 = 2.6 s. The removal comes last and leads to onExit, which frees the place for the next tip.
void ToolTip::showEnterAnimation(float seconds) {
    runAction(engine::Sequence::create(engine::FadeIn::create(kFade), engine::DelayTime::create(seconds),
                                       engine::FadeOut::create(kFade), engine::RemoveSelf::create()));
}

ToolTip::~ToolTip() {
    // One that never entered a running scene never exits either.
    if (_currentToolTip == this) {
        _currentToolTip = nullptr;
    }
}

void ToolTip::onExit() {
    Widget::onExit();
    // The comparison keeps a tip that is not the current one from clearing another's entry.
    // Clearing here, not just in the destructor, lets a new tip appear even if something still
    // holds this one.
    if (_currentToolTip == this) {
        _currentToolTip = nullptr;
    }
}

} // namespace tessera
