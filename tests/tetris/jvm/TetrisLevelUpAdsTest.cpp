// The level-up popup's ads through the real natives and the scripted Java side: which interstitial a claim
// asks for, and the rewarded video's payout arriving from the Java side.
#include "support/JavaSide.h"

#include "engine/render/SpriteFrameCache.h"

#include "framework/scene/NodeTemplates.h"

#include "classic/ClassicNodeFixture.h"
#include "economy/CoinManager.h"
#include "tetris/TetrisLevelManager.h"
#include "tetris/TetrisLevelUpAnimation.h"

#include <vector>

namespace {

using nlohmann::json;

// The shared sprite frames from res/shop.plist are loaded on top of the base set-up, and the
// scripted Java side is told which ads are ready and how they end. Every test then drives the
// popup by taps on its nodes and reads back the recorded Java calls and the coin count.
class TetrisLevelUpAdsTest : public classictest::ClassicNodeTest {
protected:
    void SetUp() override {
        classictest::ClassicNodeTest::SetUp();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/shop.plist");
        testing_jni::JavaSide::set("adsReady", true);
        testing_jni::JavaSide::set("adSdkInited", true);
        // Readiness is keyed by ad unit written as a string. Units 6 and 10 are the ones the tests
        // below expect in showAd, as integers.
        testing_jni::JavaSide::set("adReady", json{{"6", true}, {"10", true}});
        testing_jni::JavaSide::set("adOutcomes.rewarded", "completed");
        testing_jni::JavaSide::set("adOutcomes.interstitial", "shown");
    }
    void TearDown() override {
        // The level manager is shared and outlives the test, so the level set by showPopupAt is
        // put back to 1 here.
        TetrisLevelManager::shared()->initScore(0, 1, 0);
        classictest::ClassicNodeTest::TearDown();
    }

    // The level goes into the shared manager before the popup is created, since create() is given
    // no level. Null is returned when creation fails, so callers assert on it.
    TetrisLevelUpAnimation* showPopupAt(int level) {
        TetrisLevelManager::shared()->initScore(0, level, 0);
        auto* popup = tessera::create<TetrisLevelUpAnimation>(0.5f);
        if (popup != nullptr) {
            scene->addChild(popup, 500);
        }
        frames(80);
        return popup;
    }
    // Advances the engine and the scripted Java side together, one engine step and then one Java
    // frame.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            harness.step();
            testing_jni::JavaSide::runFrame();
        }
    }
    // Collects the first argument of every showAd call in order. Repeats are kept, so comparing
    // with a one-element vector also fails on a second request.
    static std::vector<int> adRequests(const json& calls) {
        std::vector<int> units;
        for (const json& call : calls) {
            if (call.value("method", "") == "showAd") {
                units.push_back(call.at("args").at(0).get<int>());
            }
        }
        return units;
    }
    static int coins() { return CoinManager::shared()->getCount(kCoins); }
};

TEST_F(TetrisLevelUpAdsTest, ClaimingAsksForTheInterstitialOnlyPastLevelTwo) {
    struct Case {
        int level;
        std::vector<int> ads;
    };
    for (const Case& c : {Case{2, {}}, Case{3, {6}}}) {
        SCOPED_TRACE(c.level);
        TetrisLevelUpAnimation* popup = showPopupAt(c.level);
        ASSERT_NE(popup, nullptr);
        const int before = coins();
        // Drops the calls made while the popup was opening, so the list read after the tap starts
        // from the claim.
        testing_jni::JavaSide::takeCalls();
        harness.tapNode(tessera::findChildById<engine::Node>(popup, "btn_claim"));
        frames(120);
        EXPECT_EQ(adRequests(testing_jni::JavaSide::takeCalls()), c.ads);
        EXPECT_EQ(coins() - before, 5);
    }
}

TEST_F(TetrisLevelUpAdsTest, AWatchedVideoPaysFiftyOnce) {
    TetrisLevelUpAnimation* popup = showPopupAt(4);
    ASSERT_NE(popup, nullptr);
    // The popup leaves its parent during the frames below. This reference keeps the object alive
    // so that getParent() can still be asked at the end.
    engine::RefPtr<TetrisLevelUpAnimation> hold(popup);
    const int before = coins();
    testing_jni::JavaSide::takeCalls();
    harness.tapNode(tessera::findChildById<engine::Node>(popup, "btn_bonus"));
    frames(120);
    EXPECT_EQ(adRequests(testing_jni::JavaSide::takeCalls()), std::vector<int>{10});
    EXPECT_EQ(coins() - before, 50);
    EXPECT_EQ(popup->getParent(), nullptr);
}

} // namespace
