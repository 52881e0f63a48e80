/*
 * Drives the daily task dialog and its rows through a simulated scene: opening, claiming, the
 * countdown, captions, scrolling and closing. Tests first shape the tasks held by
 * DailyTaskManager, then open the dialog, since rows and start position follow the state found at
 * that moment. Taps and time steps go through the harness, and the results are read from nodes,
 * the coin counts, the recorded events and the log. The wall clock and the harness's frame time
 * are moved separately, so a test that depends on both must advance both.
 */
#include "economy/DailyTaskDialog.h"

#include "EconomyDialogFixture.h"
#include "tests/shell/ShellStrings.h"
#include "tests/support/Relaunch.h"

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

#include "framework/i18n/Localization.h"
#include "framework/util/DateUtils.h"
#include "framework/widgets/FlatButton.h"

#include "economy/CoinManager.h"
#include "economy/TaskCell.h"
#include "shell/Settings.h"

#include <functional>
#include <vector>

namespace {

using economytest::EconomyDialogTest;

// Notes each change with the delay it was announced with. It lives on the test's stack, so it must
// be removed from CoinManager before it goes out of scope.
struct Heard final : CoinListener {
    void onVirtualItemChanged(VirtualItemType item, float delay) override { changes.emplace_back(item, delay); }
    std::vector<std::pair<VirtualItemType, float>> changes;
};

class DailyTaskDialogTest : public EconomyDialogTest {
protected:
    // Shows the dialog, records its result codes in `results`, and lets the scene settle before
    // any node is examined. It returns null when the dialog is refused, and as ASSERT cannot be
    // used in a function that returns a value, callers check for themselves.
    DailyTaskDialog* open() {
        auto* dialog = tessera::show<DailyTaskDialog>();
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr) {
            dialog->setCallback([this](int code) { results.push_back(code); });
        }
        settle();
        return dialog;
    }

    static engine::ui::ListView* list(const DailyTaskDialog* dialog) {
        return tessera::findChildById<engine::ui::ListView>(dialog, "list_tasks");
    }
    // Null when the item at the index is not a TaskCell.
    static TaskCell* row(const DailyTaskDialog* dialog, size_t index) {
        return dynamic_cast<TaskCell*>(list(dialog)->getItem(static_cast<ssize_t>(index)));
    }
    static std::string caption(const DailyTaskDialog* dialog) {
        return tessera::findChildById<engine::Label>(dialog, "time_desc")->getString();
    }

    /// Claims tasks 0 .. count - 1 through the manager, their goals reached first.
    static void claimFirst(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            // Progress is set directly on the task, which reaches the goal without the score path
            // and its effect on the other tasks.
            task(i)->progress = task(i)->data.goal;
            ASSERT_TRUE(task(i)->collectReward());
        }
    }

    /// The bottom of the row's box and of the list's visible area, in world space.
    static std::pair<float, float> bottoms(const DailyTaskDialog* dialog, size_t index) {
        engine::ui::ListView* view = list(dialog);
        const TaskCell* cell = row(dialog, index);
        const float rowBottom = cell->convertToWorldSpace({0, 0}).y;
        const float viewBottom = view->convertToWorldSpace({0, 0}).y;
        return {rowBottom, viewBottom};
    }

    std::vector<int> results;
};

