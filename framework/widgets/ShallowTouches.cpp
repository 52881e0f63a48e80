/*
 * Hooks up touch and keyboard events on entering the scene and unhooks them on leaving. Touches
 * are claimed whatever their position, and their end is passed to touchEndCallback; key events go
 * through stopBackKeys, which stops those that carry a back key.
 */
#include "framework/widgets/ShallowTouches.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/TouchListener.h"

#include "framework/scene/NodeTemplates.h"

namespace tessera {

namespace detail {

bool isBackKey(engine::KeyCode code) {
    const int value = static_cast<int>(code);
    return value == 6 || value == 7;
}

} // namespace detail

bool ShallowTouches::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    return true;
}

void ShallowTouches::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // Without a callback the touch is still claimed.
    if (touchEndCallback) {
        // Copy: the callback may remove this node or replace itself.
        const std::function<void()> callback = touchEndCallback;
        callback();
    }
}

void ShallowTouches::stopBackKeys(engine::KeyCode code, engine::Event* event) const {
    // blockBackKeys is read at each event, so the owner can switch it while the node is in the
    // scene.
    if (blockBackKeys && detail::isBackKey(code) && event != nullptr) {
        event->stopPropagation();
    }
}

void ShallowTouches::onKeyPressed(engine::KeyCode code, engine::Event* event) {
    // Press and release are both stopped; otherwise a handler that acts on release, as PictureView
    // does, could still fire.
    stopBackKeys(code, event);
}

void ShallowTouches::onKeyReleased(engine::KeyCode code, engine::Event* event) {
    stopBackKeys(code, event);
}

void ShallowTouches::onEnter() {
    engine::Node::onEnter();
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    // The dispatcher drops the node's listeners with the node, so `this` never outlives it.
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    registerKeyboardEvents(this);
}

void ShallowTouches::onExit() {
    // Entering again adds new listeners, so the old ones must go first.
    getEventDispatcher()->removeEventListenersForTarget(this);
    engine::Node::onExit();
}

} // namespace tessera
