/*
 * Follows the game from the loading of its library to the classic scene, through background and
 * foreground, and then launches it again in a second process on the same folder. The first launch
 * is one long test whose numbered steps must stay in order, since each starts from the state the
 * previous one left. What the game did is read from recordings: calls to the Java side, audio
 * events and requests at the loopback server. Calls are taken in portions between the steps, so
 * each check sees its own stretch. The LAUNCH_FOLDER variable tells both tests which of the two
 * processes they are in.
 */
#include "LaunchFixture.h"
#include "support/Relaunch.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/jni/JniHelper.h"
#include "engine/testing/LogCapture.h"

#include "framework/scene/SceneStack.h"

#include "classic/GameScene.h"
#include "shell/GameApplication.h"
#include "shell/Settings.h"

#include <cstdlib>
#include <filesystem>

namespace launchtest {
namespace {

using Kind = engine::testing::AudioRecorder::Event::Kind;
using nlohmann::json;

// Written in the form callsOf() returns, a method with its first argument. The first launch must
// send all three in this order; the relaunch checks that the two streak entries are not sent
// again.
const std::vector<std::string> kFirstLaunchProperties = {"setFirebaseUserProperty(streak_login_days)",
                                                         "setFirebaseUserProperty(max_streak_login_days)",
                                                         "setFirebaseUserProperty(lt_login_days)"};

/// Whether `expected` appears in `seen` in this order (other entries may lie between).
bool inOrder(const std::vector<std::string>& seen, const std::vector<std::string>& expected) {
    // Each match moves the start past itself, so an item expected twice needs two entries. For
    // seen {b, a} and expected {a, b}, `a` is found last, nothing is left to search for `b`, and
    // the result is false. An empty `expected` gives true.
    auto at = seen.begin();
    for (const std::string& item : expected) {
        at = std::find(at, seen.end(), item);
        if (at == seen.end()) {
            return false;
        }
        ++at;
    }
    return true;
}

// Reads the stored total at the moment of the call, so its place in a trace shows whether the time
// had been saved by then.
std::string playTime() {
    return "play time " + std::to_string(Settings::getInt(Settings::kAccumulateTime, 0));
}

/// Records pauses and resumes into a trace, with the animation loop's state at that moment.
class TracingAudio : public engine::testing::AudioRecorder {
public:
    explicit TracingAudio(std::vector<std::string>& trace) : m_trace(trace) {}
    void pauseAll() override {
        AudioRecorder::pauseAll();
        // The director is asked during the pause itself, so the entry tells whether the animation
        // had stopped before the audio was reached.
        m_trace.push_back(engine::Director::shared()->isAnimating() ? "animation running" : "animation stopped");
        m_trace.push_back("audio paused");
        m_trace.push_back(playTime());
    }
    void resumeAll() override {
        AudioRecorder::resumeAll();
        m_trace.push_back(engine::Director::shared()->isAnimating() ? "animation running" : "animation stopped");
        m_trace.push_back("audio resumed");
    }

private:
    // Belongs to the caller and must outlive this object's use as the audio backend.
    std::vector<std::string>& m_trace;
};

// Each limit belongs to the bucket below it: 500 is still lower_500 and 501 begins 500_1000. Both
// sides of every limit are listed, so a shifted comparison shows up.
TEST(GameApplicationTest, CoinEventPerBucket) {
    const std::pair<int, const char*> kCases[] = {
        {0, "Coin_left_lower_500"},    {500, "Coin_left_lower_500"},  {501, "Coin_left_500_1000"},
        {1000, "Coin_left_500_1000"},  {1001, "Coin_left_1000_1500"}, {1500, "Coin_left_1000_1500"},
        {1501, "Coin_left_1500_2000"}, {2000, "Coin_left_1500_2000"}, {2001, "Coin_left_higher_2000"},
    };
    for (const auto& [coins, event] : kCases) {
        SCOPED_TRACE(coins);
        EXPECT_STREQ(GameApplication::coinEventName(coins), event);
    }
}

// Adds nothing to the fixture; it gives the suite the name by which step 5 selects the second
// process's test.
class FirstLaunchTest : public LaunchTest {};

TEST_F(FirstLaunchTest, FromTheLibraryEntryToTheClassicGame) {
    // A first launch: nothing of the game may have run in this process.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    // The second run is this binary again on the same folder; it writes into it, so it is not a TempDir.
    const char* relaunchFolder = std::getenv("LAUNCH_FOLDER");
    if (relaunchFolder != nullptr) {
        GTEST_SKIP() << "the relaunch runs only the second launch";
    }
    // Lives to the end of the test because the process started in step 5 works on the same folder.
    engine::testing::TempDir folder;

    {
        SCOPED_TRACE("1. the load entry ran the start hook once");
        GameApplication* app = GameApplication::get();
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(engine::Application::shared(), app);
        // The VM loading the library again changes nothing.
        engine::testing::LogCapture log;
        // Called by hand, with the log capture already in place. The missing log line and the
        // unchanged application pointer together show that the start hook did not run again.
        JNI_OnLoad(engine::JniHelper::getJavaVM(), nullptr);
        EXPECT_FALSE(log.contains("engine::androidAppInit"));
        EXPECT_EQ(GameApplication::get(), app);
    }

    GameApplication* app = GameApplication::get();
    ASSERT_NE(app, nullptr);
    {
        SCOPED_TRACE("2. the end of launching");
        ASSERT_TRUE(m_harness.launch(*app));
        const engine::GLContextAttrs attrs = engine::Application::getGLContextAttrs();
        EXPECT_EQ(std::vector<int>({attrs.red, attrs.green, attrs.blue, attrs.alpha, attrs.depth, attrs.stencil,
                                    attrs.multisamplingCount}),
                  std::vector<int>({8, 8, 8, 8, 24, 8, 0}));
        const engine::Size design = engine::Director::shared()->getDesignResolutionSize();
        // The height is fixed and the width follows the fixture's 1080 x 1920 frame: 1334 * 1080 /
        // 1920 = 750.375.
        EXPECT_FLOAT_EQ(design.width, 750.375f);
        EXPECT_FLOAT_EQ(design.height, 1334.0f);
        EXPECT_EQ(engine::Director::shared()->getResolutionPolicy(), engine::ResolutionPolicy::ShowAll);

        const json calls = testing_jni::JavaSide::takeCalls();
        std::vector<std::string> expected = kFirstLaunchProperties;
        expected.insert(expected.end(), {"onFirebaseEvent(Coin_left_lower_500)", "getNetworkStatus",
                                         "onFirebaseEvent(AD_Network_Status)"});
        const std::vector<std::string> seen =
            callsOf(calls, {"setFirebaseUserProperty", "onFirebaseEvent", "getNetworkStatus"});
        EXPECT_TRUE(inOrder(seen, expected)) << json(seen).dump();
        // Checks only the event's parameters; that the event was sent at all is covered by the
        // ordered list above. The value "wifi" is the network answer the fixture prepared.
        for (const json& event : testing_jni::JavaSide::eventsIn(calls)) {
            if (event[0] == "AD_Network_Status") {
                EXPECT_EQ(event[1], json({{"st", "wifi"}}));
            }
        }

        // The effects are decoded after the first frame; the music starts with the launch.
        const auto& audio = m_audio->events();
        // Looked up and checked before the next frame, which adds further events to the recording.
        // The end iterator stands for music that was never started.
        auto music = audio.end();
        for (auto it = audio.begin(); it != audio.end(); ++it) {
            EXPECT_NE(it->kind, Kind::Preload) << it->path;
            if (it->kind == Kind::Play && it->path.ends_with("sfx/bg_game.mp3")) {
                music = it;
            }
        }
        ASSERT_NE(music, audio.end());
        EXPECT_TRUE(music->loop);
        EXPECT_NE(running<SplashScene>(), nullptr);
        frame();
        size_t preloads = 0;
        for (const auto& event : m_audio->events()) {
            if (event.kind == Kind::Preload) {
                ++preloads;
                EXPECT_NE(event.path.find("/sfx/"), std::string::npos) << event.path;
            }
        }
        // An exact count, so adding or removing a preloaded effect means changing this number too.
        EXPECT_EQ(preloads, 31u);
    }

    {
        SCOPED_TRACE("3. the sheets, the one-second poll, the permission chain, the classic game");
        auto* splash = running<SplashScene>();
        ASSERT_NE(splash, nullptr);
        float elapsed = 0;
        // The limit of 0.9 seconds keeps game time short of the splash's first one-second tick, so
        // that the check below can still find the permission chain unstarted. The wait inside
        // spends real time, letting loaded sheets reach the main thread without moving game time
        // on.
        while (splash->getLoadedAtlasCount() < SplashScene::kAtlasCount && elapsed < 0.9f) {
            engine::testing::runMainThreadUntil(
                [splash] { return splash->getLoadedAtlasCount() == SplashScene::kAtlasCount; }, 0.2);
            frame();
            elapsed += kFrame;
        }
        EXPECT_EQ(splash->getLoadedAtlasCount(), SplashScene::kAtlasCount);
        EXPECT_TRUE(splash->isAtlasesReady());
        // Before the first tick nothing of the chain has run.
        EXPECT_TRUE(
            callsOf(testing_jni::JavaSide::takeCalls(), {"enableShowGdpr", "requestNotificationPermission"}).empty());
        // Keeps the splash alive through the hand-over, when the director moves on to the classic
        // scene.
        engine::RefPtr<SplashScene> keep(splash);
        ASSERT_TRUE(framesUntil([] { return running<GameScene>() != nullptr; }, 1.5f));
        const std::vector<std::string> seen = callsOf(
            testing_jni::JavaSide::takeCalls(), {"getIntConfig", "enableShowGdpr", "requestNotificationPermission"});
        EXPECT_TRUE(inOrder(seen, {"getIntConfig(show_notification)", "enableShowGdpr", "requestNotificationPermission",
                                   "getIntConfig(enable_tutorial)"}))
            << json(seen).dump();
        // The default is true, so a setting that was never written fails here as well.
        EXPECT_FALSE(Settings::getBool(Settings::kFirstUse, true));
        EXPECT_EQ(tessera::SceneStack::globalStack.top(), nullptr);
        // A single scene on the stack means the classic game replaced the splash and was not
        // pushed on top of it.
        EXPECT_EQ(engine::Director::shared()->getSceneStackSize(), 1u);
        // The account chain ended at the refused registration: nothing was synced or uploaded.
        EXPECT_TRUE(m_server.waitForRequests(1));
        // The condition never holds, so this runs the main thread for the full 0.2 seconds and
        // gives a late request time to reach the server before the list is checked.
        engine::testing::runMainThreadUntil([] { return false; }, 0.2);
        for (const auto& request : m_server.requests()) {
            EXPECT_TRUE(request.path == "/api/user/register" || request.path == "/api/checkUpdate" ||
                        request.path == "/api/user/installRef")
                << request.path;
        }
    }

    {
        SCOPED_TRACE("4. the background and the foreground");
        // The audio device notes what the other hooks had done when the sounds' hook reached it.
        std::vector<std::string> trace;
        auto audio = std::make_shared<TracingAudio>(trace);
        engine::AudioEngine::setBackend(audio);
        // Drops the calls made so far, so that the retention event counted below can only come
        // from this step.
        testing_jni::JavaSide::takeCalls();
        // Five minutes of play since the launch, then five in the background, which count nothing.
        engine::wallclock::advanceForTesting(5 * 60 * 1000);
        app->enterBackground();
        trace.push_back(playTime());
        // The order of the entries is the order of the hooks: animation first, then audio, and
        // play time last. While the audio pauses the stored total is still 0; after
        // enterBackground() it is 300, the five minutes in seconds.
        EXPECT_EQ(trace,
                  std::vector<std::string>({"animation stopped", "audio paused", "play time 0", "play time 300"}));
        const std::vector<std::string> events = callsOf(testing_jni::JavaSide::takeCalls(), {"onFirebaseEvent"});
        EXPECT_EQ(std::count(events.begin(), events.end(), "onFirebaseEvent(retention_1day_5min)"), 1);

        trace.clear();
        engine::wallclock::advanceForTesting(5 * 60 * 1000);
        app->enterForeground();
        // The tracker's foreground hook started a new session: one more minute counts.
        engine::wallclock::advanceForTesting(60 * 1000);
        app->enterBackground();
        app->enterForeground();
        // The second pause and resume have added entries of their own; only the first resume is
        // compared. Were there fewer than two entries, resize would pad with empty strings and the
        // comparison would fail.
        trace.resize(2);
        EXPECT_EQ(trace, std::vector<std::string>({"animation running", "audio resumed"}));
        // 300 seconds from before plus the 60 since the return. Counting the five minutes in the
        // background would have given 660.
        EXPECT_EQ(Settings::getInt(Settings::kAccumulateTime, 0), 360);
        EXPECT_TRUE(engine::Director::shared()->isAnimating());
        // Puts the fixture's recorder back before `trace`, to which the tracing device refers,
        // goes out of scope.
        engine::AudioEngine::setBackend(m_audio);
    }

    {
        SCOPED_TRACE("5. a second process on the same folder");
        // Lets pending file work finish first, because the second process reads what this one has
        // stored.
        settle();
        EXPECT_EQ(testsupport::runThisBinary("FirstLaunchTest.SecondProcess", {{"LAUNCH_FOLDER", folder.path()}}), 0);
    }
    // Leaves an empty scene running in place of the game's before the fixture is torn down.
    m_harness.runScene(engine::Scene::create());
}

TEST_F(FirstLaunchTest, SecondProcess) {
    const char* folder = std::getenv("LAUNCH_FOLDER");
    if (folder == nullptr) {
        GTEST_SKIP() << "run by FromTheLibraryEntryToTheClassicGame on its folder";
    }
    // Must come before the launch, which is to find the first run's stores.
    engine::FileUtils::shared().setWritablePath(folder);
    ASSERT_TRUE(m_harness.launch(*GameApplication::get()));
    // The default is false, so true can only come from a stored value.
    EXPECT_TRUE(Settings::getBool(Settings::kAcceptPrivacy, false));
    const std::vector<std::string> seen = callsOf(testing_jni::JavaSide::takeCalls(), {"setFirebaseUserProperty"});
    for (const std::string& property : kFirstLaunchProperties) {
        if (property.find("lt_login_days") != std::string::npos)
            continue; // a new day would send it again
        EXPECT_EQ(std::count(seen.begin(), seen.end(), property), 0) << property;
    }
    m_harness.runScene(engine::Scene::create());
}

} // namespace
} // namespace launchtest
