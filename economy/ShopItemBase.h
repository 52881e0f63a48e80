#pragma once

#include "engine/ui/Widget.h"

/// One row of the shop's list: a widget the size of the content node that makeContent() builds, with that
/// node at its centre. Main thread only.
class ShopItemBase : public engine::ui::Widget {
public:
    /// False when the widget cannot be made or makeContent() built nothing.
    bool init() override;
    /// Builds `content` as a child of the item.
    virtual void makeContent() = 0;

    [[nodiscard]] engine::Node* getContent() const { return content; }

protected:
    // Owned by the item.
    engine::Node* content = nullptr;
};
