/*
 * Counts taps on a chosen node and opens a greeting dialog when enough of them fall in a row. The
 * trigger creates the one detector and ties its end to the node's exit; the detector counts when a
 * touch begins and checks the count when it ends. The threshold belongs to the class and the count
 * to the detector, so a new detector starts from 0.
 */
#include "bridge/EasterEgg.h"

#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/layout/Align.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/FrameworkTexts.h"
#include "framework/widgets/FlatButton.h"

#include "analytics/Stats.h"
#include "bridge/detail/TapBox.h"

namespace tessera {

namespace {

EasterEggDetector* g_detector = nullptr;

const engine::Color4B kDark(70, 70, 71, 255);
// Darker than the grey it was: that read 2.5:1 on the white card.
const engine::Color4B kMotto(104, 112, 120, 255);
const engine::Color4B kBack(51, 51, 51, 255);

} // namespace

int EasterEggDetector::threshold = 10;

// The lambdas hold a raw this, so the listener must be out of the dispatcher before the object
// goes; m_target has to be alive for that.
EasterEggDetector::~EasterEggDetector() {
    if (m_listener != nullptr && m_target != nullptr) {
        m_target->getEventDispatcher()->removeEventListener(m_listener.get());
    }
}

EasterEggDetector* EasterEggDetector::current() {
    return g_detector;
}

void EasterEggDetector::startDetector(engine::Node* target) {
    m_target = target;
    m_listener = engine::TouchListener::create();
    if (m_listener == nullptr || target == nullptr) {
        return;
    }
    m_listener->setSwallowTouches(false);
    m_listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    m_listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    target->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener.get(), target);
}

bool EasterEggDetector::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    if (m_target == nullptr) {
        return false;
    }
    if (!detectTarget(touch)) {
        m_count = 0;
        return false;
    }
    // Only the start of a touch is tested, so a finger that slides out of the box before lifting
    // still counts.
    ++m_count;
    engine::log("Easter Egg: Current count is %d", m_count);
    return true;
}

void EasterEggDetector::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // With a threshold of 10, the tenth tap raises the count to 10 and its release opens the
    // dialog. A threshold of 1 or less opens it on the first tap.
    if (m_count < threshold) {
        return;
    }
    // Without the reset the very next tap would open the dialog again.
    m_count = 0;
    (void)show<EasterEggDialog>(0.0f);
    Stats::onEvent("Easter_egg_shown");
}

bool EasterEggDetector::detectTarget(engine::Touch* touch) const {
    return touch != nullptr && bridge_detail::hitsTapBox(m_target, touch->getLocation());
}

void EasterEggTrigger::startTrigger(engine::Node* target, int threshold) {
    if (g_detector != nullptr || target == nullptr) {
        return;
    }
    // Set only when a detector really starts, so a refused call cannot change the limit of the
    // living one.
    EasterEggDetector::threshold = threshold;
    g_detector = new EasterEggDetector();
    g_detector->startDetector(target);
    // Clearing the pointer lets a later screen start a detector; otherwise the check above would
    // refuse it.
    target->setOnExitCallback([] {
        delete g_detector;
        g_detector = nullptr;
    });
}

void EasterEggDialog::makeContent() {
    m_panel = engine::ColorLayer::create(engine::Color4B::white(), 550, 480);
    if (m_panel == nullptr) {
        return;
    }
    content = m_panel;
    // For a card placed by its lower left corner, -275 is half the 550 width and centres it, while
    // -150 is 90 short of half the 480 height and lifts its middle by 90 points.
    Align(m_panel).centerX(-275).centerY(-150);

    if (auto* logo = makeBoldSystemLabel(m_panel, kEasterEggLogo, 64, kDark)) {
        Align(logo).centerX(0).centerY(125);
    }
    if (auto* product = makeSystemLabel(m_panel, "PRODUCT", 32, kDark)) {
        Align(product).centerX(0).centerY(48);
    }
    if (auto* motto = makeBoldSystemLabel(m_panel, kEasterEggPoem, 20, kMotto)) {
        motto->setHorizontalAlignment(engine::TextHAlignment::Center);
        // Wraps inside the card, 25 points from each side.
        motto->setMaxLineWidth(500);
        Align(motto).centerX(0).centerY(-25);
    }
    auto* button = make<FlatButton>(m_panel);
    if (button == nullptr) {
        return;
    }
    button->setName("btn_back");
    button->setContentSize(engine::Size(140, 60));
    button->setPosition(m_panel->getContentSize().width / 2, 95);
    if (auto* label = makeBoldSystemLabel(button, "BACK", 40, kBack)) {
        label->enableUnderline(2);
        // The middle of the 140 x 60 button.
        label->setPosition(70, 30);
    }
    button->setCallBack([this] { dismiss(); });
}

} // namespace tessera
