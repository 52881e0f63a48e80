/*
 * Turns the horizontal list into pages that settle centred after a drag, and draws the optional
 * dots. A press records the page nearest the centre; the release compares it with the page nearest
 * then, adds a step for a fast flick, and starts an eased scroll to the result. The current page
 * is not stored but measured from the container position, so it also follows jumps and running
 * scrolls.
 */
#include "engine/ui/PageView.h"

#include "engine/ui/detail/Create.h"
#include "engine/ui/detail/Draw.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui {

namespace {
/// A release faster than this (points per second) flips to the next page even when the drag was short.
constexpr float kFlickSpeed = 300.0f;
constexpr float kDotRadius = 5.0f;
constexpr float kDotSpacing = 20.0f;
/// The row's height as a share of the view's.
constexpr float kIndicatorHeight = 0.1f;
constexpr Color4B kDotColor{255, 255, 255, 100};
constexpr Color4B kCurrentDotColor{255, 255, 255, 255};
} // namespace

PageView::PageView() = default;

PageView* PageView::create() { return detail::createNode<PageView>(); }

bool PageView::init() {
    if (!ListView::init()) {
        return false;
    }
    setDirection(Direction::HORIZONTAL);
    setGravity(Gravity::CENTER_VERTICAL);
    // The snap chooses where a release ends up, so the base class must not start a fling of its
    // own.
    setInertiaScrollEnabled(false);
    return true;
}

void PageView::addPage(Widget* page) { pushBackCustomItem(page); }

void PageView::insertPage(Widget* page, int index) { insertCustomItem(page, index); }

// A page that is not in the list has index -1, which removeItem ignores.
void PageView::removePage(Widget* page) { removeItem(getIndex(page)); }

void PageView::removePageAtIndex(ssize_t index) { removeItem(index); }

void PageView::removeAllPages() { removeAllItems(); }

void PageView::onItemListChanged() { ListView::onItemListChanged(); }

void PageView::remedyLayoutParameter(Widget* item) {
    // Runs for each page on every layout, so a margin or gravity set on a page's linear parameter
    // from outside does not last.
    LinearLayoutParameter* parameter = linearParameterOf(item);
    parameter->setGravity(LinearLayoutParameter::LinearGravity::CENTER_VERTICAL);
    parameter->setMargin(Margin());
}

ssize_t PageView::getCurrentPageIndex() {
    const RefVector<Widget>& pages = getItems();
    if (pages.empty()) {
        return -1;
    }
    doLayout();
    // The view's centre in the container's space, where the page boxes lie. With a view 300 wide
    // and the container at x = -320 it is 150 + 320 = 470; of pages centred at 150, 450 and 750
    // the second wins with a distance of 20.
    float centre = getContentSize().width / 2 - getInnerContainerPosition().x;
    ssize_t best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < pages.size(); ++i) {
        Rect box = pages[i]->getBoundingBox();
        float distance = std::fabs(box.getMidX() - centre);
        // The strict comparison lets the lower index win a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<ssize_t>(i);
        }
    }
    return best;
}

void PageView::setCurrentPageIndex(ssize_t index) { jumpToItem(index, Vec2::anchorMiddle(), Vec2::anchorMiddle()); }

void PageView::scrollToPage(ssize_t index, float time) { scrollToItem(index, time); }

void PageView::scrollToItem(ssize_t index, float time) {
    ListView::scrollToItem(index, Vec2::anchorMiddle(), Vec2::anchorMiddle(), time);
}

void PageView::handlePressLogic(Touch* touch) {
    ListView::handlePressLogic(touch);
    m_pageAtPress = getCurrentPageIndex();
}

void PageView::handleReleaseLogic(Touch* touch) {
    if (!isPressed()) {
        return;
    }
    // Read before the base release, which can clear the samples the speed is computed from.
    Vec2 velocity = getTouchVelocity();
    ListView::handleReleaseLogic(touch);
    // The snap replaces the bounce back: its destination lies in range anyway.
    stopAutoScroll();
    ssize_t target = getCurrentPageIndex();
    if (target < 0) {
        return;
    }
    // The step is added only if the drag has not already reached another page, so one gesture does
    // not count twice. A finger moving left has negative x speed and goes forward: at -400 page 1
    // of three leads to page 2, while the last page stays put through the clamp.
    if (target == m_pageAtPress && std::fabs(velocity.x) >= kFlickSpeed) {
        target += velocity.x < 0 ? 1 : -1;
        target = std::clamp<ssize_t>(target, 0, static_cast<ssize_t>(getItems().size()) - 1);
    }
    scrollToPage(target);
}

} // namespace engine::ui

namespace engine::ui {

Vec2 PageView::getIndicatorDotPosition(ssize_t index) const {
    const Size& view = getContentSize();
    float count = static_cast<float>(getItems().size());
    // Centres the whole row: three dots in a view 300 wide sit at x = 130, 150 and 170.
    float first = view.width / 2 - (count - 1) * kDotSpacing / 2;
    return {first + static_cast<float>(index) * kDotSpacing, view.height * kIndicatorHeight};
}

void PageView::drawForeground(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    ListView::drawForeground(renderer, nodeToWorld, displayedOpacity);
    if (!m_indicatorEnabled || getItems().empty()) {
        return;
    }
    // Measured once before the loop, as it searches all pages and may run a pending layout.
    ssize_t current = getCurrentPageIndex();
    for (size_t i = 0; i < getItems().size(); ++i) {
        auto index = static_cast<ssize_t>(i);
        Color4B color = index == current ? kCurrentDotColor : kDotColor;
        detail::fillCircle(renderer, nodeToWorld, getIndicatorDotPosition(index), kDotRadius,
                           detail::withOpacity(color, displayedOpacity));
    }
}

} // namespace engine::ui