TEST_F(DailyTaskDialogTest, LayoutsHoldEveryNodeTheCodeLooksUpWithItsKind) {
    DailyTaskDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(node<engine::Label>(dialog, "time"), nullptr);
    EXPECT_NE(node<engine::Label>(dialog, "time_desc"), nullptr);
    EXPECT_NE(node<tessera::FlatButton>(dialog, "btn_close"), nullptr);
    ASSERT_NE(node<engine::ui::ListView>(dialog, "list_tasks"), nullptr);
    ASSERT_EQ(list(dialog)->getItems().size(), 6u);
    TaskCell* cell = row(dialog, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(node<tessera::FlatButton>(cell, "btn_claim"), nullptr);
    EXPECT_NE(node<tessera::FlatButton>(cell, "btn_claim")->getLabel(), nullptr);
    EXPECT_NE(node<engine::Sprite>(cell, "ic_confirm"), nullptr);
    EXPECT_NE(node<engine::Sprite>(cell, "icon"), nullptr);
    EXPECT_NE(node<engine::Node>(cell, "line"), nullptr);
    EXPECT_NE(node<engine::Label>(cell, "label_progress"), nullptr);
    EXPECT_NE(node<engine::Label>(cell, "desc"), nullptr);
    EXPECT_NE(node<engine::Label>(cell, "amount"), nullptr);
    EXPECT_GT(cell->getContentSize().width, 0);
    EXPECT_GT(cell->getContentSize().height, 0);
}

TEST_F(DailyTaskDialogTest, EachRowShowsItsTaskAsProgressAndClaimsLeaveIt) {
    // Progress is shown capped at the goal: 7300 of 5000 reads "5000 / 5000" with a bar of 100,
    // and 2500 gives 50. For a claimed task the button is hidden, so `enabled` and `outline` are
    // not looked at.
    struct Case {
        const char* name;
        size_t index;
        int progress;
        bool claimed;
        const char* progressText;
        float percent;
        const char* buttonText; // null: the check mark instead of the button
        bool enabled;
        engine::Color4B outline;
    };
    const engine::Color4B grey(70, 70, 70, 255);
    const engine::Color4B green(20, 74, 20, 255);
    const Case kCases[] = {
        {"half way", 1, 2500, false, "2500 / 5000", 50, "INCOMPLETE", false, grey},
        {"past the goal", 1, 7300, false, "5000 / 5000", 100, "CLAIM", true, green},
        {"nothing yet", 5, 0, false, "0 / 100000", 0, "INCOMPLETE", false, grey},
        {"claimed", 2, 10000, true, "10000 / 10000", 100, nullptr, false, grey},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The task is changed before the cell is created, because the cell is inspected straight
        // after creation, with no update in between.
        task(c.index)->progress = c.progress;
        task(c.index)->claimed = c.claimed;
        engine::RefPtr<TaskCell> cell(tessera::create<TaskCell>(task(c.index)));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(node<engine::Label>(cell, "label_progress")->getString(), c.progressText);
        std::vector<engine::ProgressTimer*> bars;
        // The bar is searched for by type through the whole tree. A std::function is needed
        // because the lambda calls itself, which is also why it captures by reference.
        std::function<void(engine::Node*)> collect = [&](engine::Node* n) {
            if (auto* timer = dynamic_cast<engine::ProgressTimer*>(n)) {
                bars.push_back(timer);
            }
            for (engine::Node* child : n->getChildren()) {
                collect(child);
            }
        };
        collect(cell);
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_FLOAT_EQ(bars[0]->getPercentage(), c.percent);
        auto* button = node<tessera::FlatButton>(cell, "btn_claim");
        auto* mark = node<engine::Node>(cell, "ic_confirm");
        // Exactly one of the two is visible: the check mark for a claimed task, the button for
        // others.
        EXPECT_EQ(mark->isVisible(), c.buttonText == nullptr);
        EXPECT_EQ(button->isVisible(), c.buttonText != nullptr);
        if (c.buttonText != nullptr) {
            EXPECT_EQ(button->getLabel()->getString(), tessera::L_STR(c.buttonText));
            EXPECT_EQ(button->isEnabled(), c.enabled);
            EXPECT_EQ(button->getLabel()->getLabelEffectType(), engine::LabelEffect::Outline);
            EXPECT_EQ(button->getLabel()->getEffectColor(), c.outline);
            EXPECT_EQ(button->getLabel()->getOutlineSize(), 3);
        }
    }
}

TEST_F(DailyTaskDialogTest, RewardsDescriptionsAndTheLastSeparator) {
    DailyTaskDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    engine::SpriteFrame* rotate = engine::SpriteFrameCache::shared().getSpriteFrameByName("daily_task/icon_rotate.png");
    engine::SpriteFrame* coin = engine::SpriteFrameCache::shared().getSpriteFrameByName("daily_task/icon_coin.png");
    ASSERT_TRUE(rotate != nullptr && coin != nullptr);
    const char* kAmounts[] = {"+1", "+2", "+50", "+80", "+100", "+150"};
    const char* kDescs[] = {"Log in 1 time",      "Score 5000 points",  "Score 10000 points",
                            "Score 20000 points", "Score 50000 points", "Score 100000 points"};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        TaskCell* cell = row(dialog, i);
        // The first two tasks pay item 2 and show the rotate icon; the other four pay item 0 and
        // show the coin. Sprites are compared by their rectangle in the texture.
        EXPECT_EQ(node<engine::Sprite>(cell, "icon")->getTextureRect(), (i < 2 ? rotate : coin)->getRect());
        EXPECT_EQ(node<engine::Label>(cell, "amount")->getString(), kAmounts[i]);
        EXPECT_EQ(node<engine::Label>(cell, "desc")->getString(), kDescs[i]);
        // The separator is hidden under row 5, the last, as there is no row below it to divide
        // from.
        EXPECT_EQ(node<engine::Node>(cell, "line")->isVisible(), i < 5);
    }
}

