/*
 * Tests the leaderboard dialog together with what opens over it: the first-visit hint, the profile
 * editor and the unlock notice. The dialog holds two boards, weekly at index 0 and all-time at
 * index 1, and each asks for its own first page, so requests are counted in twos. The own row and
 * the hint's row combine the best score in StateManager with the rank in the reply. Looped cases
 * therefore clear the shared state and set the best score and the reply before they open the
 * dialog. The fixture is a template over its base, so that the render tests run on the same
 * server, clock and account as the others.
 */
#include "social/LeaderboardDialog.h"

#include "tests/shell/DialogFixture.h"
#include "tests/social/account/AccountFixture.h"

#include "engine/testing/MainThreadWait.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/widgets/FlatButton.h"

#include "bridge/AdManager.h"
#include "classic/StateManager.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "social/LeaderboardHintDialog.h"
#include "social/LeaderboardTags.h"
#include "social/LeaderboardUnlockDialog.h"
#include "social/UserProfileDialog.h"

namespace {

using accounttest::account;
using accounttest::setAccount;
using engine::testing::LoopbackReply;
using engine::testing::LoopbackServer;
using nlohmann::json;

// Ranks start at 1 and scores fall by ten from 8990. The avatars go round sixteen pictures: row 1
// gets number 2, row 15 number 16 and row 16 number 1 again.
json rows(int count) {
    json out = json::array();
    for (int i = 1; i <= count; ++i) {
        out.push_back({{"id", 100 + i},
                       {"rank", i},
                       {"score", 9000 - i * 10},
                       {"name", "P" + std::to_string(i)},
                       {"avatar", "res/avatar/img_portrait_" + std::to_string(i % 16 + 1) + ".png"}});
    }
    return out;
}

// Base depends on the template argument, so its members are reached through this-> or Base::; a
// bare name such as harness would not be found here.
template <typename Base> class LeaderboardDialogFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        // A skip inside the base's SetUp() returns from that function alone, so without this check
        // the set-up would carry on for a test that is not going to run.
        if (this->IsSkipped()) {
            return;
        }
        engine::wallclock::setForTesting(accounttest::kNowMs);
        m_server = std::make_unique<LoopbackServer>();
        kBaseUrl = m_server->url("/api/");
        Settings::set(Settings::kLastUploadRecordsSuccess, true);
        StateManager::shared()->clearData();
        LeaderboardManager::shared()->clearData();
        (void)testing_jni::JavaSide::takeCalls();
    }
    void TearDown() override {
        // The server is null when SetUp() stopped at the skip.
        if (m_server) {
            m_server->releaseHangs();
        }
        Base::TearDown();
        engine::wallclock::setForTesting(std::nullopt);
    }
    // Besides the label in the own row, the name decides whether the first-visit hint may appear:
    // it is shown to a player without one.
    void setNamed(bool named) {
        AccountInfo info = account("tok-dlg", AccountType::Guest, 42);
        info.avatar = "res/avatar/img_portrait_5.png";
        if (!named) {
            info.name.clear();
        }
        setAccount(info);
    }
    /// The last dialog of that kind on the running scene; null when there is none.
    template <typename T> T* onScene() const {
        T* found = nullptr;
        for (engine::Node* child : this->scene->getChildren()) {
            // Runs on to the last match and does not stop at the first, so of two dialogs of one
            // kind the one later in the child list is returned.
            if (auto* dialog = dynamic_cast<T*>(child)) {
                found = dialog;
            }
        }
        return found;
    }
    // Counts both boards, over the whole life of this test's server. Callers take a figure
    // beforehand and wait for that figure plus two.
    [[nodiscard]] size_t firstPages() const {
        return accounttest::requestsTo(*m_server, "/api/user/ranking/top/100").size();
    }
    /// Waits until `count` first pages have been asked for in all, then for the boards.
    void waitFirstPages(LeaderboardDialog* dialog, size_t count) {
        // The count has to be reached first. Before a reload has begun neither board is loading,
        // and waitBoards() alone would return at once with the old rows.
        EXPECT_TRUE(engine::testing::runMainThreadUntil([this, count] { return firstPages() >= count; }))
            << "first pages: " << firstPages();
        waitBoards(dialog);
    }
    LeaderboardDialog* openDialog() {
        auto* dialog = tessera::show<LeaderboardDialog>(0.0f);
        EXPECT_NE(dialog, nullptr);
        this->harness.step();
        return dialog;
    }
    void waitBoards(LeaderboardDialog* dialog) {
        // Looks at both boards, because the hidden one loads as well and its reply may come in
        // later than that of the visible one.
        EXPECT_TRUE(engine::testing::runMainThreadUntil([dialog] {
            return !dialog->getContent(0)->getBoard()->loading && !dialog->getContent(1)->getBoard()->loading;
        }));
        this->harness.step(engine::testing::Harness::kFrame, 2);
    }

    std::unique_ptr<LoopbackServer> m_server;
};

