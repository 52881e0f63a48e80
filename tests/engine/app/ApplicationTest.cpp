/*
 * Checks the application's lifecycle callbacks by recording their names in call order and
 * comparing the list. The harness makes the launch, and its result follows what the launch
 * callback returns, while the background and foreground changes are called directly on the app. In
 * each test the harness is built before the app.
 */
#include "engine/app/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingApp : public engine::Application {
public:
    std::vector<std::string> calls;
    bool launchResult = true;

    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        engine::Director::shared()->runWithScene(engine::Scene::create());
        return launchResult;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    void initGLContextAttrs() override {
        calls.push_back("attrs");
        Application::initGLContextAttrs();
    }
};

TEST(ApplicationTest, LaunchAsksForContextAttributesThenRunsTheFirstScene) {
    engine::testing::Harness harness;
    // These values differ in each field from the 8, 8, 8, 8, 24, 8, 0 expected below, so the last
    // check passes only if the launch runs the base initGLContextAttrs() and that overwrites them.
    engine::Application::setGLContextAttrs({1, 1, 1, 1, 0, 0, 4});
    RecordingApp app;
    EXPECT_EQ(engine::Application::shared(), &app);
    EXPECT_TRUE(harness.launch(app));
    EXPECT_EQ(app.calls, (std::vector<std::string>{"attrs", "launch"}));
    EXPECT_NE(engine::Director::shared()->getRunningScene(), nullptr);

    engine::GLContextAttrs attrs = engine::Application::getGLContextAttrs();
    EXPECT_EQ((std::vector<int>{attrs.red, attrs.green, attrs.blue, attrs.alpha, attrs.depth, attrs.stencil,
                                attrs.multisamplingCount}),
              (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));
}

TEST(ApplicationTest, BackgroundAndForegroundAlternate) {
    engine::testing::Harness harness;
    RecordingApp app;
    app.enterForeground();
    app.enterBackground();
    // Four calls give two entries: the foreground call before any background one and this repeated
    // background call must both be ignored.
    app.enterBackground();
    app.enterForeground();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
}

TEST(ApplicationTest, FailedLaunchIsReported) {
    engine::testing::Harness harness;
    RecordingApp app;
    app.launchResult = false;
    EXPECT_FALSE(harness.launch(app));
}

} // namespace
