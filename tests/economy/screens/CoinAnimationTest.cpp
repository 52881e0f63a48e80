/*
 * Plays the coin burst and the single gift coin frame by frame, checking both what the store holds
 * and what is drawn. A call to show() is expected to change CoinManager at once and to tell its
 * listeners a delay; the tests then move the harness clock past that delay to see the spark, the
 * rolling count and the end of the animation. The helpers find nodes by dynamic type and local z
 * order, so they depend on how an animation arranges its children. The fixture supplies the scene,
 * the store at 50 coins and the recorded audio, except in the last test, which needs a director
 * without a scene.
 */
#include "economy/CoinAnimation.h"

#include "CoinScreenFixture.h"

#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/util/DeviceHelpers.h"

#include "economy/GiftCoinAnimation.h"

#include <cmath>

namespace {

using economytest::CoinScreenTest;
using economytest::ListenerSpy;
using engine::testing::Harness;

// Searches direct children and returns the first match. Null is a valid answer: the burst test
// reads it as "the animation has ended".
CoinAnimation* burstIn(const engine::Node* scene) {
    for (engine::Node* child : scene->getChildren()) {
        if (auto* burst = dynamic_cast<CoinAnimation*>(child)) {
            return burst;
        }
    }
    return nullptr;
}

/// The ten coins: the animation's sprites that are not the amount badge.
std::vector<engine::Sprite*> coinsOf(const CoinAnimation* burst) {
    std::vector<engine::Sprite*> coins;
    for (engine::Node* child : burst->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        // The badge is a sprite too, so the cast alone would count eleven. Local z order 0 keeps
        // the coins and leaves out the badge, which stands at 1.
        if (sprite != nullptr && sprite->getLocalZOrder() == 0) {
            coins.push_back(sprite);
        }
    }
    return coins;
}

// Null when no child has local z order 1, which is what a burst shown without its amount must
// give.
engine::Sprite* badgeOf(const CoinAnimation* burst) {
    for (engine::Node* child : burst->getChildren()) {
        if (child->getLocalZOrder() == 1) {
            return dynamic_cast<engine::Sprite*>(child);
        }
    }
    return nullptr;
}

class CoinAnimationTest : public CoinScreenTest {
protected:
    // The burst test changes the design size, and the safe area depends on it. Both are put back
    // before the base class runs its closing scene, so that scene does not start on a 1700-high
    // screen.
    void TearDown() override {
        harness.director()->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::ShowAll);
        tessera::resetSafeAreaRect();
        CoinScreenTest::TearDown();
    }
};

