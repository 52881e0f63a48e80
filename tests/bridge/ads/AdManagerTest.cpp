/*
 * Plays whole ad sessions against a scripted Java side: a test sets which units are ready and how
 * they end, calls AdManager, then steps frames that hand over the queued answers one at a time.
 * What comes out is read from the log of Java calls, the coin store, the listeners and the running
 * scene. Taking the log also empties it, so a test takes it once to drop old calls and again to
 * see new ones. AdManager is shared by the whole process, so tests pin the wall clock and undo
 * what they register.
 */
#include "bridge/AdManager.h"

#include "AdsFixture.h"

#include "engine/io/KeyValueStore.h"
#include "engine/jni/JniHelper.h"
#include "engine/testing/LogCapture.h"

#include "framework/scene/DialogBase.h"
#include "framework/scene/NodeTemplates.h"

#include "bridge/LoadingAdLayer.h"
#include "bridge/RoutingKeys.h"

#include <functional>
#include <utility>

namespace {

using adstest::AdsTest;
using nlohmann::json;
using testing_jni::JavaSide;

/// Writes down every reward it hears, under its own name.
class RecordingListener final : public AdListener {
public:
    // Keeps a reference to the caller's vector. Two recorders writing into one vector show the
    // order in which they were told.
    RecordingListener(std::string name, std::vector<std::string>& heard) : m_name(std::move(name)), m_heard(heard) {}
    // The entry is written before the hook runs, so a hook that changes the listener list cannot
    // hide that this listener was reached.
    void onRewardReceived(kAdUnit unit) override {
        m_heard.push_back(m_name + ":" + std::to_string(unit));
        if (then) {
            then();
        }
    }
    // Optional hook that runs inside the notification; empty means recording only.
    std::function<void()> then;

private:
    std::string m_name;
    std::vector<std::string>& m_heard;
};

/// Every change of the coin store with its display delay.
class CoinChanges final : public CoinListener {
public:
    // Registered exactly as long as the object lives, so a recorder made inside a loop hears the
    // changes of that round only.
    CoinChanges() { CoinManager::shared()->addListener(this); }
    ~CoinChanges() { CoinManager::shared()->removeListener(this); }
    // A copy would not be registered itself, yet its destructor would call removeListener(), so
    // copying is ruled out.
    CoinChanges(const CoinChanges&) = delete;
    CoinChanges& operator=(const CoinChanges&) = delete;
    void onVirtualItemChanged(VirtualItemType item, float delay) override { changes.emplace_back(item, delay); }
    std::vector<std::pair<VirtualItemType, float>> changes;
};

// An event is an array with its name first and optional parameters after it; this keeps the names
// in their order.
json names(const json& events) {
    json out = json::array();
    for (const json& e : events) {
        out.push_back(e[0]);
    }
    return out;
}

class AdManagerTest : public AdsTest {
protected:
    // The base goes first, since it drains answers left by earlier tests before these listeners
    // can hear them. The order of registration is the order expected in `heard`.
    void SetUp() override {
        AdsTest::SetUp();
        AdManager::shared()->addListener(&first);
        AdManager::shared()->addListener(&second);
    }
    // The listeners are members of the fixture while AdManager lives on, so they must be taken off
    // here. That comes before the base's TearDown, which runs Java frames that may still deliver
    // answers.
    void TearDown() override {
        AdManager::shared()->removeListener(&first);
        AdManager::shared()->removeListener(&second);
        AdsTest::TearDown();
    }

    // Asks the Director for the running scene and not the fixture's pointer. Null once the layer
    // has been dismissed, even while it fades.
    [[nodiscard]] LoadingAdLayer* layer() const {
        return dynamic_cast<LoadingAdLayer*>(
            engine::Director::shared()->getRunningScene()->getChildByTag(LoadingAdLayer::kTag));
    }
    /// A rewarded video that is not loaded and never answered, until the loading layer's time-out runs out.
    void timeOutVideo13() {
        // A unit that is not ready is what brings up the loading layer, and the outcome "none"
        // keeps the Java side silent.
        JavaSide::set("adReady.13", false);
        JavaSide::set("adOutcomes.13", "none");
        AdManager::shared()->show(13);
        frames(10);
        // Comes on top of the ten frames already run, so the deadline is passed.
        harness.advance(LoadingAdLayer::kAnswerTimeout);
    }
    /// showAd calls of the Java log since the last take, as [unit, placement].
    static json adRequests() { return argsOf(JavaSide::takeCalls(), "showAd"); }

