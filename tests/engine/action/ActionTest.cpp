/*
 * Runs actions on a node with fixed time steps and checks either the node's state after a step or
 * the step on which a callback fired. Timing is made visible through marks: a callback appends the
 * current frame number to a list, and the list is compared as a whole, so late, missing and
 * doubled calls all show. The frame number therefore has to be set before the step it belongs to.
 * Easing curves are also tested directly as plain functions, without a node.
 */
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/Animate.h"
#include "engine/action/ProgressTo.h"
#include "engine/action/Tween.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace engine;

namespace {

class ActionTest : public ::testing::Test {
protected:
    // The node is put into the running scene because actions only advance while their node is
    // attached to it.
    void SetUp() override {
        scene = harness.runScene(Scene::create());
        node = Node::create();
        scene->addChild(node);
    }

    /// Steps frames of 0.1 s and returns the frame numbers (1-based) on which each mark was hit.
    std::vector<int> run(Action* action, int frames) {
        node->runAction(action);
        std::vector<int> out;
        for (int f = 1; f <= frames; ++f) {
            // Set before the step, since marks fired during the step read it.
            frame = f;
            harness.step(0.1f);
        }
        return marks;
    }
    // The frame number is read when the callback fires, not when the action is created, so several
    // marks can be built in advance and still record their own times.
    CallFunc* mark() {
        return CallFunc::create([this] { marks.push_back(frame); });
    }

