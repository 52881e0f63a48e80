/*
 * Keeps the registered listeners, works out the order in which they hear an event, and delivers
 * touches, keys and custom events to them. Each delivery copies the cached order for its listener
 * type into a local list, then checks every listener again just before calling it, because
 * callbacks may register, remove or pause listeners. Removal only marks a listener while a
 * delivery is running; `compact` drops the marked ones once `m_dispatching` is back to 0, which
 * keeps the raw pointers in the local lists valid. Touches also have state between calls:
 * `m_touches` maps each id to its live touch, and touch listeners remember the touches they
 * claimed.
 */
#include "engine/event/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/event/CustomListener.h"
#include "engine/event/KeyboardListener.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawOrder.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {
// Climbs the parent chain, so the cost is the depth of `node`. A null `root` matches nothing,
// since the loop ends before comparing null.
bool isDescendantOrSelf(const Node* node, const Node* root) {
    for (const Node* n = node; n != nullptr; n = n->getParent()) {
        if (n == root) {
            return true;
        }
    }
    return false;
}
} // namespace

EventDispatcher::EventDispatcher() = default;

// Drops the references the map took when each touch began; the listeners are released by
// `m_listeners` itself.
EventDispatcher::~EventDispatcher() {
    for (auto& [id, touch] : m_touches) {
        touch->release();
    }
}

void EventDispatcher::addListener(EventListener* listener) {
    listener->m_registered = true;
    listener->m_removed = false;
    listener->m_order = m_nextOrder++;
    m_listeners.pushBack(listener);
    // A new version makes every cached order stale, so the next event of each type rebuilds its
    // list.
    ++m_listenersVersion;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    ENGINE_CHECK_RETURN(listener != nullptr && node != nullptr, ,
                        "EventDispatcher: a scene-graph listener needs a listener and a node");
    ENGINE_CHECK_RETURN(listener->checkAvailable(), , "EventDispatcher: listener has no callback; set it first");
    ENGINE_CHECK_RETURN(!listener->m_registered, , "EventDispatcher: listener registered already; clone() it");
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    // `m_paused` is a separate gate from the node's running state: delivery needs the node to be
    // running and this flag to be cleared by `resumeEventListenersForTarget`.
    listener->m_paused = !node->isRunning();
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    ENGINE_CHECK_RETURN(listener != nullptr, , "EventDispatcher: listener is null");
    ENGINE_CHECK_RETURN(fixedPriority != 0, , "EventDispatcher: fixed priority 0 belongs to the scene graph; use -1 or 1");
    ENGINE_CHECK_RETURN(listener->checkAvailable(), , "EventDispatcher: listener has no callback; set it first");
    ENGINE_CHECK_RETURN(!listener->m_registered, , "EventDispatcher: listener registered already; clone() it");
    listener->m_node = nullptr;
    listener->m_fixedPriority = fixedPriority;
    listener->m_paused = false;
    addListener(listener);
}

CustomListener* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                        std::function<void(EventCustom*)> callback) {
    CustomListener* listener = CustomListener::create(eventName, std::move(callback));
    ENGINE_CHECK_RETURN(listener != nullptr, nullptr, "EventDispatcher: a custom listener needs a name and a callback");
    // Priority 1 puts it after the node-bound listeners, and with no node bound it hears events
    // whichever scene runs.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// Clearing `m_registered` silences the listener at once, even in a delivery that has already
// listed it. The dispatcher's reference goes in `compact`, so outside a dispatch the listener may
// be deleted before this returns.
void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || !listener->m_registered) {
        return;
    }
    listener->m_registered = false;
    listener->m_removed = true;
    if (auto* touch = dynamic_cast<TouchListener*>(listener)) {
        touch->m_claimed.clear();
    }
    m_needsCompact = true;
    ++m_listenersVersion;
    compact();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (node == nullptr) {
        return;
    }
    // Matches are gathered first because `removeEventListener` can compact, which replaces
    // `m_listeners` and would break a loop over it.
    std::vector<EventListener*> doomed;
    for (EventListener* listener : m_listeners) {
        if (listener->m_registered && listener->m_node != nullptr &&
            (listener->m_node == node || (recursive && isDescendantOrSelf(listener->m_node, node)))) {
            doomed.push_back(listener);
        }
    }
    for (EventListener* listener : doomed) {
        removeEventListener(listener);
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<EventListener*> doomed;
    for (EventListener* listener : m_listeners) {
        if (listener->m_registered && listener->getType() == EventListener::Type::Custom &&
            listener->getListenerId() == eventName) {
            doomed.push_back(listener);
        }
    }
    for (EventListener* listener : doomed) {
        removeEventListener(listener);
    }
}

