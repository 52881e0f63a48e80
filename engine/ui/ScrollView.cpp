/*
 * Shows a window onto a larger inner container and scrolls by moving that container. Children
 * added to the view go into the container, whose position runs from minPosition (negative or 0) up
 * to 0 on each axis; with y pointing up, the lowest y shows the top of the content. Touches,
 * either the view's own or those intercepted from child widgets, feed the same press, move and
 * release logic, and a release may start a bounce back or a fling. Both are auto-scrolls that
 * update advances each frame, and a new press stops them.
 */
#include "engine/ui/ScrollView.h"

#include "engine/base/Clock.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"
#include "engine/ui/detail/Create.h"
#include "engine/ui/detail/Draw.h"
#include "engine/ui/detail/InnerContainer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::ui {

namespace {

constexpr float kBounceBackDuration = 0.3f;
constexpr float kInertiaDuration = 0.8f;
/// Below this finger speed (points per second) a release does not fling.
constexpr float kInertiaMinSpeed = 100.0f;
/// Moves older than this at the release do not count towards the fling.
constexpr double kVelocityWindow = 0.1;
constexpr float kScrollBarAutoHideDelay = 0.2f;
constexpr float kScrollBarFadeTime = 0.2f;
constexpr float kScrollBarWidth = 4.0f;
/// Gap between the bar and the view's edges (and the ends of its track).
constexpr float kScrollBarMargin = 4.0f;

/// The bar along one axis: `view` and `inner` lengths, `offset` how far the content is scrolled from its
/// start (the inner container may be past either end while bouncing: the bar then shortens).
/// Returns {start, length} on the track, or length 0 when the content fits.
std::pair<float, float> barSpan(float view, float inner, float offset) {
    float track = view - 2 * kScrollBarMargin;
    // The half point of tolerance hides the bar when the content practically fits, and it keeps
    // `range` above zero for the division below.
    if (inner <= view + 0.5f || track <= 0) {
        return {0, 0};
    }
    float range = inner - view;
    float length = track * view / inner;
    // The distance past either end. For view 300, inner 1000 and offset -100 the bar is 292 * 300
    // / 1000 = 87.6 long and loses 100 * 87.6 / 300 = 29.2, leaving 58.4; the lower limit is twice
    // the bar's width.
    float over = offset < 0 ? -offset : std::max(0.0f, offset - range);
    length = std::max(kScrollBarWidth * 2, length - over * length / view);
    float t = std::clamp(offset / range, 0.0f, 1.0f);
    return {kScrollBarMargin + (track - length) * t, length};
}

// Fast at first and slowing to a stop: half the time covers 1 - 0.125 = 0.875 of the way. The
// starting slope of 3 is what the fling distance in handleReleaseLogic relies on.
float easeOutCubic(float t) {
    float u = 1 - t;
    return 1 - u * u * u;
}

} // namespace

ScrollView::ScrollView() = default;

ScrollView* ScrollView::create() { return detail::createNode<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) {
        return false;
    }
    // The callback goes through a virtual method, which is how a subclass such as ListView learns
    // that a child has left the container.
    m_innerContainer = detail::InnerContainer::create([this](Node* child) { onInnerContainerChildRemoved(child); });
    if (m_innerContainer == nullptr) {
        return false;
    }
    // The base version is named explicitly: this class's own addChild forwards to the inner
    // container and would try to add the container to itself.
    Layout::addChild(m_innerContainer, 1, kInvalidTag);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::onEnter() {
    Layout::onEnter();
    // Auto-scrolls and the fading of the bars advance in update, so neither would progress without
    // this.
    scheduleUpdate();
}

void ScrollView::setDirection(Direction direction) { m_direction = direction; }

const Size& ScrollView::getInnerContainerSize() const { return m_innerContainer->getContentSize(); }