// Each case has two halves: the state right after show(), before a frame has run, and then the
// timeline. The waits add up: 0.12 + 0.6 = 0.72 s is just short of the 0.74 s delay, 0.02 s and
// one frame pass it, and 1.2 s more pass the end at 1.94 s.
TEST_F(CoinAnimationTest, TheBurstGrantsFirstThenFliesToTheCounterRaisedAboveEverything) {
    struct Case {
        const char* name;
        bool counterOnScreen;
        bool showAmount;
        float visibleHeight;
    };
    const Case kCases[] = {
        {"to the game's counter, with the amount", true, true, 1334},
        {"to the game's counter", true, false, 1334},
        {"to a counter of its own", false, true, 1334},
        {"to a counter of its own on a tall screen", false, false, 1700},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The size is set first and the safe area reset after it, so that the new scene and the
        // expected counter position below both use this case's height.
        harness.director()->setDesignResolutionSize(750, c.visibleHeight, engine::ResolutionPolicy::ExactFit);
        tessera::resetSafeAreaRect();
        harness.runScene(engine::Scene::create());
        engine::Scene* running = engine::Director::shared()->getRunningScene();
        // The case before left 350 coins. Clearing brings back 50, and doing so before the spy
        // registers keeps its list to the burst's own change.
        CoinManager::shared()->clearData();
        GameCoinHud* own = c.counterOnScreen ? addCounter(running) : nullptr;
        ListenerSpy spy;
        int onDisk = -1;
        // Reads the file from inside the notification. After show() returns, the file would hold
        // 350 in either order; only a look at this moment proves that saving comes first. The -1
        // stays if the callback never runs or the entry is missing.
        spy.onHeard = [&] {
            onDisk = economytest::decipherCoinFile(engine::FileUtils::shared().getWritablePath() + "data")
                         .value("coins", -1);
        };
        audio->clear();

        CoinAnimation::show(300, c.showAmount);

        EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 350);
        EXPECT_EQ(onDisk, 350) << "saved before the listeners hear of it";
        ASSERT_EQ(spy.heard.size(), 1u);
        EXPECT_EQ(spy.heard[0].first, kCoins);
        // The delay handed to the listeners is the time until the coins land, so a counter holds
        // its old number while they fly.
        EXPECT_FLOAT_EQ(spy.heard[0].second, 0.74f);

        CoinAnimation* burst = burstIn(running);
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->getLocalZOrder(), 1000);
        CoinHud* counter = burst->getCounter();
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(burst->isCounterOwned(), !c.counterOnScreen);
        if (c.counterOnScreen) {
            EXPECT_EQ(counter, own);
        } else {
            // Compares exact types because a GameCoinHud is a CoinHud as well and would pass a
            // dynamic_cast.
            EXPECT_EQ(typeid(*counter), typeid(CoinHud)) << "the plain counter";
            EXPECT_EQ(counter->getParent(), running);
            const engine::Size visible = engine::Director::shared()->getVisibleSize();
            // The gap under the safe area's top depends on the screen: 76 at a height of 1334, 68
            // at 1700. The x is 750 - 190 = 560 in both.
            const float below = c.visibleHeight > 1500 ? 68.0f : 76.0f;
            EXPECT_EQ(counter->getPosition(),
                      engine::Vec2(visible.width - 190, tessera::getSafeAreaRect().getMaxY() - below));
            EXPECT_FALSE(counter->isTouchEnabled());
            EXPECT_EQ(counter->getOpacity(), 0);
        }
        EXPECT_FALSE(counter->isEnabled());
        EXPECT_EQ(counter->getGlobalZOrder(), 10);
        EXPECT_EQ(counter->getLabel()->getGlobalZOrder(), 10);

        const std::vector<engine::Sprite*> coins = coinsOf(burst);
        ASSERT_EQ(coins.size(), 10u);
        // The centre of the screen raised by 80: y is 747 at a height of 1334 and 930 at 1700. The
        // coins scatter around this point and the badge sits on it.
        const engine::Vec2 start(375, c.visibleHeight / 2 + 80);
        for (const engine::Sprite* coin : coins) {
            EXPECT_FALSE(coin->isVisible());
            EXPECT_EQ(coin->getScale(), 0.0f);
            // One above the raised counter's 10, so the coins pass over the counter as they
            // arrive.
            EXPECT_EQ(coin->getGlobalZOrder(), 11);
            const engine::Vec2 offset = coin->getPosition() - start;
            // Position and angle are random and this test sets no seed, so it checks ranges, not
            // values.
            EXPECT_TRUE(std::abs(offset.x) <= 200 && std::abs(offset.y) <= 100) << offset.x << ", " << offset.y;
            EXPECT_TRUE(coin->getRotation() >= 0 && coin->getRotation() <= 60);
        }
        engine::Sprite* badge = badgeOf(burst);
        EXPECT_EQ(badge != nullptr, c.showAmount);
        if (badge != nullptr) {
            EXPECT_EQ(badge->getPosition(), start);
            const auto labels = CoinScreenTest::childrenOf<engine::Label>(badge);
            ASSERT_EQ(labels.size(), 1u);
            EXPECT_EQ(labels[0]->getString(), "300");
            // The amount stands on its plate, not above it.
            EXPECT_GE(labels[0]->getBoundingBox().getMinY(), 0);
            EXPECT_LE(labels[0]->getBoundingBox().getMaxY(), badge->getContentSize().height);
            EXPECT_NEAR(labels[0]->getBoundingBox().getMidX(), badge->getContentSize().width / 2, 0.01);
        }
        EXPECT_EQ(audio->playedPaths().size(), 1u);

        harness.advance(0.12f);
        EXPECT_TRUE(coins[0]->isVisible());
        // At 0.72 s the coins have been granted for a while, yet the counter must still show the
        // old 50.
        harness.advance(0.6f);
        EXPECT_EQ(CoinScreenTest::sparksOn(counter), 0);
        EXPECT_EQ(counter->getShownCoin(), 50);
        // The extra frame carries the clock past 0.74 s, so the first step of the roll is done: 50
        // + 12 = 62.
        harness.advance(0.02f + Harness::kFrame);
        EXPECT_EQ(CoinScreenTest::sparksOn(counter), 1) << "the spark and the roll start together";
        EXPECT_EQ(counter->getShownCoin(), 62) << "the first step of 300 is 12";

        harness.advance(1.2f);
        EXPECT_EQ(burstIn(running), nullptr) << "gone after 1.94 s";
        EXPECT_EQ(counter->getShownCoin(), 350);
        // The burst ends in one of two ways. A counter it found is enabled again and lowered to z
        // order 0; one it made outlives the burst by a 0.5 s fade and then leaves the scene, at
        // 1.94 + 0.5 = 2.44 s.
        if (c.counterOnScreen) {
            EXPECT_TRUE(counter->isEnabled());
            EXPECT_EQ(counter->getGlobalZOrder(), 0);
            EXPECT_EQ(counter->getLabel()->getGlobalZOrder(), 0);
        } else {
            EXPECT_EQ(counter->getParent(), running) << "fading out";
            harness.advance(0.52f);
            EXPECT_EQ(CoinHud::findCurrent(), nullptr) << "gone after 2.44 s";
        }
        EXPECT_EQ(audio->playedPaths().size(), 1u) << "the collect sound once";
    }
}

