/*
 * Turns touches into a pressed look, clicks and offers to ancestor widgets. While touch is
 * enabled, a listener feeds the four onTouch handlers: a begin that passes isTouchInside claims
 * the touch, moves refresh the highlight, and the highlight that is left at the end decides
 * between releaseUpEvent and cancelUpEvent. Unless propagation is off, the handlers offer the
 * touch upwards before that decision, so an ancestor can clear the highlight and prevent the
 * click. The content size is also settled here, between the size set from outside and the natural
 * size of what is drawn.
 */
#include "engine/ui/Widget.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchListener.h"
#include "engine/ui/detail/Create.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

Widget::Widget() = default;

// The listener's callbacks hold a bare `this`, so it must leave the dispatcher before the widget
// is gone.
Widget::~Widget() {
    if (m_touchListener != nullptr) {
        getEventDispatcher()->removeEventListener(m_touchListener);
        m_touchListener->release();
    }
}

Widget* Widget::create() { return detail::createNode<Widget>(); }

bool Widget::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::anchorMiddle());
    return true;
}

void Widget::setEnabled(bool enabled) {
    m_enabled = enabled;
    updatePressState();
}

void Widget::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    updatePressState();
}

void Widget::updatePressState() {
    // Disabled wins over highlighted, but the highlight flag is kept: a highlighted widget that is
    // disabled shows DISABLED, and enabling it again shows PRESSED if nothing cleared the flag
    // meanwhile.
    PressState state = !m_enabled ? PressState::DISABLED : (m_highlighted ? PressState::PRESSED : PressState::NORMAL);
    if (state == m_pressState) {
        return;
    }
    // Stored before the hook runs, so a hook that asks for the press state sees the new one.
    m_pressState = state;
    switch (state) {
    case PressState::NORMAL: onPressStateChangedToNormal(); break;
    case PressState::PRESSED: onPressStateChangedToPressed(); break;
    case PressState::DISABLED: onPressStateChangedToDisabled(); break;
    }
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == m_touchEnabled) {
        return;
    }
    m_touchEnabled = enabled;
    if (enabled) {
        registerTouchListener();
    } else if (m_touchListener != nullptr) {
        getEventDispatcher()->removeEventListener(m_touchListener);
        m_touchListener->release();
        m_touchListener = nullptr;
    }
}

void Widget::registerTouchListener() {
    if (m_touchListener != nullptr) {
        if (m_touchListener->isRegistered()) {
            return;
        }
        // Cleanup dropped the registration (the widget was removed with cleanup and added again).
        m_touchListener->release();
    }
    m_touchListener = TouchListener::create();
    // This reference is the widget's own; the destructor, setTouchEnabled(false) and a later
    // re-registration each give it back with release.
    m_touchListener->retain();
    m_touchListener->setSwallowTouches(m_swallowTouches);
    m_touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    m_touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    m_touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    m_touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener, this);
}