    // Declared before the listeners that refer to it: members are destroyed in reverse order, so
    // it outlives them.
    std::vector<std::string> heard;
    RecordingListener first{"first", heard};
    RecordingListener second{"second", heard};
};

TEST_F(AdManagerTest, InterstitialsFollowTheirGroupsIntervalSinceTheLastAd) {
    AdManager* ads = AdManager::shared();
    // The steps build on each other through the last ad time and the configured intervals, so
    // their order and times belong together.
    struct Step {
        const char* name;
        std::time_t at;
        std::function<void()> run;
        bool requested; // an interstitial request went out (event and Java call)
    };
    // Returns a function instead of showing at once, so the request is made inside the loop, after
    // the clock has been set for its step.
    auto show = [ads](kAdUnit unit) { return [ads, unit] { ads->show(unit); }; };
    auto config = [](const char* key, int value) {
        return [key, value] { JavaSide::set(std::string("intConfig.") + key, value); };
    };
    // One frame hands over one answer: the first reports the ad as shown, the next as closed.
    // Splitting them lets the close happen at a later clock time.
    auto deliverOne = [this] { frames(1); };
    // With an interval of 60, the ad shown at 0 s and closed at 30 s sets the last ad time to 30.
    // At 80 s only 50 s have passed and the request is dropped; at 91 s it is 61 s and goes out. A
    // negative interval switches its group off however long ago the last ad was, while 0 does not
    // limit at all.
    const Step kSteps[] = {
        {"done interval 60", 0, config("done_ad_interval", 60), false},
        {"a game over at 0 s shows", 0, show(2), true},
        {"it shows at 0 s", 0, deliverOne, false},
        {"its close at 30 s moves the last ad time", 30, deliverOne, false},
        {"80 s is capped", 80, show(2), false},
        {"91 s is not", 91, show(2), true},
        {"shown at 91 s", 91, [this] { frames(2); }, false},
        {"a negative level-up interval", 200, config("lvup_ad_interval", -1), false},
        {"switches off level-up interstitials", 200, show(3), false},
        {"while game overs follow their own key", 200, show(2), true},
        {"shown at 200 s", 200, [this] { frames(2); }, false},
        {"inside the done interval", 230, show(5), false},
        {"an enter interval of 0 does not cap", 230, config("enter_ad_interval", 0), false},
        {"so unit 4 shows", 230, show(4), true},
        {"and neither does a missing one", 231,
         [ads] {
             // Replaces the whole table, so enter_ad_interval, the key of unit 1, is missing now.
             // The step after it runs four frames because the requests of 230 s and 231 s each
             // have a shown and a closed answer waiting.
             JavaSide::set("intConfig", json{{"done_ad_interval", 60}, {"lvup_ad_interval", -1}});
             ads->show(1);
         },
         true},
        {"shown at 231 s", 231, [this] { frames(4); }, false},
        {"a rewarded video starts at 400 s", 400,
         [this, ads] {
             // The single frame delivers the start, which sets the last ad time to 400. Unit 6 at
             // 430 s is 30 s after it and is dropped. Unit 7 at 461 s is 61 s after the start and
             // goes out, although the video closed only 11 s earlier.
             ads->show(13);
             frames(1);
         },
         false},
        {"an interstitial inside the interval after it is capped", 430, show(6), false},
        {"the video closes at 450 s", 450, [this] { frames(3); }, false},
        {"and the interval counts from its start only", 461, show(7), true},
    };
    for (const Step& s : kSteps) {
        SCOPED_TRACE(s.name);
        // The clock must be pinned before the step runs, since both requests and answers read it.
        at(s.at);
        // Drops calls from earlier steps; the log taken after the run then holds this step alone.
        JavaSide::takeCalls();
        s.run();
        const json calls = JavaSide::takeCalls();
        const json interstitialRequests = [&] {
            json out = json::array();
            for (const json& request : argsOf(calls, "showAd")) {
                // Interstitials are the units below 8. Without this test the request for video 13
                // would count as one.
                if (request[0].get<int>() < 8) {
                    out.push_back(request);
                }
            }
            return out;
        }();
        const json requestEvents = [&] {
            json out = json::array();
            for (const json& e : JavaSide::eventsIn(calls)) {
                if (e[0] == "Ad_total_interstitial_request") {
                    out.push_back(e);
                }
            }
            return out;
        }();
        // The Java call and the request event must go together: a capped request may leave neither
        // behind.
        EXPECT_EQ(interstitialRequests.size(), s.requested ? 1u : 0u) << calls.dump();
        EXPECT_EQ(requestEvents.size(), s.requested ? 1u : 0u);
    }
}

TEST_F(AdManagerTest, EachInterstitialUnitReadsTheIntervalOfItsGroup) {
    const std::pair<kAdUnit, const char*> kUnits[] = {
        {1, "enter_ad_interval"}, {2, "done_ad_interval"}, {3, "lvup_ad_interval"}, {4, "enter_ad_interval"},
        {5, "done_ad_interval"},  {6, "done_ad_interval"}, {7, "done_ad_interval"}};
    for (const auto& [unit, key] : kUnits) {
        SCOPED_TRACE(unit);
        // All three groups start at 0, which never caps, so the single key set to -1 next is the
        // one that can make the unit capped.
        JavaSide::set("intConfig", json{{"enter_ad_interval", 0}, {"lvup_ad_interval", 0}, {"done_ad_interval", 0}});
        JavaSide::set(std::string("intConfig.") + key, -1);
        // True means the ad is held back. For unit 3, lvup_ad_interval at -1 gives true and back
        // at 0 gives false; had the unit read another group's key, the first check would see 0 and
        // fail.
        EXPECT_TRUE(AdManager::shared()->freqCtrl(unit));
        JavaSide::set(std::string("intConfig.") + key, 0);
        EXPECT_FALSE(AdManager::shared()->freqCtrl(unit));
    }
}

TEST_F(AdManagerTest, RewardedVideosPayAndTellTheListenersOnlyWhenCompleted) {
    // One video from request to close: the scripted readiness and outcome, then what must come of
    // it. The coin and prop numbers are increases, not totals.
    struct Case {
        const char* name;
        kAdUnit unit;
        bool ready;
        const char* outcome;
        int coins, rotate, brickHint;
        std::vector<std::string> heard;
        bool layerWhileWaiting;
        size_t toasts;
        // Suffixes of the events sent while the answers arrive; the click events are added to them
        // for every case.
        json answerEvents;
    };
    const json completed = json::array({"show", "showing", "end"});
    // A completed video pays by unit: 50 coins for 13, 300 for 15, one rotate for 12, one brick
    // hint for 16. Unit 11 pays nothing here, but its listeners are told, because its dialog does
    // the paying. Closing early sends no "end" event, pays nothing and tells nobody; a failure
    // sends no answer event and puts up one toast.
    const Case kCases[] = {
        {"shop coins", 13, true, "completed", 50, 0, 0, {"first:13", "second:13"}, false, 0, completed},
        {"a rotate prop", 12, true, "completed", 0, 1, 0, {"first:12", "second:12"}, false, 0, completed},
        {"a brick hint", 16, true, "completed", 0, 0, 1, {"first:16", "second:16"}, false, 0, completed},
        {"a finished picture", 15, true, "completed", 300, 0, 0, {"first:15", "second:15"}, false, 0, completed},
        {"the revive, paid by its dialog",
         11,
         true,
         "completed",
         0,
         0,
         0,
         {"first:11", "second:11"},
         false,
         0,
         completed},
        {"closed early", 11, false, "closed_early", 0, 0, 0, {}, true, 0, json::array({"show", "showing"})},
        {"failed", 14, false, "failed", 0, 0, 0, {}, true, 1, json::array()},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Listeners and coins carry over between the cases, so the list is emptied here and the
        // coin counts below are compared with their values before the ad.
        heard.clear();
        JavaSide::set("adReady", json{{std::to_string(c.unit), c.ready}});
        JavaSide::set("adOutcomes.rewarded", c.outcome);
        CoinManager* coins = CoinManager::shared();
        const int coinsBefore = coins->getCount(kCoins);
        const int rotateBefore = coins->getCount(kRotate);
        const int hintsBefore = coins->getCount(kBrickHint);
        CoinChanges changes;
        JavaSide::takeCalls();

        AdManager::shared()->show(c.unit);
        // Checked before any frame runs, as the later answers take the layer away. Only a unit
        // that is not ready gets one.
        EXPECT_EQ(layer() != nullptr, c.layerWhileWaiting);
        // Enough for the whole session, since a completed video has four answers: started,
        // showing, completed and closed.
        frames(6);
        EXPECT_EQ(coins->getCount(kCoins) - coinsBefore, c.coins);
        EXPECT_EQ(coins->getCount(kRotate) - rotateBefore, c.rotate);
        EXPECT_EQ(coins->getCount(kBrickHint) - hintsBefore, c.brickHint);
        // Rotates and hints must reach the store as one change carrying a display delay of 1.2 s.
        // The coin cases are left out of this check.
        if (c.rotate + c.brickHint > 0) {
            ASSERT_EQ(changes.changes.size(), 1u);
            EXPECT_FLOAT_EQ(changes.changes[0].second, 1.2f);
        }
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(toasts(), c.toasts);
        // Outlasts the layer's fade-out and its removal.
        harness.advance(0.3f);
        EXPECT_EQ(layer(), nullptr);

        // Each step is reported twice, first under the unit's name and then under the one shared
        // by all rewarded videos. Unit 12 gives Ad_add_rotate_click, Ad_rewarded_video_click,
        // Ad_add_rotate_show, Ad_rewarded_video_show and so on.
        json expected = json::array({AdManager::getAdUnitName(c.unit) + "_click", "Ad_rewarded_video_click"});
        for (const json& step : c.answerEvents) {
            expected.push_back(AdManager::getAdUnitName(c.unit) + "_" + step.get<std::string>());
            expected.push_back("Ad_rewarded_video_" + step.get<std::string>());
        }
        const json events = JavaSide::takeEvents();
        json adEvents = json::array();
        // Compares just the events whose names begin with "Ad_"; others that land in the same log
        // are left aside.
        for (const json& e : names(events)) {
            if (e.get<std::string>().rfind("Ad_", 0) == 0) {
                adEvents.push_back(e);
            }
        }
        EXPECT_EQ(adEvents, expected);
        harness.advance(2.0f); // the toast goes
    }
}

TEST_F(AdManagerTest, AVideoNotLoadedGetsOneLayerForTwoRequestsUntilItCloses) {
    JavaSide::set("adReady.13", false);
    AdManager::shared()->show(13);
    AdManager::shared()->show(13);
    // Counts the children by type, because a lookup by tag would find one layer even if two were
    // stacked.
    size_t layers = 0;
    for (engine::Node* child : scene->getChildren()) {
        layers += dynamic_cast<LoadingAdLayer*>(child) != nullptr ? 1u : 0u;
    }
    EXPECT_EQ(layers, 1u);
    frames(3); // started, showing, completed: the layer covers the game while the ad plays
    EXPECT_NE(layer(), nullptr);
    // The fourth answer is the close, and it is this one that dismisses the layer.
    frames(1);
    harness.advance(0.25f);
    EXPECT_EQ(layer(), nullptr);
}

TEST_F(AdManagerTest, AnUnansweredVideoTimesOutAndALateAnswerStillPays) {
    engine::testing::LogCapture log;
    timeOutVideo13();
    EXPECT_EQ(toasts(), 1u);
    harness.advance(0.25f);
    EXPECT_EQ(layer(), nullptr);
    EXPECT_TRUE(log.contains("no answer from the ad layer"));

    const int coinsBefore = CoinManager::shared()->getCount(kCoins);
    // Called by hand in the order a normal session has, because the scripted Java side stays
    // silent for this unit.
    AdManager::shared()->onRewardAdStarted();
    AdManager::shared()->onRewardAdShowing();
    AdManager::shared()->onRewardAdCompleted();
    AdManager::shared()->onRewardAdClosed();
    // The usual 50 coins: the time-out removes the layer and warns the player but must not forget
    // which unit was asked for, as the listeners' entries for 13 also show.
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins) - coinsBefore, 50);
    EXPECT_EQ(heard, (std::vector<std::string>{"first:13", "second:13"}));
}

