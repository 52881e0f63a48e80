/*
 * Checks how a coin counter follows the store: a change arrives with a delay, and once that is
 * over the shown number moves one step a frame to the new count. The harness's frames drive both
 * the wait and the roll, so a test changes the store first and then steps time. The other tests
 * cover the sizes and labels of the variants, the lookup of the counter on the visible scene, and
 * the spark and the tap that opens the shop.
 */
#include "CoinScreenFixture.h"

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionScene.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include "economy/ShopDialog.h"

#include <functional>
#include <memory>

namespace {

using economytest::CoinScreenTest;
using economytest::ListenerSpy;
using engine::testing::Harness;

/// Sets the store's coins without telling anyone that shows them (no counter is on stage yet).
void setCoins(int n) {
    // Spends whatever is there and then adds n, so the result is exactly n whatever the case
    // before left. Call it before making the counter, which takes its first number from the store.
    CoinManager* store = CoinManager::shared();
    (void)store->use(kCoins, store->getCount(kCoins));
    store->add(kCoins, n, 0);
}

// The steps in the table are the difference divided by 25, rounded up: 480 more gives 19.2, so 20
// a frame for 24 frames, and 47 spent gives -1.88, so -1 a frame for 47 frames.
TEST_F(CoinScreenTest, ACounterRollsToEachNewCountOneStepAFrameAfterTheChangesDelay) {
    struct Case {
        const char* name;
        int shown;
        int count;
        int step;
        // Counts the last frame too, even where it moves by less than a full step.
        int frames;
    };
    const Case kCases[] = {
        {"ten more", 50, 60, 1, 10},    {"480 more", 50, 530, 20, 24},
        {"100 spent", 150, 50, -4, 25}, {"49 more stops at the count", 50, 99, 2, 25},
        {"47 spent", 100, 53, -1, 47},
    };
    constexpr float kDelay = 0.74f;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh scene takes the previous case's counter off stage before the store is set again.
        harness.runScene(engine::Scene::create());
        setCoins(c.shown);
        GameCoinHud* counter = addCounter(engine::Director::shared()->getRunningScene());
        ASSERT_NE(counter, nullptr);
        ASSERT_EQ(counter->getShownCoin(), c.shown);

        CoinManager::shared()->add(kCoins, c.count - c.shown, kDelay);
        float elapsed = 0;
        float firstAt = -1;
        std::vector<int> rolled;
        // The limit of 200 frames ends the loop if the roll gets stuck or misses the count, and
        // leaves it to the checks below to report.
        for (int frame = 0; frame < 200 && counter->getShownCoin() != c.count; ++frame) {
            harness.step();
            elapsed += Harness::kFrame;
            // Records changes only, so the frames spent waiting do not count. Before the first
            // change there is nothing in the list, and the starting number is compared instead.
            if (counter->getShownCoin() != (rolled.empty() ? c.shown : rolled.back())) {
                firstAt = firstAt < 0 ? elapsed : firstAt;
                rolled.push_back(counter->getShownCoin());
            }
        }
        ASSERT_EQ(static_cast<int>(rolled.size()), c.frames) << "one step per frame";
        // The small tolerance allows for rounding in the sum of many frame times.
        EXPECT_GE(firstAt, kDelay - 1e-4f) << "never before the delay";
        EXPECT_LT(firstAt, kDelay + 2 * Harness::kFrame) << "the roll starts as the delay ends";
        int previous = c.shown;
        // Leaves out the last step, which may be shorter: from 50 to 99 by 2, 24 steps reach 98
        // and the last adds 1.
        for (size_t i = 0; i + 1 < rolled.size(); ++i) {
            EXPECT_EQ(rolled[i] - previous, c.step) << "frame " << i;
            previous = rolled[i];
        }
        EXPECT_EQ(rolled.back(), c.count) << "the last frame lands on the count";
        harness.step(Harness::kFrame, 3);
        EXPECT_EQ(counter->getShownCoin(), c.count);
        // The roll must also take itself off the scheduler, not just stand still at the count.
        EXPECT_FALSE(counter->isScheduled(CoinHud::kRollKey));
    }
}

