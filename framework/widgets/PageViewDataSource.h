#pragma once

namespace engine::ui {
class Widget;
}

namespace tessera {

/// Fills the pages of a RecyclePageView.
class PageViewDataSource {
public:
    virtual ~PageViewDataSource() = default;
    virtual int numOfPages() = 0;
    /// The content of page `index`; its holder adds it as a child. Null leaves the page empty.
    virtual engine::ui::Widget* pageAtIndex(int index) = 0;
};

} // namespace tessera
