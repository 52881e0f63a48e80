/*
 * Builds a table row from a list of widgets and spaces them evenly the first time its size or
 * picture is needed. init and setMargin only raise layoutDirty; getContentSize and visit both run
 * doLayout when it is set, so neither a measuring caller nor the renderer sees stale positions.
 */
#include "framework/widgets/TableViewRow.h"

#include "engine/scene/Director.h"

namespace tessera {

bool TableViewRow::init(const std::vector<engine::ui::Widget*>& list) {
    if (!TableViewCell::init()) {
        return false;
    }
    for (engine::ui::Widget* widget : list) {
        // Null entries are dropped here, so doLayout can use each stored widget unchecked.
        if (widget == nullptr) {
            continue;
        }
        addChild(widget);
        widgets.pushBack(widget);
    }
    layoutDirty = true;
    return true;
}

void TableViewRow::setMargin(const engine::ui::Margin& m) {
    margin = m;
    layoutDirty = true;
}

const engine::Size& TableViewRow::getContentSize() const {
    if (layoutDirty) {
        // Lazy layout: the size a caller asks for is the laid-out one.
        const_cast<TableViewRow*>(this)->doLayout();
    }
    return TableViewCell::getContentSize();
}

void TableViewRow::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
    if (layoutDirty) {
        doLayout();
    }
    TableViewCell::visit(renderer, parentToWorld);
}

void TableViewRow::doLayout() {
    if (!layoutDirty || widgets.empty()) {
        return;
    }
    // Cleared before the work, so that a getContentSize call made during the layout does not start
    // it again.
    layoutDirty = false;
    const engine::Size tile = widgets[0]->getContentSize();
    const engine::Node* parent = getParent();
    const float rowWidth = parent != nullptr ? parent->getContentSize().width * parent->getScaleX()
                                             : engine::Director::shared()->getVisibleSize().width;
    setContentSize({rowWidth, tile.height + margin.top + margin.bottom});
    const size_t n = widgets.size();
    // Example: width 640, side margins 20 and three tiles of 100 give (640 - 40 - 300) / 2 = 150,
    // so the centres are 70, 320 and 570 and the last tile ends at 620. Tiles too wide for the row
    // make the gap negative and overlap.
    const float gap = n > 1 ? (rowWidth - margin.left - margin.right - static_cast<float>(n) * tile.width) /
                                  static_cast<float>(n - 1)
                            : 0.0f;
    for (size_t i = 0; i < n; ++i) {
        engine::ui::Widget* widget = widgets[i];
        const auto fi = static_cast<float>(i);
        const engine::Vec2 centre(margin.left + (fi + 0.5f) * tile.width + fi * gap, margin.bottom + tile.height / 2);
        // Centre whatever the widget's anchor.
        const engine::Vec2& anchor = widget->getAnchorPoint();
        widget->setPosition(centre.x + (anchor.x - 0.5f) * tile.width, centre.y + (anchor.y - 0.5f) * tile.height);
    }
}

} // namespace tessera
