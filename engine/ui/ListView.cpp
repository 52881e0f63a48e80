/*
 * Keeps an ordered list of widgets beside the inner container's own children and places them one
 * after another along the scroll axis. Changes to items, spacing, gravity or direction merely
 * request a layout; doLayout then gives each item its margins, sums the lengths, resizes the inner
 * container and positions the items. Adds and removals reach the list through hooks on the child
 * operations, and scrolling to an item runs a pending layout before it computes the destination.
 */
#include "engine/ui/ListView.h"

#include "engine/base/Log.h"
#include "engine/ui/detail/Create.h"
#include "engine/ui/detail/LinearLayout.h"

#include <algorithm>
#include <vector>

namespace engine::ui {

using LinearGravity = LinearLayoutParameter::LinearGravity;

ListView::ListView() = default;

ListView* ListView::create() { return detail::createNode<ListView>(); }

bool ListView::init() {
    if (!ScrollView::init()) {
        return false;
    }
    setDirection(Direction::VERTICAL);
    return true;
}

void ListView::setDirection(Direction direction) {
    // The list places its items itself, in item order; the inner container stays absolute.
    ScrollView::setDirection(direction);
    requestDoLayout();
}

void ListView::setGravity(Gravity gravity) {
    m_gravity = gravity;
    requestDoLayout();
}

void ListView::setItemsMargin(float margin) {
    m_itemsMargin = margin;
    requestDoLayout();
}

void ListView::setPadding(float left, float top, float right, float bottom) {
    m_padding = Margin(left, top, right, bottom);
    requestDoLayout();
}
void ListView::setLeftPadding(float padding) { setPadding(padding, m_padding.top, m_padding.right, m_padding.bottom); }
void ListView::setTopPadding(float padding) { setPadding(m_padding.left, padding, m_padding.right, m_padding.bottom); }
void ListView::setRightPadding(float padding) { setPadding(m_padding.left, m_padding.top, padding, m_padding.bottom); }
void ListView::setBottomPadding(float padding) { setPadding(m_padding.left, m_padding.top, m_padding.right, padding); }

// ---- items

void ListView::trackItem(Node* child) {
    auto* widget = dynamic_cast<Widget*>(child);
    // A child becomes an item once it really sits in the inner container, so an add that did not
    // take effect changes nothing here; the contains test keeps a widget from being listed twice.
    if (widget != nullptr && widget->getParent() == getInnerContainer() && !m_items.contains(widget)) {
        m_items.pushBack(widget);
        onItemListChanged();
    }
    requestDoLayout();
}

void ListView::addChild(Node* child, int localZOrder, int tag) {
    ScrollView::addChild(child, localZOrder, tag);
    trackItem(child);
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
    ScrollView::addChild(child, localZOrder, name);
    trackItem(child);
}

void ListView::pushBackCustomItem(Widget* item) { addChild(item); }

void ListView::insertCustomItem(Widget* item, ssize_t index) {
    ENGINE_CHECK_RETURN(item != nullptr && item->getParent() == nullptr, ,
                        "ListView::insertCustomItem: the item is null or already has a parent; create a new one");
    // Past the tracking addChild: the item goes in at its index, not at the end.
    getInnerContainer()->addChild(item);
    if (item->getParent() != getInnerContainer()) {
        return;
    }
    // A negative index goes to the front: -3 becomes 0. The container added the item as its newest
    // child, so from here on the two orders can differ.
    m_items.insert(static_cast<size_t>(std::max<ssize_t>(index, 0)), item);
    onItemListChanged();
    requestDoLayout();
}

void ListView::removeItem(ssize_t index) {
    if (Widget* item = getItem(index)) {
        removeChild(item, true);
    }
}

// With an empty list the index is -1, which getItem answers with null, so nothing is removed.
void ListView::removeLastItem() { removeItem(static_cast<ssize_t>(m_items.size()) - 1); }

void ListView::removeAllItems() { removeAllChildren(); }

Widget* ListView::getItem(ssize_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_items.size()) {
        return nullptr;
    }
    return m_items[static_cast<size_t>(index)];
}

ssize_t ListView::getIndex(Widget* item) const { return item != nullptr ? m_items.indexOf(item) : -1; }

void ListView::onInnerContainerChildRemoved(Node* child) {
    auto* widget = dynamic_cast<Widget*>(child);
    if (widget != nullptr && m_items.eraseObject(widget)) {
        onItemListChanged();
    }
    requestDoLayout();
}

// ---- layout

LinearGravity ListView::linearGravity() const {
    if (getDirection() == Direction::HORIZONTAL) {
        switch (m_gravity) {
        case Gravity::TOP: return LinearGravity::TOP;
        case Gravity::BOTTOM: return LinearGravity::BOTTOM;
        case Gravity::CENTER_VERTICAL: return LinearGravity::CENTER_VERTICAL;
        default: return LinearGravity::NONE;
        }
    }
    switch (m_gravity) {
    case Gravity::LEFT: return LinearGravity::LEFT;
    case Gravity::RIGHT: return LinearGravity::RIGHT;
    case Gravity::CENTER_HORIZONTAL: return LinearGravity::CENTER_HORIZONTAL;
    // The default m_gravity, CENTER_VERTICAL, ends up here in a vertical list, and
    // remedyLayoutParameter then leaves the items' gravity untouched.
    default: return LinearGravity::NONE;
    }
}

