#include "tangram/PuzzlePageView.h"

#include "engine/base/RefVector.h"
#include "engine/scene/Director.h"

#include "tangram/BigPuzzleWidget.h"

#include <algorithm>

bool PuzzlePageView::init() {
    if (!tessera::GoodPageView::init()) {
        return false;
    }
    const float width = engine::Director::shared()->getVisibleSize().width;
    setItemsMargin(width > 750 ? (width - 750) * 0.25f : 0);
    // Room before the first page and after the last, so that every page, not only the middle ones, can be
    // scrolled to the screen's centre.
    const float side = std::max(0.0f, (width - kBigPicFrameSize) / 2);
    setLeftPadding(side);
    setRightPadding(side);
    return true;
}

void PuzzlePageView::remedyLayoutParameter(engine::ui::Widget* item) {
    // Pages are narrower than the screen: spaced like list items, not abutted like pages.
    engine::ui::ListView::remedyLayoutParameter(item);
}

void PuzzlePageView::ensureVisiblePage() {
    tessera::GoodPageView::ensureVisiblePage();
    // Held for the pass: drawing a page may run callbacks.
    const engine::RefVector<engine::ui::Widget> pages(getItems());
    for (engine::ui::Widget* page : pages) {
        if (auto* widget = dynamic_cast<BigPuzzleWidget*>(page); widget != nullptr && widget->isVisible()) {
            widget->ensureVisible();
        }
    }
}