TEST_F(AdManagerTest, ATimedOutVideoThatFailsLateShowsOneToast) {
    engine::testing::LogCapture quiet;
    timeOutVideo13();
    ASSERT_EQ(toasts(), 1u);
    AdManager::shared()->onRewardAdFailed(); // the Java side's own answer, after the time-out
    // The time-out has already shown its toast for this request, so the late failure must not add
    // a second.
    EXPECT_EQ(toasts(), 1u);
    harness.advance(3.0f); // the toast goes

    // The next request that fails gets its own toast.
    JavaSide::set("adOutcomes.13", "failed");
    // A new request has to lift that suppression. The first toast is gone by now, so the one
    // counted below belongs to this failure; unit 13 is still set as not ready.
    AdManager::shared()->show(13);
    frames(10);
    EXPECT_EQ(toasts(), 1u);
}

TEST_F(AdManagerTest, AnAnswerStopsTheTimeoutWhileTheAdPlays) {
    JavaSide::set("adReady.13", false);
    JavaSide::set("adOutcomes.13", "none");
    AdManager::shared()->show(13);
    // The first answer alone must stop the timer; the ad itself may play longer than the timeout
    // allows.
    AdManager::shared()->onRewardAdStarted();
    harness.advance(LoadingAdLayer::kAnswerTimeout + 5);
    EXPECT_NE(layer(), nullptr);
    EXPECT_EQ(toasts(), 0u);
    // Closing without completing also has to remove the layer.
    AdManager::shared()->onRewardAdClosed();
    harness.advance(0.25f);
    EXPECT_EQ(layer(), nullptr);
}

