/*
 * Opens the shop dialog in a test scene, works it with taps, the back key and stepped time, and
 * checks its layouts, its list, the free video offer and the footer links. Opening a shop makes it
 * the current one and hides a showing banner; closing it undoes both. Calls that cross to Java are
 * recorded by JavaSide, and taking them empties the record, so a test drains it before the action
 * it wants to observe and reads it afterwards. Banner and coin state live in shared managers and
 * outlast a single dialog.
 */
#include "economy/ShopDialog.h"

#include "EconomyAdScreenFixture.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/ListView.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/DeviceHelpers.h"
#include "framework/util/LegalLinks.h"
#include "framework/widgets/FlatButton.h"

#include "bridge/AdManager.h"
#include "economy/CoinAnimation.h"
#include "economy/ShopFreeItem.h"

namespace {

using economytest::EconomyAdScreenTest;
using nlohmann::json;
using testing_jni::JavaSide;

class ShopDialogTest : public EconomyAdScreenTest {
protected:
    // The banner state belongs to the shared AdManager, so it is reset here and a banner left on
    // by a failed test does not leak into the next one.
    void TearDown() override {
        AdManager::shared()->hideBanner();
        EconomyAdScreenTest::TearDown();
    }
    // Uses EXPECT because a fatal gtest assertion cannot be used in a function that returns a
    // value; callers assert on the result themselves.
    ShopDialog* open() {
        ShopDialog* shop = tessera::show<ShopDialog>(0.0f);
        EXPECT_NE(shop, nullptr);
        return shop;
    }
    // The free offer is expected as the first list entry. The result is null when there is no
    // list, the list is empty or the first entry has another type, so a caller can check one
    // pointer.
    static ShopFreeItem* freeItem(const ShopDialog* shop) {
        engine::ui::ListView* list = shop->getListView();
        return list != nullptr && !list->getItems().empty() ? dynamic_cast<ShopFreeItem*>(list->getItem(0)) : nullptr;
    }
    static tessera::FlatButton* buyButton(const ShopDialog* shop) {
        ShopFreeItem* item = freeItem(shop);
        return item != nullptr ? tessera::findChildById<tessera::FlatButton>(item, "btn_buy") : nullptr;
    }
    // The beat is an action running on the button under a fixed tag, so its presence tells whether
    // the button beats, whatever its scale is at that moment.
    static bool beats(const tessera::FlatButton* button) {
        return button->getActionByTag(tessera::FlatButton::kBeatTag) != nullptr;
    }
    // Collects the arguments of one method's calls in the order they were made. The size gives the
    // number of calls, and comparing the whole array also checks their order.
    static json callsOf(const json& calls, const std::string& method) {
        json found = json::array();
        for (const json& call : calls) {
            if (call["method"] == method) {
                found.push_back(call["args"]);
            }
        }
        return found;
    }
};

// Builds the XML files without a shop, so a missing id or a wrong node type is reported by name
// here and not as a null pointer inside the dialog.
TEST_F(ShopDialogTest, TheLayoutsHoldEveryNodeTheShopLooksUp) {
    const json skin = SkinManager::shared()->getActiveSkin()->getConfig();
    // The node has no parent, so the RefPtr is what keeps it alive during the checks.
    engine::RefPtr<engine::Node> page(tessera::makeNodeWithXml(nullptr, "layout/shop/shop_dialog.xml", skin));
    ASSERT_NE(page, nullptr);
    EXPECT_NE(tessera::findChildById<tessera::FlatButton>(page.get(), "btn_back"), nullptr);
    EXPECT_NE(tessera::findChildById<ShopCoinHud>(page.get(), "coinHud"), nullptr);
    EXPECT_EQ(page->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(page->getContentSize(), engine::Director::shared()->getVisibleSize());

    engine::RefPtr<engine::Node> footer(tessera::makeNodeWithXml(nullptr, "layout/shop/shop_footer.xml", skin));
    // List entries are widgets, so the footer's root must be one, and it needs a size above zero
    // to take up room in the list.
    auto* widget = dynamic_cast<engine::ui::Widget*>(footer.get());
    ASSERT_NE(widget, nullptr);
    EXPECT_GT(widget->getContentSize().width, 0);
    EXPECT_GT(widget->getContentSize().height, 0);
    for (const char* id : {"btn_term", "btn_privacy"}) {
        SCOPED_TRACE(id);
        EXPECT_NE(tessera::findChildById<tessera::FlatButton>(footer.get(), id), nullptr);
    }

    // The free item's layout is filled from the skin values plus an amount, which is added to a
    // copy so that the skin itself stays unchanged.
    json values = skin;
    values["amount"] = "50";
    engine::RefPtr<engine::Node> item(tessera::makeNodeWithXml(nullptr, "layout/shop/shop_free_item.xml", values));
    ASSERT_NE(item, nullptr);
    EXPECT_NE(tessera::findChildById<tessera::FlatButton>(item.get(), "btn_buy"), nullptr);
    EXPECT_NE(tessera::findChildById<engine::Scale9Sprite>(item.get(), "limit"), nullptr);
    EXPECT_NE(tessera::findChildById<engine::Label>(item.get(), "limit_label"), nullptr);
}

TEST_F(ShopDialogTest, TheListHoldsTheFreeItemAndTheFooterUnderTheTopBar) {
    ShopDialog* shop = open();
    ASSERT_NE(shop, nullptr);
    engine::ui::ListView* list = shop->getListView();
    ASSERT_NE(list, nullptr);
    // The list stands on the screen's bottom edge and ends 136 below the top of the safe area:
    // with a safe top of 1280 it is 1144 high.
    EXPECT_EQ(list->getContentSize(), engine::Size(676, tessera::getSafeAreaRect().getMaxY() - 136));
    EXPECT_EQ(list->getGravity(), engine::ui::ListView::Gravity::CENTER_VERTICAL);
    EXPECT_EQ(list->getItemsMargin(), 20);
    EXPECT_EQ(list->getAnchorPoint(), engine::Vec2(0.5f, 0));
    EXPECT_EQ(list->getPosition(), engine::Vec2(engine::Director::shared()->getVisibleSize().width / 2, 0));
    ASSERT_EQ(list->getItems().size(), 2u);
    ShopFreeItem* item = freeItem(shop);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), item->getContent()->getContentSize());
    EXPECT_NE(tessera::findChildById<tessera::FlatButton>(list->getItem(1), "btn_term"), nullptr);

