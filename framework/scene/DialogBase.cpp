/*
 * Runs a modal dialog: a coloured layer that dims what is behind it, with one content node on top.
 * init builds the content, adds it and starts the enter animation; dismiss starts the exit
 * animation, which ends by removing the dialog. While in a scene the dialog takes touches and
 * keys, and may dismiss itself on a touch outside or the back key. A shared list names the dialogs
 * that transit2NewSceneIfAny moves to the next scene.
 */
#include "framework/scene/DialogBase.h"

#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"

#include "framework/anim/AnimUtils.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"
#include "framework/widgets/ShallowTouches.h"

#include <algorithm>
#include <vector>

namespace tessera {

namespace {

// Copied by the constructor, so a change reaches dialogs created later and not those that exist.
// An opacity of 102 out of 255 is 40 percent.
uint8_t g_defaultBgOpacity = 102;
DialogBase::AnimationStyle g_defaultStyle = DialogBase::Pop;

/// Dialogs to carry into the next scene. Not retained: each dialog takes itself off when it leaves its
/// scene or is destroyed.
std::vector<DialogBase*>& keptDialogs() {
    static std::vector<DialogBase*> dialogs;
    return dialogs;
}

/// Where a slide starts (enter) or ends (exit), relative to the content's place.
engine::Vec2 slideOffset(DialogBase::AnimationStyle style) {
    // One full visible width or height puts content centred on the screen wholly outside it, if it
    // is no larger than the screen. SlideLeft, for example, enters from the left and leaves to the
    // left.
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    switch (style) {
    case DialogBase::SlideTop:
        return {0, visible.height};
    case DialogBase::SlideRight:
        return {visible.width, 0};
    case DialogBase::SlideBottom:
        return {0, -visible.height};
    case DialogBase::SlideLeft:
        return {-visible.width, 0};
    default:
        return {0, 0};
    }
}

bool isSlide(DialogBase::AnimationStyle style) {
    return style == DialogBase::SlideTop || style == DialogBase::SlideRight || style == DialogBase::SlideBottom ||
           style == DialogBase::SlideLeft;
}

} // namespace

void setDefaultDialogBgOpacity(unsigned char opacity) { g_defaultBgOpacity = opacity; }
void setDefaultDialogAnimation(DialogBase::AnimationStyle style) { g_defaultStyle = style; }

DialogBase::DialogBase() : animationStyle(g_defaultStyle), bgOpacity(g_defaultBgOpacity) {}

DialogBase::~DialogBase() {
    auto& kept = keptDialogs();
    // For a dialog that was not kept, remove returns end() and nothing is erased.
    kept.erase(std::remove(kept.begin(), kept.end(), this), kept.end());
}

// Both dismiss flags are reset first, so values set before init are lost; set them in makeContent
// or after init. A false return means that no content was built and no animation started.
bool DialogBase::init(float delay) {
    dismissOnTouchOutside = false;
    dismissOnBack = false;
    if (!initWithColor(engine::Color4B(0, 0, 0, bgOpacity))) {
        return false;
    }
    // Content needs its final position by the end of this step, because a slide takes that
    // position as its target.
    makeContent();
    if (content != nullptr) {
        addChild(content);
    }
    showEnterAnimation(delay);
    return true;
}

void DialogBase::setCallback(const std::function<void(int)>& fn) { callback = fn; }

void DialogBase::makeContent() {}

// Passes on at most one result. Without a callback the code is dropped but not counted as
// reported, so a callback set later can still receive one.
void DialogBase::notifyCallback(int code) {
    if (!callback || m_resultReported) {
        return;
    }
    // Set before the call, so a callback that reports again returns at once.
    m_resultReported = true;
    // Copy and hold on: the callback may replace itself or remove the dialog.
    const engine::RefPtr<DialogBase> keep(this);
    const std::function<void(int)> fn = callback;
    fn(code);
}

void DialogBase::showEnterAnimation(float delay) { showEnterAnimation(animationStyle, delay); }

void DialogBase::showExitAnimation() { showExitAnimation(animationStyle); }

// Animates the content and the dimming layer separately, both with the same delay before they
// appear.
void DialogBase::showEnterAnimation(AnimationStyle style, float delay) {
    if (content != nullptr) {
        if (style == Pop) {
            content->setOpacity(0);
            content->setScale(0);
            // After the delay the scale jumps to 0.2, overshoots to 1.15 and settles at 1.0, which
            // takes 0.32 seconds. The fade runs beside the sequence and does not wait for the
            // delay; until then the zero scale keeps the content unseen.
            content->runAction(engine::Spawn::create(
                engine::Sequence::create(engine::DelayTime::create(delay), engine::ScaleTo::create(0, 0.2f),
                                         engine::ScaleTo::create(0.16f, 1.15f), engine::ScaleTo::create(0.16f, 1.0f)),
                engine::FadeIn::create(0.3f)));
        } else if (style == Subtle) {
            content->setScale(0.985f);
            content->setVisible(false);
            // Show waits for the delay too, then the scale goes from 0.985 past 1.01 to 1.0 in
            // 0.23 seconds.
            content->runAction(engine::Sequence::create(
                engine::DelayTime::create(delay),
                engine::Spawn::create(engine::Show::create(),
                                      engine::Sequence::create(
                                          engine::ActionEase::create(engine::ScaleTo::create(0.1f, 1.01f),
                                                                     engine::ActionEase::Curve::CubicOut),
                                          engine::ScaleTo::create(0.13f, 1.0f)),
                                      engine::FadeTo::create(0.3f, 255))));
        } else if (isSlide(style)) {
            // Read before the content is moved away, since this is where the slide must end.
            const engine::Vec2 target = content->getPosition();
            content->setPosition(target + slideOffset(style));
            content->stopAllActions();
            content->runAction(engine::Sequence::create(
                engine::DelayTime::create(delay),
                engine::ActionEase::create(engine::MoveTo::create(0.38f, target), engine::ActionEase::Curve::QuartOut)));
        }
    }

    stopAllActions();
    // The layer stays hidden until the delay is over, and during that time the touch and key
    // handlers do not dismiss it.
    setVisible(false);
    if (style == Subtle) {
        // This style shows the dimming at full strength at once; the others fade it in over 0.15
        // seconds.
        setOpacity(bgOpacity);
        runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::Show::create()));
    } else {
        setOpacity(0);
        runAction(engine::Sequence::create(
            engine::DelayTime::create(delay),
            engine::Spawn::create(engine::Show::create(), engine::FadeTo::create(0.15f, bgOpacity))));
    }
}

