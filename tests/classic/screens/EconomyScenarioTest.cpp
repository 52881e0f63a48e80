// Where the coins come from and go, as a player meets it on the classic scene: a cleared coin cell fills the
// piggy bank, the bank is broken open doubled after a video, the shop's free coins, a reward link redeemed
// at the game's server (on loopback), and the rotates offer bought with coins. Touches on nodes found by id,
// the Java side scripted, the clock stepped by hand.
#include "GameSceneFixture.h"
#include "tests/support/Relaunch.h"

#include "engine/jni/JniHelper.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/MainThreadWait.h"
#include "engine/text/Label.h"

#include "framework/widgets/FlatButton.h"

#include "bridge/IntentDispatcher.h"
#include "classic/Drawer.h"
#include "economy/CoinHud.h"
#include "economy/MorePropDialog.h"
#include "economy/PiggyBank.h"
#include "economy/PiggyBankDialog.h"
#include "economy/ShopDialog.h"
#include "shell/BaseUrl.h"
#include "shell/ConfirmDialog.h"
#include "shell/GiftPopup.h"

namespace {

using classictest::GameSceneTest;
using engine::testing::LoopbackReply;
using nlohmann::json;
using testing_jni::JavaSide;

class EconomyScenarioTest : public GameSceneTest {
protected:
    void SetUp() override {
        m_oldBase = kBaseUrl;
        kBaseUrl = server.url("/api/");
        GameSceneTest::SetUp();
        for (const char* sheet : {"res/shop.plist", "res/tangram.plist"}) {
            ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) << sheet;
        }
        JavaSide::set("adsReady", true);
        JavaSide::set("adSdkInited", true);
        JavaSide::set("adOutcomes", {{"rewarded", "completed"}, {"interstitial", "shown"}});
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        // The later tests of the binary expect the Java side without ads.
        for (const char* key : {"adsReady", "adSdkInited", "adOutcomes"}) {
            testing_jni::JavaSide::set(key, nullptr);
        }
        kBaseUrl = m_oldBase;
        // A new player's coins again: later fixtures of this binary take the store as they find it.
        CoinManager::shared()->clearData();
    }

    /// Engine frames with the Java side's hand-over after each, as the desktop runner does.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            harness.step();
            JavaSide::runFrame();
        }
    }
    /// Frames until `done` (at most 3 s of them).
    bool framesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 180 && !done(); ++i) {
            frames(1);
        }
        return done();
    }
    void tap(const engine::Node* root, const std::string& id) {
        const auto* target = tessera::findChildById<engine::Node>(root, id);
        ASSERT_NE(target, nullptr) << id;
        harness.tapNode(target);
        harness.step();
    }
    template <typename T> T* over(const engine::Node* game) {
        for (engine::Node* child : game->getChildren()) {
            if (auto* dialog = dynamic_cast<T*>(child)) {
                return dialog;
            }
        }
        return nullptr;
    }
    /// Drags the tray's piece of slot until its anchor lies over cell, then lets go.
    void place(GameScene* game, int slot, IVec2 cell) {
        engine::Vec2 finger = game->drawer->getShapeWorldPosition(slot);
        harness.touchDown(finger);
        harness.advance(0.5f);
        ASSERT_NE(game->selectedShape, nullptr);
        const engine::Vec2 offset = game->selectedShape->getShapeAnchorPos() - finger;
        const engine::Vec2 from = finger;
        const engine::Vec2 target = game->metrics.getCellCenter(cell) - offset;
        for (int i = 1; i <= 4; ++i) {
            finger = from + (target - from) * (static_cast<float>(i) / 4.0f);
            harness.touchMove(finger);
            harness.step();
        }
        harness.touchUp(finger);
    }

    engine::testing::LoopbackServer server;

private:
    std::string m_oldBase;
};