TEST_F(AdManagerTest, AListenerRemovedDuringANotificationIsSkipped) {
    // The first listener is told before the second, so this takes the second off the list while
    // the notification is still running over it. It must not be called any more, though it was
    // registered when the round began.
    first.then = [this] { AdManager::shared()->removeListener(&second); };
    AdManager::shared()->show(17);
    frames(6);
    EXPECT_EQ(heard, (std::vector<std::string>{"first:17"}));
    // Without this the hook would run again in the direct notification below.
    first.then = nullptr;

    AdManager::shared()->removeListener(&second); // absent now: nothing changes
    // Called without a new ad, it repeats the last rewarded unit, 17, to whoever is still
    // registered.
    AdManager::shared()->notifyListeners();
    EXPECT_EQ(heard, (std::vector<std::string>{"first:17", "first:17"}));
}

TEST_F(AdManagerTest, RequestsAndAnswersReportTheirEventsInOrder) {
    // The finish count travels as a parameter of the revive's own click event; the shared click
    // event carries none.
    Settings::set(Settings::kFinishCount, 4);
    AdManager::shared()->show(11);
    json calls = JavaSide::takeCalls();
    EXPECT_EQ(JavaSide::eventsIn(calls), json::array({json::array({"Ad_revive_click", {{"finish", 4}}}),
                                                      json::array({"Ad_rewarded_video_click"})}));
    // The Java call gets the unit and its placement name, which is the event name without the step
    // suffix.
    EXPECT_EQ(argsOf(calls, "showAd"), json::array({json::array({11, "Ad_revive"})}));
    const char* token = getAdjustKey("Ad_rewarded_video_click");
    ASSERT_NE(token, nullptr);
    const json attribution = argsOf(calls, "onAdjustEvent");
    ASSERT_FALSE(attribution.empty());
    // The attribution call for the shared click comes last, so the last entry must carry its token
    // as first argument.
    EXPECT_EQ(attribution.back()[0], token);
    // Lets the first video finish, and the next line drops its events, so unit 12 starts with an
    // empty log.
    frames(6);
    JavaSide::takeCalls();

    AdManager::shared()->show(12);
    // Taken once into a variable, since a second take would come back empty; events and requests
    // are both read from this copy.
    calls = JavaSide::takeCalls();
    EXPECT_EQ(names(JavaSide::eventsIn(calls)), json::array({"Ad_add_rotate_click", "Ad_rewarded_video_click"}));
    EXPECT_EQ(argsOf(calls, "showAd"), json::array({json::array({12, "Ad_add_rotate"})}));
    frames(6);
    EXPECT_EQ(names(JavaSide::takeEvents()),
              json::array({"Ad_add_rotate_show", "Ad_rewarded_video_show", "Ad_add_rotate_showing",
                           "Ad_rewarded_video_showing", "Ad_add_rotate_end", "Ad_rewarded_video_end"}));
}