const Vec2& ScrollView::getInnerContainerPosition() const { return m_innerContainer->getPosition(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) { m_innerContainer->setPosition(position); }

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    Size fitted(std::max(size.width, view.width), std::max(size.height, view.height));
    // Returning early keeps the scroll position when a layout arrives at the same size again; a
    // real change puts the content's top at the view's top.
    if (fitted == m_innerContainer->getContentSize()) {
        return;
    }
    m_innerContainer->setContentSize(fitted);
    m_innerContainer->setPosition(0, view.height - fitted.height);
}

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // The container does not exist until init has created it, so a size set earlier concerns the
    // layout alone. Afterwards the container grows with the view but does not shrink, and its
    // position is pulled back into the new range.
    if (m_innerContainer != nullptr) {
        Size inner = m_innerContainer->getContentSize();
        Size fitted(std::max(inner.width, size.width), std::max(inner.height, size.height));
        m_innerContainer->setContentSize(fitted);
        m_innerContainer->setPosition(clampToRange(m_innerContainer->getPosition()));
    }
}

// The lower end of the scroll range: a view 300 tall with content 1000 tall gives y = -700. It is
// capped at 0, which clampToRange needs because std::clamp requires its low bound not to exceed
// the high one.
Vec2 ScrollView::minPosition() const {
    const Size& view = getContentSize();
    const Size& inner = m_innerContainer->getContentSize();
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::clampToRange(const Vec2& position) const {
    Vec2 low = minPosition();
    return {std::clamp(position.x, low.x, 0.0f), std::clamp(position.y, low.y, 0.0f)};
}

bool ScrollView::isOutOfRange(const Vec2& position) const { return !(clampToRange(position) == position); }

float ScrollView::offsetInInch(Direction direction, const Vec2& worldDelta) {
    const Director* director = Director::shared();
    // At least 1, so that a reported density of zero cannot cause a division by zero.
    auto dpi = static_cast<float>(std::max(director->getDpi(), 1));
    float dx = worldDelta.x * director->getScaleX();
    float dy = worldDelta.y * director->getScaleY();
    switch (direction) {
    case Direction::VERTICAL: return std::fabs(dy) / dpi;
    case Direction::HORIZONTAL: return std::fabs(dx) / dpi;
    case Direction::BOTH: return std::sqrt(dx * dx + dy * dy) / dpi;
    case Direction::NONE: break;
    }
    return 0;
}

void ScrollView::restrictToDirection(Vec2& delta) const {
    switch (m_direction) {
    case Direction::VERTICAL: delta.x = 0; break;
    case Direction::HORIZONTAL: delta.y = 0; break;
    case Direction::NONE: delta = Vec2(); break;
    case Direction::BOTH: break;
    }
}

void ScrollView::moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack) {
    m_innerContainer->setPosition(m_innerContainer->getPosition() + deltaMove);
    // Only real movement restarts the idle time, so calls with a zero delta do not keep the bars
    // visible.
    if (!(deltaMove == Vec2())) {
        m_scrollBarIdle = 0;
    }
    // The bounce waits while a finger holds the content or an auto-scroll runs, as either may
    // still bring it back into range.
    if (canStartBounceBack && !m_pressed && !m_autoScrolling && isOutOfRange(m_innerContainer->getPosition())) {
        startBounceBack();
    }
}

// ---- jumps and auto-scroll

void ScrollView::startAutoScrollToDestination(const Vec2& position, float time, bool attenuated) {
    // Clamping here lets callers pass any position, such as a percentage above 100 or a fling that
    // would overshoot.
    Vec2 target = clampToRange(position);
    // No time means an immediate move, which also ends a running scroll. It keeps a zero duration
    // away from the division in update.
    if (time <= 0) {
        stopAutoScroll();
        moveInnerContainer(target - getInnerContainerPosition(), true);
        return;
    }
    m_autoScrolling = true;
    m_autoAttenuated = attenuated;
    m_autoStart = getInnerContainerPosition();
    m_autoTarget = target;
    m_autoDuration = time;
    m_autoElapsed = 0;
}

void ScrollView::stopAutoScroll() { m_autoScrolling = false; }

void ScrollView::startBounceBack() {
    m_autoScrolling = true;
    m_autoAttenuated = true;
    m_autoStart = getInnerContainerPosition();
    m_autoTarget = clampToRange(m_autoStart);
    m_autoDuration = kBounceBackDuration;
    m_autoElapsed = 0;
}

