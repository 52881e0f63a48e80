/*
 * Builds a green button around a row of ad icon, "BONUS" and "x2", and fits its width to that row.
 * init() puts the parts into one container; layoutInnerContainer() lines them up in child order
 * and records the container's resting position. The press handlers move the container between that
 * position and a point slightly below it.
 */
#include "economy/PiggyBankButton.h"

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/i18n/Localization.h"

namespace {

const engine::Color4B kOutline(6, 105, 58, 255);

} // namespace

bool PiggyBankButton::init() {
    if (!tessera::FlatButton::init("")) {
        return false;
    }
    setBackground("common/btn_green_l", engine::Rect(76, 62, 8, 2));
    // Only the height lasts: layoutInnerContainer() keeps 138 and replaces the width.
    setContentSize({107, 138});

    m_container = engine::Node::create();
    if (m_container == nullptr) {
        return false;
    }
    m_container->setAnchorPoint({0.5f, 0.5f});
    addChild(m_container, 1);
    if (engine::Sprite* ad = engine::Sprite::createWithFrameOrFile("level/icon_ad.png")) {
        m_container->addChild(ad);
    }
    if (engine::Label* bonus =
            tessera::makeBoldLabel(m_container, tessera::L_STR("BONUS"), 40, engine::Color4B::white())) {
        bonus->enableOutline(kOutline, 4);
    }
    m_times = tessera::makeBoldLabel(m_container, "x2", 52, engine::Color4B::white());
    if (m_times != nullptr) {
        m_times->enableOutline(kOutline, 4);
    }
    // Lets a fade of the container reach the icon and the labels too.
    m_container->setCascadeOpacityEnabled(true);
    layoutInnerContainer();
    return true;
}

// Widths of 40, 100 and 60 give a sum of 200 plus two gaps, with the first child centred at x =
// 20. It must run again after a child's text or scale changes, as the positions are not updated by
// themselves.
void PiggyBankButton::layoutInnerContainer() {
    if (m_container == nullptr) {
        return;
    }
    const float height = getContentSize().height;
    const auto& children = m_container->getChildren();
    float sum = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        engine::Node* child = children.at(i);
        const float width = child->getContentSize().width * child->getScaleX();
        child->setPosition(sum + width / 2, height / 2);
        sum += width;
        // No gap after the last child, so the row stays centred.
        if (i + 1 < children.size()) {
            sum += kGap;
        }
    }
    setContentSize({sum + kSideRoom, height});
    m_container->setContentSize({sum, height});
    // At height 138 the container rests at y = 75, and at 73 while pressed.
    m_restingPosition = {getContentSize().width / 2, height / 2 + 6};
    m_container->setPosition(m_restingPosition);
}

void PiggyBankButton::onPressStateChangedToNormal() {
    tessera::FlatButton::onPressStateChangedToNormal();
    if (m_container != nullptr) {
        m_container->setPosition(m_restingPosition);
    }
}

void PiggyBankButton::onPressStateChangedToPressed() {
    tessera::FlatButton::onPressStateChangedToPressed();
    if (m_container != nullptr) {
        // Measured from the resting position, not the current one, so repeated presses do not push
        // the row further down.
        m_container->setPosition(m_restingPosition.x, m_restingPosition.y - 2);
    }
}
