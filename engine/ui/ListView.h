#pragma once

#include "engine/ui/ScrollView.h"

#include <sys/types.h>

namespace engine::ui {

/// A scroll view that stacks its widget children (the items) in a column (vertical) or a row
/// (horizontal), spaced by the items margin, inside the padding. Every widget added as a child becomes
/// an item; one removed in any way leaves the list. The inner container is sized to the items on the
/// next layout (lazy: item changes and `requestDoLayout` mark it; a visit, `doLayout` or a jump runs it).
class ListView : public ScrollView {
public:
    /// Where items sit across the list: LEFT, RIGHT, CENTER_HORIZONTAL apply to vertical lists, TOP,
    /// BOTTOM, CENTER_VERTICAL to horizontal ones; the others leave the item's own gravity.
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    static ListView* create();
    bool init() override;

    /// VERTICAL (and BOTH) make a column, HORIZONTAL a row.
    void setDirection(Direction direction) override;
    void setGravity(Gravity gravity);
    [[nodiscard]] Gravity getGravity() const { return m_gravity; }
    void setItemsMargin(float margin);
    [[nodiscard]] float getItemsMargin() const { return m_itemsMargin; }
    void setPadding(float left, float top, float right, float bottom);
    void setLeftPadding(float padding);
    void setTopPadding(float padding);
    void setRightPadding(float padding);
    void setBottomPadding(float padding);
    [[nodiscard]] float getLeftPadding() const { return m_padding.left; }
    [[nodiscard]] float getTopPadding() const { return m_padding.top; }
    [[nodiscard]] float getRightPadding() const { return m_padding.right; }
    [[nodiscard]] float getBottomPadding() const { return m_padding.bottom; }

    void pushBackCustomItem(Widget* item);
    /// An index past the end appends.
    void insertCustomItem(Widget* item, ssize_t index);
    /// Removes with cleanup; an index out of range does nothing.
    void removeItem(ssize_t index);
    void removeLastItem();
    void removeAllItems();
    [[nodiscard]] Widget* getItem(ssize_t index) const;
    [[nodiscard]] const RefVector<Widget>& getItems() const { return m_items; }
    /// -1 when `item` is not in the list.
    [[nodiscard]] ssize_t getIndex(Widget* item) const;

    /// Lays the items out now when something changed.
    void doLayout() override;

    /// Puts the point `itemAnchorPoint` (0..1 of the item's size) of item `index` at the point
    /// `positionRatioInView` (0..1 of the view's size), as far as the scroll range allows.
    void jumpToItem(ssize_t index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    void scrollToItem(ssize_t index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint, float time);

    using ScrollView::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;

    ListView();

protected:
    /// Gives `item` the linear parameter of its place: gravity, padding at the ends, the items margin
    /// between items.
    virtual void remedyLayoutParameter(Widget* item);
    /// Items were added or removed.
    virtual void onItemListChanged() {}
    void onInnerContainerChildRemoved(Node* child) override;
    [[nodiscard]] Vec2 itemDestination(ssize_t index, const Vec2& positionRatioInView,
                                       const Vec2& itemAnchorPoint) const;

    /// The list's gravity turned into a linear gravity for its direction (NONE when it does not apply).
    [[nodiscard]] LinearLayoutParameter::LinearGravity linearGravity() const;
    /// The item's parameter, created when it has none of the linear kind.
    static LinearLayoutParameter* linearParameterOf(Widget* item);

private:
    void trackItem(Node* child);
    void refresh();

    RefVector<Widget> m_items;
    Gravity m_gravity = Gravity::CENTER_VERTICAL;
    float m_itemsMargin = 0;
    Margin m_padding;
};

} // namespace engine::ui