TEST_F(DailyTaskDialogTest, ADescriptionWithAnotherConversionFallsBackToTheEnglishText) {
    // A refused text is logged once per run.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    shelltest::FixtureStrings strings;
    // The score text asks for %s where an integer is passed, so it is refused and the English text
    // is used. The log-in text keeps %d and stays German, which shows that the fallback is made
    // for each text and not for the whole language.
    strings.set("de", {{"DAILY_TASK_GET_SCORE", "Erreiche %s Punkte"}, {"DAILY_TASK_LOGIN", "Melde dich %d mal an"}});
    tessera::setLang(engine::LanguageType::German);
    engine::testing::LogCapture log;
    engine::RefPtr<TaskCell> score(tessera::create<TaskCell>(task(1)));
    engine::RefPtr<TaskCell> login(tessera::create<TaskCell>(task(0)));
    EXPECT_EQ(node<engine::Label>(score, "desc")->getString(), "Score 5000 points");
    EXPECT_EQ(node<engine::Label>(login, "desc")->getString(), "Melde dich 1 mal an");
    EXPECT_TRUE(log.contains("DAILY_TASK_GET_SCORE"));
}

TEST_F(DailyTaskDialogTest, ADisabledButtonPaysNothing) {
    DailyTaskDialog* dialog = open();
    const int coins = CoinManager::shared()->getCount(kCoins);
    // Task 2 needs 10000 points and has none, so its button is disabled. Two seconds pass after
    // the tap to catch a payment that comes late.
    tap(row(dialog, 2), "btn_claim");
    harness.advance(2);
    EXPECT_FALSE(task(2)->claimed);
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins), coins);
    EXPECT_TRUE(node<engine::Node>(row(dialog, 2), "btn_claim")->isVisible());
}

TEST_F(DailyTaskDialogTest, OpeningDealsAStaleSetAgainAndRecordsTheVisit) {
    claimFirst(1);
    // 24 * 3600 * 1000 is 86400000 milliseconds, one full day, which makes the claimed set stale.
    // Calls recorded up to now are thrown away afterwards, so the event found below comes from
    // opening the dialog.
    engine::wallclock::advanceForTesting(24LL * 3600 * 1000);
    (void)testing_jni::JavaSide::takeCalls();
    DailyTaskDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(task(0)->claimed) << "the next day's set";
    // Opening counts as the new day's log-in. The goal of task 0 is 1, so its button already says
    // CLAIM.
    EXPECT_EQ(task(0)->progress, 1);
    EXPECT_FALSE(node<engine::Node>(row(dialog, 0), "ic_confirm")->isVisible());
    EXPECT_EQ(node<tessera::FlatButton>(row(dialog, 0), "btn_claim")->getLabel()->getString(), "CLAIM");
    const std::vector<std::string> events = takeEventNames();
    EXPECT_NE(std::find(events.begin(), events.end(), "Daily_task_show"), events.end());
    EXPECT_EQ(Settings::getInt(Settings::kLastViewDailyTask, 0), static_cast<int>(engine::wallclock::now()));
}