TEST_F(CoinAnimationTest, TheSameSeedScattersTheCoinsTheSameWay) {
    // Seeds again and starts a fresh scene on each call, so the second run draws the same random
    // numbers and burstIn() cannot find the first run's burst.
    const auto scatter = [&] {
        engine::seedRandomEngine(7);
        harness.runScene(engine::Scene::create());
        CoinAnimation::show(10, false);
        std::vector<engine::Vec2> at;
        for (const engine::Sprite* coin : coinsOf(burstIn(engine::Director::shared()->getRunningScene()))) {
            // Adds the rotation to x, so that one comparison of vectors notices a change in place
            // or in angle.
            at.push_back(coin->getPosition() + engine::Vec2(coin->getRotation(), 0));
        }
        return at;
    };
    const std::vector<engine::Vec2> first = scatter();
    EXPECT_EQ(first, scatter());
    // Guards the check above: coins all stacked on one spot would also be equal from run to run.
    EXPECT_NE(first.front(), first.back());
}

// The burst deals with counters in two ways: it gives back the very one it disabled, but looks up
// the current one when the coins land. The change happens at 0.5 s, the landing at 0.74 s is
// checked at 0.8 s, and the end at 1.94 s is checked at 2.3 s.
TEST_F(CoinAnimationTest, TheCounterItDisabledIsTheOneItGivesBack) {
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
    };
    const Case kCases[] = {
        {"a second counter over the scene",
         [this] { addCounter<ShopCoinHud>(engine::Director::shared()->getRunningScene()); }},
        {"the scene replaced mid-flight", [this] { harness.runScene(engine::Scene::create()); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        harness.runScene(engine::Scene::create());
        // Held by a reference because the second case replaces the scene, which would otherwise
        // free the counter before the last checks read it.
        engine::RefPtr<GameCoinHud> first(addCounter(engine::Director::shared()->getRunningScene()));
        CoinAnimation::show(100, true);
        ASSERT_FALSE(first->isEnabled());
        harness.advance(0.5f);
        c.meanwhile();
        CoinHud* second = CoinHud::findCurrent();
        harness.advance(0.3f);
        // Skipped when the lookup finds no other counter, as after the scene is replaced by an
        // empty one.
        if (second != nullptr && second != first.get()) {
            EXPECT_EQ(CoinScreenTest::sparksOn(second), 1) << "the spark goes to the counter on screen then";
            EXPECT_TRUE(second->isEnabled());
            EXPECT_EQ(second->getGlobalZOrder(), 0);
        }
        harness.advance(1.5f);
        // Holds in both cases: neither a newer counter nor the loss of its scene may leave the
        // first one disabled and raised.
        EXPECT_TRUE(first->isEnabled());
        EXPECT_EQ(first->getGlobalZOrder(), 0);
        EXPECT_EQ(first->getLabel()->getGlobalZOrder(), 0);
    }
}

TEST_F(CoinAnimationTest, AGiftCoinFliesToTheCountersAnchorAndSaysPlusOne) {
    GameCoinHud* counter = addCounter(scene.get(), {500, 1100});
    ASSERT_NE(counter, nullptr);
    // The anchor at the corner tells the coin's target (the anchor) from the burst's (the centre).
    counter->setAnchorPoint({0, 0});
    const engine::Vec2 from(100, 200);
    const engine::Vec2 to(500, 1100);
    // Flight time grows with distance, at 0.0015 s a point. Here the way is 400 across and 900 up,
    // about 985 points, so about 1.48 s.
    const float flight = (to - from).length() * 0.0015f;
    ListenerSpy spy;
    audio->clear();

    GiftCoinAnimation::show(from, false);
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 51);
    ASSERT_EQ(spy.heard.size(), 1u);
    EXPECT_FLOAT_EQ(spy.heard[0].second, 0.9f);
    const auto flights = childrenOf<GiftCoinAnimation>(scene.get());
    ASSERT_EQ(flights.size(), 1u);
    GiftCoinAnimation* gift = flights[0];
    EXPECT_EQ(gift->getLocalZOrder(), 500);
    const auto sprites = childrenOf<engine::Sprite>(gift);
    ASSERT_EQ(sprites.size(), 1u);
    // The reference keeps the sprite readable after landing, whatever the animation does with it
    // by then.
    engine::RefPtr<engine::Sprite> coin(sprites[0]);
    EXPECT_EQ(coin->getPosition(), from);
    EXPECT_FLOAT_EQ(coin->getScale(), 0.5f);

    // Stops 0.05 s short of landing: the coin is still on its way and the "+ 1" is not there yet,
    // which ties the label to the arrival.
    harness.advance(flight - 0.05f);
    EXPECT_GT((coin->getPosition() - to).length(), 1.0f);
    EXPECT_TRUE(childrenOf<engine::Label>(gift).empty());
    harness.advance(0.05f + Harness::kFrame);
    EXPECT_LT((coin->getPosition() - to).length(), 0.5f) << "lands on the anchor, not the centre";
    const auto labels = childrenOf<engine::Label>(gift);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getString(), "+ 1");
    EXPECT_EQ(sparksOn(counter), 1);
    EXPECT_EQ(audio->playedPaths().size(), 1u);
    // Brackets the 0.6 s that the label stays: the animation is still there after 0.5 s and gone
    // after 0.62 s.
    harness.advance(0.5f);
    EXPECT_EQ(childrenOf<GiftCoinAnimation>(scene.get()).size(), 1u);
    harness.advance(0.12f);
    EXPECT_TRUE(childrenOf<GiftCoinAnimation>(scene.get()).empty()) << "gone 0.6 s after landing";
}

