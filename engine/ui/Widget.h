#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/ui/LayoutParameter.h"

#include <functional>

namespace engine {
class Camera;
class Event;
class Touch;
class TouchListener;
} // namespace engine

namespace engine::ui {

/// A node that takes touches. Off by default: `setTouchEnabled(true)` registers a swallowing touch
/// listener bound to the widget. A touch that begins inside presses it; moving out releases the press,
/// moving back presses again; ending inside while pressed is a click. Main thread only.
///
/// Hit: inside the content rectangle, the widget and all its ancestors visible, and inside every
/// clipping ancestor (a `Layout` with clipping on), so a button scrolled out of its list is not hit.
///
/// Propagation: a claimed touch is offered to the nearest widget ancestor's `interceptTouchEvent`
/// (plain nodes in between are skipped), which is how a scroll view takes a drag over from a button.
class Widget : public Node, public LayoutParameterProtocol {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class PressState { NORMAL, PRESSED, DISABLED };
    /// Where a named image comes from: a file, or a frame of a loaded sprite sheet.
    enum class TextureResType { LOCAL, PLIST };

    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    /// Null when init fails.
    static Widget* create();
    bool init() override;
    ~Widget() override;

    /// Off: the widget shows its disabled state and takes no touches.
    virtual void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    virtual void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return m_touchEnabled; }
    /// Pressed look while set; the touch logic sets and clears it.
    virtual void setHighlighted(bool highlighted);
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    [[nodiscard]] PressState getPressState() const { return m_pressState; }
    /// On by default: a touch this widget claims reaches no widget below it.
    void setSwallowTouches(bool swallow);
    [[nodiscard]] bool isSwallowTouches() const;
    /// On by default: claimed touches are offered to the nearest widget ancestor.
    void setPropagateTouchEvents(bool propagate) { m_propagateTouchEvents = propagate; }
    [[nodiscard]] bool isPropagateTouchEvents() const { return m_propagateTouchEvents; }

    /// One listener each; setting one replaces the earlier one. Callbacks may remove the widget.
    void addTouchEventListener(TouchCallback callback) { m_touchCallback = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { m_clickCallback = std::move(callback); }

    /// `worldPoint` inside the content rectangle. The camera is accepted for callers that pass one
    /// and is not used: the engine has no cameras.
    [[nodiscard]] virtual bool hitTest(const Vec2& worldPoint, const Camera* camera = nullptr) const;
    /// The full test a touch must pass: visible chain, own rectangle and every clipping ancestor.
    [[nodiscard]] bool isTouchInside(const Vec2& worldPoint) const;
    [[nodiscard]] bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    [[nodiscard]] bool isAncestorsVisible() const;
    /// Kept for callers that hand a camera from view to view; nothing reads it.
    void setHitTestCamera(const Camera* camera) { m_hitTestCamera = camera; }
    [[nodiscard]] const Camera* getHitTestCamera() const { return m_hitTestCamera; }

    // Touch handlers of the widget's own listener.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    /// A descendant offers its claimed touch here. The default passes it further up.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    /// Offers a touch of `sender` to the nearest widget ancestor.
    virtual void propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    /// World points of the current (or last) touch.
    [[nodiscard]] const Vec2& getTouchBeganPosition() const { return m_touchBeganPosition; }
    [[nodiscard]] const Vec2& getTouchMovePosition() const { return m_touchMovePosition; }
    [[nodiscard]] const Vec2& getTouchEndPosition() const { return m_touchEndPosition; }

    /// The nearest ancestor that is a widget, or null.
    [[nodiscard]] Widget* getWidgetParent() const;

    // Layout parameters (read by a parent `Layout`).
    void setLayoutParameter(LayoutParameter* parameter) { m_layoutParameter = parameter; }
    [[nodiscard]] LayoutParameter* getLayoutParameter() const override { return m_layoutParameter.get(); }
    /// On: the content size follows what the widget shows (`getVirtualRendererSize`) and sizes set from
    /// outside are kept aside until it is turned off again.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    [[nodiscard]] bool isIgnoreContentAdaptWithSize() const { return m_ignoreSize; }
    /// The natural size of what the widget draws; a plain widget has none of its own.
    [[nodiscard]] virtual Size getVirtualRendererSize() const { return m_customSize; }
    void setContentSize(const Size& size) override;
    /// The size last set from outside (what the content size returns to when adapting is on).
    [[nodiscard]] const Size& getCustomSize() const { return m_customSize; }

    void onEnter() override;

    /// Public for subclasses made through the framework's templates; call init before use.
    Widget();

protected:

    // Press-state hooks; subclasses change their look here.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    /// Re-applies the content size after the natural size changed (when adapting is on).
    void updateContentSizeFromRenderer();

    /// The release of a touch that ended inside while pressed; fires the listeners. Subclasses that
    /// react to clicks (check box) override it and call the base.
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    void pushDownEvent();
    void moveEvent();

    /// Whether the touch began inside (set by onTouchBegan).
    bool m_hitted = false;

private:
    void updatePressState();
    void registerTouchListener();

    bool m_enabled = true;
    bool m_touchEnabled = false;
    bool m_highlighted = false;
    bool m_propagateTouchEvents = true;
    bool m_swallowTouches = true;
    bool m_ignoreSize = false;
    PressState m_pressState = PressState::NORMAL;
    TouchListener* m_touchListener = nullptr;
    TouchCallback m_touchCallback;
    ClickCallback m_clickCallback;
    const Camera* m_hitTestCamera = nullptr;
    RefPtr<LayoutParameter> m_layoutParameter;
    Size m_customSize;
    Vec2 m_touchBeganPosition;
    Vec2 m_touchMovePosition;
    Vec2 m_touchEndPosition;
};

} // namespace engine::ui
