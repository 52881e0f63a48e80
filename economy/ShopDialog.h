#pragma once

#include "framework/scene/DialogBase.h"

namespace engine::ui {
class ListView;
class Widget;
} // namespace engine::ui

/// The shop: a full-screen page with the free coins item and a footer with the terms and privacy links,
/// closed by "btn_back" or the back key. While it is in the scene it is the current shop, and a showing ad
/// banner is hidden (and shown again when it leaves). Main thread only.
class ShopDialog : public tessera::DialogBase {
public:
    using tessera::DialogBase::init;
    using tessera::DialogBase::showEnterAnimation;
    using tessera::DialogBase::showExitAnimation;

    /// The shop now in the scene; null when none.
    static ShopDialog* getCurrent();

    void makeContent() override;
    /// Builds the list under the page's top bar and fills it.
    void initListView();
    /// The list again from scratch: the free item, then the footer.
    void reloadListView();
    /// "layout/shop/shop_footer.xml" with its links wired; null when the layout does not build.
    engine::ui::Widget* makeFooter();

    /// Shows the content at once (no animation).
    void showEnterAnimation(float delay) override;
    /// Removes the dialog at once (no animation).
    void showExitAnimation() override;

    void onEnter() override;
    void onExit() override;

    [[nodiscard]] engine::ui::ListView* getListView() const { return m_listView; }

private:
    // Owned by the content.
    engine::ui::ListView* m_listView = nullptr;
    bool m_hidBanner = false;
};