void Widget::onEnter() {
    Node::onEnter();
    if (m_touchEnabled) {
        registerTouchListener();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    m_swallowTouches = swallow;
    if (m_touchListener != nullptr) {
        m_touchListener->setSwallowTouches(swallow);
    }
}

bool Widget::isSwallowTouches() const { return m_swallowTouches; }

bool Widget::hitTest(const Vec2& worldPoint, const Camera* /*camera*/) const {
    // Testing in node space lets the plain rectangle from (0, 0) to the content size work for a
    // moved, scaled or rotated widget too.
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool Widget::isAncestorsVisible() const {
    for (const Node* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

// Starts at the parent: the widget's own rectangle is hitTest's job, and a clipping layout must
// not be counted as its own ancestor.
bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* node = getParent(); node != nullptr; node = node->getParent()) {
        auto* layout = dynamic_cast<Layout*>(node);
        if (layout != nullptr && layout->isClippingEnabled() && !layout->hitTest(worldPoint)) {
            return false;
        }
    }
    return true;
}

bool Widget::isTouchInside(const Vec2& worldPoint) const {
    return isAncestorsVisible() && hitTest(worldPoint, m_hitTestCamera) && isClippingParentContainsPoint(worldPoint);
}

Widget* Widget::getWidgetParent() const {
    for (Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) {
            return widget;
        }
    }
    return nullptr;
}

bool Widget::onTouchBegan(Touch* touch, Event* /*event*/) {
    m_hitted = false;
    m_touchBeganPosition = touch->getLocation();
    if (!m_enabled || !isTouchInside(m_touchBeganPosition)) {
        return false;
    }
    m_hitted = true;
    // A listener may remove the widget; keep it alive until the handler returns.
    RefPtr<Widget> self(this);
    // Pressed before the offer, so that an ancestor reacting to BEGAN can still clear the
    // highlight.
    setHighlighted(true);
    if (m_propagateTouchEvents) {
        propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    }
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* /*event*/) {
    RefPtr<Widget> self(this);
    m_touchMovePosition = touch->getLocation();
    // Worked out afresh on each move, before the offer. An ancestor that has taken the drag over
    // must therefore clear the highlight again whenever the finger is still inside.
    setHighlighted(m_enabled && isTouchInside(m_touchMovePosition));
    if (m_propagateTouchEvents) {
        propagateTouchEvent(TouchEventType::MOVED, this, touch);
    }
    moveEvent();
}

// The end point is recorded but not hit-tested; the highlight from the begin or the last move
// counts. Press inside, move out and release: the highlight is off, so listeners get CANCELED and
// no click. Move back in before the release and the click fires.
void Widget::onTouchEnded(Touch* touch, Event* /*event*/) {
    RefPtr<Widget> self(this);
    m_touchEndPosition = touch->getLocation();
    if (m_propagateTouchEvents) {
        propagateTouchEvent(TouchEventType::ENDED, this, touch);
    }
    // Read after propagation: a scroll view that took the drag over has cleared the highlight.
    bool clicked = m_highlighted && m_enabled;
    // Reset before the listeners run, so they see the widget no longer pressed; the outcome is
    // already saved in `clicked`.
    setHighlighted(false);
    if (clicked) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
}

void Widget::onTouchCancelled(Touch* touch, Event* /*event*/) {
    RefPtr<Widget> self(this);
    m_touchEndPosition = touch->getLocation();
    if (m_propagateTouchEvents) {
        propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    }
    setHighlighted(false);
    cancelUpEvent();
}

// `sender` stays the widget that claimed the touch, however many ancestors pass the offer on.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) {
        parent->interceptTouchEvent(type, sender, touch);
    }
}

void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) {
        parent->interceptTouchEvent(type, sender, touch);
    }
}

void Widget::pushDownEvent() {
    if (m_touchCallback) {
        auto callback = m_touchCallback;
        callback(this, TouchEventType::BEGAN);
    }
}

void Widget::moveEvent() {
    if (m_touchCallback) {
        auto callback = m_touchCallback;
        callback(this, TouchEventType::MOVED);
    }
}

void Widget::releaseUpEvent() {
    // Copies: a callback may replace the listener or remove the widget.
    if (m_touchCallback) {
        auto callback = m_touchCallback;
        callback(this, TouchEventType::ENDED);
    }
    // Looked up only after the touch callback returns, so a click listener set or replaced during
    // ENDED is the one called for this release.
    if (m_clickCallback) {
        auto callback = m_clickCallback;
        callback(this);
    }
}

void Widget::cancelUpEvent() {
    if (m_touchCallback) {
        auto callback = m_touchCallback;
        callback(this, TouchEventType::CANCELED);
    }
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    m_ignoreSize = ignore;
    // Calls the Node version directly, because this class's override would overwrite m_customSize
    // with the natural size.
    Node::setContentSize(ignore ? getVirtualRendererSize() : m_customSize);
}

void Widget::setContentSize(const Size& size) {
    // Stored first because the default getVirtualRendererSize returns this very field. With
    // adapting on and a natural size of 40x20, setting 100x50 leaves the content at 40x20, and
    // turning adapting off later brings 100x50 back.
    m_customSize = size;
    Node::setContentSize(m_ignoreSize ? getVirtualRendererSize() : size);
}

void Widget::updateContentSizeFromRenderer() {
    if (m_ignoreSize) {
        Node::setContentSize(getVirtualRendererSize());
    }
}

} // namespace engine::ui
