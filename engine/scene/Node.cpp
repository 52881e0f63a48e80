/*
 * Keeps the parent-child tree and what follows from it: child order, transforms, cascaded opacity
 * and colour, enter and exit, and the per-frame walk that draws. Children are attached in
 * `addChildHelper` and detached in `detachChild`; both save the list for a walk in progress before
 * changing it and then mark the drawing order as changed. Schedules, actions and event listeners
 * live in the director's managers, keyed by the node. `onEnter` and `onExit` resume and pause them
 * there, while `cleanup` and the destructor remove them.
 */
#include "engine/scene/Node.h"

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawOrder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
// Shared by all nodes and only ever increasing, so no two numbers handed out are equal and
// siblings with the same local z still have a definite order.
uint64_t g_nextArrival = 1;

// Scales in 0..255 with 255 as the neutral factor, rounding down: 128 under 128 gives 16384 / 255
// = 64.
uint8_t mulOpacity(uint8_t own, uint8_t parent) {
    return static_cast<uint8_t>(static_cast<unsigned>(own) * parent / 255u);
}

Color3B mulColor(const Color3B& own, const Color3B& parent) {
    auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(static_cast<unsigned>(a) * b / 255u); };
    return {mul(own.r, parent.r), mul(own.g, parent.g), mul(own.b, parent.b)};
}
} // namespace

Node::Node() = default;

Node::~Node() {
    // A node dropped without cleanup must leave nothing behind that points at it.
    Director* director = Director::shared();
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    // A child retained elsewhere outlives this node, so its back pointer is cleared before the
    // list lets go of it.
    for (Node* child : m_children) {
        child->m_parent = nullptr;
    }
    m_children.clear();
    if (m_userObject != nullptr) {
        m_userObject->release();
    }
}

Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        // Plain delete fits here because the node has not yet been handed to the autorelease pool.
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool Node::init() { return true; }

// ---- tree

void Node::addChild(Node* child) { addChild(child, child != nullptr ? child->m_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) {
    ENGINE_CHECK_RETURN(child != nullptr, , "Node::addChild: child is null; create it before adding");
    // Ends in the name form with the child's present name, so neither its name nor its tag
    // changes.
    addChild(child, localZOrder, child->m_name);
}

void Node::addChild(Node* child, int localZOrder, int tag) { addChildHelper(child, localZOrder, tag, "", true); }

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChildHelper(child, localZOrder, kInvalidTag, name, false);
}