LinearLayoutParameter* ListView::linearParameterOf(Widget* item) {
    auto* parameter = dynamic_cast<LinearLayoutParameter*>(item->getLayoutParameter());
    // The cast also yields null for a parameter of another kind, so such a parameter is replaced,
    // not just a missing one.
    if (parameter == nullptr) {
        parameter = LinearLayoutParameter::create();
        item->setLayoutParameter(parameter);
    }
    return parameter;
}

void ListView::remedyLayoutParameter(Widget* item) {
    LinearLayoutParameter* parameter = linearParameterOf(item);
    LinearGravity gravity = linearGravity();
    if (gravity != LinearGravity::NONE) {
        parameter->setGravity(gravity);
    }
    ssize_t index = getIndex(item);
    bool first = index == 0;
    bool last = index == static_cast<ssize_t>(m_items.size()) - 1;
    // The gap is carried by the item that follows it, so the trailing side stays 0 except on the
    // last item. With top padding 5, bottom padding 8 and items margin 10, three items get
    // top/bottom margins of 5/0, 10/0 and 10/8; a lone item is both first and last and gets 5/8.
    Margin margin;
    if (getDirection() == Direction::HORIZONTAL) {
        margin = Margin(first ? m_padding.left : m_itemsMargin, m_padding.top, last ? m_padding.right : 0,
                        m_padding.bottom);
    } else {
        margin = Margin(m_padding.left, first ? m_padding.top : m_itemsMargin, m_padding.right,
                        last ? m_padding.bottom : 0);
    }
    parameter->setMargin(margin);
}

void ListView::refresh() {
    bool horizontal = getDirection() == Direction::HORIZONTAL;
    float length = 0;
    // Margins are read back after the virtual remedyLayoutParameter, so an override's values
    // count. Three unscaled items 40 tall with margins 5/0, 10/0 and 10/8 give 45 + 50 + 58 = 153.
    for (Widget* item : m_items) {
        remedyLayoutParameter(item);
        const Margin& m = linearParameterOf(item)->getMargin();
        const Size& size = item->getContentSize();
        length += horizontal ? size.width * item->getScaleX() + m.left + m.right
                             : size.height * item->getScaleY() + m.top + m.bottom;
    }
    const Size& view = getContentSize();
    // The container is never made smaller than the view, so the layout below uses its resulting
    // size and not `length`. A changed size also moves the content back to its top left; an
    // unchanged one keeps the scroll position.
    setInnerContainerSize(horizontal ? Size(length, view.height) : Size(view.width, length));
    // In item order, which an insert makes differ from the child order.
    std::vector<Widget*> items(m_items.begin(), m_items.end());
    if (horizontal) {
        detail::layoutLinearHorizontal(items, getInnerContainerSize());
    } else {
        detail::layoutLinearVertical(items, getInnerContainerSize());
    }
}

void ListView::doLayout() {
    if (!isLayoutDirty()) {
        return;
    }
    ScrollView::forceDoLayout();
    refresh();
}

// Finds the container position that brings a point of the item to a point of the view. With both
// ratios 0.5, a view 300 tall and an unscaled item 100 tall whose lower edge is at 200, the item's
// point is 250 and the view's 150, so y is -100 before clamping. An index out of range yields the
// current position.
Vec2 ListView::itemDestination(ssize_t index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) const {
    Widget* item = getItem(index);
    if (item == nullptr) {
        return getInnerContainerPosition();
    }
    Size size(item->getContentSize().width * item->getScaleX(), item->getContentSize().height * item->getScaleY());
    // An item's position refers to its anchor point unless it ignores the anchor, so this offset
    // leads back to the lower left corner.
    Vec2 anchor = item->isIgnoreAnchorPointForPosition()
                      ? Vec2()
                      : Vec2(item->getAnchorPoint().x * size.width, item->getAnchorPoint().y * size.height);
    Vec2 corner = item->getPosition() - anchor;
    Vec2 point = corner + Vec2(itemAnchorPoint.x * size.width, itemAnchorPoint.y * size.height);
    const Size& view = getContentSize();
    Vec2 inView(positionRatioInView.x * view.width, positionRatioInView.y * view.height);
    return clampToRange(inView - point);
}

void ListView::jumpToItem(ssize_t index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) {
    scrollToItem(index, positionRatioInView, itemAnchorPoint, 0);
}

void ListView::scrollToItem(ssize_t index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint, float time) {
    // The destination is computed from item positions, which are out of date until a pending
    // layout has run.
    doLayout();
    if (getItem(index) == nullptr) {
        return;
    }
    startAutoScrollToDestination(itemDestination(index, positionRatioInView, itemAnchorPoint), time, true);
}

} // namespace engine::ui
