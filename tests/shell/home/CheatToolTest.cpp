/*
 * Drives the hidden way into cheat mode and the stroke that calls its menu. Quick taps on a target
 * open a password dialog, the right code stores the mode, and a started monitor runs its callback
 * on a down-then-up stroke to the right. The tap tests depend on a steady clock that moves only
 * when the fixture moves it, so the gaps between taps are exact. The detectors are reached through
 * their static current(), which makes their lifetime part of what is checked.
 */
#include "bridge/CheatTool.h"
#include "tests/support/Relaunch.h"

#include "HomeFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/event/Touch.h"
#include "engine/io/KeyValueStore.h"
#include "engine/ui/EditBox.h"

#include "framework/widgets/TextField.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace hometest {
namespace {

using tessera::CheatGuestureDetector;
using tessera::CheatPasswordDialog;
using tessera::CheatTool;
using tessera::EnableGuestureDetector;

/// A 40 x 40 target on a plain scene and a steady clock moved by hand.
class CheatToolTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // Has to equal the starting value of m_now, or the first tapAfter would move the clock by
        // more or less than the gap it was given.
        engine::steadyclock::setForTesting(1000.0);
        target = engine::Node::create();
        target->setContentSize(engine::Size(40, 40));
        target->setPosition(300, 500);
        scene->addChild(target);
    }

    void TearDown() override {
        // Drops the fixed time, which would otherwise stay in force for later tests in the same
        // process.
        engine::steadyclock::setForTesting(std::nullopt);
        HomeTest::TearDown();
    }

    void tapAfter(double seconds, const engine::Vec2& at) {
        // The clock moves before the touch, so `seconds` is the gap between the previous tap and
        // this one.
        m_now += seconds;
        engine::steadyclock::setForTesting(m_now);
        harness.tap(at);
        harness.step();
    }

    // Derived from the target's position and size, 300 + 40 / 2 and 500 + 40 / 2, so it has to
    // change together with them.
    const engine::Vec2 centre{320, 520};
    engine::Node* target = nullptr;

private:
    double m_now = 1000.0;
};

TEST_F(CheatToolTest, TheEleventhQuickTapOpensThePasswordDialog) {
    CheatTool::detectEnableGuesture(target);
    ASSERT_NE(EnableGuestureDetector::current(), nullptr);
    // Ten taps make only nine gaps. The eleventh tap makes the tenth gap, and that one opens the
    // dialog.
    for (int i = 0; i < 10; ++i) {
        tapAfter(0.1, centre);
    }
    EXPECT_EQ(openCount<CheatPasswordDialog>(), 0u) << "the first tap only starts the clock";
    tapAfter(0.1, centre);
    EXPECT_EQ(openCount<CheatPasswordDialog>(), 1u);
}

TEST_F(CheatToolTest, APauseOrATapOutsideStartsTheCountAgain) {
    struct Case {
        const char* name;
        double gap;
        engine::Vec2 at;
    };
    // The pause is just over the 0.3 s limit; the outside tap is quick enough but lands 60 points
    // to the right of the centre.
    const Case kCases[] = {{"a pause of 0.3 s or more", 0.31, centre},
                           {"a tap outside", 0.1, centre + engine::Vec2(60, 0)}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Started anew for each case, because the enabler of the previous one ended when its
        // target left the scene.
        CheatTool::detectEnableGuesture(target);
        for (int i = 0; i < 6; ++i) {
            tapAfter(0.1, centre);
        }
        tapAfter(c.gap, c.at);
        // The tap that broke the run still sets the clock, so the first of these already counts.
        // Nine taps bring the count to 9, and the tap after 0.29 s, just inside the limit, makes
        // it 10. Had the earlier six survived, the dialog would open within this loop.
        for (int i = 0; i < 9; ++i) {
            tapAfter(0.1, centre);
        }
        EXPECT_EQ(openCount<CheatPasswordDialog>(), 0u);
        tapAfter(0.29, centre);
        EXPECT_EQ(openCount<CheatPasswordDialog>(), 1u);
        for (CheatPasswordDialog* dialog : dialogsOf<CheatPasswordDialog>()) {
            dialog->removeFromParent();
        }
        // The scene's reference goes with the removal, so the target needs another owner until it
        // is added back for the next case.
        const engine::RefPtr<engine::Node> keep(target);
        target->removeFromParent();
        EXPECT_EQ(EnableGuestureDetector::current(), nullptr) << "the enabler ends with its target";
        scene->addChild(target);
    }
}

