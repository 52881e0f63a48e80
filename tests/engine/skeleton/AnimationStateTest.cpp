/*
 * Checks how an animation state plays, queues, replaces and clears animations on numbered tracks,
 * and what the skeleton looks like afterwards. The fixture loads one skeleton from shared fixture
 * data and notes each completion through a listener. Tests start animations, let time pass with
 * run, which updates the state and applies it to the skeleton frame by frame, and then read bones,
 * slots or the completion list.
 */
#include "engine/skeleton/AnimationState.h"

#include "Fixtures.h"

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/LogCapture.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using namespace engine;
using namespace engine::skeletal;

// One skeleton, its state, and a record of completions as "track:name".
class AnimationStateTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so data has to stay declared ahead of the
    // skeleton and the state built from it.
    AnimationStateTest()
        : data(SkeletonData::createFromJson(fixtures::kSkeleton, Atlas::parse(fixtures::kAtlas, "", nullptr), 1,
                                            nullptr)),
          skeleton(data), state(data) {
        state.setCompleteListener([this](TrackEntry* entry) {
            completions.push_back(std::to_string(entry->getTrackIndex()) + ":" + entry->getAnimationName());
        });
    }

    // Frames of 1/60 s until `seconds` have passed.
    void run(float seconds) {
        const float kFrame = 1.0f / 60;
        // The small margin absorbs rounding in the summed time, so 0.3 s is 18 frames and not 19.
        // A duration between frames rounds up: 0.21 s runs 13.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) {
            state.update(kFrame);
            state.apply(skeleton);
        }
        skeleton.updateWorldTransform();
    }

    // Reads the bone's local rotation, which apply sets, so it is current even without
    // updateWorldTransform.
    float armRotation() { return skeleton.findBone("arm")->rotation; }

    std::shared_ptr<SkeletonData> data;
    Skeleton skeleton;
    AnimationState state;
    std::vector<std::string> completions;
};

// The runs add up to 0.3, 0.5 and 3.1 s. The 0.4 s hop therefore completes once, in the second
// run, and the looping 1 s swing three times, in the third.
TEST_F(AnimationStateTest, LoopingAnimationCompletesAtEachLoopEndAndOnceOtherwise) {
    state.setAnimation(0, "swing", true); // 1 s
    state.setAnimation(1, "hop", false);  // 0.4 s
    run(0.3f);
    EXPECT_TRUE(completions.empty());
    run(0.2f);
    EXPECT_EQ(completions, (std::vector<std::string>{"1:hop"}));
    run(2.6f);
    EXPECT_EQ(completions, (std::vector<std::string>{"1:hop", "0:swing", "0:swing", "0:swing"}));
    // A finished animation holds its last pose.
    EXPECT_FLOAT_EQ(skeleton.findBone("root")->y, 70.0f);
}

// Applies the animation at chosen times directly, without the state. The slot's name and pointer
// must agree: an empty name goes with a null attachment.
TEST_F(AnimationStateTest, AttachmentTimelineSwitchesTheSlot) {
    struct Case {
        float time;
        const char* attachment;
    };
    const Case kCases[] = {{0.1f, "hand"}, {0.3f, "fist"}, {0.6f, ""}, {0.8f, "hand"}};
    const Animation* blink = data->findAnimation("blink");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.time);
        blink->apply(skeleton, c.time, false);
        const Slot& slot = *skeleton.findSlot("hand");
        EXPECT_EQ(slot.attachmentName, c.attachment);
        EXPECT_EQ(slot.attachment == nullptr, std::string(c.attachment).empty());
    }
}

