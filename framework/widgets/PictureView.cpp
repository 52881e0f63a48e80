/*
 * Builds a full-screen picture over a black layer and takes input while it is in the scene. init
 * makes the children, onEnter hooks up touch and keyboard events, and onExit unhooks them. A
 * finished touch and a released back key both lead to dismiss, which plays the exit and ends with
 * the view removing itself. The `dismissing` flag is not cleared again, so a view serves for one
 * showing.
 */
#include "framework/widgets/PictureView.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include "framework/layout/Align.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/ShallowTouches.h"

#include <algorithm>

namespace tessera {

namespace {

constexpr float kExitSeconds = 0.1f;
constexpr int kBlockerZOrder = 1000;

} // namespace

namespace detail {

// A 2000x500 picture on a 1000x800 screen gives min(0.5, 1.6) = 0.5 and is shown at 1000x250; a
// 300x200 one stays at 1 and is not enlarged.
float pictureFitScale(const engine::Size& picture, const engine::Size& screen) {
    if (picture.width <= screen.width && picture.height <= screen.height) {
        return 1;
    }
    // One scale for both sides: a picture too large on one side alone keeps its shape.
    return std::min(screen.width / picture.width, screen.height / picture.height);
}

} // namespace detail

bool PictureView::init(const std::string& image) {
    if (!engine::ui::Widget::init()) {
        return false;
    }
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    engine::ColorLayer* black =
        engine::ColorLayer::create(engine::Color4B(0, 0, 0, 255), visible.width, visible.height);
    ENGINE_CHECK_RETURN(black != nullptr, false, "PictureView: could not make its backdrop");
    // Order -1 puts the backdrop under the picture, which is added at the default order.
    addChild(black, -1);

    engine::Sprite* picture = engine::Sprite::createWithFrameOrFile(image);
    ENGINE_CHECK_RETURN(picture != nullptr, false, "PictureView: '%s' is neither a sprite frame nor an image file",
                        image.c_str());
    addChild(picture);
    picture->setScale(detail::pictureFitScale(picture->getContentSize(), visible));

    setContentSize(visible);
    picture->setPosition(getCenter(this));
    // Centred in the visible area: the view is added to its parent only after init.
    setPosition(getCenter(nullptr));
    return true;
}

void PictureView::onEnter() {
    engine::ui::Widget::onEnter();
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    // The dispatcher drops the node's listeners with the node, so `this` never outlives it.
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    registerKeyboardEvents(this);
}

void PictureView::onExit() {
    // onEnter adds a new listener each time, so one left behind would answer twice after re-entry.
    getEventDispatcher()->removeEventListenersForTarget(this);
    engine::ui::Widget::onExit();
}

bool PictureView::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // Claiming the touch is what brings its end to onTouchEnded.
    return true;
}

void PictureView::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    dismiss();
}

void PictureView::onKeyPressed(engine::KeyCode /*code*/, engine::Event* /*event*/) {}

void PictureView::onKeyReleased(engine::KeyCode code, engine::Event* /*event*/) {
    if (detail::isBackKey(code)) {
        dismiss();
    }
}

void PictureView::dismiss() {
    if (dismissing) {
        return;
    }
    dismissing = true;
    ShallowTouches* blocker = tessera::create<ShallowTouches>();
    if (blocker != nullptr) {
        // The blocker claims touches and back keys during the fade, above the other children, and
        // goes away with the view.
        addChild(blocker, kBlockerZOrder);
    }
    // Fade and shrink share one length, so the view is removed as its scale reaches zero.
    runAction(engine::Spawn::create(
        engine::Sequence::create(engine::FadeOut::create(kExitSeconds), engine::RemoveSelf::create(true)),
        engine::ScaleTo::create(kExitSeconds, 0)));
}

} // namespace tessera