using LeaderboardDialogTest = LeaderboardDialogFixture<shelltest::DialogTest>;

TEST_F(LeaderboardDialogTest, OpensOnTheWeeklyBoardAndSwitchesTabs) {
    setNamed(true);
    // This score comes back in the own row, as the rank of 7 does from the reply; the rows
    // themselves do not contain the player's name.
    StateManager::shared()->updateDateRecords(700);
    m_server->setReply("/api/user/ranking/top/100",
                       LoopbackReply::make(200, json{{"rank", 7}, {"top", rows(30)}, {"ts", 1714560000}}.dump()));
    LeaderboardDialog* dialog = openDialog();
    waitBoards(dialog);
    const std::vector<std::string> events = accounttest::eventsIn(testing_jni::JavaSide::takeCalls());
    EXPECT_NE(std::find(events.begin(), events.end(), "Leaderboard_show"), events.end());

    auto* week = tessera::findChildById<engine::Node>(dialog, "board_0");
    auto* all = tessera::findChildById<engine::Node>(dialog, "board_1");
    ASSERT_NE(week, nullptr);
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(week->isVisible());
    EXPECT_FALSE(all->isVisible());
    auto* self = node<engine::Node>(dialog, "btn_self");
    EXPECT_EQ(node<engine::Label>(self, "lb_ranking")->getString(), "7");
    EXPECT_EQ(node<engine::Label>(self, "name")->getString(), "Ann");
    EXPECT_EQ(node<engine::Label>(self, "cell_score")->getString(), "700");
    EXPECT_EQ(node<engine::Label>(dialog, "cell_label")->getString(), "Week Best");

    tap(dialog, "btn_all");
    EXPECT_EQ(dialog->getCurrent(), 1);
    EXPECT_FALSE(week->isVisible());
    EXPECT_TRUE(all->isVisible());
    EXPECT_EQ(node<engine::Label>(dialog, "cell_label")->getString(), "All time best");
    auto* tags = node<LeaderboardTags>(dialog, "tags");
    ASSERT_NE(tags, nullptr);
    // The tab of the board on show is selected and disabled, so it cannot be tapped a second time,
    // while the other stays open to taps.
    EXPECT_TRUE(tags->getButton(1)->isSelected());
    EXPECT_FALSE(tags->getButton(1)->isEnabled());
    EXPECT_TRUE(tags->getButton(0)->isEnabled());

    tap(dialog, "btn_week");
    EXPECT_EQ(dialog->getCurrent(), 0);
    EXPECT_TRUE(week->isVisible());

    // The dialog leaves during the tap below; this reference keeps it alive so that its parent can
    // still be read.
    engine::RefPtr<LeaderboardDialog> held(dialog);
    tap(dialog, "btn_back");
    settle();
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(LeaderboardManager::shared()->getLeaderboardData(LeaderboardManager::kWeekly)->listener, nullptr);
}