TEST_F(AdManagerTest, InterstitialsRequestShowAndCountWatchedAds) {
    Settings::set(Settings::kWatchAdsCount, 2);
    AdManager::shared()->show(2);
    json calls = JavaSide::takeCalls();
    EXPECT_EQ(JavaSide::eventsIn(calls), json::array({json::array({"Ad_total_interstitial_request"})}));
    EXPECT_EQ(argsOf(calls, "showAd"), json::array({json::array({2, "Ad_game_finish"})}));
    // Delivers the shown answer only. That is the moment the watched ads count goes up, from 2 to
    // 3.
    frames(1);
    EXPECT_EQ(JavaSide::takeEvents(), json::array({json::array({"Ad_total_interstitial_show"})}));
    // Opens the file a second time to see what has been written to disk, not what the settings
    // hold in memory.
    engine::KeyValueStore stored(dir.file("keyvalue.bin"));
    EXPECT_EQ(stored.getIntegerForKey(Settings::kWatchAdsCount, 0), 3);
    frames(1);

    engine::testing::LogCapture log;
    // Unit 0 has no name of its own: the log warns and no request event is sent, yet the Java side
    // is still asked, with the bare prefix "Ad_" as placement.
    AdManager::shared()->show(0);
    calls = JavaSide::takeCalls();
    EXPECT_TRUE(log.contains("WARNING: unknown insterstitial ad: 0"));
    EXPECT_EQ(JavaSide::eventsIn(calls), json::array());
    EXPECT_EQ(argsOf(calls, "showAd"), json::array({json::array({0, "Ad_"})}));
}

