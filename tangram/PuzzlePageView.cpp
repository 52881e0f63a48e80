#include "tangram/PuzzlePageView.h"

#include "engine/base/RefVector.h"
#include "engine/scene/Director.h"

#include "tangram/BigPuzzleWidget.h"

bool PuzzlePageView::init() {
    if (!tessera::GoodPageView::init()) {
        return false;
    }
    const float width = engine::Director::shared()->getVisibleSize().width;
    setItemsMargin(width > 750 ? (width - 750) * 0.25f : 0);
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