// A gift coin whose target cannot be found is neither lost nor drawn: it goes into the bank. In
// the first case a counter is on screen, to show that a bank coin does not turn to it; in the
// second the coin was meant for the counter, yet the count stays at 50.
TEST_F(CoinAnimationTest, AGiftCoinWithoutItsTargetOnScreenGoesIntoTheBankAtOnce) {
    struct Case {
        const char* name;
        bool toPiggyBank;
        bool counterOnScreen;
    };
    // Neither scene has a piggy bank on screen.
    const Case kCases[] = {{"to the bank", true, true}, {"to a counter not on screen", false, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        harness.runScene(engine::Scene::create());
        engine::Scene* running = engine::Director::shared()->getRunningScene();
        if (c.counterOnScreen) {
            addCounter(running);
        }
        CoinManager::shared()->clearData();
        ListenerSpy spy;
        GiftCoinAnimation::show({100, 100}, c.toPiggyBank);
        EXPECT_EQ(CoinManager::shared()->getBankCoins(), 1);
        EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 50);
        ASSERT_EQ(spy.heard.size(), 1u);
        // The delay is 0 because nothing flies that a listener would have to wait for.
        EXPECT_EQ(spy.heard[0], std::make_pair(kPiggyBank, 0.0f));
        EXPECT_TRUE(childrenOf<GiftCoinAnimation>(running).empty());
    }
}

// No running scene at all: the coins are the player's, nothing is drawn, nothing breaks.
TEST(CoinAnimationWithoutAScene, GrantsAndDrawsNothing) {
    // Builds its own harness instead of using the fixture, whose set-up puts a scene on stage.
    engine::testing::Harness harness;
    CoinManager::resetForTesting();
    CoinManager::shared()->clearData();
    ASSERT_EQ(engine::Director::shared()->getRunningScene(), nullptr);
    ListenerSpy spy;
    CoinAnimation::show(300, true);
    GiftCoinAnimation::show({10, 10}, false);
    GiftCoinAnimation::show({10, 10}, true);
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 350);
    // Both gift coins end up here, including the one meant for a counter, since without a scene
    // there is no counter to find.
    EXPECT_EQ(CoinManager::shared()->getBankCoins(), 2);
    ASSERT_FALSE(spy.heard.empty());
    EXPECT_EQ(spy.heard[0], std::make_pair(kCoins, 0.74f));
    // Runs a few frames so that anything show() had left scheduled would get its turn without a
    // scene.
    harness.step(Harness::kFrame, 3);
    EXPECT_EQ(engine::Director::shared()->getRunningScene(), nullptr);
}

} // namespace