void EventDispatcher::removeAllEventListeners() {
    // During a dispatch this copy can include listeners that are already marked as removed;
    // `removeEventListener` returns early for those.
    std::vector<EventListener*> all(m_listeners.begin(), m_listeners.end());
    for (EventListener* listener : all) {
        removeEventListener(listener);
    }
}

// Fixed-priority listeners have no node and are left alone. The cached orders stay valid, because
// the paused flag is read at delivery and does not affect the order.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    for (EventListener* listener : m_listeners) {
        if (listener->m_node != nullptr &&
            (listener->m_node == node || (recursive && isDescendantOrSelf(listener->m_node, node)))) {
            listener->m_paused = true;
        }
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    for (EventListener* listener : m_listeners) {
        if (listener->m_node != nullptr &&
            (listener->m_node == node || (recursive && isDescendantOrSelf(listener->m_node, node)))) {
            listener->m_paused = false;
        }
    }
}

// Counts flags rather than taking the vector's size, since listeners removed during a dispatch
// stay in the vector until it ends.
size_t EventDispatcher::getListenerCount() const {
    return static_cast<size_t>(
        std::count_if(m_listeners.begin(), m_listeners.end(), [](const EventListener* l) { return l->m_registered; }));
}

// Nested dispatches raise `m_dispatching` to 2 or more, and only the outermost one, back at 0,
// gets past this check.
void EventDispatcher::compact() {
    if (m_dispatching > 0 || !m_needsCompact) {
        return;
    }
    m_needsCompact = false;
    // Survivors are retained by `kept`, then the swap leaves the old list in `kept`, whose
    // destructor releases every old entry. A survivor goes 1, 2, 1; a removed listener loses the
    // dispatcher's reference.
    RefVector<EventListener> kept;
    for (EventListener* listener : m_listeners) {
        if (!listener->m_removed) {
            kept.pushBack(listener);
        } else {
            // Someone else may still hold the listener, so it must not keep a pointer to a node
            // that can go away.
            listener->m_node = nullptr;
        }
    }
    m_listeners.swap(kept);
}

// Rebuilds the type's list only when a version has moved. `Order` starts with the largest uint64_t
// as its version while the counter starts at 0, so the first call builds. Drawing order counts
// only if some listener is bound to a node. The returned reference shows the contents of the
// cache, which a later rebuild overwrites.
const std::vector<EventListener*>& EventDispatcher::orderFor(EventListener::Type type) {
    Order& order = m_orders[type];
    if (order.listenersVersion == m_listenersVersion &&
        (!order.hasBound || order.drawOrderVersion == drawOrderVersion())) {
        return order.listeners;
    }
    order.listenersVersion = m_listenersVersion;
    order.drawOrderVersion = drawOrderVersion();
    order.listeners.clear();
    std::vector<EventListener*> before;
    std::vector<EventListener*> after;
    std::unordered_map<const Node*, std::vector<EventListener*>> bound;
    for (EventListener* listener : m_listeners) {
        if (!listener->m_registered || listener->getType() != type) {
            continue;
        }
        if (listener->m_node != nullptr) {
            bound[listener->m_node].push_back(listener);
        } else if (listener->m_fixedPriority < 0) {
            before.push_back(listener);
        } else {
            after.push_back(listener);
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->m_fixedPriority < b->m_fixedPriority;
    };
    // Stable sorting keeps registration order among equal priorities. Priorities 5, -2, 1, -7 give
    // -7, -2 in `before` and 1, 5 in `after`.
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    order.hasBound = !bound.empty();
    std::vector<EventListener*>& out = order.listeners;
    out.insert(out.end(), before.begin(), before.end());
    Scene* running = Director::shared()->getRunningScene();
    if (!bound.empty() && running != nullptr) {
        // Touches go topmost first: the drawing order, walked from the top.
        std::vector<Node*> nodes;
        collectInDrawOrder(running, nodes);
        // If A, B and C are drawn in that order, the listeners of C come first, then B's, then
        // A's. Listeners on one node stay in registration order, and nodes that the walk does not
        // reach contribute none.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            auto found = bound.find(*it);
            if (found != bound.end()) {
                out.insert(out.end(), found->second.begin(), found->second.end());
            }
        }
    }
    out.insert(out.end(), after.begin(), after.end());
    return out;
}

