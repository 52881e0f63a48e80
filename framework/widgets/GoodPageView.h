#pragma once

#include "engine/ui/PageView.h"

#include <cstdint>

namespace tessera {

class PageViewListener;

/// A full-screen horizontal page view that shows only the pages overlapping the screen, lets pages
/// build their content when first visible (GoodPageItem) and tells one listener when the current page
/// changes. Main thread only.
class GoodPageView : public engine::ui::PageView {
public:
    bool init() override;

    /// Hides the pages off screen, shows the others and tells them they are visible.
    virtual void ensureVisiblePage();

    /// Not owned; the owner clears it before the listener goes.
    PageViewListener* listener = nullptr;

    GoodPageView() = default;

protected:
    void moveInnerContainer(const engine::Vec2& deltaMove, bool canStartBounceBack) override;
    void onItemListChanged() override;

private:
    int64_t lastPageIndex = 0;
};

} // namespace tessera