    engine::testing::Harness harness;
    Scene* scene = nullptr;
    // A plain pointer: the scene keeps the node alive. A test that takes the node out of the scene
    // and goes on using it must hold it in a RefPtr first.
    Node* node = nullptr;
    // The number of the step in progress, counted from 1. Tests that do not use run() advance it
    // with their own loop.
    int frame = 0;
    std::vector<int> marks;
};

TEST(TweenTest, CurvesMatchTheStandardFormulasAndEndExactly) {
    const float pi = std::numbers::pi_v<float>;
    struct Case {
        const char* name;
        ActionEase::Curve curve;
        // The exponent for the rate curves and the period for the elastic ones; the remaining rows
        // pass 0.
        float param;
        // The expected value at half time, where the curves differ clearly, within 1e-4.
        float half;
    };
    // Rate in with exponent 2 gives 0.5 squared, 0.25. Some curves leave the range 0 to 1: back in
    // is about -0.088 at half time, elastic in about -0.016 and elastic out about 1.016. The
    // in-out curves all pass through 0.5, also the elastic one, whose sine is -1 there: 1 - 0.5.
    const Case kCases[] = {
        {"rate in", ActionEase::Curve::RateIn, 2, 0.25f},
        {"rate out", ActionEase::Curve::RateOut, 2, std::sqrt(0.5f)},
        {"rate in-out", ActionEase::Curve::RateInOut, 3, 0.5f},
        {"sine in", ActionEase::Curve::SineIn, 0, 1 - std::cos(pi / 4)},
        {"sine out", ActionEase::Curve::SineOut, 0, std::sin(pi / 4)},
        {"sine in-out", ActionEase::Curve::SineInOut, 0, 0.5f},
        {"quad in", ActionEase::Curve::QuadIn, 0, 0.25f},
        {"quad out", ActionEase::Curve::QuadOut, 0, 0.75f},
        {"quad in-out", ActionEase::Curve::QuadInOut, 0, 0.5f},
        {"cubic in", ActionEase::Curve::CubicIn, 0, 0.125f},
        {"cubic out", ActionEase::Curve::CubicOut, 0, 0.875f},
        {"cubic in-out", ActionEase::Curve::CubicInOut, 0, 0.5f},
        {"quart in", ActionEase::Curve::QuartIn, 0, 0.0625f},
        {"quart out", ActionEase::Curve::QuartOut, 0, 0.9375f},
        {"quart in-out", ActionEase::Curve::QuartInOut, 0, 0.5f},
        {"quint in", ActionEase::Curve::QuintIn, 0, 0.03125f},
        {"quint out", ActionEase::Curve::QuintOut, 0, 0.96875f},
        {"quint in-out", ActionEase::Curve::QuintInOut, 0, 0.5f},
        {"expo in", ActionEase::Curve::ExpoIn, 0, 0.03125f},
        {"expo out", ActionEase::Curve::ExpoOut, 0, 0.96875f},
        {"expo in-out", ActionEase::Curve::ExpoInOut, 0, 0.5f},
        {"circ in", ActionEase::Curve::CircIn, 0, 1 - std::sqrt(0.75f)},
        {"circ out", ActionEase::Curve::CircOut, 0, std::sqrt(0.75f)},
        {"circ in-out", ActionEase::Curve::CircInOut, 0, 0.5f},
        {"back in", ActionEase::Curve::BackIn, 0, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {"back out", ActionEase::Curve::BackOut, 0, 0.25f * (2.70158f * -0.5f + 1.70158f) + 1},
        {"back in-out", ActionEase::Curve::BackInOut, 0, 0.5f},
        {"elastic in", ActionEase::Curve::ElasticIn, 0.3f,
         -std::pow(2.0f, -5.0f) * std::sin((-0.5f - 0.075f) * 2 * pi / 0.3f)},
        {"elastic out", ActionEase::Curve::ElasticOut, 0.3f,
         std::pow(2.0f, -5.0f) * std::sin((0.5f - 0.075f) * 2 * pi / 0.3f) + 1},
        {"elastic in-out", ActionEase::Curve::ElasticInOut, 0.3f, 1 + 0.5f * std::sin(-0.075f * 2 * pi / 0.3f)},
        {"bounce in", ActionEase::Curve::BounceIn, 0, 1 - (7.5625f * (0.5f - 0.545454f) * (0.5f - 0.545454f) + 0.75f)},
        {"bounce out", ActionEase::Curve::BounceOut, 0, 7.5625f * (0.5f - 0.545454f) * (0.5f - 0.545454f) + 0.75f},
        {"bounce in-out", ActionEase::Curve::BounceInOut, 0, 0.5f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Both ends are compared exactly, since an action must start and land on its values
        // without a remainder. A bare exponential such as 2^(10(t-1)) would still give about 0.001
        // at t = 0.
        EXPECT_EQ(ActionEase::ease(c.curve, 0.0f, c.param), 0.0f);
        EXPECT_EQ(ActionEase::ease(c.curve, 1.0f, c.param), 1.0f);
        EXPECT_NEAR(ActionEase::ease(c.curve, 0.5f, c.param), c.half, 1e-4f);
    }
    EXPECT_EQ(tween::expoOut(1.0f), 1.0f);
    // The first half follows 2t², so 2 * 0.0625 = 0.125.
    EXPECT_NEAR(tween::quadInOut(0.25f), 0.125f, 1e-6f);
}

TEST_F(ActionTest, SequenceFiresCallbacksOnTheRightFrame) {
    auto* sequence =
        Sequence::create(mark(), DelayTime::create(0.3f), mark(), MoveBy::create(0.2f, {10, 0}), mark(), mark());
    // Callbacks take no time, so only the delay and the move count: 0.3 + 0.2.
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.5f);
    // The first mark fires on the first step, the second at 0.3 s on frame 3, and the last two
    // together when the move ends at 0.5 s on frame 5. The three frames after that show that
    // nothing fires again.
    EXPECT_EQ(run(sequence, 8), (std::vector<int>{1, 3, 5, 5}));
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestPart) {
    auto* spawn = Spawn::create(Sequence::create(DelayTime::create(0.2f), mark()),
                                Sequence::create(DelayTime::create(0.4f), mark()), MoveTo::create(0.3f, {30, 0}));
    // The parts last 0.2, 0.4 and 0.3 s, so the spawn lasts 0.4 s and the mark after it fires on
    // frame 4, together with the mark of the longest part.
    node->runAction(Sequence::create(spawn, mark()));
    for (frame = 1; frame <= 6; ++frame) {
        harness.step(0.1f);
        // The move ends at 0.3 s and has to be complete then, although the spawn around it runs on
        // for another frame.
        if (frame == 3) {
            EXPECT_TRUE(node->getPosition().fuzzyEquals({30, 0}, 1e-4f));
        }
    }
    EXPECT_EQ(marks, (std::vector<int>{2, 4, 4}));
}

TEST_F(ActionTest, RepeatRunsItsCountAndHugeCountsStayFinite) {
    // Three rounds of 0.2 s end on frames 2, 4 and 6. The mark after the repeat fires on frame 6
    // too, so no frame is lost between the last round and what follows.
    EXPECT_EQ(run(Sequence::create(Repeat::create(Sequence::create(DelayTime::create(0.2f), mark()), 3), mark()), 10),
              (std::vector<int>{2, 4, 6, 6}));

    // The largest 32-bit signed count at 0.5 s each makes about 1.07e9 s, which must remain a
    // finite float and still be accepted as part of a sequence.
    Repeat* huge = Repeat::create(DelayTime::create(0.5f), 2147483647u);
    ASSERT_NE(huge, nullptr);
    EXPECT_TRUE(std::isfinite(huge->getDuration()));
    EXPECT_NE(Sequence::create(huge, mark()), nullptr);
}

TEST_F(ActionTest, RepeatForeverKeepsItsPeriod) {
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.25f), mark())));
    for (frame = 1; frame <= 10; ++frame) {
        harness.step(0.1f);
    }
    // Marks at 0.25, 0.5, 0.75, 1.0 s: frames 3, 5, 8, 10.
    EXPECT_EQ(marks, (std::vector<int>{3, 5, 8, 10}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ZeroDurationCompletesOnTheFirstStep) {
    node->runAction(MoveTo::create(0, {5, 5}));
    // A negative duration behaves like zero: the fade is finished after the first step, however
    // short that step is.
    node->runAction(FadeOut::create(-1));
    harness.step(0.01f);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsPauseWhileDetachedAndResumeAfterReadding) {
    // Without this reference, taking the node out of the scene would release it while the test
    // still uses it.
    RefPtr<Node> held(node);
    node->runAction(MoveBy::create(1.0f, {100, 0}));
    harness.step(0.1f, 3);
    // Passing false keeps the action on the node, merely paused. The five steps while detached do
    // not count: three steps bring it to 30, and the two after it is added again bring it to 50.
    node->removeFromParentAndCleanup(false);
    harness.step(0.1f, 5);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    scene->addChild(node);
    harness.step(0.1f, 2);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);

    // The plain form cleans up as well, so the running move is dropped and not paused.
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    Action* a = node->runAction(DelayTime::create(1));
    a->setTag(4);
    node->runAction(DelayTime::create(1))->setTag(5);
    EXPECT_EQ(node->getActionByTag(4), a);
    // Stops only the action with this tag; the other delay keeps running until stopAllActions.
    node->stopActionByTag(4);
    EXPECT_EQ(node->getActionByTag(4), nullptr);
    EXPECT_NE(node->getActionByTag(5), nullptr);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RemoveSelfInsideASequenceStopsTheRest) {
    // RemoveSelf takes the node out of the scene during the step, and the reference keeps it alive
    // so that its parent can still be read.
    RefPtr<Node> held(node);
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), mark()));
    harness.step(0.1f, 3);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_TRUE(marks.empty());
}