// The first update would be due at 0.74 s. The second change comes at 0.5 s and is due at 1.0 s,
// so the counter still shows 50 at 0.95 s and is rolling at 1.05 s. It then goes straight to 70,
// the sum of both changes.
TEST_F(CoinScreenTest, ASecondChangeInsideTheDelayReplacesTheFirstAndOnlyItsDelayCounts) {
    GameCoinHud* counter = addCounter(scene.get());
    ASSERT_NE(counter, nullptr);
    CoinManager* store = CoinManager::shared();
    store->add(kCoins, 10, 0.74f);
    harness.advance(0.5f);
    store->add(kCoins, 10, 0.5f);
    harness.advance(0.45f);
    EXPECT_EQ(counter->getShownCoin(), 50) << "the first update was cancelled; the second one waits 0.5 s";
    harness.advance(0.1f);
    EXPECT_GT(counter->getShownCoin(), 50);
    harness.advance(0.5f);
    EXPECT_EQ(counter->getShownCoin(), 70);
}

TEST_F(CoinScreenTest, OnlyACounterOnStageFollowsTheStore) {
    // The reference keeps the counter alive once it has been removed from its parent, so its
    // number can still be read.
    engine::RefPtr<GameCoinHud> counter(addCounter(scene.get()));
    ASSERT_NE(counter, nullptr);
    CoinManager::shared()->add(kCoins, 5, 0.2f);
    // Taken off stage with its update pending: neither the update nor later changes reach it.
    counter->removeFromParentAndCleanup(true);
    CoinManager::shared()->add(kCoins, 5, 0);
    // Well past the 0.2 s of the pending update. The store has 60 coins by now, while the counter
    // off stage keeps its 50.
    harness.advance(1.0f);
    EXPECT_EQ(counter->getShownCoin(), 50);
}

TEST_F(CoinScreenTest, EachVariantFitsItsNumberToItsOwnWidth) {
    struct Case {
        const char* name;
        std::function<CoinHud*()> make;
        engine::Size size;
        const char* icon;
        const char* background;
        // Zero for the plain counter, whose label is therefore scaled to nothing.
        float maxWidth;
        bool touch;
    };
    const Case kCases[] = {
        {"plain", [] { return tessera::create<CoinHud>(); }, {0, 0}, nullptr, nullptr, 0, true},
        {"game",
         [] { return tessera::create<GameCoinHud>(); },
         {160, 80},
         "hud/icon_coin_p_nor.png",
         nullptr,
         84,
         true},
        {"home",
         [] { return tessera::create<HomeCoinHud>(); },
         {162, 87},
         "hud/icon_coin_p_nor.png",
         "common/btn_coin_nor.png",
         78,
         true},
        {"shop",
         [] { return tessera::create<ShopCoinHud>(); },
         {162, 87},
         "hud/icon_coin_nor.png",
         "common/btn_coin_nor.png",
         78,
         false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CoinHud* counter = c.make();
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->getName(), "coinHud");
        EXPECT_EQ(counter->getContentSize(), c.size);
        EXPECT_EQ(counter->getMaxLabelWidth(), c.maxWidth);
        EXPECT_EQ(counter->isTouchEnabled(), c.touch);
        if (c.icon != nullptr) {
            EXPECT_TRUE(classictest::shows(counter->getIcon(), c.icon));
        } else {
            EXPECT_EQ(counter->getIcon(), nullptr);
        }
        EXPECT_EQ(counter->getBackground() != nullptr, c.background != nullptr);
        engine::Label* label = counter->getLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "50");

        // Seven digits are wider than any maximum in the table, so the label has to shrink to fit.
        counter->setCoin(1234567);
        const float shownWidth = label->getContentSize().width * label->getScaleX();
        EXPECT_NEAR(shownWidth, c.maxWidth, 0.01f) << "seven digits are scaled to the maximum";
        // The scale is worked out anew for each number: after the long count a short one must
        // return to full size.
        counter->setCoin(7);
        EXPECT_FLOAT_EQ(label->getScaleX(), c.maxWidth > 0 ? 1.0f : 0.0f)
            << "a short count keeps its size; the plain counter's is scaled to nothing";
    }
}