TEST_F(DailyTaskDialogTest, TheListStartsAtTheFirstUnclaimedRowOrAtTheTopWhenAllAreClaimed) {
    // Rows 0 to 2 are claimed, so row 3 is the first open one, and it should rest on the lower
    // edge of the list.
    claimFirst(3);
    {
        engine::RefPtr<DailyTaskDialog> dialog(open());
        const auto [rowBottom, viewBottom] = bottoms(dialog, 3);
        EXPECT_NEAR(rowBottom, viewBottom, 0.5);
        // The first dialog has to leave the scene before another is opened; the RefPtr keeps the
        // object valid until the block ends.
        dialog->removeFromParent();
    }
    // claimFirst counts from 0 and would meet the three tasks claimed above, so the rest are
    // claimed here.
    for (size_t i = 3; i < 6; ++i) {
        task(i)->progress = task(i)->data.goal;
        ASSERT_TRUE(task(i)->collectReward());
    }
    engine::RefPtr<DailyTaskDialog> dialog(open());
    engine::ui::ListView* view = list(dialog);
    // The y axis points up, so the top edge is at the height of the content and not at 0.
    const float rowTop = row(dialog, 0)->convertToWorldSpace({0, row(dialog, 0)->getContentSize().height}).y;
    const float viewTop = view->convertToWorldSpace({0, view->getContentSize().height}).y;
    EXPECT_NEAR(rowTop, viewTop, 0.5);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(node<engine::Node>(row(dialog, i), "ic_confirm")->isVisible());
    }
}

TEST_F(DailyTaskDialogTest, TheCountdownShowsTheTimeToLocalMidnightEverySecond) {
    DailyTaskDialog* dialog = open();
    auto* time = node<engine::Label>(dialog, "time");
    EXPECT_EQ(tessera::getRemainTimeToday(), 12 * 3600) << "noon, pinned";
    EXPECT_EQ(time->getString(), tessera::formatDuration(tessera::getRemainTimeToday()));
    const std::string first = time->getString();
    // The wall clock decides the value shown, and the harness's time triggers the refresh. Both
    // move: 1000 milliseconds for the value, and slightly more than a second of frames so that the
    // timer fires. The remaining time falls from 43200 to 43199 seconds.
    engine::wallclock::advanceForTesting(1000);
    harness.advance(1.05f);
    EXPECT_EQ(time->getString(), tessera::formatDuration(tessera::getRemainTimeToday()));
    // Without this check a label that never refreshed could pass only if the formatted time stayed
    // the same; it has to change each second.
    EXPECT_NE(time->getString(), first);
}

