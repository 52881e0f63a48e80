#pragma once

#include "engine/base/RefVector.h"
#include "engine/ui/LayoutParameter.h"
#include "framework/widgets/TableViewCell.h"

#include <vector>

namespace tessera {

/// A cell that spreads equally sized widgets (the first one's size) across one row: the first at the
/// left margin, the last at the right margin, equal gaps between. A single widget sits at the left
/// margin. The row is as wide as its parent (the visible width without one). Lays out lazily.
class TableViewRow : public TableViewCell {
public:
    using TableViewCell::init;
    bool init(const std::vector<engine::ui::Widget*>& widgets);

    void setMargin(const engine::ui::Margin& m);
    void doLayout();

    /// Lays the row out first when it changed.
    [[nodiscard]] const engine::Size& getContentSize() const override;
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;

    [[nodiscard]] const engine::RefVector<engine::ui::Widget>& getWidgets() const { return widgets; }

    TableViewRow() = default;

private:
    bool layoutDirty = false;
    engine::ui::Margin margin;
    engine::RefVector<engine::ui::Widget> widgets;
};

} // namespace tessera