TEST_F(CheatToolTest, TheAccessCodeIsCheckedWholeAndStored) {
    auto* dialog = tessera::show<CheatPasswordDialog>(0.0f);
    ASSERT_NE(dialog, nullptr);
    settle();
    tessera::TextField* input = nullptr;
    // A std::function is used because the lambda has to call itself by name. The walk does not
    // stop at a match, so with several fields the last one found would win.
    std::function<void(engine::Node*)> findField = [&](engine::Node* n) {
        for (engine::Node* child : n->getChildren()) {
            if (auto* f = dynamic_cast<tessera::TextField*>(child)) {
                input = f;
            }
            findField(child);
        }
    };
    findField(dialog);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->getEditBox()->getInputFlag(), engine::ui::EditBox::InputFlag::PASSWORD);

    // Covers an empty entry, a missing last character, an extra one, another letter case and a
    // leading space: the comparison neither trims nor ignores case. The dialog stays open after
    // each, so the same field is reused.
    for (const char* wrong : {"", "pirotak", "pirotak!!", "PIROTAK!", " pirotak!"}) {
        SCOPED_TRACE(wrong);
        input->getEditBox()->setText(wrong);
        tap(dialog, "btn_save");
        settle();
        EXPECT_EQ(dialogsOf<CheatPasswordDialog>().size(), 1u);
        EXPECT_FALSE(CheatTool::isEnabled());
    }
    input->getEditBox()->setText("pirotak!");
    tap(dialog, "btn_save");
    EXPECT_EQ(openCount<CheatPasswordDialog>(), 0u);
    EXPECT_TRUE(CheatTool::isEnabled());

    // Cheat mode on: no enabler starts.
    CheatTool::detectEnableGuesture(target);
    EXPECT_EQ(EnableGuestureDetector::current(), nullptr);
    // Switches the stored mode off again so that it does not outlast this test.
    engine::KeyValueStore::shared().setBoolForKey(CheatTool::kCheatingKey, false);
}

TEST_F(CheatToolTest, CancelClosesWithoutStoring) {
    auto* dialog = tessera::show<CheatPasswordDialog>(0.0f);
    ASSERT_NE(dialog, nullptr);
    settle();
    tap(dialog, "btn_cancel");
    EXPECT_EQ(openCount<CheatPasswordDialog>(), 0u);
    EXPECT_FALSE(CheatTool::isEnabled());
}

TEST_F(CheatToolTest, TickStrokesCallTheMenu) {
    // The detector and its counters live for the rest of the run.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    // The detector lives for the rest of the run: its callbacks touch nothing of this test's frame.
    static int calls = 0;
    static int later = 0;
    JavaSide::takeCalls();
    CheatTool::startMonitor([] { ++calls; });
    CheatTool::startMonitor([] { ++later; });
    // Both starts report the event, although only the first callback is kept, as the check of
    // `later` shows at the end.
    EXPECT_EQ(eventNames(JavaSide::takeEvents()), (std::vector<std::string>{"Cheat_enabled", "Cheat_enabled"}));

    struct Case {
        const char* name;
        std::vector<engine::Vec2> legs;
        bool calls;
    };
    // Legs are offsets with y pointing up, so {60, -60} goes down and to the right. Each failing
    // row spoils one part of the good stroke. The length a leg needs lies above 40 and is at most
    // 60.
    const Case kCases[] = {
        {"60 down-right, 60 up-right", {{60, -60}, {60, 60}}, true},
        {"40 on the first leg", {{40, -40}, {60, 60}}, false},
        {"a leftward move", {{60, -60}, {-10, 0}, {60, 60}}, false},
        {"up-left on the second leg", {{60, -60}, {-60, 60}}, false},
        {"down on the second leg", {{60, -60}, {30, 30}, {10, -10}, {30, 30}}, false},
        {"second leg too short", {{60, -60}, {40, 40}}, false},
    };
    // A finger reports small steps: each leg is walked in moves of at most 5 points.
    const auto strokeThrough = [](const std::vector<engine::Vec2>& legs) {
        std::vector<engine::Vec2> path{{200, 800}};
        for (const engine::Vec2& leg : legs) {
            // The longer axis sets the number of steps: {60, -60} gives 60 / 5 = 12 moves of (5,
            // -5). A leg under 5 points on both axes gives 0 steps and would vanish from the path.
            const int steps = static_cast<int>(std::max(std::fabs(leg.x), std::fabs(leg.y)) / 5);
            // A copy, not a reference: push_back may move the vector's storage while the leg is
            // being walked.
            const engine::Vec2 from = path.back();
            for (int i = 1; i <= steps; ++i) {
                path.push_back(from + leg * (static_cast<float>(i) / static_cast<float>(steps)));
            }
        }
        return path;
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The counter is static and carries over from the previous stroke unless it is reset.
        calls = 0;
        const std::vector<engine::Vec2> path = strokeThrough(c.legs);
        harness.touchDown(path.front());
        for (size_t i = 1; i < path.size(); ++i) {
            harness.touchMove(path[i]);
        }
        harness.touchUp(path.back());
        harness.step();
        EXPECT_EQ(calls, c.calls ? 1 : 0);
    }
    EXPECT_EQ(later, 0) << "a second start keeps the first callback";
    ASSERT_NE(CheatGuestureDetector::current(), nullptr);
}

} // namespace
} // namespace hometest
