/*
 * Keeps the pages of a page view as empty holders and fills those around the current one. A reload
 * builds one holder per page; each move of the container then runs _ensureVisiblePages, which
 * empties far holders and asks the data source for missing content. `m_updating` is set while the
 * source is being asked, so a call back into this view does not start a second filling pass.
 */
#include "framework/widgets/RecyclePageView.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/PageViewDataSource.h"
#include "framework/widgets/PageWrapper.h"

#include <algorithm>

namespace tessera {

bool RecyclePageView::init(const engine::Size& size) {
    if (!PageView::init()) {
        return false;
    }
    setContentSize(size);
    setDirection(Direction::HORIZONTAL);
    setIndicatorEnabled(false);
    setBounceEnabled(true);
    return true;
}

void RecyclePageView::setDataSource(PageViewDataSource* source) {
    ENGINE_CHECK_RETURN(source != nullptr, , "RecyclePageView::setDataSource: pass the object that fills the pages");
    dataSource = source;
    reloadData();
}

PageWrapper* RecyclePageView::holderAt(int index) const {
    // The negative test comes first, since the cast to size_t would turn -1 into a huge index.
    // _ensureVisiblePages relies on the null result for neighbours past either end.
    if (index < 0 || static_cast<size_t>(index) >= getItems().size()) {
        return nullptr;
    }
    return dynamic_cast<PageWrapper*>(getItems()[static_cast<size_t>(index)]);
}

void RecyclePageView::reloadData() {
    ENGINE_CHECK_RETURN(dataSource != nullptr, , "RecyclePageView::reloadData: set a data source first");
    const ssize_t current = getCurrentPageIndex();
    {
        // Contents leave through recycle() before the holders go, so they are detached without
        // cleanup; the copied list keeps the pages referenced meanwhile.
        const engine::RefVector<engine::ui::Widget> pages(getItems());
        for (engine::ui::Widget* page : pages) {
            if (auto* holder = dynamic_cast<PageWrapper*>(page)) {
                _recyclePage(holder);
            }
        }
    }
    removeAllPages();
    const int count = std::max(0, dataSource->numOfPages());
    for (int i = 0; i < count; ++i) {
        PageWrapper* holder = tessera::create<PageWrapper>(getContentSize());
        if (holder == nullptr) {
            return;
        }
        addPage(holder);
    }
    // Being on page 7 when only 5 pages remain ends on page 4; -1 means there was no current page.
    if (current != -1 && count > 0) {
        setCurrentPageIndex(std::min<ssize_t>(current, count - 1));
    }
    _ensureVisiblePages();
}

void RecyclePageView::_ensureVisiblePages() {
    if (m_updating) {
        return;
    }
    const ssize_t current = getCurrentPageIndex();
    if (current < 0) {
        return;
    }
    const auto c = static_cast<int>(current);
    // Every page farther than one from the current one lets go of its content, so a jump across many
    // pages leaves nothing behind.
    const auto count = static_cast<int>(getItems().size());
    // With the current page at 5, pages 4 to 6 are kept. Emptying comes before filling, so the
    // source may reuse content that was just let go.
    for (int i = 0; i < count; ++i) {
        if (i < c - 1 || i > c + 1) {
            _recyclePageAt(i);
        }
    }
    _ensurePageAt(c - 1);
    _ensurePageAt(c);
    _ensurePageAt(c + 1);
}

void RecyclePageView::_ensurePageAt(int index) {
    if (dataSource == nullptr) {
        return;
    }
    PageWrapper* holder = holderAt(index);
    if (holder == nullptr || holder->getContent() != nullptr) {
        return;
    }
    // The source may drop the last outside reference to this view inside pageAtIndex.
    engine::RefPtr<RecyclePageView> self(this);
    // Restored rather than cleared afterwards, so a nested call leaves the flag set for the outer
    // one.
    bool wasUpdating = m_updating;
    m_updating = true;
    engine::ui::Widget* content = dataSource->pageAtIndex(index);
    m_updating = wasUpdating;
    // The data source may have reloaded: look the holder up again.
    holder = holderAt(index);
    if (content != nullptr && holder != nullptr && holder->getContent() == nullptr) {
        holder->setContent(content);
    }
}

void RecyclePageView::_recyclePageAt(int index) {
    if (PageWrapper* holder = holderAt(index)) {
        _recyclePage(holder);
    }
}

void RecyclePageView::_recyclePage(PageWrapper* holder) {
    if (holder == nullptr || holder->getContent() == nullptr) {
        return;
    }
    // The detached content is autoreleased: it goes at the end of the frame unless the data source
    // holds it for reuse.
    holder->recycle();
    engine::log("recycle");
}

void RecyclePageView::moveInnerContainer(const engine::Vec2& deltaMove, bool canStartBounceBack) {
    PageView::moveInnerContainer(deltaMove, canStartBounceBack);
    _ensureVisiblePages();
}

} // namespace tessera