TEST_F(AdManagerTest, TheBannerFollowsTheWishAndTheTemporaryHide) {
    AdManager* ads = AdManager::shared();
    // Earlier tests may have left a wish or a temporary hide in the shared manager. These two
    // calls clear both, and the take drops what they sent.
    ads->hideBanner();
    ads->restoreBanner();
    JavaSide::takeCalls();
    struct Step {
        const char* name;
        void (AdManager::*call)();
        json javaCalls;
        bool wanted;
    };
    // Two states are kept apart: whether the banner is wanted, and whether it is hidden for a
    // while. A show during a temporary hide sends nothing to Java; the restore does it later. Once
    // hideBanner() has withdrawn the wish, a restore sends nothing.
    const Step kSteps[] = {
        {"show", &AdManager::showBanner, json::array({"showBannerAd"}), true},
        {"temporary hide", &AdManager::tempHideBanner, json::array({"hideBannerAd"}), true},
        {"show while hidden for a while", &AdManager::showBanner, json::array(), true},
        {"restore", &AdManager::restoreBanner, json::array({"showBannerAd"}), true},
        {"hide", &AdManager::hideBanner, json::array({"hideBannerAd"}), false},
        {"restore what is not wanted", &AdManager::restoreBanner, json::array(), false},
    };
    for (const Step& s : kSteps) {
        SCOPED_TRACE(s.name);
        (ads->*s.call)();
        json methods = json::array();
        for (const json& call : JavaSide::takeCalls()) {
            methods.push_back(call["method"]);
        }
        EXPECT_EQ(methods, s.javaCalls);
        // Reports the wish and not the screen, so it stays true through a temporary hide.
        EXPECT_EQ(isBannerShowing(), s.wanted);
    }
}

