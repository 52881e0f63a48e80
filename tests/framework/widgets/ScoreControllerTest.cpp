/*
 * Attaches a ScoreController to a label and checks the numbers it writes while counting up. Every
 * value reported during a count lands in the fixture's list, so tests can check the order, the
 * number of frames and the moment counting stops. Time moves only through the harness, which makes
 * the frame counts repeatable. Other tests cover the text format and a label that enters the scene
 * after its controller was given a value.
 */
#include "framework/widgets/ScoreController.h"

#include "engine/action/Tween.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using engine::testing::Harness;

class ScoreControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        harness.runScene(scene.get());
        label = engine::Label::create();
        scene->addChild(label.get());
        controller = tessera::ScoreController::create(label.get());
        // Values set through setScore are not reported here;
        // TargetBelowTheShownValueEndsAtOnceKeepingTheNumber depends on that when it expects an
        // empty list.
        controller->onValueChanged = [this](int value) { seen.push_back(value); };
    }

    Harness harness;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<engine::Label> label;
    tessera::ScoreController* controller = nullptr;
    std::vector<int> seen;
};

TEST_F(ScoreControllerTest, DurationFollowsTheDistanceWithinTheLimits) {
    struct Case {
        const char* name;
        int from;
        int to;
        float factor;
        float duration;
    };
    // The durations fit 60 units a second times the factor, held between 0.2 and 0.6 s: 30 / 60 =
    // 0.5, 1000 / 60 is cut to 0.6 and 5 / 60 is raised to 0.2. A negative distance such as 50 to
    // 10 also gets the floor.
    const Case kCases[] = {
        {"30 units", 100, 130, 1, 0.5f},
        {"long count is capped", 0, 1000, 1, 0.6f},
        {"short count has a floor", 0, 5, 1, 0.2f},
        {"factor scales", 0, 30, 0.5f, 0.25f},
        {"target below shown", 50, 10, 1, 0.2f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Resets the start for each case, as the count begun by the previous case has had no frame
        // to run.
        controller->setScore(c.from);
        controller->durationFactor = c.factor;
        EXPECT_FLOAT_EQ(controller->increaseTo(c.to, engine::tween::linear), c.duration);
    }
}

TEST_F(ScoreControllerTest, CountsUpFrameByFrameAndStopsAtTheTarget) {
    controller->setScore(100);
    EXPECT_EQ(label->getString(), "100");
    controller->increaseTo(130, engine::tween::linear);
    harness.step();
    EXPECT_EQ(label->getString(), "100") << "the first frame shows the start";
    harness.advance(1.0f);
    EXPECT_EQ(label->getString(), "130");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 130);
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_LE(seen[i - 1], seen[i]) << "never counts down";
    }
    EXPECT_GE(seen.size(), 30u) << "0.5 s at 60 frames per second";
    // Taken once the count is over, so any later callback would show up as a larger size.
    const size_t frames = seen.size();
    harness.advance(0.5f);
    EXPECT_EQ(seen.size(), frames) << "idle after reaching the target";
}

TEST_F(ScoreControllerTest, WithoutEasingCountsLinearly) {
    controller->setScore(0);
    const float duration = controller->increaseTo(60, nullptr);
    // 60 units would take 1 s but the cap makes it 0.6 s, and the 37 values expected below follow
    // from that.
    ASSERT_FLOAT_EQ(duration, 0.6f);
    harness.advance(1.0f);
    ASSERT_EQ(seen.size(), 37u) << "36 frames of 0.6 s, then the one that reaches 60";
    for (size_t k = 0; k < seen.size(); ++k) {
        // Frame k has run k / 60 s of 0.6 s, a share of k / 36, and the value is rounded up: k =
        // 10 gives 16.67 and so 17. The tolerance of 1 absorbs float error next to a whole number.
        const double expected = std::min(60.0, std::ceil(60.0 * static_cast<double>(k) / 36.0));
        EXPECT_NEAR(seen[k], expected, 1.0) << "frame " << k;
    }
    EXPECT_EQ(label->getString(), "60");
}

TEST_F(ScoreControllerTest, TargetBelowTheShownValueEndsAtOnceKeepingTheNumber) {
    controller->setScore(50);
    controller->increaseTo(10, engine::tween::linear);
    // increaseTo returns 0.2 s for such a target, yet none of these frames may write or report a
    // value.
    harness.step(Harness::kFrame, 3);
    EXPECT_EQ(label->getString(), "50");
    EXPECT_TRUE(seen.empty());
}

TEST_F(ScoreControllerTest, SetScoreDuringACountStopsIt) {
    controller->setScore(0);
    controller->increaseBy(100, engine::tween::linear);
    // The count of 100 lasts 0.6 s, or 36 frames, so after 5 frames it is still under way.
    harness.step(Harness::kFrame, 5);
    controller->setScore(7);
    const size_t before = seen.size();
    harness.advance(1.0f);
    EXPECT_EQ(label->getString(), "7");
    EXPECT_EQ(seen.size(), before);
}

TEST_F(ScoreControllerTest, FormatIsAppliedToEachValue) {
    struct Case {
        const char* name;
        const char* format;
        const char* shown;
    };
    // A format is used only when it holds exactly one integer conversion; %% is a literal and does
    // not count. Anything else would make a printf-style call read arguments that were not passed,
    // so the plain number is shown.
    const Case kCases[] = {
        {"empty: plain number", "", "1234"},
        {"one integer", "x%d", "x1234"},
        {"width and percent sign", "%06d%%", "001234%"},
        {"no conversion falls back", "score", "1234"},
        {"a string conversion falls back", "%s", "1234"},
        {"two conversions fall back", "%d/%d", "1234"},
    };
    engine::testing::LogCapture quiet;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        controller->format = c.format;
        controller->setScore(1234);
        EXPECT_EQ(label->getString(), c.shown);
    }
}

TEST_F(ScoreControllerTest, ControllerMadeBeforeItsLabelEntersWritesOnEnter) {
    // The RefPtr keeps the label alive while no scene owns it.
    engine::RefPtr<engine::Label> offstage(engine::Label::create());
    auto* early = tessera::ScoreController::create(offstage.get());
    early->setScore(42);
    EXPECT_EQ(offstage->getString(), "");
    scene->addChild(offstage.get());
    EXPECT_EQ(offstage->getString(), "42");

    engine::RefPtr<engine::Label> counting(engine::Label::create());
    auto* pending = tessera::ScoreController::create(counting.get());
    // The count is asked for off stage and has to run once the label enters. 20 units take a third
    // of a second, well within the second advanced below.
    pending->increaseTo(20, engine::tween::linear);
    scene->addChild(counting.get());
    harness.advance(1.0f);
    EXPECT_EQ(counting->getString(), "20");
}

} // namespace
