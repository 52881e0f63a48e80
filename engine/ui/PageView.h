#pragma once

#include "engine/ui/ListView.h"

namespace engine::ui {

/// A horizontal list of pages that snaps: on release the nearest page (by centre) scrolls to the
/// middle of the view; a quick flick goes one page further in its direction. Pages keep their own
/// size and abut (the items margin is not used unless a subclass lays pages out the list way).
class PageView : public ListView {
public:
    static constexpr float kDefaultSnapTime = 0.3f;

    static PageView* create();
    bool init() override;

    void addPage(Widget* page);
    void insertPage(Widget* page, int index);
    void removePage(Widget* page);
    void removePageAtIndex(ssize_t index);
    void removeAllPages();

    /// The page whose centre is nearest the view's centre; -1 without pages.
    /// Lays the pages out first when they changed.
    [[nodiscard]] ssize_t getCurrentPageIndex();
    /// Jumps so that the page is centred (as far as the scroll range allows).
    void setCurrentPageIndex(ssize_t index);
    void scrollToPage(ssize_t index, float time = kDefaultSnapTime);
    using ListView::scrollToItem;
    void scrollToItem(ssize_t index, float time = kDefaultSnapTime);

    /// A row of dots, one per page, centred near the bottom of the view; the current page's dot is
    /// solid, the others faint. Off by default.
    void setIndicatorEnabled(bool enabled) { m_indicatorEnabled = enabled; }
    [[nodiscard]] bool isIndicatorEnabled() const { return m_indicatorEnabled; }
    /// The centre of page `index`'s dot in the view's space.
    [[nodiscard]] Vec2 getIndicatorDotPosition(ssize_t index) const;

    PageView();

protected:
    /// Pages abut, centred across the view.
    void remedyLayoutParameter(Widget* item) override;
    void onItemListChanged() override;
    void handlePressLogic(Touch* touch) override;
    void handleReleaseLogic(Touch* touch) override;
    void drawForeground(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

private:
    bool m_indicatorEnabled = false;
    ssize_t m_pageAtPress = -1;
};

} // namespace engine::ui