// Does the attaching for both final overloads. `setTag` picks which identity is written: with true
// the name is ignored and the child keeps its own, with false the tag is ignored.
void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag) {
    assert(mainthread::isMainThread() && "nodes are main-thread only: post to Director::runOnMainThread");
    ENGINE_CHECK_RETURN(child != nullptr, , "Node::addChild: child is null; create it before adding");
    ENGINE_CHECK_RETURN(child->m_parent == nullptr, , "Node::addChild: '%s' already has a parent; remove it first",
                        child->m_name.c_str());
    ENGINE_CHECK_RETURN(child != this, , "Node::addChild: a node cannot be its own child");
    // Must come before the push, or a visit in progress would save a list that already holds the
    // new child.
    keepWalkSnapshot();
    m_children.pushBack(child);
    // The child is only appended here; its place by local z is settled by the next sort.
    m_reorderDirty = true;
    invalidateDrawOrder();
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = g_nextArrival++;
    if (setTag) {
        child->setTag(tag);
    } else {
        child->setName(name);
    }
    // Set before the enter hooks run, so that they can already reach the parent and the scene.
    child->m_parent = this;
    if (m_running) {
        child->onEnter();
        // While a transition is still running the child gets this second call later, when the
        // parent's own `onEnterTransitionDidFinish` passes it down.
        if (m_transitionFinished) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent != nullptr) {
        m_parent->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr) {
        return;
    }
    long index = m_children.indexOf(child);
    // A node that is not a direct child is ignored without a log message.
    if (index >= 0) {
        detachChild(child, cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    ENGINE_CHECK_RETURN(tag != kInvalidTag, , "Node::removeChildByTag: invalid tag");
    // Only the first match goes, so children sharing a tag need one call each. When nothing
    // matches, the null result is ignored by `removeChild`.
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    ENGINE_CHECK_RETURN(!name.empty(), , "Node::removeChildByName: empty name");
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Children may remove siblings from their exit hooks: walk a copy, skip the ones already gone.
    RefVector<Node> children(m_children);
    for (Node* child : children) {
        if (child->m_parent == this) {
            detachChild(child, cleanup);
        }
    }
}

// Runs the exit hooks and cleanup while the child is still in the list and still knows its parent,
// and only then unlinks it.
void Node::detachChild(Node* child, bool cleanup) {
    // The list may hold the last reference; this one keeps the child alive through its hooks and
    // the erase.
    RefPtr<Node> keep(child);
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // The exit hooks may have moved the child already.
    long now = m_children.indexOf(child);
    if (now < 0) {
        return;
    }
    child->m_parent = nullptr;
    keepWalkSnapshot();
    m_children.erase(static_cast<size_t>(now));
    invalidateDrawOrder();
}

void Node::reorderChild(Node* child, int localZOrder) {
    ENGINE_CHECK_RETURN(child != nullptr && child->m_parent == this, , "Node::reorderChild: not a child of this node");
    child->setLocalZOrder(localZOrder);
}

void Node::sortAllChildren() {
    // The flag is set by adding a child or changing its local z, so an unchanged list costs one
    // test per visit.
    if (!m_reorderDirty) {
        return;
    }
    keepWalkSnapshot();
    // Children added as A (z 1), B (z 0), C (z 1) become B, A, C.
    m_children.stableSort([](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) {
            return a->m_localZOrder < b->m_localZOrder;
        }
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_reorderDirty = false;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) {
        return nullptr;
    }
    for (Node* child : m_children) {
        if (child->m_name == name) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    if (tag == kInvalidTag) {
        return nullptr;
    }
    for (Node* child : m_children) {
        if (child->m_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->m_parent != nullptr) {
        root = root->m_parent;
    }
    // A root asked about itself answers null, which also ends the recursion; a scene comes back
    // only from a root whose class overrides this method.
    return root == this ? nullptr : root->getScene();
}

void Node::setLocalZOrder(int z) {
    // Setting the same value changes nothing, so the node also keeps its place among its equals.
    if (z == m_localZOrder) {
        return;
    }
    m_localZOrder = z;
    // A new arrival number puts the node behind its equals: with A and B at 0, a sibling moved
    // from 1 to 0 comes after both, even if it was added first.
    m_orderOfArrival = g_nextArrival++;
    invalidateDrawOrder();
    if (m_parent != nullptr) {
        m_parent->m_reorderDirty = true;
    }
}

void Node::setGlobalZOrder(float z) {
    // Skipping equal values spares holders of a collected order a needless rebuild.
    if (z != m_globalZOrder) {
        m_globalZOrder = z;
        invalidateDrawOrder();
    }
}

void Node::setGlobalZOrderRecursive(float z) {
    // Reaches the nodes present now; a child added later keeps its own order.
    setGlobalZOrder(z);
    for (Node* child : m_children) {
        child->setGlobalZOrderRecursive(z);
    }
}

// ---- geometry

void Node::setPosition(const Vec2& position) {
    m_position = position;
}

void Node::setNormalizedPosition(const Vec2& fraction) {
    Size parent = m_parent != nullptr ? m_parent->getContentSize() : Size();
    // Fraction (0.5, 0.25) in a parent of 200 by 100 gives (100, 25). Only the result is stored,
    // so a later resize of the parent does not move the node.
    setPosition(Vec2(fraction.x * parent.width, fraction.y * parent.height));
}

void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
}

Vec2 Node::getAnchorPointInPoints() const {
    const Size& size = getContentSize();
    return {m_anchorPoint.x * size.width, m_anchorPoint.y * size.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchor = ignore;
}

void Node::setContentSize(const Size& size) {
    m_contentSize = size;
}

// This and the single-axis setters go through the virtual two-argument form, so a subclass that
// overrides that form sees them as well.
void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    m_scaleX = scaleX;
    m_scaleY = scaleY;
}

void Node::setScaleX(float scaleX) { setScale(scaleX, m_scaleY); }
void Node::setScaleY(float scaleY) { setScale(m_scaleX, scaleY); }

void Node::setRotation(float degrees) {
    m_rotation = degrees;
}

// Maps a point by shifting it by minus the anchor, then scaling, rotating and moving it to the
// origin: the argument of `concat` applies first, so the steps are written in reverse. This order
// makes scale and rotation act about the anchor.
AffineTransform Node::getNodeToParentTransform() const {
    // Keyed on what it is made from, not on setters: getContentSize is virtual and may change without one.
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = m_position;
    if (m_ignoreAnchor) {
        // With size 100 by 50, anchor (0.5, 0.5) and position (10, 20), the origin becomes (60,
        // 45); the final shift by (-50, -25) brings the unscaled, unrotated corner back to (10,
        // 20).
        origin += anchor;
    }
    // The cache is mutable, so this const method writes to the node.
    TransformCache& cache = m_transformCache;
    if (cache.valid && cache.origin == origin && cache.anchor == anchor && cache.rotation == m_rotation &&
        cache.scaleX == m_scaleX && cache.scaleY == m_scaleY) {
        return cache.transform;
    }
    AffineTransform t = AffineTransform::translation(origin.x, origin.y);
    if (m_rotation != 0) {
        t = t.concat(AffineTransform::rotation(m_rotation));
    }
    if (m_scaleX != 1 || m_scaleY != 1) {
        t = t.concat(AffineTransform::scaling(m_scaleX, m_scaleY));
    }
    if (anchor.x != 0 || anchor.y != 0) {
        t = t.concat(AffineTransform::translation(-anchor.x, -anchor.y));
    }
    cache = {origin, anchor, m_rotation, m_scaleX, m_scaleY, true, t};
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is put on the outside, up to the root. The product is not cached, so the cost
    // grows with depth.
    for (const Node* p = m_parent; p != nullptr; p = p->m_parent) {
        t = p->getNodeToParentTransform().concat(t);
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

// Covers this node's content size only; children reaching beyond it are not counted.
Rect Node::getBoundingBox() const {
    const Size& size = getContentSize();
    return getNodeToParentTransform().apply(Rect(0, 0, size.width, size.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // For a node of 100 by 100 anchored at its centre, the node-space point (50, 50) becomes (0,
    // 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// ---- colour and opacity

void Node::setOpacity(uint8_t opacity) {
    m_realOpacity = opacity;
    updateCascadeOpacityFromParent();
}

void Node::updateCascadeOpacityFromParent() {
    // Stays at the neutral 255 when there is no parent or the parent does not cascade.
    uint8_t parent = 255;
    if (m_parent != nullptr && m_parent->m_cascadeOpacity) {
        parent = m_parent->m_displayedOpacity;
    }
    updateDisplayedOpacity(parent);
}

// Recomputes from the node's own value each time, so repeated updates do not compound. The result
// is passed down as the factor for the children; a node that does not cascade stops the descent.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    m_displayedOpacity = mulOpacity(m_realOpacity, parentOpacity);
    if (m_cascadeOpacity) {
        for (Node* child : m_children) {
            child->updateDisplayedOpacity(m_displayedOpacity);
        }
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (m_cascadeOpacity == enabled) {
        return;
    }
    // Stored before the update below, which reads the flag to decide whether to reach the
    // children.
    m_cascadeOpacity = enabled;
    if (enabled) {
        updateCascadeOpacityFromParent();
    } else {
        // Children fall back to their own values.
        m_displayedOpacity = m_realOpacity;
        // 255 leaves each child at its own opacity, and a child that cascades hands its new value
        // on to its subtree.
        for (Node* child : m_children) {
            child->updateDisplayedOpacity(255);
        }
    }
}

void Node::setColor(const Color3B& color) {
    m_realColor = color;
    updateCascadeColorFromParent();
}

void Node::updateCascadeColorFromParent() {
    // White is the neutral factor, as 255 is for opacity.
    Color3B parent = Color3B::white();
    if (m_parent != nullptr && m_parent->m_cascadeColor) {
        parent = m_parent->m_displayedColor;
    }
    updateDisplayedColor(parent);
}

// The same scheme as for opacity, applied to each channel separately.
void Node::updateDisplayedColor(const Color3B& parentColor) {
    m_displayedColor = mulColor(m_realColor, parentColor);
    if (m_cascadeColor) {
        for (Node* child : m_children) {
            child->updateDisplayedColor(m_displayedColor);
        }
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (m_cascadeColor == enabled) {
        return;
    }
    m_cascadeColor = enabled;
    if (enabled) {
        updateCascadeColorFromParent();
    } else {
        m_displayedColor = m_realColor;
        for (Node* child : m_children) {
            child->updateDisplayedColor(Color3B::white());
        }
    }
}

// ---- life

void Node::onEnter() {
    // The callback runs before the node counts as running, so what it schedules starts paused and
    // is woken by `resume` below.
    if (m_onEnterCallback) {
        m_onEnterCallback();
    }
    // Cleared on every entry, so children added during a transition are not told too early that it
    // has finished.
    m_transitionFinished = false;
    m_running = true;
    resume();
    // Copy: an enter hook may add or remove siblings.
    RefVector<Node> children(m_children);
    for (Node* child : children) {
        // A child added by a hook has already entered through `addChildHelper`, since this node is
        // running by then; the check keeps it from entering twice.
        if (child->m_parent == this && !child->m_running) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    m_transitionFinished = true;
    // Walks a retained copy, so hooks may change the real list; a child that has left meanwhile is
    // skipped.
    RefVector<Node> children(m_children);
    for (Node* child : children) {
        if (child->m_parent == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart() {
    RefVector<Node> children(m_children);
    for (Node* child : children) {
        if (child->m_parent == this) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit() {
    // The callback may drop the last outside reference to this node, whose members are still used
    // below.
    RefPtr<Node> keep(this);
    if (m_onExitCallback) {
        m_onExitCallback();
    }
    // Affects this node alone; each child pauses itself in its own `onExit`. Nothing is removed,
    // so a later `onEnter` can pick the work up again.
    pause();
    m_running = false;
    RefVector<Node> children(m_children);
    for (Node* child : children) {
        if (child->m_parent == this && child->m_running) {
            child->onExit();
        }
    }
}

// Final where `pause` is temporary: entering again does not bring the removed work back. The tree
// links and the running state are left as they are.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    getEventDispatcher()->removeEventListenersForTarget(this);
    RefVector<Node> children(m_children);
    for (Node* child : children) {
        child->cleanup();
    }
}

// ---- frame

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    // A board's empty cells sit at scale 0: nothing to draw, so no transform to make either.
    if (!m_visible || m_scaleX == 0 || m_scaleY == 0) {
        return;
    }
    // Sorted only by the outermost visit, so a nested visit of the same node does not reorder the
    // list under the walk already using it.
    if (m_visiting == 0) {
        sortAllChildren();
    }
    AffineTransform world = parentToWorld.concat(getNodeToParentTransform());
    // Without children there is no list to protect, so the walk bookkeeping is skipped.
    if (m_children.empty()) {
        if (renderer != nullptr) {
            renderer->setGlobalOrder(m_globalZOrder);
        }
        draw(renderer, world, m_displayedOpacity);
        return;
    }
    // The walk sees the children as they were when it began: a change made meanwhile (by a draw hook or a lazy
    // layout) copies the list first (keepWalkSnapshot), and shows from the next visit.
    ++m_visiting;
    const size_t count = m_children.size();
    // Looks for the snapshot at each step because one can appear midway. It is copied before the
    // first change, so index i means the same child in both lists, and it retains children that
    // are removed during the walk.
    auto childAt = [this](size_t i) { return m_walkSnapshot != nullptr ? (*m_walkSnapshot)[i] : m_children[i]; };
    size_t i = 0;
    // The index carries over to the second loop: with local z of -2, -1, 0 and 3, two children are
    // visited, this node draws, and the other two follow.
    for (; i < count && childAt(i)->m_localZOrder < 0; ++i) {
        childAt(i)->visit(renderer, world);
    }
    if (renderer != nullptr) {
        // Set right before drawing because the children visited above have put their own orders
        // into the renderer.
        renderer->setGlobalOrder(m_globalZOrder);
    }
    draw(renderer, world, m_displayedOpacity);
    for (; i < count; ++i) {
        childAt(i)->visit(renderer, world);
    }
    // Nested visits share one snapshot, so only the outermost may drop it.
    if (--m_visiting == 0) {
        m_walkSnapshot.reset();
    }
}

void Node::keepWalkSnapshot() {
    // Only the first change during a walk copies the list. Later ones must not replace the copy,
    // which has to stay as the walk began.
    if (m_visiting > 0 && m_walkSnapshot == nullptr) {
        m_walkSnapshot = std::make_unique<RefVector<Node>>(m_children);
    }
}

void Node::draw(Renderer* /*renderer*/, const AffineTransform& /*nodeToWorld*/, uint8_t /*displayedOpacity*/) {}

// ---- scheduling

void Node::schedule(Callback callback, const std::string& key) { schedule(std::move(callback), 0.0f, key); }

void Node::schedule(Callback callback, float interval, const std::string& key) {
    // The shorter overloads fill in defaults and end in the full form below, where the checks are
    // made.
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(Callback callback, float interval, unsigned repeat, float delay, const std::string& key) {
    ENGINE_CHECK_RETURN(callback, , "Node::schedule: empty callback for key '%s'", key.c_str());
    ENGINE_CHECK_RETURN(!key.empty(), , "Node::schedule: a callback needs a key to be cancelled by");
    // A node that is not running registers its callback paused; `onEnter` starts it through
    // `resume`.
    getScheduler()->schedule(std::move(callback), this, interval, repeat, delay, !m_running, key);
}

void Node::scheduleOnce(Callback callback, float delay, const std::string& key) {
    // A repeat count of 0 means a single run.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

void Node::scheduleUpdate() {
    // The lambda holds a bare pointer to this node, which is why the destructor has to unschedule
    // the target.
    getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, 0, !m_running);
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::update(float /*dt*/) {}

// The three managers are paused together and `resume` mirrors them; one left out of either would
// fall out of step with the node's running state.
void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

// ---- actions

Action* Node::runAction(Action* action) {
    ENGINE_CHECK_RETURN(action != nullptr, nullptr, "Node::runAction: action is null");
    // Given to a node outside the running tree, the action waits paused until the node enters.
    getActionManager()->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const { return getActionManager()->getNumberOfRunningActionsInTarget(this); }

// Fetched from the director on each call, so the node stores no manager pointers.
Scheduler* Node::getScheduler() const { return Director::shared()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::shared()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::shared()->getEventDispatcher(); }

void Node::setUserObject(Ref* object) {
    // Retain comes before release so that setting the object already held cannot destroy it in
    // between. Null simply lets go of the old one.
    if (object != nullptr) {
        object->retain();
    }
    if (m_userObject != nullptr) {
        m_userObject->release();
    }
    m_userObject = object;
}

} // namespace engine
