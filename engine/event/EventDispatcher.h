#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefVector.h"
#include "engine/event/Event.h"
#include "engine/event/EventListener.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class CustomListener;
class EventCustom;
class EventListener;
class Node;
class Touch;

/// The one dispatcher (Director::getEventDispatcher). Retains its listeners. Registering or removing
/// from inside a callback (or an enter/exit hook) is safe: a listener added during a dispatch first
/// hears the next event; one removed during a dispatch hears nothing more. Main thread only.
///
/// Order: fixed priorities below 0, then node-bound listeners topmost first (the reverse of the drawing
/// order of `collectInDrawOrder`: higher global z first, then later in the tree first, a negative-z
/// child after its parent, clipping groups as units), then fixed priorities above 0. Listeners of
/// nodes that are not running are skipped.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Binds to `node`; paused until the node runs. A listener can be registered once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Priority 0 is reserved for node-bound listeners and is refused.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    /// Registers a custom listener at fixed priority 1 and returns it (null for an empty name/callback).
    CustomListener* addCustomEventListener(const std::string& eventName, std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    /// The listeners bound to `node` (and, when recursive, to its descendants).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    /// Delivers to custom listeners of the event's name (touch and key events come through the calls below).
    void dispatchEvent(Event* event);
    /// `userData` belongs to the caller and is valid only during this call.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Input from the window or the harness: world points, one touch id per finger.
    void handleTouchBegan(int id, const Vec2& location);
    void handleTouchMoved(int id, const Vec2& location);
    void handleTouchEnded(int id, const Vec2& location);
    void handleTouchCancelled(int id, const Vec2& location);
    void handleKey(KeyCode code, bool pressed);

    /// Off: touches and keys are dropped (custom events still go out). Touches in flight are cancelled.
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    [[nodiscard]] size_t getListenerCount() const;

private:
    void addListener(EventListener* listener);
    void collect(EventListener::Type type, std::vector<EventListener*>& out);
    const std::vector<EventListener*>& orderFor(EventListener::Type type);
    void dispatchTouch(EventTouch::Phase phase, int id, const Vec2& location);
    void forgetTouch(Touch* touch);
    void compact();

    /// One type's listeners in delivery order, running or not, kept until the listeners or the drawing
    /// order change (a walk of the tree per touch move costs more than the game's own work).
    struct Order {
        uint64_t listenersVersion = ~uint64_t{0};
        uint64_t drawOrderVersion = 0;
        bool hasBound = false;
        std::vector<EventListener*> listeners;
    };

    RefVector<EventListener> m_listeners;
    std::map<EventListener::Type, Order> m_orders;
    uint64_t m_listenersVersion = 0;
    std::map<int, Touch*> m_touches;
    uint64_t m_nextOrder = 0;
    int m_dispatching = 0;
    bool m_needsCompact = false;
    bool m_enabled = true;
};

} // namespace engine