TEST_F(EconomyScenarioTest, TheBankTheShopARewardLinkAndTheRotatesOffer) {
    // A player's run from its start: offers and red dots are shown once per run.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    CoinManager* store = CoinManager::shared();
    (void)store->use(kRotate, store->getCount(kRotate));
    store->depositCoin(99, 0);
    ASSERT_EQ(store->getCount(kCoins), 50);

    // The saved game: the bottom row full but for its last cell, a coin cell at its start; a single block first.
    std::vector<bool> fid(100, false);
    std::vector<int> dec(100, 0);
    for (int x = 0; x < 9; ++x) {
        fid[static_cast<size_t>(x)] = true;
        dec[static_cast<size_t>(x)] = 1;
    }
    dec[0] = 100;
    json saved = StateManager::shared()->getSavedDataJson();
    saved["fid"] = fid;
    saved["dec"] = dec;
    saved["csc"] = 10;
    saved["shd"] = json::array({{{"pos", 0}, {"dec", 1}, {"spe", 0}, {"raw", "1"}},
                                {{"pos", 1}, {"dec", 1}, {"spe", 0}, {"raw", "11"}},
                                {{"pos", 2}, {"dec", 1}, {"spe", 0}, {"raw", "1,1"}}});
    StateManager::shared()->setSavedData(saved);
    StateManager::shared()->saveData();
    settle();
    StateManager::shared()->loadData();
    GameScene* game = enter();
    ASSERT_NE(game, nullptr);
    harness.advance(0.5f);
    PiggyBank* bank = PiggyBank::findCurrent();
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(bank->getCountLabel()->getString(), "99/100");
    (void)JavaSide::takeCalls();

    // The coin cell is cleared: its coin flies to the bank, which fills, jumps, then shakes.
    place(game, 0, {9, 0});
    ASSERT_TRUE(framesUntil([&] { return bank->getCountLabel()->getString() == "FULL"; }));
    EXPECT_EQ(store->getBankCoins(), 100);
    EXPECT_NE(bank->getChildByName("red_dot"), nullptr);
    harness.advance(0.2f);
    EXPECT_GT(bank->getIcon()->getPosition().y, bank->getContentSize().height / 2 + 5) << "the jump";
    harness.advance(0.9f);
    EXPECT_GT(bank->getIcon()->getNumberOfRunningActions(), 0u) << "then the shaking";
    json events = JavaSide::takeEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), json::array({"Piggy_bank_full"})), events.end());

    // Broken open after video 17: 200 coins fly to the counter, which rolls to them.
    tap(game, "piggy_bank");
    PiggyBankDialog* piggy = over<PiggyBankDialog>(game);
    ASSERT_NE(piggy, nullptr);
    EXPECT_EQ(bank->getChildByName("red_dot"), nullptr);
    harness.advance(0.5f);
    tap(piggy, "btn_ad");
    ASSERT_TRUE(framesUntil([&] { return store->getCount(kCoins) == 250; }));
    EXPECT_EQ(store->getBankCoins(), 0);
    CoinHud* counter = CoinHud::findCurrent();
    ASSERT_NE(counter, nullptr);
    ASSERT_TRUE(framesUntil([&] { return counter->getShownCoin() == 250; }));
    EXPECT_EQ(over<PiggyBankDialog>(game), nullptr);
    EXPECT_EQ(bank->getCountLabel()->getString(), "0/100");

    // The shop from the counter: its free coins for video 13; back closes it.
    harness.advance(0.6f);
    tap(game, "coinHud");
    ShopDialog* shop = ShopDialog::getCurrent();
    ASSERT_NE(shop, nullptr);
    harness.advance(0.9f);
    tap(shop, "btn_buy");
    ASSERT_TRUE(framesUntil([&] { return store->getCount(kCoins) == 300; }));
    harness.pressBack();
    harness.step();
    EXPECT_EQ(ShopDialog::getCurrent(), nullptr);

    // A reward link from the Java side: the server's gift is claimed once; the same link again is refused.
    server.setReply("/api/bonus/consume/gift01",
                    LoopbackReply::make(200, R"({"status":0,"content":{"type":"COIN","count":200}})"));
    IntentDispatcher::processCachedUrl(); // the first game screen makes the dispatcher ready
    engine::JniHelper::callStaticVoidMethod("com/vexlo/maple/Maple", "openUrl",
                                            std::string("stesseraplindor://b/gift01"));
    ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return over<GiftPopup>(game) != nullptr; }));
    GiftPopup* gift = over<GiftPopup>(game);
    ASSERT_TRUE(server.waitForRequests(2)) << "the token is spent on the server too";
    harness.advance(0.5f);
    tap(gift, "btn_claim");
    EXPECT_EQ(store->getCount(kCoins), 500);
    harness.advance(1.0f);
    engine::JniHelper::callStaticVoidMethod("com/vexlo/maple/Maple", "openUrl",
                                            std::string("stesseraplindor://b/gift01"));
    frames(2);
    ConfirmDialog* refused = over<ConfirmDialog>(game);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(tessera::findChildById<engine::Label>(refused, "desc_label")->getString(),
              "You have already claimed the reward.");
    EXPECT_EQ(server.requests().size(), 2u) << "no request for a kept token";
    refused->removeFromParent();

    // Out of rotates, the rotate button offers three for 150 coins.
    tap(game, "btn_rotate");
    MorePropDialog* offer = over<MorePropDialog>(game);
    ASSERT_NE(offer, nullptr);
    harness.advance(0.4f);
    tap(offer, "btn_buy");
    EXPECT_EQ(store->getCount(kCoins), 350);
    EXPECT_EQ(store->getCount(kRotate), 3);
    harness.advance(1.5f);
    EXPECT_EQ(over<MorePropDialog>(game), nullptr);
    EXPECT_EQ(game->rotateCountLabel->getString(), "3") << "the rotate button counts them";
}

} // namespace