void ScrollView::update(float dt) {
    Layout::update(dt);
    m_scrollBarIdle += dt;
    if (!m_autoScrolling) {
        return;
    }
    m_autoElapsed += dt;
    float t = std::min(1.0f, m_autoElapsed / m_autoDuration);
    float f = m_autoAttenuated ? easeOutCubic(t) : t;
    // Interpolated from the fixed start, not from the last position, so rounding does not add up
    // over the frames.
    Vec2 next = m_autoStart + (m_autoTarget - m_autoStart) * f;
    if (t >= 1) {
        // The target is set exactly, and the flag is cleared before the move so that
        // moveInnerContainer may start a bounce back if the range has shrunk meanwhile.
        next = m_autoTarget;
        m_autoScrolling = false;
    }
    moveInnerContainer(next - getInnerContainerPosition(), true);
}

uint8_t ScrollView::getScrollBarDisplayedOpacity() const {
    if (!m_scrollBarEnabled) {
        return 0;
    }
    if (!m_scrollBarAutoHide || m_pressed || m_autoScrolling) {
        return m_scrollBarOpacity;
    }
    // Full opacity up to 0.2 seconds after the last movement, then a linear fade: at 0.3 seconds
    // half is left, from 0.4 on nothing. A negative value during the delay is clamped to 0.
    float fade = (m_scrollBarIdle - kScrollBarAutoHideDelay) / kScrollBarFadeTime;
    fade = std::clamp(fade, 0.0f, 1.0f);
    return static_cast<uint8_t>(std::lround(static_cast<float>(m_scrollBarOpacity) * (1 - fade)));
}

Rect ScrollView::getVerticalScrollBarRect() const {
    if (!m_scrollBarEnabled || (m_direction != Direction::VERTICAL && m_direction != Direction::BOTH)) {
        return {};
    }
    const Size& view = getContentSize();
    float inner = getInnerContainerSize().height;
    // Scrolled from the top: 0 with the content's top at the view's top.
    float fromTop = view.height - inner - getInnerContainerPosition().y;
    // barSpan measures from the start of the content, here the top, while y points up; hence the
    // sign change here and the subtraction from the view's height below. At the bottom of content
    // 1000 tall in a view 300 tall the offset is 700, the bar starts at 208.4 with length 87.6,
    // and its lower edge lies at 4, the margin.
    auto [start, length] = barSpan(view.height, inner, -fromTop);
    if (length <= 0) {
        return {};
    }
    return {view.width - kScrollBarMargin - kScrollBarWidth, view.height - start - length, kScrollBarWidth, length};
}

Rect ScrollView::getHorizontalScrollBarRect() const {
    if (!m_scrollBarEnabled || (m_direction != Direction::HORIZONTAL && m_direction != Direction::BOTH)) {
        return {};
    }
    const Size& view = getContentSize();
    auto [start, length] = barSpan(view.width, getInnerContainerSize().width, -getInnerContainerPosition().x);
    if (length <= 0) {
        return {};
    }
    return {start, kScrollBarMargin, length, kScrollBarWidth};
}

void ScrollView::drawForeground(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    Layout::drawForeground(renderer, nodeToWorld, displayedOpacity);
    uint8_t opacity = getScrollBarDisplayedOpacity();
    if (opacity == 0) {
        return;
    }
    // The bar's own opacity, including the fade, is combined with the opacity the view is
    // displayed at.
    Color4B color = detail::withOpacity(Color4B(m_scrollBarColor, opacity), displayedOpacity);
    detail::fillRect(renderer, nodeToWorld, getVerticalScrollBarRect(), color);
    detail::fillRect(renderer, nodeToWorld, getHorizontalScrollBarRect(), color);
}

