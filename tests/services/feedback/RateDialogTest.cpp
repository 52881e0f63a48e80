// The five-star prompt: when it is due over the remote thresholds, and what its stars and buttons do.
#include "services/feedback/RateDialog.h"

#include "FeedbackFixture.h"
#include "tests/support/Relaunch.h"

#include "engine/scene/Sprite.h"
#include "engine/testing/TempDir.h"
#include "engine/text/Label.h"

#include "framework/i18n/Localization.h"

#include "shell/Settings.h"

#include <cstdlib>

namespace feedbacktest {
namespace {

// Tests the star prompt in two parts: the decision in RateDialog::isReady, fed by the stored
// finish count and the remote "rate_interval" string, and the dialog itself, driven by taps.
// isReady is more than a query: when it answers true it also raises the stored shown count, so the
// order and number of calls matter. openPrompt throws away the Java calls made while the dialog
// appears, which leaves later checks with what the taps caused. The RateRelaunch tests run in
// processes of their own that share one settings folder, and the last test lights four stars on
// offscreen GL.
class RateDialogTest : public FeedbackTest {
protected:
    explicit RateDialogTest(engine::testing::Harness::Backend backend = engine::testing::Harness::Backend::None)
        : FeedbackTest(backend) {}

    // Null gives the "absent" case of the table below. Tests that set thresholds end by passing
    // null again, so that their value does not stay behind in the Java side.
    static void setInterval(const json& value) { JavaSide::set("stringConfig", {{"rate_interval", value}}); }

    RateDialog* openPrompt() {
        prompt = tessera::show<RateDialog>(0.0f);
        EXPECT_NE(prompt, nullptr);
        settle();
        JavaSide::takeCalls();
        return prompt.get();
    }

    std::string desc() const { return tessera::findChildById<engine::Label>(prompt, "desc")->getString(); }
    tessera::FlatButton* submitButton() const {
        return tessera::findChildById<tessera::FlatButton>(prompt, "btn_submit");
    }
    // A star counts as lit when its button has an icon. The result follows the order of
    // starButtons, so a tap on star_3 gives three times true, then twice false.
    std::vector<bool> lit() const {
        std::vector<bool> on;
        for (const tessera::FlatButton* star : prompt->starButtons) {
            on.push_back(star->getIcon() != nullptr);
        }
        return on;
    }
    // Looks through the direct children of the scene by type and returns the first form, or null
    // when there is none. The scene keeps ownership.
    tessera::FeedbackDialog* formOnScene() const {
        for (engine::Node* child : scene->getChildren()) {
            if (auto* form = dynamic_cast<tessera::FeedbackDialog*>(child)) {
                return form;
            }
        }
        return nullptr;
    }