// Fills the caller's own vector, because a callback that adds a listener or starts another
// dispatch can rebuild the cached list during the loop.
void EventDispatcher::collect(EventListener::Type type, std::vector<EventListener*>& out) {
    // Whether a node runs is asked at each event: entering and leaving do not move it in the order.
    for (EventListener* listener : orderFor(type)) {
        if (listener->m_node == nullptr || listener->m_node->isRunning()) {
            out.push_back(listener);
        }
    }
}

namespace {
// Asked right before a call and not when the list is made, so that a listener disabled, paused or
// removed by an earlier callback in the same delivery is skipped.
bool isLive(const EventListener* listener) {
    return listener->isRegistered() && listener->isEnabled() && !listener->isPaused();
}
} // namespace

void EventDispatcher::dispatchEvent(Event* event) {
    ENGINE_CHECK_RETURN(event != nullptr, , "EventDispatcher::dispatchEvent: event is null");
    ENGINE_CHECK_RETURN(event->getType() == Event::Type::Custom, ,
                        "EventDispatcher::dispatchEvent: touches and keys go through handleTouch*/handleKey");
    // The type check above is what makes this cast valid.
    auto* custom = static_cast<EventCustom*>(event);
    std::vector<EventListener*> listeners;
    collect(EventListener::Type::Custom, listeners);
    ++m_dispatching;
    for (EventListener* listener : listeners) {
        if (event->isStopped()) {
            break;
        }
        // The list holds the custom listeners of every name, so the name is compared here.
        // `m_enabled` is not consulted: custom events go out even when input is off.
        if (!isLive(listener) || listener->getListenerId() != custom->getEventName()) {
            continue;
        }
        event->setCurrentTarget(listener->getAssociatedNode());
        static_cast<CustomListener*>(listener)->m_callback(custom);
    }
    --m_dispatching;
    compact();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

void EventDispatcher::handleKey(KeyCode code, bool pressed) {
    if (!m_enabled) {
        return;
    }
    EventKeyboard event(code, pressed);
    std::vector<EventListener*> listeners;
    collect(EventListener::Type::Keyboard, listeners);
    ++m_dispatching;
    for (EventListener* listener : listeners) {
        // Checked on each round, since a callback may switch the dispatcher off; the remaining
        // listeners then miss this key.
        if (event.isStopped() || !m_enabled) {
            break;
        }
        if (!isLive(listener)) {
            continue;
        }
        auto* keys = static_cast<KeyboardListener*>(listener);
        event.setCurrentTarget(listener->getAssociatedNode());
        const auto& callback = pressed ? keys->onKeyPressed : keys->onKeyReleased;
        if (callback) {
            // Calling a copy lets the callback replace or clear its own handler without destroying
            // the function that is running.
            auto copy = callback;
            copy(code, &event);
        }
    }
    --m_dispatching;
    compact();
}

void EventDispatcher::handleTouchBegan(int id, const Vec2& location) {
    if (m_enabled) {
        dispatchTouch(EventTouch::Phase::Began, id, location);
    }
}
void EventDispatcher::handleTouchMoved(int id, const Vec2& location) {
    if (m_enabled) {
        dispatchTouch(EventTouch::Phase::Moved, id, location);
    }
}
void EventDispatcher::handleTouchEnded(int id, const Vec2& location) {
    if (m_enabled) {
        dispatchTouch(EventTouch::Phase::Ended, id, location);
    }
}
void EventDispatcher::handleTouchCancelled(int id, const Vec2& location) {
    if (m_enabled) {
        dispatchTouch(EventTouch::Phase::Cancelled, id, location);
    }
}

// Needed because the delivery loop can end before it reaches every claimer, after a swallow or a
// stop, and passes over paused ones. Their claims would otherwise outlast the touch.
void EventDispatcher::forgetTouch(Touch* touch) {
    for (EventListener* listener : m_listeners) {
        if (auto* touches = dynamic_cast<TouchListener*>(listener)) {
            std::erase(touches->m_claimed, touch);
        }
    }
}

// A began touch is offered down the list, and a listener claims it by returning true; later phases
// go only to claimers. The local RefPtr keeps the touch alive even if a callback ends the same id
// and the map lets go of it.
void EventDispatcher::dispatchTouch(EventTouch::Phase phase, int id, const Vec2& location) {
    RefPtr<Touch> touch;
    auto found = m_touches.find(id);
    if (phase == EventTouch::Phase::Began) {
        if (found != m_touches.end()) {
            // A second down without an up: the old touch is over.
            dispatchTouch(EventTouch::Phase::Cancelled, id, found->second->getLocation());
        }
        touch = Touch::create(id, location);
        // This reference belongs to `m_touches` and is separate from the RefPtr's; the release at
        // the end of the touch pairs with it.
        touch->retain();
        m_touches[id] = touch.get();
    } else {
        // An id without a live touch is ignored, for example the moves and the up that follow
        // after `setEnabled(false)` cancelled the touch.
        if (found == m_touches.end()) {
            return;
        }
        touch = found->second;
        touch->moveTo(location);
    }
    EventTouch event(phase, touch.get());
    std::vector<EventListener*> listeners;
    collect(EventListener::Type::TouchOneByOne, listeners);
    ++m_dispatching;
    for (EventListener* listener : listeners) {
        if (event.isStopped()) {
            break;
        }
        auto* touches = static_cast<TouchListener*>(listener);
        event.setCurrentTarget(listener->getAssociatedNode());
        if (phase == EventTouch::Phase::Began) {
            if (!isLive(listener) || !m_enabled) {
                continue;
            }
            auto began = touches->onTouchBegan;
            // The callback may have removed its own listener, which clears its claims; the second
            // test keeps a new one from being added afterwards.
            if (began(touch.get(), &event) && touches->isRegistered()) {
                touches->m_claimed.push_back(touch.get());
                // With listeners A, B and C, if B claims and swallows, C is never offered the
                // touch and so hears none of its later phases.
                if (touches->isSwallowTouches()) {
                    break;
                }
            }
            continue;
        }
        auto claim = std::find(touches->m_claimed.begin(), touches->m_claimed.end(), touch.get());
        if (claim == touches->m_claimed.end() || !listener->isRegistered() || listener->isPaused()) {
            continue;
        }
        // The claim goes before the handler runs: a nested dispatch then cannot deliver a second
        // end to this listener, and the iterator is not used after a callback could have changed
        // the vector.
        if (phase == EventTouch::Phase::Ended || phase == EventTouch::Phase::Cancelled) {
            touches->m_claimed.erase(claim);
        }
        const auto& handler = phase == EventTouch::Phase::Moved   ? touches->onTouchMoved
                              : phase == EventTouch::Phase::Ended ? touches->onTouchEnded
                                                                  : touches->onTouchCancelled;
        // A disabled claimer gets no call, yet its claim is already gone for an ended touch and
        // its swallowing still applies below.
        if (handler && listener->isEnabled()) {
            auto copy = handler;
            copy(touch.get(), &event);
        }
        if (touches->isSwallowTouches()) {
            break;
        }
    }
    --m_dispatching;
    if (phase == EventTouch::Phase::Ended || phase == EventTouch::Phase::Cancelled) {
        forgetTouch(touch.get());
        auto it = m_touches.find(id);
        // A callback may have ended this id already or begun a new touch under it. The map's
        // reference to the old touch was dropped then, so only an entry that still holds this
        // touch is erased and released.
        if (it != m_touches.end() && it->second == touch.get()) {
            m_touches.erase(it);
            touch->release();
        }
    }
    compact();
}

void EventDispatcher::setEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    if (!enabled) {
        // Claimers of touches in flight hear a cancel, so nothing stays pressed.
        std::vector<std::pair<int, Vec2>> live;
        for (auto& [id, touch] : m_touches) {
            live.emplace_back(id, touch->getLocation());
        }
        for (auto& [id, location] : live) {
            dispatchTouch(EventTouch::Phase::Cancelled, id, location);
        }
    }
    // Set last, so `isEnabled` still returns true to the handlers that receive the cancels.
    m_enabled = enabled;
}

} // namespace engine