    const auto* badge = tessera::findChildById<engine::Scale9Sprite>(item, "limit");
    const auto* badgeLabel = tessera::findChildById<engine::Label>(item, "limit_label");
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(badgeLabel, nullptr);
    // The badge follows the label's width as drawn, scale included, plus 30 in all: a label 100
    // wide at scale 0.5 needs a badge of 80.
    EXPECT_FLOAT_EQ(badge->getContentSize().width, badgeLabel->getContentSize().width * badgeLabel->getScaleX() + 30);
}

TEST_F(ShopDialogTest, EveryOpeningIsCurrentReportsAndHidesAShowingBannerUntilItCloses) {
    struct Case {
        const char* name;
        bool banner;
    };
    // The banner case runs twice to show that a full open and close leaves nothing behind that
    // would change the next one.
    const Case kCases[] = {{"without a banner", false}, {"over a showing banner", true}, {"again", true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.banner) {
            AdManager::shared()->showBanner();
        }
        // Lets the banner's own show call go through, so that the drain after it removes it and
        // only calls caused by the shop are counted.
        frames(2);
        (void)JavaSide::takeCalls();
        ShopDialog* shop = open();
        ASSERT_NE(shop, nullptr);
        harness.step();
        EXPECT_EQ(ShopDialog::getCurrent(), shop);
        json calls = JavaSide::takeCalls();
        EXPECT_EQ(callsOf(calls, "hideBannerAd").size(), c.banner ? 1u : 0u) << calls.dump();
        // The whole event list is compared, so a second report or an additional event fails as
        // well.
        EXPECT_EQ(JavaSide::eventsIn(calls), json::array({json::array({"Shop_show"})}));

        harness.pressBack();
        harness.step();
        EXPECT_TRUE(childrenOf<ShopDialog>(scene.get()).empty()) << "the back key closes it at once";
        EXPECT_EQ(ShopDialog::getCurrent(), nullptr);
        calls = JavaSide::takeCalls();
        // The banner comes back only if it was showing when the shop opened; without one, closing
        // must not bring one up.
        EXPECT_EQ(callsOf(calls, "showBannerAd").size(), c.banner ? 1u : 0u) << calls.dump();
        EXPECT_EQ(AdManager::shared()->isBannerShowing(), c.banner);
        AdManager::shared()->hideBanner();
    }
}

