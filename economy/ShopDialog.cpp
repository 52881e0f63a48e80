/*
 * Fills the shop page and keeps the ad banner out of its way. makeContent() builds the page from
 * the layout with the active skin's values and calls initListView(), which places the list and
 * lets reloadListView() fill it with the free item and the footer. onEnter() and onExit() work as
 * a pair over two shared things: the pointer behind getCurrent() and the banner, which onExit()
 * shows again only if this dialog hid it.
 */
#include "economy/ShopDialog.h"

#include "engine/base/Log.h"
#include "engine/ui/ListView.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/DeviceHelpers.h"
#include "framework/util/LegalLinks.h"
#include "framework/widgets/FlatButton.h"

#include "analytics/Stats.h"
#include "bridge/AdManager.h"
#include "bridge/Maple.h"
#include "economy/ShopFreeItem.h"
#include "economy/SkinManager.h"

namespace {

ShopDialog* gCurrentShop = nullptr;

constexpr float kListWidth = 676;
/// Room the page's top bar keeps above the list.
constexpr float kTopBarHeight = 136;

nlohmann::json skinParams() {
    const Skin* skin = SkinManager::shared()->getActiveSkin();
    nlohmann::json params = skin != nullptr ? skin->getConfig() : nlohmann::json::object();
    // The layout gets an object in any case: no active skin or a config of another kind gives an
    // empty one.
    return params.is_object() ? params : nlohmann::json::object();
}

} // namespace

ShopDialog* ShopDialog::getCurrent() {
    return gCurrentShop;
}

void ShopDialog::makeContent() {
    content = tessera::makeNodeWithXml(nullptr, "layout/shop/shop_dialog.xml", skinParams());
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "ShopDialog: layout/shop/shop_dialog.xml makes no node");
        return;
    }
    dismissOnBack = true;
    if (auto* back = tessera::findChildById<tessera::FlatButton>(content, "btn_back")) {
        back->setCallBack([this] { dismiss(); });
    }
    initListView();
}

void ShopDialog::initListView() {
    m_listView = engine::ui::ListView::create();
    if (m_listView == nullptr || content == nullptr) {
        return;
    }
    // With the safe area's top at 1280 the list is 1144 high, less the height of a banner at the
    // top; the clamp below keeps it from going negative on a very small area.
    float height = tessera::getSafeAreaRect().getMaxY() - kTopBarHeight;
    if (isBannerShowing() && isBannerOnTop()) {
        height -= getBannerAdHeight();
    }
    m_listView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    m_listView->setContentSize({kListWidth, std::max(height, 0.0f)});
    m_listView->setGravity(engine::ui::ListView::Gravity::CENTER_VERTICAL);
    m_listView->setTopPadding(5);
    m_listView->setItemsMargin(20);
    m_listView->setBounceEnabled(true);
    m_listView->setScrollBarEnabled(false);
    // Anchored at its bottom centre and set at y 0, so the height computed above reaches up to the
    // top bar.
    m_listView->setAnchorPoint({0.5f, 0});
    m_listView->setPosition(content->getContentSize().width / 2, 0);
    content->addChild(m_listView);
    reloadListView();
}

void ShopDialog::reloadListView() {
    if (m_listView == nullptr) {
        return;
    }
    m_listView->removeAllItems();
    if (ShopFreeItem* item = tessera::create<ShopFreeItem>()) {
        m_listView->pushBackCustomItem(item);
    }
    if (engine::ui::Widget* footer = makeFooter()) {
        m_listView->pushBackCustomItem(footer);
    }
}

engine::ui::Widget* ShopDialog::makeFooter() {
    // The cast gives null both when the layout fails and when its root is not a Widget, the type
    // this method hands to the list.
    auto* footer = dynamic_cast<engine::ui::Widget*>(
        tessera::makeNodeWithXml(nullptr, "layout/shop/shop_footer.xml", skinParams()));
    if (footer == nullptr) {
        engine::logAt(engine::LogLevel::Error, "ShopDialog: layout/shop/shop_footer.xml makes no widget");
        return nullptr;
    }
    if (auto* terms = tessera::findChildById<tessera::FlatButton>(footer, "btn_term")) {
        terms->setCallBack([] { maple::openLink(tessera::kTermsUrl); });
    }
    if (auto* privacy = tessera::findChildById<tessera::FlatButton>(footer, "btn_privacy")) {
        privacy->setCallBack([] { maple::openLink(tessera::kPrivacyUrl); });
    }
    return footer;
}

void ShopDialog::showEnterAnimation(float /*delay*/) {
    if (content != nullptr) {
        content->setVisible(true);
    }
}

void ShopDialog::showExitAnimation() {
    removeFromParentAndCleanup(true);
}

void ShopDialog::onEnter() {
    gCurrentShop = this;
    if (AdManager::shared()->isBannerShowing()) {
        AdManager::shared()->hideBanner();
        // Remembered so that onExit() brings back only a banner that was hidden here.
        m_hidBanner = true;
    }
    tessera::DialogBase::onEnter();
    Stats::onEvent("Shop_show");
}

void ShopDialog::onExit() {
    // Another shop may have entered before this one leaves; its pointer must stay.
    if (gCurrentShop == this) {
        gCurrentShop = nullptr;
    }
    if (m_hidBanner) {
        m_hidBanner = false;
        AdManager::shared()->showBanner();
    }
    tessera::DialogBase::onExit();
}