TEST_F(DailyTaskDialogTest, TheCaptionSaysWhetherTasksAreLeft) {
    struct Case {
        const char* name;
        size_t claimed;
        const char* caption;
    };
    const Case kCases[] = {{"none claimed", 0, "Time Left"},
                           {"some claimed", 4, "Time Left"},
                           {"all claimed", 6, "Next Daily Task Releases in"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Deals a fresh set, so claimFirst can begin at task 0 again in each case.
        DailyTaskManager::shared()->clearData();
        claimFirst(c.claimed);
        engine::RefPtr<DailyTaskDialog> dialog(open());
        EXPECT_EQ(caption(dialog), tessera::L_STR(c.caption));
        dialog->removeFromParent();
    }
}

TEST_F(DailyTaskDialogTest, ClaimingPaysWipesInTheCheckMarkAndScrollsToTheNextRow) {
    claimFirst(2);
    // 10000 points reach the goal of task 2 exactly. Tasks 0 and 1 are claimed already and tasks 3
    // to 5 need more, so row 2 is the only one that can be claimed.
    DailyTaskManager::shared()->onGotScore(10000);
    DailyTaskDialog* dialog = open();
    Heard heard;
    CoinManager::shared()->addListener(&heard);
    const int coins = CoinManager::shared()->getCount(kCoins);
    (void)testing_jni::JavaSide::takeCalls();

    TaskCell* cell = row(dialog, 2);
    auto* icon = node<engine::Sprite>(cell, "icon");
    // Parents, child count and world position are taken before the tap, because the claim adds a
    // sprite beside the icon and moves the mark under another parent.
    engine::Node* iconParent = icon->getParent();
    const size_t childrenBefore = iconParent->getChildrenCount();
    auto* mark = node<engine::Node>(cell, "ic_confirm");
    engine::Node* markParent = mark->getParent();
    const engine::Vec2 markWorld = mark->convertToWorldSpace({0, 0});

    harness.tapNode(node<engine::Node>(cell, "btn_claim"));
    harness.step();
    // Taken off after a single step: the payment has to be announced at once, with the wait passed
    // along as the delay of 1.2 and not spent before the call.
    CoinManager::shared()->removeListener(&heard);
    EXPECT_TRUE(task(2)->claimed);
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins), coins + 50);
    ASSERT_EQ(heard.changes.size(), 1u);
    EXPECT_EQ(heard.changes[0].first, kCoins);
    EXPECT_FLOAT_EQ(heard.changes[0].second, 1.2f);
    const std::vector<std::string> events = takeEventNames();
    // The event counts goals from 1, so the task of index 2 reports goal 3.
    EXPECT_NE(std::find(events.begin(), events.end(), "Daily_task_collect_goal_3"), events.end());

    // The icon handed to the flight: a copy of "icon" in its place (no classic scene to fly to here).
    engine::Sprite* flying = nullptr;
    // The copy has no id to search for. It is recognised as a sibling sprite, other than the icon
    // itself, that shows the same part of the texture.
    for (engine::Node* child : iconParent->getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child);
            sprite != nullptr && sprite != icon && sprite->getTextureRect() == icon->getTextureRect()) {
            flying = sprite;
        }
    }
    EXPECT_GT(iconParent->getChildrenCount(), childrenBefore);
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->getPosition(), icon->getPosition());
    EXPECT_EQ(flying->getAnchorPoint(), icon->getAnchorPoint());
    EXPECT_EQ(flying->getTextureRect(), icon->getTextureRect());

    // The wipe: the mark in an inverted clip whose stencil moves right by the mark's width.
    auto* clip = dynamic_cast<engine::ClippingNode*>(mark->getParent());
    ASSERT_NE(clip, nullptr);
    // An inverted clip shows what lies outside the stencil. The stencil covers the mark at first,
    // and as it moves right the mark appears from its left side.
    EXPECT_TRUE(clip->isInverted());
    EXPECT_TRUE(mark->isVisible());
    // The mark now has another parent, yet it must not jump on the screen.
    EXPECT_NEAR(mark->convertToWorldSpace({0, 0}).x, markWorld.x, 0.5);
    // Times add up from the tap: at about 0.12 seconds the button is gone, at 0.37 the stencil has
    // moved the mark's full width, and at 0.57 the clip is removed and the mark is back under its
    // first parent.
    harness.advance(0.12f);
    EXPECT_FALSE(node<engine::Node>(cell, "btn_claim")->isVisible());
    harness.advance(0.25f);
    // The width is scaled because the stencil's position is measured in the parent's units, not in
    // the mark's own.
    EXPECT_NEAR(clip->getStencil()->getPositionX(), mark->getContentSize().width * mark->getScaleX(), 0.5);
    harness.advance(0.2f);
    ASSERT_EQ(mark->getParent(), markParent);
    EXPECT_NEAR(mark->convertToWorldSpace({0, 0}).x, markWorld.x, 0.5);
    EXPECT_EQ(tessera::findChildById<engine::Node>(cell, "confirm_clip"), nullptr);

    // The scroll is given half a second more. Row 3 is now the first unclaimed one, so it should
    // sit where a newly opened dialog would put it.
    harness.advance(0.5f);
    const auto [rowBottom, viewBottom] = bottoms(dialog, 3);
    EXPECT_NEAR(rowBottom, viewBottom, 0.5) << "the list scrolled to the first unclaimed row";
    EXPECT_EQ(caption(dialog), tessera::L_STR("Time Left"));
}

