/*
 * Moving the inner container drives everything here: the base class applies the move, a changed
 * page index is reported to the listener, and then page visibility is recomputed from the new
 * offset. A page that becomes visible for the first time builds its content in that last step, so
 * the listener may hear of a page that has no content yet.
 */
#include "framework/widgets/GoodPageView.h"

#include "engine/base/RefVector.h"
#include "engine/scene/Director.h"
#include "framework/widgets/GoodPageItem.h"
#include "framework/widgets/PageViewListener.h"

namespace tessera {

bool GoodPageView::init() {
    if (!PageView::init()) {
        return false;
    }
    listener = nullptr;
    setContentSize(engine::Director::shared()->getVisibleSize());
    setDirection(Direction::HORIZONTAL);
    setIndicatorEnabled(false);
    setBounceEnabled(true);
    return true;
}

void GoodPageView::onItemListChanged() { PageView::onItemListChanged(); }

void GoodPageView::moveInnerContainer(const engine::Vec2& deltaMove, bool canStartBounceBack) {
    PageView::moveInnerContainer(deltaMove, canStartBounceBack);
    const ssize_t index = getCurrentPageIndex();
    if (index < 0) {
        return;
    }
    // The index starts at 0, so a first move that stays on page 0 notifies nobody.
    if (index != lastPageIndex) {
        lastPageIndex = index;
        if (listener != nullptr) {
            listener->onPageChanged();
        }
    }
    ensureVisiblePage();
}

void GoodPageView::ensureVisiblePage() {
    // Held for the pass: a page's loadContent may change the page list.
    const engine::RefVector<engine::ui::Widget> pages(getItems());
    if (pages.empty()) {
        return;
    }
    const float screenWidth = engine::Director::shared()->getVisibleSize().width;
    const float x = getInnerContainerPosition().x;
    const auto count = static_cast<ssize_t>(pages.size());
    ssize_t first = 0;
    ssize_t last = count - 1;
    // Both scans rely on pages being ordered left to right. With a screen and pages 750 wide and x
    // = -800, page 0 ends at -50, so first is 1; page 2 starts at 700 and still counts as visible.
    // At x = -750 page 2 starts at exactly 750, so last becomes 1.
    for (ssize_t i = 0; i < count; ++i) {
        const engine::Rect box = pages[static_cast<size_t>(i)]->getBoundingBox();
        if (x + box.getMaxX() <= 0) {
            first = i + 1;
        }
    }
    for (ssize_t i = 0; i < count; ++i) {
        const engine::Rect box = pages[static_cast<size_t>(i)]->getBoundingBox();
        if (x + box.getMinX() >= screenWidth) {
            last = i - 1;
            break;
        }
    }
    for (ssize_t i = 0; i < count; ++i) {
        engine::ui::Widget* page = pages[static_cast<size_t>(i)];
        const bool visible = i >= first && i <= last;
        page->setVisible(visible);
        if (visible) {
            if (auto* item = dynamic_cast<GoodPageItem*>(page)) {
                item->onPageVisible();
            }
        }
    }
}

} // namespace tessera
