/*
 * Positions a layout's widget children and draws the layout with its optional background and clip.
 * Changes to children, size or layout type just set a dirty flag; the next visit runs the
 * placement pass once, before anything is drawn. The pass picks one of the placement routines by
 * layout type, and each of them turns margins and scaled sizes into a bottom-left corner, then
 * adds the child's anchor offset to get its position. Coordinates grow upwards, so placing from
 * the top means subtracting from the layout's height.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"
#include "engine/scene/DrawOrder.h"
#include "engine/ui/detail/Create.h"
#include "engine/ui/detail/Draw.h"
#include "engine/ui/detail/LinearLayout.h"

#include <vector>

namespace engine::ui {

namespace {

using Gravity = LinearLayoutParameter::LinearGravity;
using Align = RelativeLayoutParameter::RelativeAlign;

/// The widget children in child order (plain nodes are not laid out).
std::vector<Widget*> widgetChildren(const Node* parent) {
    std::vector<Widget*> out;
    for (Node* child : parent->getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            out.push_back(widget);
        }
    }
    return out;
}

// Size after the node's own scale, in the parent's units; rotation is not taken into account, so a
// rotated child is placed by its unrotated box.
Size scaledSize(const Node* node) {
    const Size& size = node->getContentSize();
    return {size.width * node->getScaleX(), size.height * node->getScaleY()};
}

/// The anchor offset in the parent's space: where `position` sits inside the scaled box.
Vec2 anchorOffset(const Node* node) {
    // Such a node is positioned by its bottom-left corner, so there is no offset to add.
    if (node->isIgnoreAnchorPointForPosition()) {
        return {};
    }
    Size size = scaledSize(node);
    return {node->getAnchorPoint().x * size.width, node->getAnchorPoint().y * size.height};
}

Margin marginOf(const Widget* widget) {
    const LayoutParameter* parameter = widget->getLayoutParameter();
    return parameter != nullptr ? parameter->getMargin() : Margin{};
}

// A missing parameter, or one of another kind, fails the cast and counts as NONE, which the linear
// passes treat as left (vertical) or top (horizontal).
Gravity gravityOf(const Widget* widget) {
    auto* parameter = dynamic_cast<const LinearLayoutParameter*>(widget->getLayoutParameter());
    return parameter != nullptr ? parameter->getGravity() : Gravity::NONE;
}

} // namespace

namespace detail {

// Walks down from the top edge, with `top` as the upper limit for the next child. With height 100,
// a child 20 high and margins of 5 above and 3 below, its bottom is 75 and the next child starts
// at 72. Neighbouring margins add up, and nothing stops children from running below 0.
void layoutLinearVertical(const std::vector<Widget*>& widgets, const Size& layoutSize) {
    float top = layoutSize.height;
    for (Widget* child : widgets) {
        Margin margin = marginOf(child);
        Size size = scaledSize(child);
        Vec2 anchor = anchorOffset(child);
        float left = margin.left;
        switch (gravityOf(child)) {
        case Gravity::RIGHT: left = layoutSize.width - margin.right - size.width; break;
        // Margins shift the centred child by their full difference: width 200, child 50 and a left
        // margin of 10 give 75 + 10 = 85.
        case Gravity::CENTER_HORIZONTAL: left = (layoutSize.width - size.width) / 2 + margin.left - margin.right; break;
        default: break;
        }
        float bottom = top - margin.top - size.height;
        child->setPosition(left + anchor.x, bottom + anchor.y);
        top = bottom - margin.bottom;
    }
}

// The same walk from the left edge, where `left` already includes the previous child's right
// margin. Gravities that make no sense across a row fall back to the top edge.
void layoutLinearHorizontal(const std::vector<Widget*>& widgets, const Size& layoutSize) {
    float left = 0;
    for (Widget* child : widgets) {
        Margin margin = marginOf(child);
        Size size = scaledSize(child);
        Vec2 anchor = anchorOffset(child);
        float bottom = layoutSize.height - margin.top - size.height;
        switch (gravityOf(child)) {
        case Gravity::BOTTOM: bottom = margin.bottom; break;
        case Gravity::CENTER_VERTICAL:
            bottom = (layoutSize.height - size.height) / 2 + margin.bottom - margin.top;
            break;
        default: break;
        }
        float x = left + margin.left;
        child->setPosition(x + anchor.x, bottom + anchor.y);
        left = x + size.width + margin.right;
    }
}

} // namespace detail

Layout::Layout() = default;

Layout* Layout::create() { return detail::createNode<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) {
        return false;
    }
    // Layouts place children from their bottom-left corner.
    setAnchorPoint(Vec2::zero());
    return true;
}

void Layout::setLayoutType(Type type) {
    m_layoutType = type;
    requestDoLayout();
}

void Layout::doLayout() {
    if (m_doLayoutDirty) {
        forceDoLayout();
    }
}

void Layout::forceDoLayout() {
    // Cleared before the pass, so a request made while children are being placed survives until
    // the next visit.
    m_doLayoutDirty = false;
    layoutChildren();
}

void Layout::layoutChildren() {
    switch (m_layoutType) {
    case Type::ABSOLUTE: break;
    case Type::VERTICAL: detail::layoutLinearVertical(widgetChildren(this), getContentSize()); break;
    case Type::HORIZONTAL: detail::layoutLinearHorizontal(widgetChildren(this), getContentSize()); break;
    case Type::RELATIVE: layoutRelative(); break;
    }
}

void Layout::layoutRelative() {
    const Size& layoutSize = getContentSize();
    for (Widget* child : widgetChildren(this)) {
        auto* parameter = dynamic_cast<const RelativeLayoutParameter*>(child->getLayoutParameter());
        // Without a relative parameter or an alignment, the child keeps its current position.
        if (parameter == nullptr || parameter->getAlign() == Align::NONE) {
            continue;
        }
        const Margin& m = parameter->getMargin();
        Size size = scaledSize(child);
        Vec2 anchor = anchorOffset(child);
        // All candidate edges are worked out first, then the alignment picks a pair. For a 200 by
        // 100 layout and a 50 by 20 child without margins: left 0, centerX 75, right 150, top 80,
        // centerY 40, bottom 0.
        float left = m.left;
        float centerX = (layoutSize.width - size.width) / 2 + m.left - m.right;
        float right = layoutSize.width - m.right - size.width;
        float top = layoutSize.height - m.top - size.height;
        float centerY = (layoutSize.height - size.height) / 2 + m.bottom - m.top;
        float bottom = m.bottom;
        Vec2 corner;
        switch (parameter->getAlign()) {
        case Align::PARENT_TOP_LEFT: corner = {left, top}; break;
        case Align::PARENT_TOP_CENTER_HORIZONTAL: corner = {centerX, top}; break;
        case Align::PARENT_TOP_RIGHT: corner = {right, top}; break;
        case Align::PARENT_LEFT_CENTER_VERTICAL: corner = {left, centerY}; break;
        case Align::CENTER_IN_PARENT: corner = {centerX, centerY}; break;
        case Align::PARENT_RIGHT_CENTER_VERTICAL: corner = {right, centerY}; break;
        case Align::PARENT_LEFT_BOTTOM: corner = {left, bottom}; break;
        case Align::PARENT_BOTTOM_CENTER_HORIZONTAL: corner = {centerX, bottom}; break;
        case Align::PARENT_RIGHT_BOTTOM: corner = {right, bottom}; break;
        case Align::NONE: break;
        }
        child->setPosition(corner + anchor);
    }
}

Rect Layout::getClippingRect() const {
    const Size& size = getContentSize();
    return getNodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
}

void Layout::setBackGroundColor(const Color3B& color) {
    m_backgroundColor = color;
    m_colorType = BackGroundColorType::SOLID;
}

void Layout::addChild(Node* child, int localZOrder, int tag) {
    Widget::addChild(child, localZOrder, tag);
    requestDoLayout();
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name) {
    Widget::addChild(child, localZOrder, name);
    requestDoLayout();
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    requestDoLayout();
}

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
    Widget::removeAllChildrenWithCleanup(cleanup);
    requestDoLayout();
}

void Layout::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    requestDoLayout();
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) {
        return;
    }
    // Must precede Widget::visit, so that children are drawn at their new positions. A hidden
    // layout returns earlier and stays dirty until it is visited while visible.
    doLayout();
    // Without a renderer the children are still visited, but nothing is drawn here.
    if (renderer == nullptr) {
        Widget::visit(renderer, parentToWorld);
        return;
    }
    const AffineTransform world = parentToWorld.concat(getNodeToParentTransform());
    const Size& size = getContentSize();
    const Rect bounds(0, 0, size.width, size.height);
    const bool clip = m_clippingEnabled;
    // The clip group and the layout's own fills take its order; the children set theirs.
    renderer->setGlobalOrder(getGlobalZOrder());
    if (clip) {
        // Past the renderer's depth the stencil must not show; the content then draws unclipped.
        bool clipped = renderer->beginClipStencil(1.0f, false);
        if (clipped) {
            detail::fillRect(renderer, world, bounds, Color4B::white());
        }
        // Called even when the stencil was refused, as is endClip below, so the begin and end
        // calls stay paired.
        renderer->beginClipContent();
    }
    if (m_colorType == BackGroundColorType::SOLID) {
        Color4B color(m_backgroundColor, m_backgroundOpacity);
        detail::fillRect(renderer, world, bounds, detail::withOpacity(color, getDisplayedOpacity()));
    }
    Widget::visit(renderer, parentToWorld);
    // The children's visit may have left another order set, so it is restored for the foreground
    // and the end of the clip.
    renderer->setGlobalOrder(getGlobalZOrder());
    drawForeground(renderer, world, getDisplayedOpacity());
    if (clip) {
        renderer->endClip();
    }
}

void Layout::setClippingEnabled(bool enabled) {
    // The flag decides getOrderScope, so a real change makes the existing draw order stale;
    // setting the same value again costs nothing.
    if (enabled != m_clippingEnabled) {
        m_clippingEnabled = enabled;
        invalidateDrawOrder();
    }
}

Node::OrderScope Layout::getOrderScope() const {
    return m_clippingEnabled ? OrderScope::Group : OrderScope::Open;
}

void Layout::drawForeground(Renderer* /*renderer*/, const AffineTransform& /*nodeToWorld*/,
                            uint8_t /*displayedOpacity*/) {}

} // namespace engine::ui
