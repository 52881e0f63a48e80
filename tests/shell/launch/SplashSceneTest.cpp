/*
 * Tests the splash scene: its links, the scene it hands over to, the timing of its start-up chain,
 * and launches or restarts that pass through it. Most tests enter a splash directly with
 * enterSplash and then run frames of game time until the expected scene is running; a few call one
 * step of the chain themselves. Config values, settings and hidden resources have to be set before
 * the step that reads them. TearDown swaps in an empty scene, so no splash or game is still
 * running when the fixture is taken down.
 */
#include "LaunchFixture.h"

#include "engine/testing/LogCapture.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/LegalLinks.h"
#include "framework/widgets/FlatButton.h"

#include "classic/GameScene.h"
#include "classic/TutorialScene.h"
#include "shell/GameApplication.h"
#include "shell/Restart.h"
#include "shell/Settings.h"

namespace launchtest {
namespace {

class SplashSceneTest : public LaunchTest {
protected:
    /// A splash made and entered without a transition, in a fresh folder.
    SplashScene* enterSplash() {
        auto* splash = tessera::create<SplashScene>(static_cast<tessera::SceneState*>(nullptr));
        EXPECT_NE(splash, nullptr);
        // A splash that could not be made is never run; the caller receives the null and has to
        // assert on it.
        if (splash != nullptr) {
            m_harness.runScene(splash);
        }
        return splash;
    }

    /// Frames until the four sheets are in (or 2 s of game time).
    bool sheetsIn(SplashScene* splash) {
        return framesUntil([splash] { return splash->isAtlasesReady(); }, 2.0f);
    }

    void TearDown() override {
        // The scene is replaced first, while the fixture's services are still up. m_folder
        // outlives this step too, since members are destroyed only after TearDown.
        m_harness.runScene(engine::Scene::create());
        LaunchTest::TearDown();
    }