// With two shops open the later one is current. Closing the first must not clear a pointer that
// already belongs to the second; clearing it regardless would lose the shop still on screen.
TEST_F(ShopDialogTest, ALeavingShopClearsTheCurrentOneOnlyWhenItIsThatShop) {
    ShopDialog* first = open();
    ShopDialog* second = open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ShopDialog::getCurrent(), second);
    first->dismiss();
    harness.step();
    EXPECT_EQ(ShopDialog::getCurrent(), second);
    second->dismiss();
    harness.step();
    EXPECT_EQ(ShopDialog::getCurrent(), nullptr);
}

TEST_F(ShopDialogTest, TheBackButtonCloses) {
    ShopDialog* shop = open();
    ASSERT_NE(shop, nullptr);
    harness.step();
    harness.tapNode(tessera::findChildById<tessera::FlatButton>(shop, "btn_back"));
    harness.step();
    EXPECT_TRUE(childrenOf<ShopDialog>(scene.get()).empty());
}

TEST_F(ShopDialogTest, TheFreeButtonBeatsWhileCoinsAreShortAndAVideoBrings50) {
    (void)CoinManager::shared()->use(kCoins, 20); // 30 coins
    ShopDialog* shop = open();
    ASSERT_NE(shop, nullptr);
    tessera::FlatButton* buy = buyButton(shop);
    ASSERT_NE(buy, nullptr);
    // 0.75 s and then another 0.1 s put the two checks on either side of the 0.8 s delay.
    harness.advance(0.75f);
    EXPECT_FALSE(beats(buy)) << "not before 0.8 s";
    harness.advance(0.1f);
    EXPECT_TRUE(beats(buy));

    harness.tapNode(buy);
    // The reward takes some frames to arrive, so up to ten are stepped, stopping once the 30 coins
    // have become 80. If they never do, the check below reports the balance.
    for (int i = 0; i < 10 && CoinManager::shared()->getCount(kCoins) < 80; ++i) {
        frames(1);
    }
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 80) << "video 13 pays 50";
    EXPECT_EQ(childrenOf<CoinAnimation>(scene.get()).size(), 1u) << "through the burst";
    EXPECT_EQ(CoinHud::findCurrent(), tessera::findChildById<ShopCoinHud>(shop, "coinHud"))
        << "the coins fly to the shop's counter";
    EXPECT_FALSE(beats(buy));
    // The beat changes the scale, so stopping it is not enough: the button also has to be back at
    // 1 and not stuck in the middle of a beat.
    harness.advance(0.3f);
    EXPECT_FLOAT_EQ(buy->getScale(), 1.0f);
    EXPECT_FALSE(beats(buy));

    // 80 minus 31 leaves 49, which is short again. The beat must start within this call, without
    // the delay that applies on opening.
    ASSERT_TRUE(CoinManager::shared()->use(kCoins, 31)); // down to 49
    EXPECT_TRUE(beats(buy)) << "at once";
}

TEST_F(ShopDialogTest, TheFootersLinksOpenTheTermsAndThePrivacyPolicy) {
    ShopDialog* shop = open();
    ASSERT_NE(shop, nullptr);
    harness.step();
    (void)JavaSide::takeCalls();
    engine::ui::Widget* footer = shop->getListView()->getItem(1);
    harness.tapNode(tessera::findChildById<tessera::FlatButton>(footer, "btn_term"));
    harness.advance(0.6f);
    harness.tapNode(tessera::findChildById<tessera::FlatButton>(footer, "btn_privacy"));
    // Exactly one link per tap, in the order of the taps; other recorded calls are filtered out by
    // callsOf.
    EXPECT_EQ(callsOf(JavaSide::takeCalls(), "openLink"),
              json::array({json::array({tessera::kTermsUrl}), json::array({tessera::kPrivacyUrl})}));
}

} // namespace
