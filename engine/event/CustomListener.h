#pragma once

#include "engine/event/EventListener.h"

#include <functional>
#include <string>

namespace engine {

class EventCustom;

/// Listens to custom events of one name.
class CustomListener : public EventListener {
public:
    /// Null when the name is empty or the callback is empty.
    static CustomListener* create(const std::string& eventName, std::function<void(EventCustom*)> callback);

    [[nodiscard]] bool checkAvailable() const override { return static_cast<bool>(m_callback); }
    [[nodiscard]] CustomListener* clone() const override;

private:
    friend class EventDispatcher;
    CustomListener() : EventListener(Type::Custom) {}

    std::function<void(EventCustom*)> m_callback;
};

} // namespace engine
