/*
 * Shows a text for a fixed time and then dismisses itself. Building the content also starts the
 * timer, so the lifetime runs from creation, not from the end of the fade-in. The dismissal leads
 * to the exit animation, which ends by removing the node.
 */
#include "classic/NoMoves.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"

#include <utility>

namespace {

constexpr float kFontSize = 60;
constexpr float kAboveCentre = 100;
constexpr float kWidthShare = 0.9f;
constexpr const char* kDismissTimer = "auto_dismiss";

} // namespace

// The text is stored before the base init, which builds the content from it.
bool NoMoves::init(std::string shown) {
    text = std::move(shown);
    return tessera::DialogBase::init(0.0f);
}

void NoMoves::makeContent() {
    engine::Label* label = tessera::makeBoldLabel(nullptr, text, kFontSize, engine::Color4B::white());
    if (label != nullptr) {
        engine::Director* director = engine::Director::shared();
        const engine::Size visible = director->getVisibleSize();
        const engine::Vec2 origin = director->getVisibleOrigin();
        label->setHorizontalAlignment(engine::TextHAlignment::Center);
        label->setMaxLineWidth(visible.width * kWidthShare);
        // An opaque outline: half-transparent black vanished over the pale frozen cells.
        label->enableOutline(engine::Color4B(60, 30, 10, 255), 5);
        label->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2 + kAboveCentre);
        label->setOpacity(0);
    }
    content = label;
    scheduleOnce(
        [this](float) {
            // Reports before dismissing, while the banner is still whole.
            notifyCallback(0);
            dismiss();
        },
        kShowSeconds, kDismissTimer);
}

void NoMoves::showEnterAnimation(float /*delay*/) {
    setOpacity(0);
    if (content != nullptr) {
        // The text is fully visible after 1.3 s, which leaves about 0.7 s before the timer fires.
        content->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeIn::create(0.8f)));
    }
}

void NoMoves::showExitAnimation() {
    if (content != nullptr) {
        // A fade-in still running would work against the fade-out.
        content->stopAllActions();
        content->runAction(engine::FadeOut::create(0.2f));
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(0.45f), engine::RemoveSelf::create()));
}