TEST_F(ActionTest, NodeDestroyedByItsOwnCallbackIsSafe) {
    Node* doomed = Node::create();
    scene->addChild(doomed);
    // Nothing but the scene holds this node for long, so the callback removes it while its own
    // sequence is still being stepped. The mark after it must not fire, and the count of 1 below
    // is the fixture's node alone.
    doomed->runAction(Sequence::create(CallFunc::create([doomed] { doomed->removeFromParent(); }), mark()));
    harness.step(0.1f, 2);
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ActionTest, IntervalActionsReachTheirEndValues) {
    // Gives the resize a start other than zero to work from.
    node->setContentSize({10, 10});
    // The actions run side by side for 0.3 s, so the step of 0.15 s checks them at half time. From
    // 0 to 270 degrees the short way is -90, hence -45 halfway and -90, not 270, at the end. The
    // Bezier config lists the end point first and then the two control points, while
    // BezierTo::point takes the end last; at 0.5 both give (50, 37.5).
    node->runAction(Spawn::create(ScaleTo::create(0.3f, 2, 3), RotateTo::create(0.3f, 270), FadeTo::create(0.3f, 128),
                                  TintTo::create(0.3f, {255, 0, 0}), ResizeTo::create(0.3f, {20, 40}),
                                  BezierTo::create(0.3f, {{100, 0}, {0, 50}, {100, 50}})));
    harness.step(0.15f);
    EXPECT_NEAR(node->getRotation(), -45, 1e-3) << "the short way round";
    EXPECT_TRUE(node->getPosition().fuzzyEquals(BezierTo::point({0, 0}, {0, 50}, {100, 50}, {100, 0}, 0.5f), 1e-3f));
    harness.step(0.15f);
    EXPECT_EQ(node->getScaleX(), 2);
    EXPECT_EQ(node->getScaleY(), 3);
    EXPECT_NEAR(node->getRotation(), -90, 1e-3);
    EXPECT_EQ(node->getOpacity(), 128);
    EXPECT_EQ(node->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(node->getContentSize(), Size(20, 40));
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
}

TEST_F(ActionTest, ProgressActionsDriveAProgressTimer) {
    auto* timer = ProgressTimer::create(Sprite::create());
    ASSERT_NE(timer, nullptr);
    scene->addChild(timer);
    timer->setPercentage(20);
    timer->runAction(ProgressTo::create(0.2f, 60));
    // Half of the way from 20 to 60 is 40; starting from 0 would give 30.
    harness.step(0.1f);
    EXPECT_NEAR(timer->getPercentage(), 40, 1e-3) << "from where it stood";
    harness.step(0.1f);
    EXPECT_NEAR(timer->getPercentage(), 60, 1e-3);
    // Sets its own start, so the 60 reached before is ignored and half time gives 50.
    timer->runAction(ProgressFromTo::create(0.2f, 0, 100));
    harness.step(0.1f);
    EXPECT_NEAR(timer->getPercentage(), 50, 1e-3);
}

TEST_F(ActionTest, ReversesUndoAndSomeHaveNone) {
    // The reverse of a relative move goes back by the same amount, so four frames end where they
    // began.
    node->runAction(Sequence::create(MoveBy::create(0.2f, {10, 20}), MoveBy::create(0.2f, {10, 20})->reverse()));
    harness.step(0.1f, 4);
    EXPECT_TRUE(node->getPosition().fuzzyEquals({0, 0}, 1e-4f));
    // An absolute move does not know where it came from, so it has no reverse. One such part
    // leaves the whole sequence without one, and callers have to expect null.
    EXPECT_EQ(MoveTo::create(1, {1, 1})->reverse(), nullptr);
    EXPECT_EQ(Sequence::create(DelayTime::create(1), MoveTo::create(1, {1, 1}))->reverse(), nullptr);
    // A callback does have a reverse, also when its function is empty, and it takes no time.
    EXPECT_EQ(CallFunc::create(nullptr)->clone()->reverse()->getDuration(), 0.0f);
}

TEST_F(ActionTest, SpeedScalesTime) {
    // At double speed the move of 1 s is half done after 0.25 s of real time.
    node->runAction(Speed::create(MoveBy::create(1.0f, {100, 0}), 2.0f));
    harness.step(0.25f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
}

TEST_F(ActionTest, EasedActionFollowsTheCurve) {
    node->runAction(EaseSineOut::create(MoveTo::create(1.0f, {100, 0})));
    harness.step(0.5f);
    // sin(45°) is about 0.707, so the node is at 70.7 halfway through the time, where a linear
    // move would be at 50.
    EXPECT_NEAR(node->getPositionX(), 100 * std::sin(std::numbers::pi_v<float> / 4), 1e-3);
}

TEST_F(ActionTest, AnimateShowsFramesOnAFrameTarget) {
    struct Frame : Ref {
        int id = 0;
    };
    // A node that can also be shown frames. It notes the id of each frame it is given, which turns
    // the order and number of changes into a list to compare.
    struct FrameNode : Node, SpriteFrameTarget {
        std::vector<int> shown;
        RefPtr<Ref> current;
        void setDisplayFrame(Ref* frame) override {
            current = frame;
            // The cast holds because the animation below is built from Frame objects alone.
            shown.push_back(static_cast<Frame*>(frame)->id);
        }
        Ref* getDisplayFrame() const override { return current.get(); }
    };
    RefVector<Ref> frames;
    for (int i = 0; i < 3; ++i) {
        auto* f = new Frame();
        f->id = i;
        frames.pushBack(f);
        // The vector took its own reference in pushBack, so the one from new is given up here and
        // the vector is left as the owner.
        f->release();
    }
    auto* target = new FrameNode();
    // Hands over the reference from new; the scene's own, taken by addChild, then keeps the node
    // alive.
    target->autorelease();
    scene->addChild(target);
    // Three frames of 0.1 s played twice take 0.6 s. The 14 steps of 0.05 s cover 0.7 s, so each
    // frame lasts about two steps but is set just once, and nothing is set after the end.
    target->runAction(Animate::create(Animation::create(frames, 0.1f, 2)));
    harness.step(0.05f, 14);
    EXPECT_EQ(target->shown, (std::vector<int>{0, 1, 2, 0, 1, 2}));
    // An animation without frames is refused with null, so there is no empty animation to play.
    EXPECT_EQ(Animation::create(RefVector<Ref>(), 0.1f), nullptr);
}

} // namespace