TEST_F(CoinScreenTest, TheCurrentCounterIsTheOneOfTheSceneThePlayerSees) {
    EXPECT_EQ(CoinHud::findCurrent(), nullptr);
    GameCoinHud* first = addCounter(scene.get());
    EXPECT_EQ(CoinHud::findCurrent(), first);

    engine::Scene* next = engine::Scene::create();
    HomeCoinHud* incoming = addCounter<HomeCoinHud>(next);
    engine::TransitionScene* transition = engine::TransitionScene::create(1.0f, next);
    ASSERT_NE(transition, nullptr);
    // While a transition runs, the running scene is the transition itself, so the lookup has to go
    // through it to the scene coming in.
    engine::Director::shared()->replaceScene(transition);
    harness.step();
    ASSERT_EQ(engine::Director::shared()->getRunningScene(), transition);
    EXPECT_EQ(CoinHud::findCurrent(), incoming) << "during a transition: the incoming scene's";
    // Ends the transition at once instead of waiting out its second; the frames after it let the
    // director put the new scene on stage.
    transition->finish();
    harness.step(Harness::kFrame, 2);
    EXPECT_EQ(CoinHud::findCurrent(), incoming);
}

TEST_F(CoinScreenTest, RaisingASparkAndAClick) {
    GameCoinHud* counter = addCounter(scene.get());
    ASSERT_NE(counter, nullptr);
    counter->setOnTop(true);
    EXPECT_EQ(counter->getGlobalZOrder(), 10);
    EXPECT_EQ(counter->getLabel()->getGlobalZOrder(), 10);
    EXPECT_EQ(counter->getIcon()->getGlobalZOrder(), 10);
    counter->setOnTop(false);
    EXPECT_EQ(counter->getLabel()->getGlobalZOrder(), 0);

    counter->showSpark();
    const auto sparks = childrenOf<engine::ParticleSystem>(counter);
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(sparks[0]->getGlobalZOrder(), 20);
    // The middle of the counter, whose size is 160 by 80.
    EXPECT_EQ(sparks[0]->getPosition(), engine::Vec2(80, 40));
    // The spark comes with a bounce of the counter: down to 0.8 at 0.1 s and back at full size by
    // 0.35 s.
    harness.advance(0.1f);
    EXPECT_NEAR(counter->getScale(), 0.8f, 0.01f);
    harness.advance(0.25f);
    EXPECT_FLOAT_EQ(counter->getScale(), 1.0f);

    // A tap opens the shop; a second tap while it is shown opens none.
    harness.tapNode(counter);
    harness.advance(0.6f);
    ASSERT_EQ(childrenOf<ShopDialog>(scene.get()).size(), 1u);
    EXPECT_EQ(ShopDialog::getCurrent(), childrenOf<ShopDialog>(scene.get())[0]);
    ShopDialog* shop = ShopDialog::getCurrent();
    shop->setVisible(false); // uncovers the counter for the second tap
    // A hidden shop is still a child of the scene and counts as open, so this tap must add
    // nothing.
    harness.tapNode(counter);
    harness.step();
    EXPECT_EQ(childrenOf<ShopDialog>(scene.get()).size(), 1u);
    shop->dismiss();
    harness.step();
    EXPECT_EQ(ShopDialog::getCurrent(), nullptr);
    harness.tapNode(counter);
    harness.step();
    EXPECT_EQ(childrenOf<ShopDialog>(scene.get()).size(), 1u) << "with the shop gone, a tap opens one again";
}

} // namespace