TEST_F(AnimationStateTest, ColourTimelineInterpolates) {
    state.setAnimation(0, "fade", false);
    run(1.0f);
    const Color4F& c = skeleton.findSlot("body")->color;
    EXPECT_NEAR(c.r, 0.5f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
}

// A delay of 0 means after the previous animation, and is replaced by the real start time, here
// the hop's 0.4 s. At 0.35 s the hop still plays; at 0.5 s the swing has taken over.
TEST_F(AnimationStateTest, QueuedAnimationStartsWhenThePreviousEnds) {
    state.setAnimation(0, "hop", false);
    TrackEntry* next = state.addAnimation(0, "swing", false, 0);
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(next->getDelay(), 0.4f);
    run(0.35f);
    EXPECT_EQ(state.getCurrent(0)->getAnimationName(), "hop");
    run(0.15f);
    EXPECT_EQ(state.getCurrent(0)->getAnimationName(), "swing");
    EXPECT_EQ(completions, (std::vector<std::string>{"0:hop"}));
    // The hop no longer plays: the root is back at its setup place.
    EXPECT_FLOAT_EQ(skeleton.findBone("root")->y, 50.0f);
}

// The delay counts from the start of the current entry: 1.5 s into a 1 s loop, the next loop end
// is at 2.0. So swing is still current at 1.95 s and hop at 2.05 s.
TEST_F(AnimationStateTest, QueuedAfterALoopStartsAtTheEndOfTheCurrentLoop) {
    state.setAnimation(0, "swing", true);
    run(1.5f);
    TrackEntry* next = state.addAnimation(0, "hop", false, 0);
    EXPECT_FLOAT_EQ(next->getDelay(), 2.0f);
    run(0.45f);
    EXPECT_EQ(state.getCurrent(0)->getAnimationName(), "swing");
    run(0.1f);
    EXPECT_EQ(state.getCurrent(0)->getAnimationName(), "hop");
}

// The new animation does not key the arm, so apply itself has to put back what the old one moved:
// 60 degrees returns to the setup value 30. The same holds when the tracks are cleared and nothing
// plays any more.
TEST_F(AnimationStateTest, ReplacingOrClearingReturnsKeyedBonesToSetup) {
    state.setAnimation(0, "swing", false);
    run(0.5f);
    EXPECT_NEAR(armRotation(), 60.0f, 1e-3f);
    state.setAnimation(0, "blink", false);
    state.apply(skeleton);
    EXPECT_FLOAT_EQ(armRotation(), 30.0f);

    state.setAnimation(1, "swing", false);
    run(0.5f);
    state.clearTracks();
    state.apply(skeleton);
    EXPECT_FLOAT_EQ(armRotation(), 30.0f);
    EXPECT_EQ(state.getCurrent(1), nullptr);
}

// 13 frames at double speed cover about 0.43 s, enough for the 0.4 s hop. A negative scale is
// stored as 0, so time never runs backwards.
TEST_F(AnimationStateTest, TimeScalesSpeedUpTracks) {
    state.setTimeScale(2);
    state.setAnimation(0, "hop", false);
    run(0.21f);
    EXPECT_EQ(completions, (std::vector<std::string>{"0:hop"}));
    engine::testing::LogCapture quiet;
    state.setTimeScale(-1);
    EXPECT_FLOAT_EQ(state.getTimeScale(), 0.0f);
}

// Replacing the track from inside its own completion call must not free the entry being reported;
// the second "hop" is read after the replacement.
TEST_F(AnimationStateTest, ListenerMayReplaceTheAnimationThatCompleted) {
    state.setCompleteListener([this](TrackEntry* entry) {
        completions.push_back(entry->getAnimationName());
        if (entry->getAnimationName() == "hop") {
            state.setAnimation(entry->getTrackIndex(), "swing", true);
            // The entry handed over stays readable for the rest of the call.
            completions.push_back(entry->getAnimationName());
        }
    });
    state.setAnimation(0, "hop", false);
    run(0.5f);
    EXPECT_EQ(state.getCurrent(0)->getAnimationName(), "swing");
    EXPECT_EQ(completions, (std::vector<std::string>{"hop", "hop"}));
}

// A refused call returns null before touching the track, so the swing plays on. The message count
// is 2, one each for set and add; the negative track is refused for a different reason.
TEST_F(AnimationStateTest, UnknownNamesAndNegativeTracksLeaveTheTrackAlone) {
    state.setAnimation(0, "swing", true);
    engine::testing::LogCapture log;
    EXPECT_EQ(state.setAnimation(0, "nope", false), nullptr);
    EXPECT_EQ(state.addAnimation(0, "nope", false, 0), nullptr);
    EXPECT_EQ(state.setAnimation(-1, "swing", false), nullptr);
    EXPECT_EQ(log.count("no animation \"nope\""), 2u);
    EXPECT_EQ(state.getCurrent(0)->getAnimationName(), "swing");
}

} // namespace
