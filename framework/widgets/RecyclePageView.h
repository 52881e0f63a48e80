#pragma once

#include "engine/ui/PageView.h"

namespace tessera {

class PageViewDataSource;
class PageWrapper;

/// A horizontal page view of empty holders filled on demand from a data source: only the current page
/// and its two neighbours hold content. Content that leaves is detached and let go, so memory stays at
/// three pages however many are visited. Main thread only.
class RecyclePageView : public engine::ui::PageView {
public:
    using engine::ui::PageView::init;
    bool init(const engine::Size& size);

    /// Not owned; must not be null. Reloads.
    void setDataSource(PageViewDataSource* source);
    [[nodiscard]] PageViewDataSource* getDataSource() const { return dataSource; }

    /// New empty holders for the data source's page count, keeping the current page.
    void reloadData();
    void _ensureVisiblePages();
    void _ensurePageAt(int index);
    void _recyclePageAt(int index);
    void _recyclePage(PageWrapper* holder);

    RecyclePageView() = default;

protected:
    void moveInnerContainer(const engine::Vec2& deltaMove, bool canStartBounceBack) override;

private:
    [[nodiscard]] PageWrapper* holderAt(int index) const;

    PageViewDataSource* dataSource = nullptr;
    /// Set while pages are filled or emptied: their changes move nothing.
    bool m_updating = false;
};

} // namespace tessera
