#include "framework/widgets/EmbedScrollView.h"

#include "engine/base/RefPtr.h"
#include "engine/event/Touch.h"
#include "framework/layout/LayoutValues.h"
#include "framework/widgets/detail/FlagScope.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tessera {

namespace {

using detail::FlagScope;

bool has(const nlohmann::json& node, const char* key) { return node.is_object() && node.contains(key); }

} // namespace

bool EmbedScrollView::init(const nlohmann::json& node) {
    if (!ScrollView::init()) {
        return false;
    }
    setBounceEnabled(true);
    setScrollBarEnabled(false);
    autoInnerSize = getBool(node, "autoInnerSize", false);
    if (has(node, "size")) {
        setContentSize(getSize(node, "size"));
    }
    if (has(node, "innerSize")) {
        setInnerContainerSize(getSize(node, "innerSize"));
    }
    if (has(node, "innerPosition")) {
        setInnerContainerPosition(getVec2(node, "innerPosition"));
    }
    const std::string dir = getString(node, "dir");
    if (dir == "horizontal") {
        setDirection(Direction::HORIZONTAL);
    } else if (dir == "vertical") {
        setDirection(Direction::VERTICAL);
    } else if (dir == "both") {
        setDirection(Direction::BOTH);
    }
    const std::string layout = getString(node, "layout");
    if (layout == "horizontal") {
        setLayoutType(Type::HORIZONTAL);
    } else if (layout == "vertical") {
        setLayoutType(Type::VERTICAL);
    } else if (layout == "relative") {
        setLayoutType(Type::RELATIVE);
    } else if (layout == "vertital") {
        // Older layouts spell it so and mean a vertical scroll.
        setDirection(Direction::VERTICAL);
    }
    return true;
}

EmbedScrollView* EmbedScrollView::findParentScrollView() const {
    for (engine::Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (auto* view = dynamic_cast<EmbedScrollView*>(node)) {
            return view;
        }
    }
    return nullptr;
}

void EmbedScrollView::setAutoInnerSize(bool enabled) {
    autoInnerSize = enabled;
    childrenChanged = true;
}

void EmbedScrollView::computeInnerSize() {
    if (!autoInnerSize) {
        return;
    }
    const Type type = getLayoutType();
    if (type != Type::HORIZONTAL && type != Type::VERTICAL) {
        return;
    }
    engine::Size size = getInnerContainerSize();
    float sum = 0;
    for (engine::Node* child : getInnerContainer()->getChildren()) {
        auto* widget = dynamic_cast<engine::ui::Widget*>(child);
        engine::ui::LayoutParameter* parameter = widget != nullptr ? widget->getLayoutParameter() : nullptr;
        if (parameter == nullptr) {
            continue;
        }
        const engine::ui::Margin& margin = parameter->getMargin();
        const engine::Size& childSize = child->getContentSize();
        sum += type == Type::HORIZONTAL ? childSize.width + margin.left + margin.right
                                        : childSize.height + margin.top + margin.bottom;
    }
    if (type == Type::HORIZONTAL) {
        size.width = std::max(sum, getContentSize().width);
    } else {
        size.height = std::max(sum, getContentSize().height);
    }
    setInnerContainerSize(size);
}

void EmbedScrollView::addChild(engine::Node* child) {
    ScrollView::addChild(child);
    childrenChanged = true;
}

void EmbedScrollView::addChild(engine::Node* child, int localZOrder) {
    ScrollView::addChild(child, localZOrder);
    childrenChanged = true;
}

void EmbedScrollView::addChild(engine::Node* child, int localZOrder, int tag) {
    ScrollView::addChild(child, localZOrder, tag);
    childrenChanged = true;
}

void EmbedScrollView::addChild(engine::Node* child, int localZOrder, const std::string& name) {
    ScrollView::addChild(child, localZOrder, name);
    childrenChanged = true;
}

void EmbedScrollView::removeChild(engine::Node* child, bool cleanup) {
    ScrollView::removeChild(child, cleanup);
    childrenChanged = true;
}

void EmbedScrollView::removeAllChildren() {
    ScrollView::removeAllChildren();
    childrenChanged = true;
}

void EmbedScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    childrenChanged = true;
}

// A child may also leave through its own removeFromParent.
void EmbedScrollView::onInnerContainerChildRemoved(engine::Node* child) {
    ScrollView::onInnerContainerChildRemoved(child);
    childrenChanged = true;
}

void EmbedScrollView::onEnter() {
    ScrollView::onEnter();
    parentScrollView = findParentScrollView();
}

void EmbedScrollView::onExit() {
    ScrollView::onExit();
    parentScrollView = nullptr;
}

void EmbedScrollView::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
    if (childrenChanged) {
        computeInnerSize();
        childrenChanged = false;
    }
    ScrollView::visit(renderer, parentToWorld);
}

// ---- touch sharing

