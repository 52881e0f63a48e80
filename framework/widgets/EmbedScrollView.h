#pragma once

#include "engine/ui/ScrollView.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace tessera {

/// A scroll view that may sit inside another EmbedScrollView (a vertical list in a horizontal pager, or
/// the reverse) and shares each touch with it: both race on the child-focus cancel distance along their
/// own axes, and whichever the finger clearly moves along keeps the drag. Without an enclosing
/// EmbedScrollView it behaves as a plain scroll view. Main thread only.
class EmbedScrollView : public engine::ui::ScrollView {
public:
    using engine::ui::ScrollView::init;
    /// Reads "autoInnerSize", "size", "innerSize", "innerPosition", "dir" and "layout" of a layout element.
    virtual bool init(const nlohmann::json& node);

    /// The nearest ancestor that is an EmbedScrollView, or null.
    [[nodiscard]] EmbedScrollView* findParentScrollView() const;
    /// Valid only while in the running scene.
    [[nodiscard]] EmbedScrollView* getParentScrollView() const { return parentScrollView; }
    void setAutoInnerSize(bool enabled);
    [[nodiscard]] bool isAutoInnerSize() const { return autoInnerSize; }
    /// With auto inner size and a vertical or horizontal layout, sizes the inner container to the
    /// children with layout parameters (margins included), never smaller than the view.
    void computeInnerSize();

    using engine::ui::ScrollView::addChild;
    void addChild(engine::Node* child) override;
    void addChild(engine::Node* child, int localZOrder) override;
    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void onEnter() override;
    void onExit() override;
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void interceptTouchEvent(TouchEventType type, engine::ui::Widget* sender, engine::Touch* touch) override;
    void propagateTouchEvent(TouchEventType type, engine::ui::Widget* sender, engine::Touch* touch) override;

    EmbedScrollView() = default;

protected:
    void handleMoveLogic(engine::Touch* touch) override;
    void onInnerContainerChildRemoved(engine::Node* child) override;

private:
    void offerToParent(TouchEventType type, engine::ui::Widget* sender, engine::Touch* touch);
    void endSharedTouch(TouchEventType type, engine::Touch* touch);

    EmbedScrollView* parentScrollView = nullptr;
    bool autoInnerSize = false;
    bool childrenChanged = false;
    /// Set while a base handler runs: its own propagation is replaced by ours, which offers each event once.
    bool m_inBaseHandler = false;
    /// The parent took a touch that a child of this view shares with it; this view stops following it.
    bool m_parentTookOver = false;
};

} // namespace tessera
