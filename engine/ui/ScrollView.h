#pragma once

#include "engine/ui/Layout.h"

#include <vector>

namespace engine::ui {

/// A clipped view onto an inner container that the finger drags. Children added to the view go into
/// the inner container; its position is its bottom-left corner in the view's space (y 0: content bottom
/// at the view's bottom; view height - inner height: content top at the view's top). The inner
/// container is never smaller than the view.
///
/// A child widget that claims a touch offers it to the view (`interceptTouchEvent`); once the finger
/// has moved more than the child-focus cancel distance along the view's direction, the view takes the
/// drag over and clears the child's highlight, so the child does not click.
///
/// Every move of the inner container (drag, bounce, auto-scroll, jump) goes through the virtual
/// `moveInnerContainer`, so a subclass can follow the content.
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };

    static constexpr float kDefaultChildFocusCancelOffsetInInch = 0.04375f;

    static ScrollView* create();
    bool init() override;

    virtual void setDirection(Direction direction);
    [[nodiscard]] Direction getDirection() const { return m_direction; }

    [[nodiscard]] Layout* getInnerContainer() const { return m_innerContainer; }
    /// Grows to at least the view's size; when the size changes, the content's top-left corner is put
    /// at the view's top-left corner.
    void setInnerContainerSize(const Size& size);
    [[nodiscard]] const Size& getInnerContainerSize() const;
    /// Sets the position as is (no bounds, no move hook).
    void setInnerContainerPosition(const Vec2& position);
    [[nodiscard]] const Vec2& getInnerContainerPosition() const;

    void setBounceEnabled(bool enabled) { m_bounceEnabled = enabled; }
    [[nodiscard]] bool isBounceEnabled() const { return m_bounceEnabled; }
    /// On by default: a flick keeps the content moving and slowing down after the release.
    void setInertiaScrollEnabled(bool enabled) { m_inertiaEnabled = enabled; }
    [[nodiscard]] bool isInertiaScrollEnabled() const { return m_inertiaEnabled; }

    void setScrollBarEnabled(bool enabled) { m_scrollBarEnabled = enabled; }
    [[nodiscard]] bool isScrollBarEnabled() const { return m_scrollBarEnabled; }
    void setScrollBarColor(const Color3B& color) { m_scrollBarColor = color; }
    [[nodiscard]] const Color3B& getScrollBarColor() const { return m_scrollBarColor; }
    void setScrollBarOpacity(uint8_t opacity) { m_scrollBarOpacity = opacity; }
    [[nodiscard]] uint8_t getScrollBarOpacity() const { return m_scrollBarOpacity; }
    /// On by default: the bar fades out once the content stops moving.
    void setScrollBarAutoHideEnabled(bool enabled) { m_scrollBarAutoHide = enabled; }
    [[nodiscard]] bool isScrollBarAutoHideEnabled() const { return m_scrollBarAutoHide; }
    /// The bar's opacity now (0 while hidden); what the bar is drawn with.
    [[nodiscard]] uint8_t getScrollBarDisplayedOpacity() const;
    /// Where the bars are drawn, in the view's space: along the right edge for vertical scrolling and
    /// the bottom edge for horizontal, sized by the visible share of the content. An empty rectangle when
    /// the content fits in that direction or the bar is off.
    [[nodiscard]] Rect getVerticalScrollBarRect() const;
    [[nodiscard]] Rect getHorizontalScrollBarRect() const;

    /// How far, in inches, a touch that a child claimed must move along the view's direction before the
    /// view takes it over. Inches use the director's DPI and view scale.
    void setChildFocusCancelOffsetInInch(float inches) { m_childFocusCancelOffsetInInch = inches; }
    [[nodiscard]] float getChildFocusCancelOffsetInInch() const { return m_childFocusCancelOffsetInInch; }

    // Jumps (at once) and scrolls (over `time` seconds; attenuated ones slow down towards the end).
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToTopLeft();
    void jumpToTopRight();
    void jumpToBottomLeft();
    void jumpToBottomRight();
    /// 0: top, 100: bottom.
    void jumpToPercentVertical(float percent);
    /// 0: left, 100: right.
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated);
    /// Moves the inner container to `position` (limited to the scroll range) over `time` seconds.
    void startAutoScrollToDestination(const Vec2& position, float time, bool attenuated);
    void stopAutoScroll();
    [[nodiscard]] bool isAutoScrolling() const { return m_autoScrolling; }

    // Children go into the inner container.
    using Layout::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeChildByTag(int tag, bool cleanup = true) override;
    void removeChildByName(const std::string& name, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    /// The children's layout type (the inner container's).
    void setLayoutType(Type type) override;
    [[nodiscard]] Type getLayoutType() const override;
    void setContentSize(const Size& size) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    void onEnter() override;
    void update(float dt) override;

    /// Public for subclasses made through the framework's templates; call init before use.
    ScrollView();

protected:

    /// The one place the inner container moves. `canStartBounceBack`: a move that leaves the content
    /// out of range may start the bounce back (drags pass false: the finger still holds it).
    virtual void moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack);
    virtual void handlePressLogic(Touch* touch);
    /// Scrolls by the touch's last step (the move handler).
    virtual void handleMoveLogic(Touch* touch);
    virtual void handleReleaseLogic(Touch* touch);
    /// A child left the inner container (however it was removed).
    virtual void onInnerContainerChildRemoved(Node* child);
    void drawForeground(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

    /// The position limited to the scroll range.
    [[nodiscard]] Vec2 clampToRange(const Vec2& position) const;
    [[nodiscard]] bool isOutOfRange(const Vec2& position) const;
    /// The length of a world-space displacement along `direction`, in inches of the screen.
    [[nodiscard]] static float offsetInInch(Direction direction, const Vec2& worldDelta);
    /// Finger velocity over the last moves, points per second in the view's space (zero when held still).
    [[nodiscard]] Vec2 getTouchVelocity() const;
    [[nodiscard]] bool isPressed() const { return m_pressed; }

private:
    [[nodiscard]] Vec2 minPosition() const;
    void startBounceBack();
    void restrictToDirection(Vec2& delta) const;

    struct MoveSample {
        Vec2 delta;
        double time = 0;
    };

    Layout* m_innerContainer = nullptr;
    Direction m_direction = Direction::VERTICAL;
    bool m_bounceEnabled = false;
    bool m_inertiaEnabled = true;
    float m_childFocusCancelOffsetInInch = kDefaultChildFocusCancelOffsetInInch;

    bool m_scrollBarEnabled = true;
    Color3B m_scrollBarColor{52, 65, 87};
    uint8_t m_scrollBarOpacity = 100;
    bool m_scrollBarAutoHide = true;
    float m_scrollBarIdle = 1e9f;

    bool m_pressed = false;
    /// The touch a child is sharing with this view (it skips its own listener's copy of it).
    Touch* m_interceptTouch = nullptr;
    std::vector<MoveSample> m_samples;

    bool m_autoScrolling = false;
    bool m_autoAttenuated = false;
    Vec2 m_autoStart;
    Vec2 m_autoTarget;
    float m_autoDuration = 0;
    float m_autoElapsed = 0;
};

} // namespace engine::ui
