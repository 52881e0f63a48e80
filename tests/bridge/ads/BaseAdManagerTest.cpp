/*
 * Drives a BaseAdManager through a small concrete subclass and compares what comes out on two
 * sides: the calls and events that JavaSide records, and what two registered listeners hear. The
 * fixture builds a fresh manager for each of its tests, and the tests play the Java side by
 * calling the onRewardAd callbacks themselves. Those callbacks carry no unit, so showRewarded must
 * come first: the unit reported later is the one it was given. JavaSide hands out what it has
 * recorded on each take, which is why several tests drain it before the step they measure.
 */
#include "bridge/BaseAdManager.h"

#include "AdsFixture.h"

#include "engine/testing/LogCapture.h"

#include "framework/scene/DialogBase.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/LoadingLayer.h"

#include <map>
#include <memory>

namespace {

using adstest::AdsTest;
using nlohmann::json;
using tessera::exp::BaseAdManager;
using tessera::exp::LoadingLayer;
using testing_jni::JavaSide;

/// Names each unit "Ad_<unit>", writes down what it pays and caps interstitials while `capped`.
class TestAdManager final : public BaseAdManager {
public:
    const std::string& getAdUnitName(int unit) override {
        // The returned reference points into a std::map, whose nodes don't move, so it stays good
        // while further units are named and until the manager is destroyed.
        return m_names.try_emplace(unit, "Ad_" + std::to_string(unit)).first->second;
    }
    void sendReward(int unit) override { paid.push_back(unit); }
    bool freqCtrl(int) override { return capped; }

    std::vector<int> paid;
    bool capped = false;

private:
    std::map<int, std::string> m_names;
};

// Keeps the callbacks in the order they came, with the unit after a colon for rewards, so that a
// test can compare the whole history and would notice a doubled or extra call.
class Listener final : public tessera::exp::AdListener {
public:
    void onRewardReceived(int unit) override { heard.push_back("received:" + std::to_string(unit)); }
    void onRewardFailed(int unit) override { heard.push_back("failed:" + std::to_string(unit)); }
    void onInterstitialShowing() override { heard.emplace_back("interstitialShowing"); }
    void onInterstitialClosed() override { heard.emplace_back("interstitialClosed"); }
    void onOpenAdShowing() override { heard.emplace_back("openAdShowing"); }
    void onOpenAdClosed() override { heard.emplace_back("openAdClosed"); }
    std::vector<std::string> heard;
};

class BaseAdManagerTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        ads = std::make_unique<TestAdManager>();
        // The listeners are passed as plain pointers to fixture members, so they have to outlive
        // the manager.
        ads->addAdListener(&first);
        ads->addAdListener(&second);
    }
    void TearDown() override {
        // The manager has to go first. Members are destroyed in reverse order of declaration, so
        // without this reset both listeners would be gone before it.
        ads.reset();
        AdsTest::TearDown();
    }

    // Reduces recorded calls to their method names, in order. It starts from json::array() because
    // a default json is null, which would not equal the empty array expected of a step without
    // calls.
    static json methods(const json& calls) {
        json out = json::array();
        for (const json& call : calls) {
            out.push_back(call["method"]);
        }
        return out;
    }

    std::unique_ptr<TestAdManager> ads;
    Listener first;
    Listener second;
};

// A plain TEST without the fixture, since the fixture's own manager would already be the instance
// and the first expectation would fail.
TEST(BaseAdManagerInstanceTest, TheInstanceIsTheLastManagerBuiltWhileItLives) {
    EXPECT_EQ(BaseAdManager::getInstance(), nullptr);
    {
        TestAdManager manager;
        EXPECT_EQ(BaseAdManager::getInstance(), &manager);
    }
    EXPECT_EQ(BaseAdManager::getInstance(), nullptr);
}

TEST_F(BaseAdManagerTest, AReturnFromRatingTheGameGetsNoOpenAdOnce) {
    EXPECT_EQ(ads->canShowOpenAd(), 0);
    ads->setJumpToStoreToRate();
    // Asking uses the mark up: the first answer after setJumpToStoreToRate is 7, the next is 0
    // again. A dialog on the scene then gives 2.
    EXPECT_EQ(ads->canShowOpenAd(), 7);
    EXPECT_EQ(ads->canShowOpenAd(), 0);
    scene->addChild(tessera::create<tessera::DialogBase>(0.0f), tessera::kDialogZOrder);
    EXPECT_EQ(ads->canShowOpenAd(), 2);
}

