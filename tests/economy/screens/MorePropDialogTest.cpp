/*
 * Checks the offer that sells three more of a game item for 150 coins or gives one for a watched
 * video. Each opening resets the shared CoinManager to an exact coin balance, so a case can sit
 * right at the price or one coin below it. From there a test either taps a button or plays a video
 * through AdManager, then compares the store, the analytics events and the dialogs left in the
 * scene. Ad results arrive through the Java side, which is why those tests run frames() and not
 * just harness.advance.
 */
#include "economy/MorePropDialog.h"

#include "EconomyAdScreenFixture.h"

#include "engine/testing/LogCapture.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include "bridge/AdManager.h"
#include "economy/ShopDialog.h"

namespace {

using economytest::EconomyAdScreenTest;
using economytest::ListenerSpy;
using nlohmann::json;
using testing_jni::JavaSide;

// Adds to the ad fixture an opening with a chosen balance and a clean-up that lets one test run
// several cases in the same scene.
class MorePropDialogTest : public EconomyAdScreenTest {
protected:
    // Opens the offer for an item with exactly the given number of coins and lets 0.4 s of its
    // opening pass. Timings in the tests have to count that 0.4 s.
    MorePropDialog* open(VirtualItemType item, int coins) {
        CoinManager* store = CoinManager::shared();
        // Clearing leaves the starting coins in the store, so they are spent before the wanted
        // amount is added. Without that, a case for 149 coins could afford the offer.
        store->clearData();
        (void)store->use(kCoins, store->getCount(kCoins));
        store->add(kCoins, coins, 0);
        (void)JavaSide::takeCalls();
        // Recorded calls were dropped just before this, so the offer's own show event is still
        // there for a test to read.
        MorePropDialog* offer = tessera::create<MorePropDialog>(item);
        EXPECT_NE(offer, nullptr);
        if (offer != nullptr) {
            scene->addChild(offer, tessera::kDialogZOrder);
        }
        harness.advance(0.4f);
        return offer;
    }
    // Gives null when the id is missing or belongs to a node that is not a FlatButton.
    static tessera::FlatButton* button(const MorePropDialog* offer, const char* id) {
        return tessera::findChildById<tessera::FlatButton>(offer, id);
    }
    void closeAll() {
        // Walks a copy of the child list, because removeFromParent changes the scene's own list
        // during the loop.
        for (engine::Node* child :
             std::vector<engine::Node*>(scene->getChildren().begin(), scene->getChildren().end())) {
            if (dynamic_cast<tessera::DialogBase*>(child) != nullptr) {
                child->removeFromParent();
            }
        }
        harness.step();
    }
};

TEST_F(MorePropDialogTest, TheLayoutHoldsEveryNodeTheOfferLooksUp) {
    json values = SkinManager::shared()->getActiveSkin()->getConfig();
    // The offer's three values are laid over the skin's configuration. The checks below find the
    // icon and the price again in the built nodes, which shows that the layout really uses them.
    values.update({{"price", "150"}, {"title", "MORE ROTATES"}, {"icon", "prop/icon_rotate.png"}});
    engine::RefPtr<engine::Node> root(tessera::makeNodeWithXml(nullptr, "layout/game/more_prop_dialog.xml", values));
    ASSERT_NE(root, nullptr);
    for (const char* id : {"btn_close", "btn_ad", "btn_buy"}) {
        SCOPED_TRACE(id);
        EXPECT_NE(tessera::findChildById<tessera::FlatButton>(root.get(), id), nullptr);
    }
    for (const char* id : {"icon_1", "icon_2"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(classictest::shows(tessera::findChildById<engine::Sprite>(root.get(), id), "prop/icon_rotate.png"));
    }
    EXPECT_EQ(tessera::findChildById<tessera::FlatButton>(root.get(), "btn_buy")->getLabel()->getString(), "150");
}

// The cases lie around the price: 200 leaves 50, 150 is just enough and leaves 0, and 149 buys
// nothing and brings up the shop.
TEST_F(MorePropDialogTest, BuyingSpends150ForThreeOrOpensTheShopWithoutThem) {
    struct Case {
        const char* name;
        VirtualItemType item;
        int coins;
        int coinsAfter;
        int itemsAdded;
        std::vector<std::string> events;
    };
    const Case kCases[] = {
        {"rotates for 200", kRotate, 200, 50, 3, {"Ad_add_rotate_show", "Coin_use", "Prop_rotate_get_coin"}},
        {"rotates for 149", kRotate, 149, 149, 0, {"Ad_add_rotate_show", "Shop_show"}},
        {"hints for 150", kBrickHint, 150, 0, 3, {"Ad_add_brick_hint_show", "Coin_use", "Prop_hint_get_coin"}},
        {"hints for 149", kBrickHint, 149, 149, 0, {"Ad_add_brick_hint_show", "Shop_show"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        (void)JavaSide::takeCalls();
        MorePropDialog* offer = open(c.item, c.coins);
        ASSERT_NE(offer, nullptr);
        // Read after open, since open clears the store and would make an earlier count stale.
        const int before = CoinManager::shared()->getCount(c.item);
        // Created after the opening, so it hears nothing of the coins that open moved around.
        ListenerSpy spy;
        harness.tapNode(button(offer, "btn_buy"));
        harness.step();
        EXPECT_EQ(CoinManager::shared()->getCount(kCoins), c.coinsAfter);
        EXPECT_EQ(CoinManager::shared()->getCount(c.item), before + c.itemsAdded);
        // Covers everything since the offer was created, so each expected list begins with the
        // show event.
        const json events = JavaSide::takeEvents();
        std::vector<std::string> names;
        for (const json& e : events) {
            names.push_back(e.at(0).get<std::string>());
            if (e.at(0) == "Coin_use") {
                EXPECT_EQ(e.at(1), json({{"count", 150}}));
            }
        }
        EXPECT_EQ(names, c.events);
        if (c.itemsAdded > 0) {
            EXPECT_NE(std::find(spy.heard.begin(), spy.heard.end(), std::make_pair(c.item, 1.2f)), spy.heard.end());
            harness.advance(0.5f);
            EXPECT_TRUE(childrenOf<MorePropDialog>(scene.get()).empty()) << "closed";
        } else {
            ASSERT_EQ(childrenOf<ShopDialog>(scene.get()).size(), 1u);
            EXPECT_EQ(childrenOf<MorePropDialog>(scene.get()).size(), 1u) << "the offer stays below";
            const auto& children = scene->getChildren();
            // An earlier place in the child list means drawn below, so the offer must come before
            // the shop.
            EXPECT_LT(std::find(children.begin(), children.end(), offer),
                      std::find(children.begin(), children.end(), ShopDialog::getCurrent()))
                << "the shop is above";
        }
        closeAll();
    }
}

// The item paid depends on the video and not on the offer: video 16 pays a hint even while the
// rotate offer is open, and that offer closes all the same. That is why paid is a column of its
// own.
TEST_F(MorePropDialogTest, ACompletedVideoOfEitherUnitClosesTheOffer) {
    struct Case {
        const char* name;
        VirtualItemType item;
        kAdUnit unit;
        VirtualItemType paid;
    };
    const Case kCases[] = {
        {"rotate offer, video 12", kRotate, 12, kRotate},
        {"rotate offer, video 16", kRotate, 16, kBrickHint},
        {"hint offer, video 16", kBrickHint, 16, kBrickHint},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MorePropDialog* offer = open(c.item, 0);
        ASSERT_NE(offer, nullptr);
        const int before = CoinManager::shared()->getCount(c.paid);
        // Played through the manager and not the offer's button, so that a unit other than the
        // offer's own can be tried.
        AdManager::shared()->show(c.unit);
        frames(10);
        EXPECT_EQ(CoinManager::shared()->getCount(c.paid), before + 1) << "one, paid by the ad manager";
        harness.advance(0.5f);
        EXPECT_TRUE(childrenOf<MorePropDialog>(scene.get()).empty());
        closeAll();
    }
}

// Two things must leave the offer open: its own video ending early, and a reward for unit 13,
// which is handed to it directly.
TEST_F(MorePropDialogTest, AnUnfinishedVideoOrAnotherUnitLeavesItOpen) {
    JavaSide::set("adOutcomes", {{"rewarded", "closed_early"}});
    MorePropDialog* offer = open(kRotate, 0);
    ASSERT_NE(offer, nullptr);
    const int rotates = CoinManager::shared()->getCount(kRotate);
    harness.tapNode(button(offer, "btn_ad"));
    frames(10);
    offer->onRewardReceived(13);
    harness.advance(0.5f);
    EXPECT_EQ(childrenOf<MorePropDialog>(scene.get()).size(), 1u);
    EXPECT_EQ(CoinManager::shared()->getCount(kRotate), rotates);
    const json shows = JavaSide::takeCalls();
    bool asked12 = false;
    // Other recorded calls may surround the request, so one showAd with 12 as its first argument
    // is enough.
    for (const json& call : shows) {
        asked12 = asked12 || (call["method"] == "showAd" && call["args"].at(0) == 12);
    }
    EXPECT_TRUE(asked12) << "the ad button asks for the offer's unit";
}

TEST_F(MorePropDialogTest, TheAdButtonBeatsAndFlashesFromOneSecond) {
    MorePropDialog* offer = open(kRotate, 0);
    ASSERT_NE(offer, nullptr);
    tessera::FlatButton* ad = button(offer, "btn_ad");
    harness.advance(0.55f); // 0.95 s after opening
    EXPECT_EQ(ad->getActionByTag(tessera::FlatButton::kBeatTag), nullptr);
    // Now 1.05 s after opening, so the two checks enclose the one second mark.
    harness.advance(0.1f);
    EXPECT_NE(ad->getActionByTag(tessera::FlatButton::kBeatTag), nullptr);
    EXPECT_NE(ad->getChildByName("flashlight"), nullptr);
}

TEST_F(MorePropDialogTest, AnItemWithoutAnOfferMakesNoDialog) {
    for (VirtualItemType item : {kCoins, kRewardKey, kExchange, kPiggyBank}) {
        SCOPED_TRACE(static_cast<int>(item));
        // A fresh capture for each item, so a message logged for one cannot satisfy the check for
        // the next.
        engine::testing::LogCapture log;
        EXPECT_EQ(tessera::create<MorePropDialog>(item), nullptr);
        EXPECT_TRUE(log.contains("no offer"));
    }
}

} // namespace
