#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <string>

namespace engine {

class Event;
class Node;

/// A registration with the event dispatcher. Bound either to a node (scene-graph priority: offered in
/// reverse drawing order, only while the node runs) or to a fixed priority (lower first; negative ones
/// before the scene graph, positive ones after it).
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, Custom };

    [[nodiscard]] Type getType() const { return m_type; }
    /// A disabled listener gets nothing.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    [[nodiscard]] Node* getAssociatedNode() const { return m_node; }
    [[nodiscard]] int getFixedPriority() const { return m_fixedPriority; }
    [[nodiscard]] bool isRegistered() const { return m_registered; }
    [[nodiscard]] bool isPaused() const { return m_paused; }
    /// True when its callbacks are set (a dispatcher refuses an empty listener).
    [[nodiscard]] virtual bool checkAvailable() const = 0;
    /// A new autoreleased listener with the same callbacks, not registered.
    [[nodiscard]] virtual EventListener* clone() const = 0;
    /// Custom listeners: the event name they listen to.
    [[nodiscard]] const std::string& getListenerId() const { return m_listenerId; }

protected:
    explicit EventListener(Type type) : m_type(type) {}

    std::string m_listenerId;

private:
    friend class EventDispatcher;

    Type m_type;
    bool m_enabled = true;
    bool m_paused = false;
    bool m_registered = false;
    bool m_removed = false;
    uint64_t m_order = 0;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
};

} // namespace engine