    engine::testing::TempDir m_folder;
};

TEST_F(SplashSceneTest, LayoutHasBothLinks) {
    // Builds the layout without a SplashScene, so this checks only that both ids exist and are
    // FlatButtons, not what they do.
    engine::Node* root = tessera::makeNodeWithXml(nullptr, "layout/game/splash_scene.xml", nullptr);
    ASSERT_NE(root, nullptr);
    auto* privacy = tessera::findChildById<tessera::FlatButton>(root, "btn_privacy");
    auto* terms = tessera::findChildById<tessera::FlatButton>(root, "btn_term");
    EXPECT_NE(privacy, nullptr);
    EXPECT_NE(terms, nullptr);
}

TEST_F(SplashSceneTest, LinksOpenThePolicyAndTheTerms) {
    SplashScene* splash = enterSplash();
    ASSERT_NE(splash, nullptr);
    // Drops the calls made while entering, so the comparison below sees only the taps. It compares
    // whole ordered lists: a repeated or swapped link fails as well.
    testing_jni::JavaSide::takeCalls();
    m_harness.tapNode(tessera::findChildById<engine::Node>(splash, "btn_privacy"));
    m_harness.advance(1.0f);
    m_harness.tapNode(tessera::findChildById<engine::Node>(splash, "btn_term"));
    EXPECT_EQ(callsOf(testing_jni::JavaSide::takeCalls(), {"openLink"}),
              std::vector<std::string>({std::string("openLink(") + tessera::kPrivacyUrl + ")",
                                        std::string("openLink(") + tessera::kTermsUrl + ")"}));
}

TEST_F(SplashSceneTest, StartGameChoosesTheFirstScene) {
    enum class Next { Game, Tutorial, Splash };
    // One row is one start: the config switch and the first-use flag going in, then the expected
    // scene and the flag coming out.
    struct Case {
        const char* name;
        int enableTutorial;
        bool first;
        const char* missing; // a resource left out, "" for none
        Next next;
        bool firstAfter;
    };
    // The tutorial needs both the switch and a first game: 1 with true gives Tutorial, 1 with
    // false gives Game. Starting either scene clears the flag, but when the layout is missing the
    // flag keeps its value, so a later start can still choose the tutorial.
    const Case kCases[] = {
        {"no tutorial switch, a first game", 0, true, "", Next::Game, false},
        {"tutorial switch, a first game", 1, true, "", Next::Tutorial, false},
        {"tutorial switch, a returning player", 1, false, "", Next::Game, false},
        {"no classic layout: the splash stays and keeps the tutorial", 1, true, "layout/game/game_scene.xml",
         Next::Splash, true},
        {"no classic layout for a returning player", 0, false, "layout/game/game_scene.xml", Next::Splash, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::testing::TempDir folder;
        testing_jni::JavaSide::set("intConfig.enable_tutorial", c.enableTutorial);
        Settings::set(Settings::kFirstUse, c.first);
        SplashScene* splash = enterSplash();
        ASSERT_NE(splash, nullptr);
        {
            // The resource is hidden only for this block. The splash above was made with
            // everything present, and the next row finds the file again.
            std::optional<ResourcesWithout> without;
            if (*c.missing != '\0') {
                without.emplace(c.missing);
            }
            // Called directly, so the rows do not wait for the timed chain; the frame after it
            // lets the new scene take over.
            splash->startGame();
            frame();
        }
        engine::Scene* now = engine::Director::shared()->getRunningScene();
        switch (c.next) {
        case Next::Game:
            EXPECT_NE(dynamic_cast<GameScene*>(now), nullptr);
            EXPECT_EQ(dynamic_cast<TutorialScene*>(now), nullptr);
            break;
        case Next::Tutorial:
            EXPECT_NE(dynamic_cast<TutorialScene*>(now), nullptr);
            break;
        case Next::Splash:
            // Compares the object itself, so a newly made splash would not pass as the old one
            // staying.
            EXPECT_EQ(now, splash);
            break;
        }
        EXPECT_EQ(Settings::getBool(Settings::kFirstUse, true), c.firstAfter);
        // Leaves the row's scene before its folder goes out of scope at the end of the loop body.
        m_harness.runScene(engine::Scene::create());
    }
}

TEST_F(SplashSceneTest, AMissingSheetStillLetsTheChainStart) {
    // Hidden before the splash is made, since entering it starts the loads. The splash must still
    // report its sheets as ready, or the player would be stuck on it.
    ResourcesWithout without("res/tangram.png");
    SplashScene* splash = enterSplash();
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(sheetsIn(splash));
    EXPECT_TRUE(framesUntil([] { return running<GameScene>() != nullptr; }, 1.5f));
}

TEST_F(SplashSceneTest, TheChainWaitsForTheFirstTickAfterLoadRes) {
    SplashScene* splash = enterSplash();
    ASSERT_NE(splash, nullptr);
    const double enteredAt = engine::FrameClock::shared().now();
    ASSERT_TRUE(sheetsIn(splash));
    testing_jni::JavaSide::takeCalls();
    // The sheets are in long before the first tick; the chain starts only with it.
    engine::RefPtr<SplashScene> keep(splash);
    // Runs to just short of the first tick, or stops early if the game has already come, which the
    // next check then reports. The game is due within 0.2 s after that, so by about 1.15 s after
    // entering.
    while (engine::FrameClock::shared().now() - enteredAt < 0.95 && running<GameScene>() == nullptr) {
        frame();
    }
    // keep holds a reference, so splash stays a valid object to compare with even if the chain had
    // already replaced it.
    EXPECT_EQ(running<SplashScene>(), splash);
    EXPECT_TRUE(callsOf(testing_jni::JavaSide::takeCalls(), {"enableShowGdpr"}).empty());
    EXPECT_TRUE(framesUntil([] { return running<GameScene>() != nullptr; }, 0.2f));
}

TEST_F(SplashSceneTest, EachStepOfTheChainCallsBackOnce) {
    SplashScene* splash = enterSplash();
    ASSERT_NE(splash, nullptr);
    // Both values of the config must lead to exactly one callback, since a chain that waits on a
    // callback would stop without it and run on twice with a second.
    for (int showAfter : {0, 1000}) {
        SCOPED_TRACE(showAfter);
        testing_jni::JavaSide::set("intConfig.show_notification", showAfter);
        int tracking = 0;
        int notification = 0;
        splash->showAttAuthorization([&tracking] { ++tracking; });
        splash->showNotificationAuthorizationIfNeeded([&notification] { ++notification; });
        // The condition is never true, so this runs the full 0.2 s and leaves time for an unwanted
        // second callback to show up.
        framesUntil([] { return false; }, 0.2f);
        EXPECT_EQ(tracking, 1);
        EXPECT_EQ(notification, 1);
    }
}

TEST_F(SplashSceneTest, AReturningPlayerHasTheTermsConfirmed) {
    // Stored before entering, because entering the splash is the only step taken before the terms
    // are checked.
    Settings::set(Settings::kFirstUse, false);
    ASSERT_NE(enterSplash(), nullptr);
    EXPECT_TRUE(Settings::getBool(Settings::kAcceptPrivacy, false));
}

TEST_F(SplashSceneTest, ALaunchWhoseSplashFailsAnswersFalse) {
    ResourcesWithout without("layout/game/splash_scene.xml");
    // Capture starts before the launch so that the message is caught.
    engine::testing::LogCapture log;
    EXPECT_FALSE(m_harness.launch(*GameApplication::get()));
    EXPECT_TRUE(log.contains("the splash scene did not initialise"));
    EXPECT_EQ(running<SplashScene>(), nullptr);
}

TEST_F(SplashSceneTest, RestartRunsAFreshSplashThenTheGame) {
    GameScene* game = tessera::create<GameScene>();
    ASSERT_NE(game, nullptr);
    m_harness.runScene(game);
    restartFromSplash();
    // The restart takes effect with the next frame; the old game pointer is not used after it.
    frame();
    auto* splash = running<SplashScene>();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(framesUntil([] { return running<GameScene>() != nullptr; }, 3.0f));
}

} // namespace
} // namespace launchtest
