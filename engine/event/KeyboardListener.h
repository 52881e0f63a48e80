#pragma once

#include "engine/event/Event.h"
#include "engine/event/EventListener.h"

#include <functional>

namespace engine {

/// Key presses and releases, offered in the same order as touches; `event->stopPropagation()` keeps a
/// key from later listeners.
class KeyboardListener : public EventListener {
public:
    static KeyboardListener* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    [[nodiscard]] bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
    [[nodiscard]] KeyboardListener* clone() const override;

private:
    KeyboardListener() : EventListener(Type::Keyboard) {}
};

} // namespace engine