    // This reference keeps the dialog alive after it has left the scene, so that a test can still
    // ask it for its parent and find null.
    engine::RefPtr<RateDialog> prompt;
};

TEST_F(RateDialogTest, DueAtEachThresholdOnceAndCountedWhenDue) {
    struct Step {
        int finished;
        bool due;
        int countAfter;
    };
    struct Case {
        const char* name;
        json interval;
        int storedCount;
        bool clicked;
        std::vector<Step> steps;
    };
    // With "3,10,30" and nothing shown yet, a check at 12 has passed both 3 and 10. It is due once
    // and the count becomes 2, not 1, so 29 is too early for the threshold at index 2 and 30 is
    // due. Once the count equals the number of thresholds, nothing is due any more, as at 31 or
    // 41.
    const std::vector<Case> kCases = {
        {"absent", nullptr, 0, false, {{0, false, 0}, {50, false, 0}}},
        {"empty", "", 0, false, {{50, false, 0}}},
        {"one threshold", "5", 0, false, {{4, false, 0}, {5, true, 1}, {5, false, 1}, {100, false, 1}}},
        {"three thresholds",
         "3,10,30",
         0,
         false,
         {{2, false, 0}, {3, true, 1}, {9, false, 1}, {10, true, 2}, {30, true, 3}, {31, false, 3}}},
        {"a first check at 12 skips to index 1",
         "3,10,30",
         0,
         false,
         {{12, true, 2}, {12, false, 2}, {29, false, 2}, {30, true, 3}}},
        {"a first check above the last jumps to N - 1", "3,10,30", 0, false, {{40, true, 3}, {41, false, 3}}},
        {"a threshold that is no number counts as 0", "x,10", 0, false, {{0, true, 1}, {9, false, 1}}},
        {"never after a submit", "3,10,30", 1, true, {{10, false, 1}, {30, false, 1}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The shown count and the clicked flag are stored settings, so what one case leaves would
        // decide the next without this.
        Settings::clearAllData();
        setInterval(c.interval);
        if (c.storedCount != 0) {
            Settings::set(Settings::kRateUsShownCount, c.storedCount);
        }
        if (c.clicked) {
            Settings::set(Settings::kRateUsClicked, true);
        }
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.finished);
            Settings::set(Settings::kFinishCount, step.finished);
            EXPECT_EQ(RateDialog::isReady(0), step.due);
            // Reading with -1 as the default tells a missing count from a stored 0. Where a case
            // starts without a count and was not due so far, -1 is expected: a check that is not
            // due must not write even a 0.
            EXPECT_EQ(Settings::getInt(Settings::kRateUsShownCount, -1),
                      c.storedCount == 0 && step.countAfter == 0 ? -1 : step.countAfter)
                << "-1: nothing written";
        }
    }
    setInterval(nullptr);
}

TEST_F(RateDialogTest, BeforeAStarSubmitIsOffAndTheTextAsks) {
    openPrompt();
    EXPECT_EQ(lit(), std::vector<bool>(5, false));
    EXPECT_EQ(desc(), tessera::L_STR("MAPLE_RATE_US_PROMPT"));
    EXPECT_FALSE(submitButton()->isEnabled());
    ASSERT_NE(submitButton()->getLabel(), nullptr);
    EXPECT_EQ(submitButton()->getLabel()->getEffectColor(), engine::Color4B(60, 60, 60, 255));
    // The tap goes to the button while it is disabled. The prompt must still be a child of the
    // scene afterwards.
    tapAndWait(prompt, "btn_submit");
    EXPECT_EQ(prompt->getParent(), scene) << "a disabled submit does nothing";
}

TEST_F(RateDialogTest, StarsLightUpToTheTappedOneAndTheTextFollows) {
    openPrompt();
    tapAndWait(prompt, "star_3");
    EXPECT_EQ(lit(), (std::vector<bool>{true, true, true, false, false}));
    // Three stars use the text whose key carries a 1, so the number in the key is not the number
    // of stars tapped.
    EXPECT_EQ(desc(), tessera::L_STR("MAPLE_RATE_US_1_STARS_DESC"));
    EXPECT_TRUE(submitButton()->isEnabled());
    EXPECT_EQ(submitButton()->getLabel()->getEffectColor(), engine::Color4B(20, 74, 20, 255));
    // A second tap replaces the first choice, so the rating can still change before submit.
    tapAndWait(prompt, "star_5");
    EXPECT_EQ(lit(), std::vector<bool>(5, true));
    EXPECT_EQ(desc(), tessera::L_STR("MAPLE_RATE_US_5_STARS_ANDROID_DESC"));
}

TEST_F(RateDialogTest, FourStarsOpenTheFeedbackFormAndFiveTheStore) {
    struct Case {
        const char* star;
        const char* event;
        bool store;
    };
    const Case kCases[] = {{"star_4", "Rate_cancel", false}, {"star_5", "Rate_click", true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.star);
        Settings::clearAllData();
        openPrompt();
        events();
        tapAndWait(prompt, c.star);
        tapAndWait(prompt, "btn_submit");
        settle();
        // Taking the calls empties the record, so they are taken once and both the store check and
        // the event names read this copy.
        const json calls = JavaSide::takeCalls();
        EXPECT_EQ(prompt->getParent(), nullptr);
        EXPECT_EQ(called(calls, "rateApp"), c.store);
        const std::vector<std::string> seen = [&] {
            std::vector<std::string> names;
            for (const json& event : JavaSide::eventsIn(calls)) {
                names.push_back(event.at(0).get<std::string>());
            }
            return names;
        }();
        // The event is searched for and not compared as the whole list, because the star tap and
        // the submit may log others beside it.
        EXPECT_NE(std::find(seen.begin(), seen.end(), c.event), seen.end());
        tessera::FeedbackDialog* form = formOnScene();
        EXPECT_EQ(form != nullptr, !c.store);
        if (form != nullptr) {
            EXPECT_EQ(form->getLocalZOrder(), tessera::kDialogZOrder);
            // The form from the star_4 round has to leave the scene, or formOnScene would find it
            // in the star_5 round, where none is expected.
            form->removeFromParent();
        }
        // Both ways out count as a submit, so the prompt stays away after four stars as well as
        // after five.
        EXPECT_TRUE(Settings::getBool(Settings::kRateUsClicked, false));
    }
}

TEST_F(RateDialogTest, ClosingLetsTheNextThresholdBringItBack) {
    setInterval("3,10");
    Settings::set(Settings::kFinishCount, 3);
    ASSERT_TRUE(RateDialog::isReady(0));
    openPrompt();
    events();
    tapAndWait(prompt, "btn_close");
    settle();
    EXPECT_EQ(prompt->getParent(), nullptr);
    EXPECT_EQ(events(), std::vector<std::string>{"Rating_close"});
    // Closing leaves the flag unset, and that is the difference from a submit. The count is
    // already 1 from the check at 3, so the next threshold, 10, is due.
    EXPECT_FALSE(Settings::getBool(Settings::kRateUsClicked, false));
    Settings::set(Settings::kFinishCount, 10);
    EXPECT_TRUE(RateDialog::isReady(0));
    setInterval(nullptr);
}

TEST_F(RateDialogTest, TheBoardIsLaidOutFromItsText) {
    openPrompt();
    const engine::Node* board = tessera::findChildById<engine::Node>(prompt, "row")->getParent();
    const auto* text = tessera::findChildById<engine::Label>(prompt, "desc");
    const float height = board->getContentSize().height;
    // The height follows the wrapped text: a label 100 high gives a board 800 high, and the text
    // then sits at y = 400 - 102 = 298.
    EXPECT_FLOAT_EQ(height, text->getContentSize().height + 700);
    const auto topGap = [&](const char* id) {
        const engine::Node* node = tessera::findChildById<engine::Node>(board, id);
        return height - node->getPositionY() -
               node->getAnchorPoint().y * node->getContentSize().height * node->getScaleY();
    };
    EXPECT_FLOAT_EQ(topGap("btn_close"), 14);
    EXPECT_FLOAT_EQ(topGap("icon"), 90);
    EXPECT_FLOAT_EQ(topGap("row"), 340);
    const engine::Node* submitNode = submitButton();
    // The lower edge of the button stays at y = 60 however tall the text makes the board.
    EXPECT_FLOAT_EQ(submitNode->getPositionY() -
                        submitNode->getAnchorPoint().y * submitNode->getContentSize().height * submitNode->getScaleY(),
                    60);
    EXPECT_FLOAT_EQ(text->getPositionY(), height / 2 - 102);
}

/// The two runs of a relaunch share the folder in TESSERA_RATE_RELAUNCH_DIR.
class RateRelaunch : public RateDialogTest {
protected:
    void SetUp() override {
        const char* dir = std::getenv("TESSERA_RATE_RELAUNCH_DIR");
        if (dir == nullptr) {
            GTEST_SKIP() << "a run of the relaunch test only";
        }
        // The fixture starts from cleared settings; the shared folder's are read after it.
        RateDialogTest::SetUp();
        // The old path is kept before the switch. It also marks for TearDown that SetUp got past
        // the skip.
        m_saved = engine::FileUtils::shared().getWritablePath();
        engine::FileUtils::shared().setWritablePath(dir);
        setInterval("3,10,30");
    }
    void TearDown() override {
        // TearDown runs after a skip in SetUp too. The path is empty then, and the fixture's
        // teardown is left out because its SetUp never ran.
        if (!m_saved.empty()) {
            setInterval(nullptr);
            harness.runScene(engine::Scene::create());
            // Leaving the shared folder writes its settings there, before the fixture clears its own.
            engine::FileUtils::shared().setWritablePath(m_saved);
            RateDialogTest::TearDown();
        }
    }
    std::string m_saved;
};

TEST_F(RateRelaunch, FirstRunShowsAtThree) {
    // Leaves a shown count of 1 in the shared folder for the second run.
    Settings::set(Settings::kFinishCount, 3);
    ASSERT_TRUE(RateDialog::isReady(0));
}

TEST_F(RateRelaunch, SecondRunShowsAtTenThenSubmits) {
    // This 1 was written by another process. It makes 10 the next threshold, so 9 is not due and
    // 10 is; the five-star submit then stores the clicked flag for the third run.
    EXPECT_EQ(Settings::getInt(Settings::kRateUsShownCount, 0), 1);
    Settings::set(Settings::kFinishCount, 9);
    EXPECT_FALSE(RateDialog::isReady(0));
    Settings::set(Settings::kFinishCount, 10);
    ASSERT_TRUE(RateDialog::isReady(0));
    openPrompt();
    tapAndWait(prompt, "star_5");
    tapAndWait(prompt, "btn_submit");
}

TEST_F(RateRelaunch, ThirdRunNeverShows) {
    EXPECT_TRUE(Settings::getBool(Settings::kRateUsClicked, false));
    // The count stands at 2 after the second run, so 30 would be due by the thresholds alone. The
    // clicked flag is what holds the prompt back.
    Settings::set(Settings::kFinishCount, 30);
    EXPECT_FALSE(RateDialog::isReady(0));
}

TEST(RateRelaunchTest, TheCountAndTheSubmitSurviveARelaunch) {
    engine::testing::TempDir shared(false);
    const std::vector<std::pair<std::string, std::string>> env = {{"TESSERA_RATE_RELAUNCH_DIR", shared.path()}};
    // The runs must keep this order, as each later one reads the settings the earlier one left. A
    // failed run ends the test, since the next would start from the wrong state.
    ASSERT_EQ(testsupport::runThisBinary("RateRelaunch.FirstRunShowsAtThree", env), 0);
    ASSERT_EQ(testsupport::runThisBinary("RateRelaunch.SecondRunShowsAtTenThenSubmits", env), 0);
    EXPECT_EQ(testsupport::runThisBinary("RateRelaunch.ThirdRunNeverShows", env), 0);
}

class RateDialogRenderTest : public RateDialogTest {
protected:
    RateDialogRenderTest() : RateDialogTest(engine::testing::Harness::Backend::OffscreenGL) {}
};

TEST_F(RateDialogRenderTest, FourStarsLit) {
    if (harness.renderer() == nullptr) {
        GTEST_SKIP() << "no offscreen GL context on this machine";
    }
    engine::Sprite* bg = engine::Sprite::createWithFrameOrFile("res/skins/classic/bg_game.jpg");
    ASSERT_NE(bg, nullptr);
    bg->setPosition(375, 667);
    scene->addChild(bg);
    openPrompt();
    tapAndWait(prompt, "star_4");
    settle();
    harness.step();
    engine::Image* frame = harness.captureFrame();
    ASSERT_NE(frame, nullptr);
    if (const char* dir = std::getenv("TESSERA_RENDER_DIR"); dir != nullptr) {
        EXPECT_TRUE(frame->saveToFile(std::string(dir) + "/rate_prompt.png"));
    }
    // No pixel is compared here. The check is on the state of the buttons, while the picture is
    // for a person to look at.
    EXPECT_EQ(lit(), (std::vector<bool>{true, true, true, true, false}));
}

} // namespace
} // namespace feedbacktest
