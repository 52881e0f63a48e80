#pragma once

#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/KeyboardListener.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

#include <new>
#include <string>
#include <utility>

// Making and finding nodes the framework's way. Main thread only. Everything made here is autoreleased:
// a parent that adds it keeps it, otherwise it goes at the end of the frame.

namespace tessera {

/// Where show<> puts dialogs in their scene.
inline constexpr int kDialogZOrder = 500;

namespace detail {

/// A new T (default constructor, then init(args...)); null, with the T destroyed, when init fails.
/// The result still holds its creator's reference.
template <typename T, typename... Args> T* construct(Args&&... args) {
    T* node = new (std::nothrow) T();
    if (node == nullptr) {
        return nullptr;
    }
    if (!node->init(std::forward<Args>(args)...)) {
        node->release();
        return nullptr;
    }
    return node;
}

/// The first node named `id` in the search order of findChildById, whatever its type.
engine::Node* findChildById(const engine::Node* node, const std::string& id);

} // namespace detail

/// Makes a T and, when parent is not null, adds it there (local z 0). Null when init fails.
template <typename T, typename... Args> T* make(engine::Node* parent, Args&&... args) {
    T* node = detail::construct<T>(std::forward<Args>(args)...);
    if (node == nullptr) {
        return nullptr;
    }
    if (parent != nullptr) {
        parent->addChild(node);
    }
    node->autorelease();
    return node;
}

/// Makes a T for the caller to place. Null when init fails.
template <typename T, typename... Args> T* create(Args&&... args) {
    T* node = detail::construct<T>(std::forward<Args>(args)...);
    if (node != nullptr) {
        node->autorelease();
    }
    return node;
}

/// The scene the player sees: the running scene, or during a transition the incoming one; null when none.
[[nodiscard]] engine::Scene* getSceneOnScreen();

/// Makes a dialog and adds it at z 500 to the scene the player sees: the running scene, or during a
/// transition the incoming one. Null, with nothing made, when there is no such scene; null when init fails.
template <typename T, typename... Args> T* show(Args&&... args) {
    engine::Scene* scene = getSceneOnScreen();
    if (scene == nullptr) {
        return nullptr;
    }
    T* node = detail::construct<T>(std::forward<Args>(args)...);
    if (node == nullptr) {
        return nullptr;
    }
    node->autorelease();
    scene->addChild(node, kDialogZOrder);
    return node;
}

/// Searches node's subtree (not node itself) depth first, last child first, for the name `id`. The first
/// node of that name ends the search: the result is it as a T, or null when it is not a T.
template <typename T> T* findChildById(const engine::Node* node, const std::string& id) {
    return dynamic_cast<T*>(detail::findChildById(node, id));
}

/// Turns on opacity cascading for node and its whole subtree.
void enableCascadeOpacityRecursively(engine::Node* node);
/// Sets the global z order of node and its whole subtree.
void setGlobalZOrderRecursively(engine::Node* node, int z);

/// Routes key presses and releases to node->onKeyPressed / onKeyReleased(engine::KeyCode, engine::Event*)
/// through a keyboard listener bound to node (it goes with the node). Returns the listener; null for a
/// null node.
template <typename T> engine::KeyboardListener* registerKeyboardEvents(T* node) {
    ENGINE_CHECK_RETURN(node != nullptr, nullptr, "registerKeyboardEvents: pass the node that handles the keys");
    engine::KeyboardListener* listener = engine::KeyboardListener::create();
    if (listener == nullptr) {
        return nullptr;
    }
    // The dispatcher drops a node's listeners with the node, so the raw pointer never outlives it.
    listener->onKeyPressed = [node](engine::KeyCode code, engine::Event* event) { node->onKeyPressed(code, event); };
    listener->onKeyReleased = [node](engine::KeyCode code, engine::Event* event) { node->onKeyReleased(code, event); };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

/// Routes one-by-one touches to node->onTouchBegan / Moved / Ended / Cancelled(engine::Touch*, engine::Event*)
/// through a touch listener bound to node (it goes with the node). Returns the listener; null for a null node.
template <typename T> engine::TouchListener* registerTouchEvents(T* node) {
    ENGINE_CHECK_RETURN(node != nullptr, nullptr, "registerTouchEvents: pass the node that handles the touches");
    engine::TouchListener* listener = engine::TouchListener::create();
    if (listener == nullptr) {
        return nullptr;
    }
    // As above: the listener never outlives the node.
    listener->onTouchBegan = [node](engine::Touch* touch, engine::Event* event) {
        return node->onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [node](engine::Touch* touch, engine::Event* event) { node->onTouchMoved(touch, event); };
    listener->onTouchEnded = [node](engine::Touch* touch, engine::Event* event) { node->onTouchEnded(touch, event); };
    listener->onTouchCancelled = [node](engine::Touch* touch, engine::Event* event) {
        node->onTouchCancelled(touch, event);
    };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

} // namespace tessera

/// Removes the node that findChildById finds, with cleanup; nothing when there is none.
void removeChildById(engine::Node* node, const std::string& id);