TEST_F(BaseAdManagerTest, RewardedVideosPayOnlyWhenCompletedAndTellEveryListener) {
    ads->showRewarded(13, json::object());
    ads->onRewardAdStarted();
    // Closed without completed counts as a failure, so nothing is paid and both listeners hear one
    // "failed:13".
    ads->onRewardAdClosed();
    EXPECT_TRUE(ads->paid.empty());
    EXPECT_EQ(first.heard, (std::vector<std::string>{"failed:13"}));
    EXPECT_EQ(second.heard, first.heard);

    ads->showRewarded(14, json::object());
    ads->onRewardAdStarted();
    ads->onRewardAdCompleted();
    // Completed and then closed yields a single "received:14"; the close must not add a failure
    // after the reward.
    ads->onRewardAdClosed();
    EXPECT_EQ(ads->paid, std::vector<int>{14});
    EXPECT_EQ(first.heard, (std::vector<std::string>{"failed:13", "received:14"}));
    EXPECT_EQ(second.heard, first.heard);

    ads->onInterstitialShowing();
    ads->onInterstitialClosed();
    ads->onOpenAdShowing();
    ads->onOpenAdClosed();
    ads->removeAdListener(&second);
    // Removing a listener that is already gone must change nothing for the one still registered.
    ads->removeAdListener(&second);
    // No video is open here; the failure names the last unit shown, 14, although that one was
    // paid.
    ads->notifyRewardFailed();
    EXPECT_EQ(first.heard,
              (std::vector<std::string>{"failed:13", "received:14", "interstitialShowing", "interstitialClosed",
                                        "openAdShowing", "openAdClosed", "failed:14"}));
    // Two reward results and four showing or closed calls make six; the seventh entry went to the
    // first listener alone.
    EXPECT_EQ(second.heard.size(), 6u);
}

TEST_F(BaseAdManagerTest, TheRewardedButtonEventsCarryThePlacement) {
    struct Case {
        const char* name;
        void (BaseAdManager::*report)(int, const json&);
        json params;
        json sent;
    };
    const Case kCases[] = {
        {"a click with one key", &BaseAdManager::reportRvButtonClick, json{{"from", "shop"}},
         json::array({"Ad_rewarded_video_click", {{"from", "shop"}, {"placement", "Ad_13"}}})},
        {"a placement already there is replaced", &BaseAdManager::reportRvButtonClick, json{{"placement", "old"}},
         json::array({"Ad_rewarded_video_click", {{"placement", "Ad_13"}}})},
        {"a button shown", &BaseAdManager::reportRvButtonShow, json::object(),
         json::array({"Ad_rewarded_session_show", {{"placement", "Ad_13"}}})},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ((*ads).*c.report)(13, c.params);
        // The expected event is wrapped in an array, so a second event from the same report would
        // fail the case as well.
        EXPECT_EQ(JavaSide::takeEvents(), json::array({c.sent}));
    }
}

TEST_F(BaseAdManagerTest, TheLoadingLayerWaitsForALoadedVideoAndNotForOneStillLoading) {
    struct Case {
        const char* name;
        bool ready;
        // Seconds for which the layer's content must stay fully transparent; 0 skips that check.
        float hiddenUntil;
    };
    const Case kCases[] = {{"loaded", true, 1.5f}, {"still loading", false, 0.0f}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        JavaSide::set("adReady.13", c.ready);
        JavaSide::takeCalls();
        ads->showRewarded(13, json::object());
        const json calls = JavaSide::takeCalls();
        EXPECT_EQ(argsOf(calls, "showAd"), json::array({json::array({13, "Ad_13"})}));
        EXPECT_EQ(JavaSide::eventsIn(calls),
                  json::array({json::array({"Ad_rewarded_video_click", {{"placement", "Ad_13"}}})}));
        LoadingLayer* layer = LoadingLayer::getCurrent();
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->content, nullptr);
        if (c.hiddenUntil > 0) {
            // For the loaded video this stops at 1.4 s, still hidden, and the next step reaches
            // 1.8 s, past the 1.5 s limit. The video still loading gets only the 0.4 s step, so
            // its content must show by then.
            harness.advance(c.hiddenUntil - 0.1f);
            EXPECT_EQ(layer->content->getOpacity(), 0);
        }
        harness.advance(0.4f);
        EXPECT_EQ(layer->content->getOpacity(), 255);
        ads->onRewardAdStarted();
        EXPECT_EQ(LoadingLayer::getCurrent(), nullptr);
        // Ends this round before the next case shows the same unit again.
        ads->onRewardAdClosed();
        harness.advance(0.3f);
    }
}

