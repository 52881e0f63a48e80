/*
 * Checks what a transition does to the two scenes it joins, to input and to the running scene.
 * Each scene carries a recording child, so the shared log shows the order in which both sides
 * enter, leave and are cleaned up. Replacing a scene or finishing a transition is only a request;
 * the next harness step carries it out, so tests step before looking at the log.
 */
#include "tests/engine/scene/Recorder.h"

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::RecordingNode;

namespace {

class TransitionSceneTest : public ::testing::Test {
protected:
    // The recording child stands in for its scene: hooks that reach the scene are passed on to the
    // child and logged under the given name.
    Scene* makeScene(const std::string& name) {
        Scene* scene = Scene::create();
        scene->addChild(RecordingNode::create(&log, name));
        return scene;
    }
    // Leaves out draw lines, which depend on the number of frames and would blur the hook order.
    std::vector<std::string> hooks() const {
        std::vector<std::string> out;
        for (const std::string& line : log) {
            if (!line.ends_with(":draw")) {
                out.push_back(line);
            }
        }
        return out;
    }
    EventDispatcher* input() { return Director::shared()->getEventDispatcher(); }

    std::vector<std::string> log;
    engine::testing::Harness harness;
};

TEST_F(TransitionSceneTest, HooksRunInOrderAndInputIsOffOnlyWhileItRuns) {
    Scene* out = harness.runScene(makeScene("out"));
    Scene* in = makeScene("in");
    log.clear();
    TransitionScene* transition = TransitionScene::create(0.5f, in);
    ASSERT_NE(transition, nullptr);
    // The outgoing scene is whichever one runs when the transition is created, before replaceScene
    // is called.
    EXPECT_EQ(transition->getOutScene(), out);
    Director::shared()->replaceScene(transition);
    harness.step();
    EXPECT_EQ(Director::shared()->getRunningScene(), transition);
    EXPECT_EQ(transition->getInScene(), in);
    // Only half of each side's hooks run at the start; out:exit and in:enterDone wait until the
    // transition has finished.
    EXPECT_EQ(hooks(), (std::vector<std::string>{"out:exitStart", "in:enter"}));
    EXPECT_FALSE(input()->isEnabled());

    log.clear();
    // Leaves both scenes the way a half-played effect might, so that finish has something to undo.
    in->setPosition(-750, 0);
    out->setScale(0.5f);
    transition->finish();
    // A second call must do nothing: the hooks compared further down appear once each.
    transition->finish();
    EXPECT_EQ(in->getPosition(), Vec2::zero());
    EXPECT_EQ(out->getScale(), 1.0f);
    EXPECT_FALSE(out->isVisible());
    EXPECT_EQ(Director::shared()->getRunningScene(), transition) << "the swap waits for the next frame";
    harness.step();
    EXPECT_EQ(Director::shared()->getRunningScene(), in);
    EXPECT_EQ(hooks(), (std::vector<std::string>{"out:exit", "in:enterDone", "out:cleanup"}));
    EXPECT_TRUE(input()->isEnabled());
}

TEST_F(TransitionSceneTest, DrawingOrderFollowsTheFlag) {
    struct OutOnTop : TransitionScene {
        static OutOnTop* create(Scene* scene) {
            auto* t = new OutOnTop();
            if (!t->initWithDuration(1, scene)) {
                delete t;
                return nullptr;
            }
            t->autorelease();
            return t;
        }
        // Has taken effect by the time create returns, as the flag is read before the transition
        // runs. False means the incoming scene is drawn first and the outgoing one over it.
        void sceneOrder() override { setInSceneOnTop(false); }
    };
    harness.runScene(makeScene("out"));
    log.clear();
    OutOnTop* transition = OutOnTop::create(makeScene("in"));
    ASSERT_NE(transition, nullptr);
    EXPECT_FALSE(transition->isInSceneOnTop());
    Director::shared()->replaceScene(transition);
    harness.step();
    std::vector<std::string> draws;
    for (const std::string& line : log) {
        if (line.ends_with(":draw")) {
            draws.push_back(line);
        }
    }
    EXPECT_EQ(draws, (std::vector<std::string>{"in:draw", "out:draw"}));
}

// Replacing a transition midway ends both of its scenes. The outgoing one had its exitStart when
// the transition began, so only exit is left for it; the incoming one never got enterDone but
// still gets the full exit pair. Both are cleaned up before the new scene enters.
TEST_F(TransitionSceneTest, UnfinishedTransitionReplacedStillEnablesInput) {
    harness.runScene(makeScene("out"));
    Director::shared()->replaceScene(TransitionScene::create(1, makeScene("in")));
    harness.step();
    EXPECT_FALSE(input()->isEnabled());
    log.clear();
    Director::shared()->replaceScene(makeScene("other"));
    harness.step();
    EXPECT_TRUE(input()->isEnabled());
    EXPECT_EQ(hooks(), (std::vector<std::string>{"out:exit", "in:exitStart", "in:exit", "out:cleanup", "in:cleanup",
                                                 "other:enter", "other:enterDone"}));
}

// A scene cannot be both sides of a transition, so create returns null for the running scene just
// as it does for a null one.
TEST_F(TransitionSceneTest, NullOrRunningIncomingSceneFails) {
    Scene* running = harness.runScene(makeScene("a"));
    engine::testing::LogCapture capture;
    EXPECT_EQ(TransitionScene::create(1, nullptr), nullptr);
    EXPECT_EQ(TransitionScene::create(1, running), nullptr);
}

} // namespace