void EmbedScrollView::offerToParent(TouchEventType type, engine::ui::Widget* sender, engine::Touch* touch) {
    engine::RefPtr<EmbedScrollView> parent(parentScrollView);
    parent->setHitTestCamera(getHitTestCamera());
    parent->interceptTouchEvent(type, sender, touch);
    parent->setHitTestCamera(nullptr);
}

void EmbedScrollView::propagateTouchEvent(TouchEventType type, engine::ui::Widget* sender, engine::Touch* touch) {
    if (parentScrollView == nullptr) {
        ScrollView::propagateTouchEvent(type, sender, touch);
        return;
    }
    if (m_inBaseHandler || !isPropagateTouchEvents()) {
        return;
    }
    offerToParent(type, sender, touch);
}

bool EmbedScrollView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (parentScrollView == nullptr) {
        return ScrollView::onTouchBegan(touch, event);
    }
    engine::RefPtr<EmbedScrollView> self(this);
    bool claimed = false;
    {
        FlagScope scope(m_inBaseHandler);
        claimed = ScrollView::onTouchBegan(touch, event);
    }
    if (claimed && parentScrollView != nullptr) {
        m_parentTookOver = false;
        setHighlighted(true);
        setPropagateTouchEvents(true);
        propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    }
    return claimed;
}

void EmbedScrollView::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (parentScrollView == nullptr) {
        ScrollView::onTouchMoved(touch, event);
        return;
    }
    engine::RefPtr<EmbedScrollView> self(this);
    // The parent clears the highlight when it takes the drag over; until then this view follows it.
    if (isHighlighted()) {
        {
            FlagScope scope(m_inBaseHandler);
            ScrollView::onTouchMoved(touch, event);
        }
        // The base drops the highlight when the finger leaves the view; the drag is still ours.
        setHighlighted(true);
    }
    if (parentScrollView != nullptr) {
        propagateTouchEvent(TouchEventType::MOVED, this, touch);
    }
}

void EmbedScrollView::endSharedTouch(TouchEventType type, engine::Touch* touch) {
    setPropagateTouchEvents(true);
    m_parentTookOver = false;
    // Always: the parent pressed itself at the start of the touch and must let go of it.
    if (parentScrollView != nullptr) {
        offerToParent(type, this, touch);
    }
}

void EmbedScrollView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (parentScrollView == nullptr) {
        ScrollView::onTouchEnded(touch, event);
        return;
    }
    engine::RefPtr<EmbedScrollView> self(this);
    {
        FlagScope scope(m_inBaseHandler);
        ScrollView::onTouchEnded(touch, event);
    }
    endSharedTouch(TouchEventType::ENDED, touch);
}

void EmbedScrollView::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    if (parentScrollView == nullptr) {
        ScrollView::onTouchCancelled(touch, event);
        return;
    }
    engine::RefPtr<EmbedScrollView> self(this);
    {
        FlagScope scope(m_inBaseHandler);
        ScrollView::onTouchCancelled(touch, event);
    }
    endSharedTouch(TouchEventType::CANCELED, touch);
}

void EmbedScrollView::interceptTouchEvent(TouchEventType type, engine::ui::Widget* sender, engine::Touch* touch) {
    if (parentScrollView == nullptr) {
        ScrollView::interceptTouchEvent(type, sender, touch);
        return;
    }
    engine::RefPtr<EmbedScrollView> self(this);
    switch (type) {
    case TouchEventType::BEGAN:
        m_parentTookOver = false;
        setPropagateTouchEvents(true);
        ScrollView::interceptTouchEvent(type, sender, touch);
        break;
    case TouchEventType::MOVED:
        if (!m_parentTookOver) {
            ScrollView::interceptTouchEvent(type, sender, touch);
        }
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        ScrollView::interceptTouchEvent(type, sender, touch);
        if (parentScrollView != nullptr) {
            offerToParent(type, sender, touch);
        }
        setPropagateTouchEvents(true);
        m_parentTookOver = false;
        return;
    }
    if (parentScrollView == nullptr || !isPropagateTouchEvents()) {
        return;
    }
    // The child's own start is the touch's start; this view's own record of it is from its last direct
    // touch. The parent clears the child's highlight when it takes over, which this view then follows.
    const bool wasHighlighted = sender->isHighlighted();
    offerToParent(type, sender, touch);
    if (type == TouchEventType::MOVED && wasHighlighted && !sender->isHighlighted()) {
        m_parentTookOver = true;
    }
}

void EmbedScrollView::handleMoveLogic(engine::Touch* touch) {
    ScrollView::handleMoveLogic(touch);
    if (parentScrollView == nullptr || !isPropagateTouchEvents()) {
        return;
    }
    const float moved = offsetInInch(getDirection(), touch->getLocation() - touch->getStartLocation());
    if (moved > getChildFocusCancelOffsetInInch()) {
        setPropagateTouchEvents(false);
    }
}

} // namespace tessera