void DialogBase::showExitAnimation(AnimationStyle style) {
    if (style == Subtle) {
        // Leaves the removal to the scheduler, so the dialog is not removed in the middle of the
        // touch or key handler that called dismiss.
        scheduleOnce([this](float) { removeFromParentAndCleanup(true); }, 0, "tessera.dialog.remove");
        return;
    }
    if (content != nullptr) {
        // The content's exit takes 0.2 seconds for Pop and 0.3 for a slide, so it fits within the
        // layer's 0.3 second fade, after which the dialog is removed.
        if (style == Pop) {
            content->runAction(engine::ScaleTo::create(0.2f, 0));
        } else if (isSlide(style)) {
            content->runAction(engine::MoveTo::create(0.3f, content->getPosition() + slideOffset(style)));
        }
    }
    runAction(engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create(true)));
}

// The flag makes further calls do nothing, so a second tap cannot start another exit. The result
// callback is not called from here; report the result separately with notifyCallback.
void DialogBase::dismiss() {
    if (dismissed) {
        return;
    }
    dismissed = true;
    // The dialog stays in the scene while it animates out, so the blocker goes in front of
    // children with a z-order below 1000.
    if (auto* blocker = make<ShallowTouches>(this)) {
        blocker->setLocalZOrder(1000);
    }
    showExitAnimation();
}

// Calling this twice lists the dialog once. The entry ends when the dialog leaves its scene, so a
// dialog that was carried over must ask again before the next change.
void DialogBase::setKeepDuringTransition() {
    auto& kept = keptDialogs();
    if (std::find(kept.begin(), kept.end(), this) == kept.end()) {
        kept.push_back(this);
    }
}