TEST_F(AdManagerTest, TheOpenAdWaitsForAFinishedGameAndNoOpenDialog) {
    struct Case {
        const char* name;
        int finished;
        bool dialog;
        bool nestedDialog;
        int answer;
    };
    // 0 allows the ad, 2 means an open dialog and 3 that no game has been finished. The dialog is
    // checked first: with both reasons present the answer is 2.
    const Case kCases[] = {
        {"a dialog is open", 3, true, false, 2},
        {"a dialog is open before any game finished", 0, true, false, 2},
        {"no game finished", 0, false, false, 3},
        {"allowed", 1, false, false, 0},
        {"a dialog deeper down is no open dialog", 1, false, true, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so a dialog of the case before cannot linger.
        engine::Scene* fresh = harness.runScene(engine::Scene::create());
        Settings::set(Settings::kFinishCount, c.finished);
        if (c.dialog) {
            fresh->addChild(tessera::create<tessera::DialogBase>(0.0f), tessera::kDialogZOrder);
        }
        // Puts the dialog one level down, inside a plain node. Only dialogs directly under the
        // scene count as open.
        if (c.nestedDialog) {
            engine::Node* holder = engine::Node::create();
            holder->addChild(tessera::create<tessera::DialogBase>(0.0f));
            fresh->addChild(holder);
        }
        EXPECT_EQ(AdManager::shared()->canShowOpenAd(), c.answer);
    }
    EXPECT_TRUE(AdManager::shared()->isEnabled());
    EXPECT_FALSE(AdManager::shared()->isInLoadingScreen());
}

// Stands outside the fixture, which would start a scene; the missing scene has an answer of its
// own, 4.
TEST(AdManagerNoSceneTest, NoOpenAdWithoutARunningScene) {
    engine::testing::Harness harness;
    EXPECT_EQ(AdManager::shared()->canShowOpenAd(), 4);
}

TEST_F(AdManagerTest, InstalledDaysCountFromTheFirstLaunchAsDayOne) {
    constexpr std::time_t kDay = 86400;
    struct Case {
        const char* name;
        bool launched;
        std::time_t sinceLaunch;
        int days;
    };
    // The day is the number of full 86400 s steps since the launch, plus one: 86399 s is still day
    // 1, 86400 s is day 2 and 172800 s is day 3. A clock behind the launch gives 1 and not a
    // negative day.
    const Case kCases[] = {
        {"no first launch stored", false, 0, 0},
        {"just after the first launch", true, 0, 1},
        {"a second before the first step", true, kDay - 1, 1},
        {"at the first step", true, kDay, 2},
        {"a second after it", true, kDay + 1, 2},
        {"a second before the second step", true, 2 * kDay - 1, 2},
        {"at the second step", true, 2 * kDay, 3},
        {"a clock set back before the launch", true, -3 * kDay, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Zero stands for no stored launch and yields 0 days. Settings keep an int, and the base
        // times just above 1.8 billion fit into one.
        Settings::set(Settings::kFirstLaunchTime, c.launched ? static_cast<int>(base()) : 0);
        at(c.sinceLaunch);
        EXPECT_EQ(AdManager::shared()->getInstalledDays(), c.days);
    }
}

TEST_F(AdManagerTest, TheJavaSideAsksThroughItsNatives) {
    Settings::set(Settings::kFinishCount, 1);
    Settings::set(Settings::kFirstLaunchTime, static_cast<int>(base()));
    // Three full days and 5 s after the launch make it day 4.
    at(86400 * 3 + 5);
    // These go by the Java class instead of calling AdManager, so they cover the way back into
    // native code. The answer is 0 because one game is finished and no dialog is open.
    EXPECT_EQ(engine::JniHelper::callStaticIntMethod("com/vexlo/ad/MapleAds", "canShowOpenAd"), 0);
    EXPECT_EQ(engine::JniHelper::callStaticIntMethod("com/vexlo/ad/MapleAds", "getInstalledDays"), 4);
    EXPECT_TRUE(engine::JniHelper::callStaticBooleanMethod("com/vexlo/ad/MapleAds", "isAdEnabled"));
}

} // namespace