// The top is the lowest y, because the container's origin is its lower left corner. The jumps all
// pass a time of 0 and so take effect at once.
void ScrollView::jumpToTop() { startAutoScrollToDestination({getInnerContainerPosition().x, minPosition().y}, 0, false); }
void ScrollView::jumpToBottom() { startAutoScrollToDestination({getInnerContainerPosition().x, 0}, 0, false); }
void ScrollView::jumpToLeft() { startAutoScrollToDestination({0, getInnerContainerPosition().y}, 0, false); }
void ScrollView::jumpToRight() {
    startAutoScrollToDestination({minPosition().x, getInnerContainerPosition().y}, 0, false);
}
void ScrollView::jumpToTopLeft() { startAutoScrollToDestination({0, minPosition().y}, 0, false); }
void ScrollView::jumpToTopRight() { startAutoScrollToDestination(minPosition(), 0, false); }
void ScrollView::jumpToBottomLeft() { startAutoScrollToDestination({0, 0}, 0, false); }
void ScrollView::jumpToBottomRight() { startAutoScrollToDestination({minPosition().x, 0}, 0, false); }
void ScrollView::jumpToPercentVertical(float percent) { scrollToPercentVertical(percent, 0, false); }
void ScrollView::jumpToPercentHorizontal(float percent) { scrollToPercentHorizontal(percent, 0, false); }
void ScrollView::jumpToPercentBothDirection(const Vec2& percent) { scrollToPercentBothDirection(percent, 0, false); }

void ScrollView::scrollToTop(float time, bool attenuated) {
    startAutoScrollToDestination({getInnerContainerPosition().x, minPosition().y}, time, attenuated);
}
void ScrollView::scrollToBottom(float time, bool attenuated) {
    startAutoScrollToDestination({getInnerContainerPosition().x, 0}, time, attenuated);
}
void ScrollView::scrollToLeft(float time, bool attenuated) {
    startAutoScrollToDestination({0, getInnerContainerPosition().y}, time, attenuated);
}
void ScrollView::scrollToRight(float time, bool attenuated) {
    startAutoScrollToDestination({minPosition().x, getInnerContainerPosition().y}, time, attenuated);
}
void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    // Percent counts from the top, where y is lowest, so the share is inverted: with a minimum of
    // -700, 0 gives -700, 25 gives -525 and 100 gives 0.
    float y = minPosition().y * (1 - percent / 100);
    startAutoScrollToDestination({getInnerContainerPosition().x, y}, time, attenuated);
}
void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    // No inversion here, as the left edge is already at 0: with a minimum of -700, 25 percent
    // gives -175.
    float x = minPosition().x * percent / 100;
    startAutoScrollToDestination({x, getInnerContainerPosition().y}, time, attenuated);
}
void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated) {
    Vec2 low = minPosition();
    startAutoScrollToDestination({low.x * percent.x / 100, low.y * (1 - percent.y / 100)}, time, attenuated);
}

// ---- children

void ScrollView::addChild(Node* child, int localZOrder, int tag) { m_innerContainer->addChild(child, localZOrder, tag); }

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    m_innerContainer->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) { m_innerContainer->removeChild(child, cleanup); }

void ScrollView::removeChildByTag(int tag, bool cleanup) { m_innerContainer->removeChildByTag(tag, cleanup); }

