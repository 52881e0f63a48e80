/*
 * Checks a countdown that is attached to a node and, when that node is a label, writes the time
 * left into it. Each test sets the remaining seconds or an end time, advances simulated time, and
 * then looks at the label text, the seconds left or the number of finish callbacks. The wall clock
 * override and the localization outlive a test, so the fixture resets them.
 */
#include "framework/anim/CountDownController.h"

#include "engine/base/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/i18n/detail/LocalizationTesting.h"
#include "framework/scene/NodeTemplates.h"

#include "framework/fixtures/Pictures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using tessera::CountDownController;

class CountDownControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tessera::detail::resetLocalizationForTesting();
        scene = harness.runScene(engine::Scene::create());
        label = tessera::makeLabel(scene, "", 20, engine::Color4B::white());
        ASSERT_NE(label, nullptr);
    }
    void TearDown() override {
        engine::wallclock::setForTesting(std::nullopt);
        tessera::detail::resetLocalizationForTesting();
    }

    CountDownController* makeCounter(engine::Node* parent) {
        CountDownController* counter = CountDownController::create(parent);
        counter->setFinishedCallback([this] { ++finished; });
        return counter;
    }

    fixtures::FontRoot fonts;
    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
    engine::Label* label = nullptr;
    int finished = 0;
};

TEST_F(CountDownControllerTest, TicksEverySecondAndFinishesOnce) {
    CountDownController* counter = makeCounter(label);
    // Fractions are cut off, not rounded: 3.9 shows as 3s and the count ends after three ticks.
    counter->setSecondsLeft(3.9f);
    EXPECT_EQ(label->getString(), "3s");
    harness.advance(1.0f);
    EXPECT_EQ(label->getString(), "2s");
    harness.advance(2.0f);
    EXPECT_EQ(label->getString(), "0s");
    EXPECT_EQ(finished, 1);
    harness.advance(5.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(counter->getSecondsLeft(), 0);
}

TEST_F(CountDownControllerTest, WritesLongCountsInDaysAndHours) {
    // 97200 = 86400 + 3 * 3600, one day and three hours.
    makeCounter(label)->setSecondsLeft(97200);
    EXPECT_EQ(label->getString(), "1d 3h");
}

TEST_F(CountDownControllerTest, PastEndTimeShowsZeroAndFinishesAtTheFirstStep) {
    // The clock takes milliseconds and setEndTime seconds, hence the factor 1000; int64_t keeps
    // the product from overflowing a 32-bit int.
    engine::wallclock::setForTesting(int64_t{1'700'000'000} * 1000);
    CountDownController* counter = makeCounter(label);
    counter->setEndTime(1'700'000'000 - 30);
    EXPECT_EQ(label->getString(), "0s");
    // Setting a past time does not call back at once; the finish waits for the next tick, so the
    // code setting the time is not interrupted by its own callback.
    EXPECT_EQ(finished, 0);
    harness.advance(1.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(counter->getSecondsLeft(), 0);
}

TEST_F(CountDownControllerTest, EndTimeCountsFromTheWallClock) {
    engine::wallclock::setForTesting(int64_t{1'700'000'000} * 1000);
    makeCounter(label)->setEndTime(1'700'000'000 + 125);
    EXPECT_EQ(label->getString(), "2m 5s");
}

TEST_F(CountDownControllerTest, RefreshIntervalStepsAndRefusesZeroOrLess) {
    CountDownController* counter = makeCounter(label);
    counter->setSecondsLeft(12);
    {
        engine::testing::LogCapture log;
        counter->setRefreshInterval(0);
        counter->setRefreshInterval(-1);
        EXPECT_TRUE(log.contains("setRefreshInterval"));
    }
    // Both refused values leave the interval of one second in place.
    EXPECT_EQ(counter->getRefreshInterval(), 1);
    counter->setRefreshInterval(5);
    harness.advance(4.9f);
    EXPECT_EQ(label->getString(), "12s");
    harness.advance(0.1f);
    EXPECT_EQ(label->getString(), "7s");
    // Two ticks of 5 s: 7 becomes 2, then 2 - 5 is held at 0, and the finish is reported once.
    harness.advance(10.0f);
    EXPECT_EQ(label->getString(), "0s");
    EXPECT_EQ(finished, 1);
}

TEST_F(CountDownControllerTest, UnderANodeThatIsNotALabelCountsWithoutWriting) {
    engine::Node* plain = engine::Node::create();
    scene->addChild(plain);
    CountDownController* counter = makeCounter(plain);
    counter->setSecondsLeft(2);
    harness.advance(2.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(counter->getSecondsLeft(), 0);
}

TEST_F(CountDownControllerTest, FinishedCallbackMayRemoveTheLabel) {
    CountDownController* counter = CountDownController::create(label);
    counter->setFinishedCallback([this] {
        ++finished;
        // The counter was created on this label, so its parent leaves the scene in the middle of
        // the counter's own tick. The second advance below would reveal a tick that still ran
        // afterwards.
        label->removeFromParent();
    });
    counter->setSecondsLeft(1);
    harness.advance(1.0f);
    harness.advance(1.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(scene->getChildren().empty());
}

} // namespace
