/*
 * Checks when timers and per-frame updates fire, and what replacing, cancelling, pausing or
 * destroying their target does to them. The fixture starts a scene holding one plain node, and
 * tests schedule counting callbacks on it or on nodes of their own. They then move time through
 * the harness in fixed steps and compare the counts or the frames in which a callback ran.
 */
#include "engine/scene/Scheduler.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Node;
using engine::Scene;

namespace {

class SchedulerTest : public ::testing::Test {
protected:
    // The node goes into a running scene because timers of a node that has not entered do not
    // advance. The scene's reference keeps the raw pointer valid over the steps.
    void SetUp() override {
        scene = harness.runScene(Scene::create());
        node = Node::create();
        scene->addChild(node);
    }

    /// Frame numbers (1-based, from now) at which `fired` grew, over `frames` frames of `dt`.
    std::vector<int> framesFired(const int& fired, int frames, float dt) {
        std::vector<int> out;
        // The counter is taken by reference because the callbacks raise it during step.
        int seen = fired;
        for (int f = 1; f <= frames; ++f) {
            harness.step(dt);
            // Adds the frame number once per firing, so two calls in one long frame give that
            // number twice.
            for (; seen < fired; ++seen) {
                out.push_back(f);
            }
        }
        return out;
    }

    engine::testing::Harness harness;
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(SchedulerTest, TimersFireOnTheRightFrame) {
    // Worked rows: with frames of 0.6 s and an interval of 0.25 s, the first frame covers 0.25 and
    // 0.5 and leaves 0.1 s over; the second brings that to 0.7 and fires twice again. Repeat 2
    // means three calls in all: at 0.5 s, then every 0.2 s, which is frames 5, 7 and 9.
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        bool once;
        float dt;
        int frames;
        std::vector<int> expected;
    };
    const Case kCases[] = {
        {"every frame", 0, engine::Scheduler::kRepeatForever, 0, false, 0.1f, 3, {1, 2, 3}},
        {"once, next frame", 0, 0, 0, true, 0.1f, 3, {1}},
        {"once after 0.3 s", 0, 0, 0.3f, true, 0.1f, 5, {3}},
        {"every 1 s at 60 fps", 1.0f, engine::Scheduler::kRepeatForever, 0, false, 1.0f / 60, 125, {60, 120}},
        {"every 0.25 s, long frames catch up",
         0.25f,
         engine::Scheduler::kRepeatForever,
         0,
         false,
         0.6f,
         2,
         {1, 1, 2, 2}},
        {"repeat 2 after delay", 0.2f, 2, 0.5f, false, 0.1f, 12, {5, 7, 9}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        if (c.once) {
            node->scheduleOnce([&](float) { ++fired; }, c.delay, "t");
        } else {
            node->schedule([&](float) { ++fired; }, c.interval, c.repeat, c.delay, "t");
        }
        EXPECT_EQ(framesFired(fired, c.frames, c.dt), c.expected);
        // Timers that repeat forever would otherwise run on into the next case, with a callback
        // that refers to this round's dead counter.
        node->unschedule("t");
    }
}

// Scheduling under a key in use drops the old timer together with its elapsed time. Timer a had
// 0.5 s behind it and would have fired during the next 0.9 s; b starts from zero and fires only
// after a full second.
TEST_F(SchedulerTest, SameKeyReplacesAndUnscheduleCancels) {
    std::vector<char> calls;
    node->schedule([&](float) { calls.push_back('a'); }, 1.0f, "k");
    harness.advance(0.5f, 0.1f);
    node->schedule([&](float) { calls.push_back('b'); }, 1.0f, "k");
    harness.advance(0.9f, 0.1f);
    EXPECT_TRUE(calls.empty()) << "the replacement starts its own interval";
    harness.advance(0.1f, 0.1f);
    EXPECT_EQ(calls, std::vector<char>{'b'});

    node->schedule([&](float) { calls.push_back('c'); }, 0.5f, "other");
    node->unschedule("k");
    harness.advance(1.0f, 0.1f);
    EXPECT_EQ(calls, (std::vector<char>{'b', 'c', 'c'}));
    EXPECT_FALSE(node->isScheduled("k"));
    EXPECT_TRUE(node->isScheduled("other"));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleAndRescheduleThemselves) {
    int ticks = 0;
    // A once-callback that schedules itself again under its own key: a "next frame" chain.
    std::function<void(float)> chain = [&](float) {
        ++ticks;
        if (ticks < 3) {
            // The new timer takes the key of the one now firing, so retiring the spent one must
            // not remove its successor.
            node->scheduleOnce(chain, 0, "chain");
        }
    };
    node->scheduleOnce(chain, 0, "chain");
    harness.step(0.1f, 5);
    EXPECT_EQ(ticks, 3);

    int selfStops = 0;
    node->schedule(
        [&](float) {
            ++selfStops;
            node->unschedule("stopper");
        },
        "stopper");
    harness.step(0.1f, 3);
    EXPECT_EQ(selfStops, 1);
}

// The third step comes after unscheduleUpdate and must leave no entry. Both recorded steps are
// exact in binary, so comparing floats for equality holds.
TEST_F(SchedulerTest, PerFrameUpdateRunsWithDtUntilStopped) {
    struct Ticker : Node {
        std::vector<float> dts;
        void update(float dt) override { dts.push_back(dt); }
    };
    auto* ticker = new Ticker();
    ticker->autorelease();
    scene->addChild(ticker);
    ticker->scheduleUpdate();
    harness.step(0.25f);
    harness.step(0.5f);
    ticker->unscheduleUpdate();
    harness.step(0.5f);
    EXPECT_EQ(ticker->dts, (std::vector<float>{0.25f, 0.5f}));
}

// Elapsed time is frozen, not reset: 0.6 s before the pause and 0.4 s after it make up the one
// second, and the 5 s between count for nothing.
TEST_F(SchedulerTest, PausedTargetKeepsElapsedTime) {
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 1.0f, "t");
    harness.advance(0.6f, 0.1f);
    node->pause();
    harness.advance(5.0f, 0.1f);
    EXPECT_EQ(fired, 0);
    node->resume();
    harness.advance(0.4f, 0.1f);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, DestroyedTargetLeavesNoTimer) {
    int fired = 0;
    {
        engine::RefPtr<Node> loose = Node::create();
        loose->schedule([&](float) { ++fired; }, "t");
        scene->addChild(loose);
        // Without cleanup the timer stays registered, paused, when the RefPtr goes. The pool drops
        // the last reference during the steps below, and the node's end must take the timer with
        // it.
        loose->removeFromParentAndCleanup(false);
    }
    harness.step(0.1f, 2);
    EXPECT_EQ(fired, 0);
}

} // namespace

namespace {

TEST_F(SchedulerTest, AOneShotHoldingTheLastReferenceToANodeWithTimersIsFreedSafely) {
    // The held node has timers of its own: its destructor unschedules them while the spent one-shot goes.
    engine::RefPtr<Node> held(Node::create());
    int heldFired = 0;
    held->schedule([&heldFired](float) { ++heldFired; }, 0.5f, "own");
    int fired = 0;
    // The callback's copy becomes the only lasting reference once held is cleared and the pool has
    // drained. The held node never enters a scene, so its own timer stays paused.
    node->scheduleOnce([keep = held, &fired](float) { ++fired; }, 0.1f, "once");
    held = nullptr;
    harness.advance(0.3f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(heldFired, 0);
    // The scheduler still works afterwards.
    node->scheduleOnce([&fired](float) { ++fired; }, 0.1f, "again");
    harness.advance(0.3f);
    EXPECT_EQ(fired, 2);
}

} // namespace