TEST_F(BaseAdManagerTest, AnUnansweredVideoTimesOutIntoTheBasesFailure) {
    // With this outcome no answer arrives by itself, so only the clock can end the wait.
    JavaSide::set("adOutcomes.13", "none");
    ads->showRewarded(13, json::object());
    frames(5);
    engine::testing::LogCapture log;
    // Stops half a second short of the time-out; the 0.6 s step further down then crosses it by
    // 0.1 s.
    harness.advance(BaseAdManager::kRewardAnswerTimeout - 0.5f);
    EXPECT_NE(LoadingLayer::getCurrent(), nullptr);
    EXPECT_TRUE(first.heard.empty());
    harness.advance(0.6f);
    EXPECT_EQ(LoadingLayer::getCurrent(), nullptr);
    EXPECT_EQ(first.heard, (std::vector<std::string>{"failed:13"}));
    EXPECT_EQ(toasts(), 1u);
    EXPECT_TRUE(log.contains("[BaseAdManager]: no answer"));
    ads->onRewardAdFailed(); // the Java side's own failure, after the time-out: answered already
    EXPECT_EQ(first.heard, (std::vector<std::string>{"failed:13"}));
    EXPECT_EQ(toasts(), 1u);

    // An answer that came keeps the layer for as long as the ad plays.
    ads->showRewarded(13, json::object());
    ads->onRewardAdShowing();
    // Goes five seconds past the limit that failed the first video. The layer stays and no second
    // failure is heard, so the showing callback has stopped the time-out.
    harness.advance(BaseAdManager::kRewardAnswerTimeout + 5);
    EXPECT_NE(LoadingLayer::getCurrent(), nullptr);
    EXPECT_EQ(first.heard.size(), 1u);
    ads->onRewardAdFailed();
    EXPECT_EQ(LoadingLayer::getCurrent(), nullptr);
}

TEST_F(BaseAdManagerTest, TheBannerHidesInTheBackgroundOnlyAsLongAsItIsThere) {
    struct Step {
        const char* name;
        void (BaseAdManager::*call)();
        json javaCalls;
    };
    // The steps share one manager and build on each other, so their order matters. Going to the
    // background sends a hide even when the banner is already hidden, but coming back sends a show
    // only if the banner is still wanted, which hideBanner has ended by the last step.
    const Step kSteps[] = {
        {"wanted", &BaseAdManager::showBanner, json::array({"showBannerAd"})},
        {"to the background", &BaseAdManager::onBackground, json::array({"hideBannerAd"})},
        {"back", &BaseAdManager::onForeground, json::array({"showBannerAd"})},
        {"not wanted", &BaseAdManager::hideBanner, json::array({"hideBannerAd"})},
        {"to the background again", &BaseAdManager::onBackground, json::array({"hideBannerAd"})},
        {"back with nothing to show", &BaseAdManager::onForeground, json::array()},
    };
    JavaSide::takeCalls();
    for (const Step& s : kSteps) {
        SCOPED_TRACE(s.name);
        ((*ads).*s.call)();
        EXPECT_EQ(methods(JavaSide::takeCalls()), s.javaCalls);
    }
    EXPECT_FALSE(ads->isBannerShowing());
}

TEST_F(BaseAdManagerTest, ACappedInterstitialLogsAndMakesNoJavaCall) {
    ads->capped = true;
    engine::testing::LogCapture log;
    ads->showInterstitial(2);
    EXPECT_TRUE(log.contains("[BaseAdManager]: freq ctrl"));
    EXPECT_EQ(argsOf(JavaSide::takeCalls(), "showAd"), json::array());

    ads->capped = false;
    // The same unit goes through once the cap is lifted, so the cap is asked for on each call and
    // not remembered.
    ads->showInterstitial(2);
    EXPECT_EQ(argsOf(JavaSide::takeCalls(), "showAd"), json::array({json::array({2, "Ad_2"})}));
}

} // namespace
