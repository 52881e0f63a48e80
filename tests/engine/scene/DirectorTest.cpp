/*
 * Checks how the director sizes its design area, changes scenes, runs posted work and stops time.
 * Scenes hold a recording node that writes its enter, exit, cleanup and draw events to a shared
 * log, and tests compare that log after stepping the harness. Scene changes are requested on the
 * director and take effect in the next step, so a test has to step before it looks at the outcome.
 */
#include "tests/engine/scene/Recorder.h"

#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Printers.h"

#include <gtest/gtest.h>

#include <thread>

using engine::Director;
using engine::Scene;
using engine::Size;
using enginetest::RecordingNode;

namespace {

class DirectorTest : public ::testing::Test {
protected:
    /// A scene holding one recording node named `name`.
    Scene* makeScene(const std::string& name) {
        Scene* scene = Scene::create();
        scene->setName(name);
        scene->addChild(RecordingNode::create(&log, name));
        return scene;
    }

    // Before the harness: the harness's teardown runs the exit hooks that write to it.
    std::vector<std::string> log;
    engine::testing::Harness harness;
};

// A plain test without the fixture, because each case needs a harness of its own with a different
// frame size.
TEST(DirectorDesignTest, DesignSizeFollowsTheScreensAspect) {
    struct Case {
        Size frame;
        Size design;
    };
    // The design area keeps the screen's aspect and is the smallest that covers 750x1334. For
    // 1080x1920 the height decides: 1920 / 1334 is about 1.4393, and 1080 divided by that is
    // 750.375. For 1080x2340 the width decides: 1080 / 750 is 1.44, and 2340 / 1.44 is 1625.
    const Case kCases[] = {
        {{1080, 1920}, {750.375f, 1334}},
        {{1080, 2340}, {750, 1625}},
        {{768, 1024}, {1000.5f, 1334}},
        {{750, 1334}, {750, 1334}},
        {{1080, 2400}, {750, 1666.6667f}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(c.frame));
        EXPECT_TRUE(Director::designSizeForFrame(c.frame).fuzzyEquals(c.design, 1e-3f))
            << testing::PrintToString(Director::designSizeForFrame(c.frame));
        engine::testing::Harness harness(c.frame);
        Director* director = Director::shared();
        EXPECT_TRUE(director->getVisibleSize().fuzzyEquals(c.design, 1e-3f));
        EXPECT_EQ(director->getVisibleOrigin(), engine::Vec2::zero());
        EXPECT_NEAR(director->getScaleX(), c.frame.width / c.design.width, 1e-4);
        EXPECT_NEAR(director->getScaleY(), c.frame.height / c.design.height, 1e-4);
    }
}

TEST_F(DirectorTest, ReplaceSwapsAtTheFrameBoundary) {
    Scene* first = harness.runScene(makeScene("a"));
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:enterDone", "a:draw"}));
    log.clear();

    Scene* second = makeScene("b");
    Director::shared()->replaceScene(second);
    // The request alone changes nothing: the old scene keeps running and no event is logged until
    // the next step.
    EXPECT_EQ(Director::shared()->getRunningScene(), first);
    EXPECT_TRUE(log.empty());
    harness.step();
    EXPECT_EQ(Director::shared()->getRunningScene(), second);
    // The old scene is taken down completely, cleanup included, before the new one enters, and the
    // new one is drawn in the same step.
    EXPECT_EQ(log, (std::vector<std::string>{"a:exitStart", "a:exit", "a:cleanup", "b:enter", "b:enterDone",
                                             "b:draw"}));
}

TEST_F(DirectorTest, PushKeepsTheSceneAndPopRestoresIt) {
    Scene* first = harness.runScene(makeScene("a"));
    log.clear();
    Director::shared()->pushScene(makeScene("b"));
    harness.step();
    // There is no "a:cleanup" here, unlike in a replace: the pushed-over scene exits but stays on
    // the stack to be entered again.
    EXPECT_EQ(log, (std::vector<std::string>{"a:exitStart", "a:exit", "b:enter", "b:enterDone", "b:draw"}));
    EXPECT_EQ(Director::shared()->getSceneStackSize(), 2u);

    log.clear();
    Director::shared()->popScene();
    harness.step();
    EXPECT_EQ(Director::shared()->getRunningScene(), first);
    EXPECT_EQ(log, (std::vector<std::string>{"b:exitStart", "b:exit", "b:cleanup", "a:enter", "a:enterDone",
                                             "a:draw"}));

    // Popping the last scene leaves nothing to run, so the director ends.
    Director::shared()->popScene();
    harness.step();
    EXPECT_TRUE(Director::shared()->hasEnded());
    EXPECT_EQ(Director::shared()->getRunningScene(), nullptr);
}

TEST_F(DirectorTest, MainThreadQueueDrainsInOrderBeforeTheFrame) {
    harness.runScene(makeScene("a"));
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            // The index is captured by value, because the loop is long over when the task runs.
            Director::shared()->runOnMainThread([&order, i] { order.push_back(i); });
        }
    });
    // Joining before the next post fixes the order: the worker's three tasks are queued ahead of
    // the main thread's one.
    worker.join();
    Director::shared()->runOnMainThread([&] {
        // Posted work runs before the frame's scheduler and visit.
        order.push_back(static_cast<int>(engine::FrameClock::shared().getFrameCount()));
    });
    uint64_t frameBefore = engine::FrameClock::shared().getFrameCount();
    EXPECT_TRUE(order.empty());
    harness.step();
    // The last entry equals the frame count read before the step, so the queue was drained before
    // the counter moved on.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, static_cast<int>(frameBefore)}));
}

TEST_F(DirectorTest, StoppedAnimationFreezesTime) {
    harness.runScene(makeScene("a"));
    int ticks = 0;
    Director::shared()->getRunningScene()->schedule([&](float) { ++ticks; }, "tick");
    Director::shared()->stopAnimation();
    double before = engine::FrameClock::shared().now();
    harness.step(0.5f, 4);
    EXPECT_EQ(ticks, 0);
    // Exact equality is meant: while stopped, the clock does not advance at all, whatever time the
    // steps pass in.
    EXPECT_EQ(engine::FrameClock::shared().now(), before);
    Director::shared()->startAnimation();
    harness.step(0.5f);
    // One step after the restart gives one tick, so the time spent stopped is not made up for.
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorTest, EndExitsAndReleasesTheScenes) {
    harness.runScene(makeScene("a"));
    log.clear();
    Director::shared()->end();
    harness.step();
    EXPECT_TRUE(Director::shared()->hasEnded());
    // The running scene gets the full exit with cleanup, in the same order as when it is replaced.
    EXPECT_EQ(log, (std::vector<std::string>{"a:exitStart", "a:exit", "a:cleanup"}));
}

TEST_F(DirectorTest, HarnessGivesAFreshWritableDirectory) {
    const auto& path = harness.getWritablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // Other fixtures write their files under fixed names such as a.png, which relies on the
    // directory starting empty.
    EXPECT_TRUE(std::filesystem::is_empty(path));
}

} // namespace
