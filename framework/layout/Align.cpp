/*
 * Places a wrapped node relative to its parent, the visible area or another node. Each Align
 * setter computes a position from the sizes, anchors and scales of that moment and returns the
 * object for chaining; nothing is tracked afterwards, so sizes must be final before the calls. The
 * visible size stands in where a parent is absent or has no size.
 */
#include "framework/layout/Align.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace tessera {

namespace {

// Both sides must be 0: a 200 x 0 node counts as having a size.
bool isZero(const engine::Size& size) {
    return size.width == 0 && size.height == 0;
}

engine::Size visibleSize() {
    return engine::Director::shared()->getVisibleSize();
}

/// The anchor that places the node: (0, 0) when it ignores its anchor for positioning.
engine::Vec2 effectiveAnchor(const engine::Node* node) {
    return node->isIgnoreAnchorPointForPosition() ? engine::Vec2(0, 0) : node->getAnchorPoint();
}

/// y of other's bottom edge, less the node's part above its anchor and dy.
float belowY(const engine::Node* node, const engine::Node* other, float dy) {
    // Example: other at y 100 with anchor 0.5 and height 40 has its bottom at 80. A node of height
    // 20 with anchor 0.5 and dy 5 goes to 80 - 10 - 5 = 65, so its top is at 75. The positions are
    // used directly, so both nodes should share a parent.
    const float height = node->getContentSize().height;
    const float ay = effectiveAnchor(node).y;
    const float otherBottom =
        other == nullptr ? 0 : other->getPositionY() - effectiveAnchor(other).y * other->getContentSize().height;
    return otherBottom - (1 - ay) * height - dy;
}

} // namespace

// Skips ancestors of zero size, such as plain grouping nodes, up to the nearest one with a size.
// Unlike the Align method of the same name, it gives zero and not the visible size when there is
// none.
engine::Size getParentSize(const engine::Node* node) {
    if (node == nullptr) {
        return engine::Size::zero();
    }
    for (const engine::Node* up = node->getParent(); up != nullptr; up = up->getParent()) {
        if (!isZero(up->getContentSize())) {
            return up->getContentSize();
        }
    }
    return engine::Size::zero();
}

// The point is half the size, measured from the node's own corner and not from its parent's.
engine::Vec2 getCenter(const engine::Node* node) {
    const engine::Size size =
        node == nullptr || isZero(node->getContentSize()) ? visibleSize() : node->getContentSize();
    return {size.width / 2, size.height / 2};
}

// Needs a non-null m_node; the setters check that before they call. The fallback is all or
// nothing: a 200 x 0 parent gives 200 x 0.
engine::Size Align::parentContentSize() const {
    const engine::Node* parent = m_node->getParent();
    if (parent == nullptr || isZero(parent->getContentSize())) {
        return visibleSize();
    }
    return parent->getContentSize();
}

// Accepts a null node. The size is scaled and the fallback works per side: a 200 x 0 parent at
// scale 1 gives 200 and the visible height.
engine::Size Align::getParentSize() const {
    const engine::Size visible = visibleSize();
    const engine::Node* parent = m_node == nullptr ? nullptr : m_node->getParent();
    if (parent == nullptr) {
        return visible;
    }
    const float width = parent->getContentSize().width * parent->getScaleX();
    const float height = parent->getContentSize().height * parent->getScaleY();
    return {width == 0 ? visible.width : width, height == 0 ? visible.height : height};
}

// Moves the anchor point to the middle: a parent 400 wide and dx 10 give x 210.
Align& Align::centerX(float dx) {
    ENGINE_CHECK_RETURN(m_node != nullptr, *this, "Align::centerX: wrap a node, not null");
    m_node->setPositionX(parentContentSize().width / 2 + dx);
    return *this;
}

Align& Align::centerY(float dy) {
    ENGINE_CHECK_RETURN(m_node != nullptr, *this, "Align::centerY: wrap a node, not null");
    m_node->setPositionY(parentContentSize().height / 2 + dy);
    return *this;
}

// `y` is set as it is, with no allowance for the node's height or anchor.
Align& Align::centerBottom(float y) {
    ENGINE_CHECK_RETURN(m_node != nullptr, *this, "Align::centerBottom: wrap a node, not null");
    m_node->setPosition(parentContentSize().width / 2, y);
    return *this;
}

// `x` runs from the parent's right edge to the node's position, so the node's own width plays no
// part. A parent 400 wide at scale 0.5 with x 30 gives 170.
Align& Align::right(float x) {
    ENGINE_CHECK_RETURN(m_node != nullptr, *this, "Align::right: wrap a node, not null");
    const engine::Node* parent = m_node->getParent();
    float width = parent == nullptr ? 0 : parent->getContentSize().width * parent->getScaleX();
    if (width == 0) {
        width = visibleSize().width;
    }
    m_node->setPositionX(width - x);
    return *this;
}

Align& Align::rightMargin(float m) {
    ENGINE_CHECK_RETURN(m_node != nullptr, *this, "Align::rightMargin: wrap a node, not null");
    const float scaledWidth = m_node->getContentSize().width * m_node->getScaleX();
    m_node->setPositionX(getParentSize().width - m - m_node->getAnchorPoint().x * scaledWidth);
    return *this;
}

Align& Align::topMargin(float m) {
    ENGINE_CHECK_RETURN(m_node != nullptr, *this, "Align::topMargin: wrap a node, not null");
    const float scaledHeight = m_node->getContentSize().height * m_node->getScaleY();
    m_node->setPositionY(getParentSize().height - m - effectiveAnchor(m_node).y * scaledHeight);
    return *this;
}

// Lines up the left edges, shifted by dx. Other at x 100 with anchor 0.5 and width 60 starts at
// 70; a node 20 wide with anchor 0.5 then goes to x 80. A null `other` counts as an edge at 0 on
// both axes.
Align& Align::belowLeft(const engine::Node* other, float dx, float dy) {
    ENGINE_CHECK_RETURN(m_node != nullptr, *this, "Align::belowLeft: wrap a node, not null");
    const float otherLeft =
        other == nullptr ? 0 : other->getPositionX() - effectiveAnchor(other).x * other->getContentSize().width;
    const float x = otherLeft + effectiveAnchor(m_node).x * m_node->getContentSize().width + dx;
    m_node->setPosition(x, belowY(m_node, other, dy));
    return *this;
}

Align& Align::belowCenter(const engine::Node* other, float dy) {
    ENGINE_CHECK_RETURN(m_node != nullptr, *this, "Align::belowCenter: wrap a node, not null");
    // Unlike belowLeft(), there is no default for null, because the x is copied from `other`.
    ENGINE_CHECK_RETURN(other != nullptr, *this, "Align::belowCenter: pass the node to centre under, not null");
    m_node->setPosition(other->getPositionX(), belowY(m_node, other, dy));
    return *this;
}

} // namespace tessera