void DialogBase::transit2NewSceneIfAny(engine::Scene* scene) {
    if (scene == nullptr) {
        return;
    }
    // A snapshot, held: moving a dialog makes it leave its scene, which takes it off the list.
    std::vector<engine::RefPtr<DialogBase>> moving(keptDialogs().begin(), keptDialogs().end());
    for (const engine::RefPtr<DialogBase>& dialog : moving) {
        resetParent(dialog.get(), scene);
    }
}

// The 10 by 10 area at (30, 30) is the part of the image that stretches; the borders around it
// keep their size. The result is centred on the visible area and has no parent yet. It is null
// when the sprite frame cannot be made.
engine::Scale9Sprite* DialogBase::createBg(const engine::Size& size) {
    engine::Scale9Sprite* bg = engine::Scale9Sprite::createWithSpriteFrameName("dialog/bg.png", engine::Rect(30, 30, 10, 10));
    if (bg == nullptr) {
        return nullptr;
    }
    bg->setContentSize(size);
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    bg->setPosition(visible.width / 2, visible.height / 2);
    return bg;
}

// The button becomes a child of content and is placed from its size, so content must exist and
// have its final size. For content of 600 by 400 it goes to (552, 352).
FlatButton* DialogBase::createCloseBtn() {
    ENGINE_CHECK_RETURN(content != nullptr, nullptr, "DialogBase::createCloseBtn: build the content first");
    auto* button = make<FlatButton>(content, std::string("ic_close_white.png"));
    if (button == nullptr) {
        return nullptr;
    }
    button->tintIcon(engine::Color4B(0, 0, 0, 255));
    const engine::Size size = content->getContentSize();
    button->setPosition(size.width - 48, size.height - 48);
    button->setCallBack([this] { dismiss(); });
    return button;
}

// Claiming the touch is what brings its end to onTouchEnded, and together with swallowing it keeps
// the touch from nodes behind the dialog.
bool DialogBase::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) { return true; }

void DialogBase::onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void DialogBase::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    if (!isVisible() || !dismissOnTouchOutside || touch == nullptr) {
        return;
    }
    // The bounding box is in the coordinates of content's parent, which is this dialog, so the
    // touch is converted to the same space. Without content, any touch counts as outside.
    const bool inside =
        content != nullptr && content->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()));
    if (!inside) {
        dismiss();
    }
}

void DialogBase::onTouchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

// Stops whichever key it is, not just the back key, so listeners further on do not react while the
// dialog is open.
void DialogBase::onKeyPressed(engine::KeyCode /*code*/, engine::Event* event) {
    keyPressed = true;
    if (event != nullptr) {
        event->stopPropagation();
    }
}

void DialogBase::onKeyReleased(engine::KeyCode code, engine::Event* event) {
    // A release whose press came before the dialog belongs to whoever heard the press.
    if (!keyPressed) {
        return;
    }
    keyPressed = false;
    if (event != nullptr) {
        event->stopPropagation();
    }
    // The event has been stopped by now, so a back key that this dialog ignores does not reach the
    // listeners after it either.
    if (detail::isBackKey(code) && isVisible() && dismissOnBack) {
        dismiss();
    }
}

// Listeners are registered on each entry and removed in onExit, so a dialog moved to another scene
// listens again without doubling them.
void DialogBase::onEnter() {
    engine::ColorLayer::onEnter();
    if (engine::TouchListener* listener = registerTouchEvents(this)) {
        listener->setSwallowTouches(true);
    }
    registerKeyboardEvents(this);
}

void DialogBase::onExit() {
    engine::ColorLayer::onExit();
    getEventDispatcher()->removeEventListenersForTarget(this);
    // Taking the dialog off here keeps one that was removed normally from being moved into the
    // next scene.
    auto& kept = keptDialogs();
    if (const auto it = std::find(kept.begin(), kept.end(), this); it != kept.end()) {
        kept.erase(it);
    }
}

} // namespace tessera
