#pragma once

#include "engine/ui/Widget.h"

namespace tessera {

/// An empty page holder of a RecyclePageView; holds at most one content widget as its child.
class PageWrapper : public engine::ui::Widget {
public:
    using engine::ui::Widget::init;
    bool init(const engine::Size& size);

    /// Replaces the current content (removed with cleanup); `w` sits at the holder's origin.
    void setContent(engine::ui::Widget* w);
    /// Detaches the content without cleanup (its actions and schedules stay) and returns it
    /// autoreleased; null when empty.
    engine::ui::Widget* recycle();
    [[nodiscard]] engine::ui::Widget* getContent() const { return content; }

    PageWrapper() = default;

private:
    engine::ui::Widget* content = nullptr;
};

} // namespace tessera
