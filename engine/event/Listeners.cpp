/*
 * Builds the touch, keyboard and custom event listeners and their copies. Every object comes from
 * a create() that hands it to autorelease(), so callers get a pointer they must not delete. Each
 * clone() goes through the same create().
 */
#include "engine/event/CustomListener.h"
#include "engine/event/KeyboardListener.h"
#include "engine/event/TouchListener.h"

namespace engine {

TouchListener* TouchListener::create() {
    auto* listener = new TouchListener();
    listener->autorelease();
    return listener;
}

// Copies the four callbacks and the swallow flag. m_claimed is left out, so the copy starts with
// no claimed touches.
TouchListener* TouchListener::clone() const {
    TouchListener* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->m_swallow = m_swallow;
    return copy;
}

KeyboardListener* KeyboardListener::create() {
    auto* listener = new KeyboardListener();
    listener->autorelease();
    return listener;
}

KeyboardListener* KeyboardListener::clone() const {
    KeyboardListener* copy = create();
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    return copy;
}

CustomListener* CustomListener::create(const std::string& eventName, std::function<void(EventCustom*)> callback) {
    if (eventName.empty() || !callback) {
        return nullptr;
    }
    auto* listener = new CustomListener();
    listener->m_listenerId = eventName;
    listener->m_callback = std::move(callback);
    listener->autorelease();
    return listener;
}

// The listener id is the event name, so create() can rebuild the listener from it.
CustomListener* CustomListener::clone() const { return create(getListenerId(), m_callback); }

} // namespace engine