TEST_F(LeaderboardDialogTest, TheOwnRowFollowsBestAndRank) {
    struct Case {
        const char* name;
        int best;
        int rank;
        bool icon;
        bool number;
        bool spinner;
        bool pencil;
    };
    // A missing best score outweighs the rank: with rank 5 the row shows the icon and a moving
    // pencil, not the number. With a score, rank 2 gives the medal, 12 the number, and 0, a rank
    // not known, the spinner.
    const Case kCases[] = {
        {"no best", 0, 5, true, false, false, true},
        {"a medal", 500, 2, true, false, false, false},
        {"a number", 500, 12, false, true, false, false},
        {"rank unknown", 500, 0, false, false, true, false},
    };
    setNamed(true);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        StateManager::shared()->clearData();
        StateManager::shared()->updateDateRecords(c.best);
        // A board left from the previous case would bring its old rank along, so it is dropped
        // before the next dialog opens.
        LeaderboardManager::shared()->clearData();
        m_server->setReply("/api/user/ranking/top/100",
                           LoopbackReply::make(200, json{{"rank", c.rank}, {"top", rows(3)}}.dump()));
        LeaderboardDialog* dialog = openDialog();
        waitBoards(dialog);
        auto* self = node<engine::Node>(dialog, "btn_self");
        EXPECT_EQ(node<engine::Node>(self, "ic_ranking")->isVisible(), c.icon);
        EXPECT_EQ(node<engine::Node>(self, "lb_ranking")->isVisible(), c.number);
        EXPECT_EQ(self->getChildByName("loading") != nullptr, c.spinner);
        // The action with tag 10 is the pencil's animation. It runs while there is no best score,
        // and the pencil node itself exists in either case.
        EXPECT_EQ(node<engine::Node>(self, "pencil")->getActionByTag(10) != nullptr, c.pencil);
        dialog->updateSelfInfo();
        EXPECT_EQ(self->getChildByName("loading") != nullptr, c.spinner) << "the spinner is added once";
        dialog->removeFromParent();
        harness.step();
    }
}

TEST_F(LeaderboardDialogTest, TheBannerStaysAsItWasFound) {
    for (const bool showing : {true, false}) {
        SCOPED_TRACE(showing);
        if (showing) {
            AdManager::shared()->showBanner();
        } else {
            AdManager::shared()->hideBanner();
        }
        harness.step();
        // Read back and not taken from the loop variable, because with ads disabled the banner may
        // stay hidden even after showBanner().
        const bool before = AdManager::shared()->isBannerShowing();
        LeaderboardDialog* dialog = openDialog();
        // While the dialog is open the banner has to show whichever state it was in before, unless
        // ads are disabled altogether.
        EXPECT_TRUE(AdManager::shared()->isBannerShowing() || !AdManager::shared()->isEnabled());
        dialog->removeFromParent();
        harness.step();
        EXPECT_EQ(AdManager::shared()->isBannerShowing(), before);
    }
}

TEST_F(LeaderboardDialogTest, TheFirstVisitHintShowsOnceAndOnlyToANamelessPlayer) {
    struct Case {
        const char* name;
        bool named;
        bool hintOnFirst;
        bool flagAfter;
    };
    // Showing the hint uses up the first-visit flag. A named player sees no hint and leaves the
    // flag set, so the hint is still due.
    const Case kCases[] = {
        {"nameless", false, true, false},
        {"named", true, false, true},
    };
    m_server->setReply("/api/user/ranking/top/100",
                       LoopbackReply::make(200, json{{"rank", 9}, {"top", rows(3)}}.dump()));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Settings::set(Settings::kFirstEnterLeaderBoard, true);
        setNamed(c.named);
        // The flag is set once for both visits, so the second visit meets whatever the first one
        // left behind.
        for (const bool first : {true, false}) {
            SCOPED_TRACE(first ? "first visit" : "second visit");
            LeaderboardDialog* dialog = openDialog();
            settle();
            auto* hint = onScene<LeaderboardHintDialog>();
            EXPECT_EQ(hint != nullptr, first && c.hintOnFirst);
            // With no hint both sides are null, so this line also catches a dialog that still
            // points to a hint no longer on the scene.
            EXPECT_EQ(dialog->getHintDialog(), hint);
            EXPECT_EQ(Settings::getBool(Settings::kFirstEnterLeaderBoard, true), c.flagAfter);
            if (hint != nullptr) {
                EXPECT_GT(hint->getLocalZOrder(), dialog->getLocalZOrder() - 1) << "over the leaderboard";
                // The hint is a child of the scene and not of the leaderboard, so removing the
                // leaderboard would leave it standing.
                hint->removeFromParent();
            }
            dialog->removeFromParent();
            harness.step();
        }
    }
}