TEST_F(DailyTaskDialogTest, ClaimingTheLastTaskSwitchesTheCaption) {
    claimFirst(5);
    // Task 5 is ready but not claimed, so the caption must still speak of time left. Only the tap,
    // and not the reached goal, may switch it.
    task(5)->progress = task(5)->data.goal;
    DailyTaskDialog* dialog = open();
    EXPECT_EQ(caption(dialog), tessera::L_STR("Time Left"));
    tap(row(dialog, 5), "btn_claim");
    EXPECT_TRUE(task(5)->claimed);
    EXPECT_EQ(caption(dialog), tessera::L_STR("Next Daily Task Releases in"));
}

TEST_F(DailyTaskDialogTest, ARowWhoseTaskWasWipedPaysNothing) {
    DailyTaskDialog* dialog = open();
    // The log-in task is complete from the start (1 of 1), so the tap below meets an enabled
    // button and the refusal has to come from the claim itself.
    ASSERT_EQ(node<tessera::FlatButton>(row(dialog, 0), "btn_claim")->isEnabled(), true);
    // The sign-out wipe deals a fresh set (its log-in counted) while the dialog stays on screen.
    DailyTaskManager::shared()->clearData();
    const int rotates = CoinManager::shared()->getCount(kRotate);
    engine::testing::LogCapture log;
    tap(row(dialog, 0), "btn_claim");
    harness.advance(1.5f);
    EXPECT_EQ(CoinManager::shared()->getCount(kRotate), rotates);
    // The row still holds its task from the old set, while task(0) gives the new one. Both are
    // checked, since a claim could go wrong on either.
    EXPECT_FALSE(task(0)->claimed) << "the new set's task is not claimed by the old row";
    EXPECT_FALSE(row(dialog, 0)->getTask()->claimed);
    EXPECT_TRUE(log.contains("no longer"));
}

TEST_F(DailyTaskDialogTest, CloseReportsZeroThenCloses) {
    // The reference keeps the dialog alive after it closes, so that its parent can still be asked
    // for.
    engine::RefPtr<DailyTaskDialog> dialog(open());
    tap(dialog, "btn_close");
    settle();
    // Exactly one entry: the callback ran once with code 0, and closing did not report a second
    // time.
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(DailyTaskDialog::isReady());
}

TEST_F(DailyTaskDialogTest, TheTrackingRowResizesTheFrameAndBack) {
    DailyTaskDialog* dialog = open();
    engine::Node* content = list(dialog)->getParent();
    // Climbs from the list to the ancestor directly below the dialog, which is the frame that gets
    // resized. The null check ends the climb if the list is not inside the dialog.
    while (content != nullptr && content->getParent() != dialog) {
        content = content->getParent();
    }
    ASSERT_NE(content, nullptr);
    auto* close = node<engine::Node>(dialog, "btn_close");
    // Starts from the plain layout whatever state the dialog opened in, so the sizes below have a
    // fixed base.
    dialog->restoreContent();
    EXPECT_EQ(content->getContentSize(), engine::Size(658, 760));
    EXPECT_EQ(list(dialog)->getContentSize(), engine::Size(592, 510));
    const engine::Rect box = close->getBoundingBox();
    // The close button keeps 24 from the right edge of the frame and 14 from its top.
    EXPECT_NEAR(box.getMaxX(), 658 - 24, 0.5);
    EXPECT_NEAR(box.getMaxY(), 760 - 14, 0.5);
    dialog->showAllowTrackingContent();
    // The frame grows by 128, from 760 to 888, while the list shrinks by 74, from 510 to 436.
    EXPECT_EQ(content->getContentSize(), engine::Size(658, 888));
    EXPECT_EQ(list(dialog)->getContentSize(), engine::Size(592, 436));
    // The button rises by the same 128 to 874, which is again 14 below the new top of 888.
    EXPECT_NEAR(close->getBoundingBox().getMaxY(), 760 - 14 + 128, 0.5);
}

} // namespace