void ScrollView::removeChildByName(const std::string& name, bool cleanup) {
    m_innerContainer->removeChildByName(name, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { m_innerContainer->removeAllChildrenWithCleanup(cleanup); }

void ScrollView::setLayoutType(Type type) { m_innerContainer->setLayoutType(type); }

Layout::Type ScrollView::getLayoutType() const { return m_innerContainer->getLayoutType(); }

void ScrollView::onInnerContainerChildRemoved(Node* /*child*/) {}

// ---- touches

void ScrollView::handlePressLogic(Touch* /*touch*/) {
    // Catches the content under the finger; a scroll left running would keep pulling against the
    // drag.
    stopAutoScroll();
    m_pressed = true;
    // Moves of an earlier touch must not count towards this one's speed.
    m_samples.clear();
    m_scrollBarIdle = 0;
}

void ScrollView::handleMoveLogic(Touch* touch) {
    // Both points are converted before subtracting, so the content keeps up with the finger even
    // if the view is scaled or rotated.
    Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    // With direction NONE the delta becomes zero and the method ends below, which is why
    // onTouchMoved needs no check of its own.
    restrictToDirection(delta);
    if (delta == Vec2()) {
        return;
    }
    Vec2 from = getInnerContainerPosition();
    Vec2 to = from + delta;
    if (!m_bounceEnabled) {
        to = clampToRange(to);
    } else if (isOutOfRange(to)) {
        // Past the edge the content follows the finger at half speed.
        to = from + delta * 0.5f;
    }
    // The finger's full movement is recorded even if the content moved less, so the speed is the
    // finger's. The list keeps the latest eight moves.
    m_samples.push_back({delta, FrameClock::shared().now()});
    if (m_samples.size() > 8) {
        m_samples.erase(m_samples.begin());
    }
    moveInnerContainer(to - from, false);
}

Vec2 ScrollView::getTouchVelocity() const {
    double now = FrameClock::shared().now();
    Vec2 sum;
    double first = now;
    for (const MoveSample& sample : m_samples) {
        // Moves outside the window are skipped, so a finger that rests before lifting has no
        // speed. Three moves of 10 points made 0.04, 0.02 and 0 seconds ago, with a frame of 0.02,
        // span 0.06 seconds and give 500 points per second.
        if (now - sample.time <= kVelocityWindow) {
            sum += sample.delta;
            first = std::min(first, sample.time);
        }
    }
    // The oldest counted move took a frame of its own to happen.
    double span = now - first + static_cast<double>(FrameClock::shared().getDeltaTime());
    if (span <= 0) {
        return {};
    }
    return sum / static_cast<float>(span);
}

void ScrollView::handleReleaseLogic(Touch* /*touch*/) {
    // A release without a press, or a second one for the same press, does nothing.
    if (!m_pressed) {
        return;
    }
    m_pressed = false;
    Vec2 position = getInnerContainerPosition();
    // Content past an edge returns first, whatever the finger's speed.
    if (isOutOfRange(position)) {
        startBounceBack();
        return;
    }
    Vec2 velocity = getTouchVelocity();
    m_samples.clear();
    // At 600 points per second the fling covers 600 * 0.8 / 3 = 160 points. If an edge is nearer,
    // the target is clamped and the shorter way takes the same time.
    if (m_inertiaEnabled && velocity.length() >= kInertiaMinSpeed) {
        // An ease-out cubic over T starts at 3·D/T, so D = v·T/3 continues the finger's speed.
        startAutoScrollToDestination(position + velocity * (kInertiaDuration / 3), kInertiaDuration, true);
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // This touch already drives the view through interceptTouchEvent; claiming it here as well
    // would apply its moves twice.
    if (touch == m_interceptTouch) {
        return false;
    }
    bool claimed = Layout::onTouchBegan(touch, event);
    if (claimed && m_direction != Direction::NONE) {
        handlePressLogic(touch);
    }
    return claimed;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    // A cancelled touch is treated like a lifted finger, so the content is not left hanging past
    // an edge and m_pressed does not stay set.
    handleReleaseLogic(touch);
}

// Handles touches that began on a child widget, letting a drag that starts on a button scroll the
// view. With touch disabled the event goes to the base class instead.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!isTouchEnabled()) {
        Layout::interceptTouchEvent(type, sender, touch);
        return;
    }
    if (m_direction == Direction::NONE) {
        return;
    }
    switch (type) {
    case TouchEventType::BEGAN:
        m_interceptTouch = touch;
        handlePressLogic(touch);
        break;
    case TouchEventType::MOVED:
        // Small movements still count as a tap on the child. Past the threshold the child loses
        // its highlight and the content follows; earlier moves are neither applied nor sampled.
        if (offsetInInch(m_direction, touch->getLocation() - sender->getTouchBeganPosition()) >
            m_childFocusCancelOffsetInInch) {
            sender->setHighlighted(false);
            handleMoveLogic(touch);
        }
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        handleReleaseLogic(touch);
        // Forgotten once the touch is over, so that onTouchBegan does not turn down a later touch
        // that uses the same object.
        m_interceptTouch = nullptr;
        break;
    }
}

} // namespace engine::ui