TEST_F(LeaderboardDialogTest, TheHintsRowOpensTheProfileEditorAndItsCloseOpensNothing) {
    setNamed(false);
    StateManager::shared()->updateDateRecords(700);
    m_server->setReply("/api/user/ranking/top/100",
                       LoopbackReply::make(200, json{{"rank", 9}, {"top", rows(3)}}.dump()));
    {
        SCOPED_TRACE("btn_close");
        Settings::set(Settings::kFirstEnterLeaderBoard, true);
        LeaderboardDialog* dialog = openDialog();
        settle();
        auto* hint = onScene<LeaderboardHintDialog>();
        ASSERT_NE(hint, nullptr);
        std::vector<int> results;
        // Keeps the hint alive after its close button has taken it off the scene, so that its
        // parent can be checked.
        engine::RefPtr<LeaderboardHintDialog> held(hint);
        tap(hint, "btn_close");
        settle();
        EXPECT_EQ(held->getParent(), nullptr);
        EXPECT_EQ(dialog->getHintDialog(), nullptr);
        EXPECT_EQ(onScene<UserProfileDialog>(), nullptr);
        dialog->removeFromParent();
        harness.step();
    }
    {
        SCOPED_TRACE("hint_self, then the editor leaves: the own row and both boards again");
        Settings::set(Settings::kFirstEnterLeaderBoard, true);
        // The block above has loaded both boards. Clearing them makes this opening ask for two
        // first pages again, which the wait below counts on.
        LeaderboardManager::shared()->clearData();
        const size_t asked = firstPages();
        LeaderboardDialog* dialog = openDialog();
        waitFirstPages(dialog, asked + 2);
        auto* hint = onScene<LeaderboardHintDialog>();
        ASSERT_NE(hint, nullptr);
        auto* row = node<engine::Node>(hint, "hint_self");
        // The hint may have opened before the reply arrived, so finding the rank here shows that
        // an open hint is updated too.
        EXPECT_EQ(node<engine::Label>(row, "hint_ranking")->getString(), "9") << "refreshed by the first page";
        EXPECT_EQ(node<engine::Label>(row, "hint_name")->getString(), "Me");
        EXPECT_EQ(node<engine::Label>(row, "hint_score")->getString(), "700");
        EXPECT_EQ(node<engine::Label>(row, "hint_label")->getString(), "Week Best");
        tap(hint, "hint_self");
        settle();
        // One tap does two things: the hint goes and the dialog forgets it, then the editor opens
        // in its place.
        EXPECT_EQ(dialog->getHintDialog(), nullptr);
        auto* editor = onScene<UserProfileDialog>();
        ASSERT_NE(editor, nullptr);
        const size_t before = firstPages();
        // Nothing is saved here, yet both boards are loaded again. That holds for an editor opened
        // from the hint; one opened from the own row changes nothing when it is closed.
        tap(editor, "btn_close");
        settle();
        EXPECT_EQ(onScene<UserProfileDialog>(), nullptr);
        waitFirstPages(dialog, before + 2);
        // The wait is content with at least two more requests; the exact comparison catches a
        // third.
        EXPECT_EQ(firstPages(), before + 2) << "both boards, past the throttle";
        dialog->removeFromParent();
        harness.step();
    }
}

