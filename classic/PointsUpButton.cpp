/*
 * Builds a button whose width follows its content. init creates the row's nodes once; setAmount
 * changes the number and runs layoutInnerContainer again, so the button grows or shrinks with the
 * digits. The layout also records the row's resting place, from which both press handlers position
 * the row, so it has to run before the first press.
 */
#include "classic/PointsUpButton.h"

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/i18n/Localization.h"
#include "framework/layout/Align.h"

#include <string>

namespace {

const engine::Color4B kRowOutline(6, 105, 58, 255);
constexpr int kRowOutlineWidth = 4;
constexpr float kChildGap = 20;
constexpr float kSidePadding = 120;
constexpr float kRowRaise = 6;
constexpr float kCaptionGap = 14;
constexpr float kPressedDrop = 2;

} // namespace

bool PointsUpButton::init() {
    if (!FlatButton::init("")) {
        return false;
    }
    setBackground("common/btn_green_l", engine::Rect(76, 62, 8, 2));
    setContentSize(engine::Size(107, 138));
    m_caption =
        tessera::makeLabel(this, tessera::L_STR("Watch a video to get more coins"), 22, engine::Color4B::white());

    m_row = engine::Node::create();
    m_row->setAnchorPoint({0.5f, 0.5f});
    m_row->setCascadeOpacityEnabled(true);
    addChild(m_row);
    if (auto* adIcon = engine::Sprite::createWithFrameOrFile("level/icon_ad.png")) {
        m_row->addChild(adIcon);
    }
    if (engine::Label* bonus = tessera::makeBoldLabel(m_row, tessera::L_STR("BONUS"), 40, engine::Color4B::white())) {
        bonus->enableOutline(kRowOutline, kRowOutlineWidth);
    }
    m_amount = tessera::makeBoldLabel(m_row, "", 52, engine::Color4B::white());
    if (m_amount != nullptr) {
        m_amount->enableOutline(kRowOutline, kRowOutlineWidth);
    }
    layoutInnerContainer();
    return true;
}

// Keeps the current height and works out the width. With child widths 40, 100 and 60 the centres
// land at 20, 110 and 210, the row is 240 wide and the button 360. The early return covers a call
// before init has made the row.
void PointsUpButton::layoutInnerContainer() {
    if (m_row == nullptr) {
        return;
    }
    const float h = getContentSize().height * getScaleY();
    float sum = 0;
    const auto& children = m_row->getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        engine::Node* child = children.at(i);
        const float width = child->getContentSize().width;
        child->setPosition(sum + width * 0.5f, h * 0.5f);
        sum += width + (i + 1 < children.size() ? kChildGap : 0);
    }
    setContentSize(engine::Size(sum + kSidePadding, h));
    m_row->setContentSize(engine::Size(sum, h));
    tessera::Align(m_row).centerX(0).centerY(kRowRaise);
    // Stored after the alignment, since a stale value would make the row jump to its former place
    // at the next press or release.
    m_restingPosition = m_row->getPosition();
    if (m_caption != nullptr) {
        tessera::Align(m_caption).centerX(0).centerY(h * 0.5f + kCaptionGap);
    }
}

void PointsUpButton::setAmount(int n) {
    if (m_amount != nullptr) {
        m_amount->setString(tessera::L_STR("\xC3\x97" + std::to_string(n)));
    }
    layoutInnerContainer();
}

void PointsUpButton::onPressStateChangedToPressed() {
    FlatButton::onPressStateChangedToPressed();
    if (m_row != nullptr) {
        // Measured from the resting place, not from where the row is now, so repeated presses do
        // not add up.
        m_row->setPosition(m_restingPosition - engine::Vec2(0, kPressedDrop));
    }
}

void PointsUpButton::onPressStateChangedToNormal() {
    FlatButton::onPressStateChangedToNormal();
    if (m_row != nullptr) {
        m_row->setPosition(m_restingPosition);
    }
}