TEST_F(LeaderboardDialogTest, TheHintsRowFollowsBestAndRankWithoutASpinner) {
    struct Case {
        const char* name;
        int best;
        int rank;
        bool icon;
        bool number;
        bool pencil;
    };
    // The choices are those of the own row, apart from an unknown rank: here it shows neither
    // icon, number nor spinner.
    const Case kCases[] = {
        {"no best", 0, 5, true, false, true},
        {"a medal", 500, 3, true, false, false},
        {"a number", 500, 12, false, true, false},
        {"rank unknown", 500, 0, false, false, false},
    };
    setNamed(false);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        StateManager::shared()->clearData();
        StateManager::shared()->updateDateRecords(c.best);
        LeaderboardManager::shared()->clearData();
        Settings::set(Settings::kFirstEnterLeaderBoard, true);
        m_server->setReply("/api/user/ranking/top/100",
                           LoopbackReply::make(200, json{{"rank", c.rank}, {"top", rows(3)}}.dump()));
        LeaderboardDialog* dialog = openDialog();
        waitBoards(dialog);
        settle();
        auto* hint = onScene<LeaderboardHintDialog>();
        ASSERT_NE(hint, nullptr);
        // Called once more after the boards have loaded, so the row is judged on the final rank,
        // and a repeated update is shown to add no spinner.
        hint->updateSelfInfo();
        auto* row = node<engine::Node>(hint, "hint_self");
        EXPECT_EQ(node<engine::Node>(row, "hint_rank")->isVisible(), c.icon);
        EXPECT_EQ(node<engine::Node>(row, "hint_ranking")->isVisible(), c.number);
        EXPECT_EQ(node<engine::Node>(row, "hint_pencil")->getActionByTag(10) != nullptr, c.pencil);
        EXPECT_EQ(row->getChildByName("loading"), nullptr);
        hint->removeFromParent();
        dialog->removeFromParent();
        harness.step();
    }
}

TEST_F(LeaderboardDialogTest, TheOwnRowOpensTheProfileEditorAndASavedProfileReloadsBothBoards) {
    setNamed(true);
    StateManager::shared()->updateDateRecords(700);
    m_server->setReply("/api/user/ranking/top/100",
                       LoopbackReply::make(200, json{{"rank", 9}, {"top", rows(3)}}.dump()));
    LeaderboardDialog* dialog = openDialog();
    // Two requests for the opening; the four expected further down are these and one reload of
    // each board.
    waitFirstPages(dialog, 2);
    (void)testing_jni::JavaSide::takeCalls();
    tap(dialog, "btn_self");
    settle();
    EXPECT_TRUE(
        accounttest::contains(accounttest::eventsIn(testing_jni::JavaSide::takeCalls()), "Leaderboard_profile_click"));
    auto* editor = onScene<UserProfileDialog>();
    ASSERT_NE(editor, nullptr);

    m_server->setReply("/api/user/update", LoopbackReply::make(200, json{{"user", {{"name", "Bea"}}}}.dump()));
    // Sets the text directly, without the keyboard, since only the saved result matters in this
    // test.
    node<engine::ui::EditBox>(editor, "edit_name")->setText("Bea");
    tap(editor, "btn_confirm");
    // The clock has not been moved since the opening, so these loads have to get past the throttle
    // that holds back an ordinary repeat.
    waitFirstPages(dialog, 4);
    settle();
    EXPECT_EQ(firstPages(), 4u) << "both boards at once, inside the throttle";
    // The new name comes from the account the update has changed; the reply for the boards is the
    // same as before.
    EXPECT_EQ(node<engine::Label>(node<engine::Node>(dialog, "btn_self"), "name")->getString(), "Bea");
    EXPECT_EQ(onScene<UserProfileDialog>(), nullptr);

    {
        SCOPED_TRACE("a closed editor changes nothing");
        tap(dialog, "btn_self");
        settle();
        ASSERT_NE(onScene<UserProfileDialog>(), nullptr);
        tap(onScene<UserProfileDialog>(), "btn_close");
        settle();
        // Leaves a whole second for a reload to show itself before the count is compared.
        harness.advance(1.0f);
        EXPECT_EQ(firstPages(), 4u);
    }
}

TEST_F(LeaderboardDialogTest, CallbacksThatOutliveTheDialogDoNothing) {
    setNamed(false);
    m_server->setReply("/api/user/ranking/top/100",
                       LoopbackReply::make(200, json{{"rank", 9}, {"top", rows(3)}}.dump()));
    {
        SCOPED_TRACE("the hint leaves by another road");
        Settings::set(Settings::kFirstEnterLeaderBoard, true);
        LeaderboardDialog* dialog = openDialog();
        settle();
        ASSERT_NE(dialog->getHintDialog(), nullptr);
        // Takes the hint away without either of its buttons, so no result is reported. The dialog
        // must still drop its pointer, or it would go on pointing to a node that has gone.
        dialog->getHintDialog()->removeFromParent();
        EXPECT_EQ(dialog->getHintDialog(), nullptr);
        dialog->removeFromParent();
        harness.step();
    }
    {
        SCOPED_TRACE("the hint's row tapped after the leaderboard has gone");
        Settings::set(Settings::kFirstEnterLeaderBoard, true);
        LeaderboardDialog* dialog = openDialog();
        settle();
        auto* hint = onScene<LeaderboardHintDialog>();
        ASSERT_NE(hint, nullptr);
        // Here the leaderboard goes first and its hint stays on the scene. The row tapped below
        // still carries a callback that was meant for the dialog now gone.
        dialog->removeFromParent();
        harness.step();
        tap(hint, "hint_self");
        settle();
        EXPECT_EQ(onScene<UserProfileDialog>(), nullptr);
    }
    {
        SCOPED_TRACE("the editor's result after the leaderboard has gone");
        // A named player gets no hint, so nothing lies over the own row when it is tapped.
        setNamed(true);
        LeaderboardDialog* dialog = openDialog();
        waitBoards(dialog);
        tap(dialog, "btn_self");
        settle();
        auto* editor = onScene<UserProfileDialog>();
        ASSERT_NE(editor, nullptr);
        const size_t before = firstPages();
        dialog->removeFromParent();
        harness.step();
        // Result 1 is what the editor reports after a saved profile. Delivered to a leaderboard
        // that has gone, it must not start the reload it would cause otherwise.
        editor->notifyCallback(1);
        editor->removeFromParent();
        harness.advance(0.5f);
        EXPECT_EQ(firstPages(), before);
    }
}

TEST_F(LeaderboardDialogTest, TheUnlockNoticeGoesAtOnceOnConfirm) {
    auto* notice = tessera::show<LeaderboardUnlockDialog>(0.0f);
    ASSERT_NE(notice, nullptr);
    int exits = 0;
    notice->setOnExitCallback([&exits] { ++exits; });
    // The tap takes the notice off the scene, so a reference is held to keep it readable
    // afterwards.
    engine::RefPtr<LeaderboardUnlockDialog> held(notice);
    harness.step();
    tap(notice, "btn_confirm");
    // Checked straight after the tap with no settle() in between, so a notice that faded out first
    // would still have its parent here. The exit callback must have run exactly once by then.
    EXPECT_EQ(held->getParent(), nullptr) << "no exit animation";
    EXPECT_EQ(exits, 1);
}

TEST_F(LeaderboardDialogTest, TheLayoutsHoldEveryIdTheCodeLooksUp) {
    struct Case {
        const char* path;
        std::vector<const char*> ids;
    };
    // Each list names ids that are looked up by string, so a renamed id would turn up as a null
    // node at run time and not as a build error. An id added to or renamed in a layout belongs
    // here too.
    const Case kCases[] = {
        {"layout/leaderboard/leaderboard_dialog.xml",
         {"btn_back", "btn_self", "ic_ranking", "lb_ranking", "avatar", "pencil", "name", "cell_score", "cell_label"}},
        {"layout/leaderboard/leaderboard_tag.xml", {"show_bg", "hide_bg", "btn_week", "btn_all"}},
        {"layout/leaderboard/leaderboard_cell.xml", {"ic_ranking", "lb_ranking", "avatar", "name", "score"}},
        {"layout/leaderboard/leaderboard_content_hint_dialog.xml",
         {"btn_close", "hint_self", "arrow", "hint_rank", "hint_ranking", "hint_avatar", "hint_pencil", "hint_name",
          "hint_score", "hint_label"}},
        {"layout/leaderboard/leaderboard_unlock_dialog.xml", {"btn_confirm"}},
    };
    // The layouts take their values from the active skin. This is a copy, so the height added
    // below does not reach the skin itself.
    nlohmann::json values = SkinManager::shared()->getActiveSkin()->getConfig();
    values["bgHeight"] = "874.000000";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        engine::RefPtr<engine::Node> root(tessera::makeNodeWithXml(nullptr, c.path, values));
        ASSERT_NE(root.get(), nullptr);
        for (const char* id : c.ids) {
            EXPECT_NE(tessera::findChildById<engine::Node>(root.get(), id), nullptr) << id;
        }
    }
}

// The same set-up on the base that can draw a frame. Where that base skips a test, the checks in
// SetUp() and TearDown() keep the fixture from touching a server that was not made.
class LeaderboardDialogRenderTest : public LeaderboardDialogFixture<shelltest::DialogRenderFixture> {};

TEST_F(LeaderboardDialogRenderTest, TheWeeklyBoardWithMedalsAndTheOwnRow) {
    setNamed(true);
    StateManager::shared()->updateDateRecords(4321);
    m_server->setReply("/api/user/ranking/top/100",
                       LoopbackReply::make(200, json{{"rank", 14}, {"top", rows(40)}, {"ts", 1714560000}}.dump()));
    LeaderboardDialog* dialog = openDialog();
    waitBoards(dialog);
    // The tab bar lies above the board, inside the screen.
    auto* shown = node<engine::Node>(dialog, "show_bg");
    // The lower left corner of the tab bar in world space, where it can be compared with the board
    // and the screen.
    const engine::Vec2 at = shown->convertToWorldSpace({0, 0});
    // The bar's lower edge has to be at or above the upper edge of the board, with one unit of
    // slack for rounding.
    EXPECT_GT(at.y, dialog->getContent(0)->getPositionY() + dialog->getContent(0)->getContentSize().height - 1);
    EXPECT_LT(at.y + shown->getContentSize().height, 1334);
    engine::Image* frame = render("leaderboard_dialog");
    ASSERT_NE(frame, nullptr);
}

TEST_F(LeaderboardDialogRenderTest, TheFirstVisitHintOverTheBoard) {
    setNamed(false);
    StateManager::shared()->updateDateRecords(4321);
    m_server->setReply("/api/user/ranking/top/100",
                       LoopbackReply::make(200, json{{"rank", 14}, {"top", rows(40)}, {"ts", 1714560000}}.dump()));
    LeaderboardDialog* dialog = openDialog();
    waitBoards(dialog);
    // The first-visit flag is not set in this test, so the hint depends on the state that SetUp()
    // leaves and on the player having no name.
    ASSERT_NE(dialog->getHintDialog(), nullptr);
    ASSERT_NE(render("leaderboard_hint"), nullptr);
}

TEST_F(LeaderboardDialogRenderTest, TheUnlockNotice) {
    ASSERT_NE(tessera::show<LeaderboardUnlockDialog>(0.0f), nullptr);
    ASSERT_NE(render("leaderboard_unlock"), nullptr);
}

} // namespace
