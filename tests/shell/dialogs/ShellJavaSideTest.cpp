/*
 * Checks what the follow, Christmas and terms dialogs ask of the Java side when they are shown,
 * tapped and closed. A test drains the recorded calls, acts on a dialog and compares the calls
 * that follow with an exact list, so the place of each drain decides what is being tested. The
 * follow dialogs and the Facebook invitation also read and write flags in Settings, which are set
 * before a dialog opens and read back afterwards. References to the dialogs are held across their
 * closing so that their state can still be read.
 */
#include "../ShellDialogFixture.h"
#include "../ShellTime.h"
#include "tests/support/JavaSide.h"

#include "engine/base/RefPtr.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/RichText.h"

#include "framework/util/LegalLinks.h"

#include "shell/ChristmasDialog.h"
#include "shell/FacebookLikeDialog.h"
#include "shell/InsLikeDialog.h"
#include "shell/TermsConfirmDialog.h"
#include "social/SNSHelper.h"
#include "social/SNSRewardDialog.h"

#include <string>
#include <vector>

namespace {

using nlohmann::json;
using Calls = std::vector<std::string>;

/// What the Java side was asked since the last take, as "event NAME", "openFbPage ID NAME",
/// "openInstagram ACCOUNT" or "openLink URL"; other calls are left out.
Calls takeCalls() {
    Calls out;
    for (const json& call : testing_jni::JavaSide::takeCalls()) {
        // A call without a method yields the empty string here, which matches neither branch and
        // is dropped.
        const std::string method = call.value("method", "");
        // The key has to be present: operator[] on a const json cannot insert a missing one, and
        // looking one up is undefined.
        const json& args = call["args"];
        if (method == "onFirebaseEvent") {
            // Only the name is kept, so a test that cares about an event's parameters cannot use
            // this helper.
            out.push_back("event " + args[0].get<std::string>());
        } else if (method == "openFbPage" || method == "openInstagram" || method == "openLink") {
            std::string line = method;
            // Arguments are joined in call order, one space before each: "openFbPage" with "12"
            // and "Page" becomes "openFbPage 12 Page". An argument that is not a string makes get
            // throw.
            for (const json& arg : args) {
                line += " " + arg.get<std::string>();
            }
            out.push_back(line);
        }
    }
    return out;
}

class ShellJavaSideTest : public shelltest::SheetsDialogTest {
protected:
    void SetUp() override {
        // The base runs first so that the drain after it also removes whatever its own set-up had
        // reported.
        SheetsDialogTest::SetUp();
        (void)takeCalls();
    }

    /// The chest on the action button, or null.
    static engine::Node* chestOn(const engine::Node* dialog, const char* button) {
        const auto* node = tessera::findChildById<engine::Node>(dialog, button);
        // A missing button and a button without a chest give the same null, so the caller cannot
        // tell the two apart.
        return node != nullptr ? node->getChildByName("chest") : nullptr;
    }
};

TEST_F(ShellJavaSideTest, FollowDialogsOpenTheirPageAndTheRewardOnlyWhileItIsDue) {
    // Both Facebook kinds show the same dialog and differ in the bool passed to it, which selects
    // the reported event: true gives FB_like_toast_click, false gives FB_like_click.
    enum Kind { FacebookByHome, FacebookByButton, Instagram };
    struct Case {
        const char* name;
        Kind kind;
        bool due;
        const char* tap;
        Calls calls;
        bool rewardAsked;
    };
    // The expected lines are built from the constants the app uses and must keep the format that
    // takeCalls produces.
    const std::string fbPage =
        std::string("openFbPage ") + SNSHelper::kFacebookPageId + " " + SNSHelper::kFacebookPageName;
    const std::string insPage = std::string("openInstagram ") + SNSHelper::kInstagramAccount;
    const Case kCases[] = {
        {"opened by home, reward due", FacebookByHome, true, "btn_like", {"event FB_like_toast_click", fbPage}, true},
        {"opened by the button, reward due", FacebookByButton, true, "btn_like", {"event FB_like_click", fbPage}, true},
        {"Facebook, reward spent", FacebookByButton, false, "btn_like", {"event FB_like_click", fbPage}, false},
        {"Facebook closed", FacebookByHome, true, "btn_close", {}, false},
        {"Instagram, reward due", Instagram, true, "btn_follow", {insPage}, true},
        {"Instagram, reward spent", Instagram, false, "btn_follow", {insPage}, false},
        {"Instagram closed", Instagram, true, "btn_close", {}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Flags written by the previous case would otherwise satisfy the badge checks below.
        Settings::clearAllData();
        const char* flag = c.kind == Instagram ? Settings::kFirstInsFollow : Settings::kFirstFBLike;
        Settings::set(flag, c.due);
        // The reference keeps the dialog alive after it leaves the scene, because its parent is
        // read once it has closed.
        engine::RefPtr<tessera::DialogBase> dialog;
        if (c.kind == Instagram) {
            dialog = tessera::show<InsLikeDialog>();
        } else {
            dialog = tessera::show<FacebookLikeDialog>(c.kind == FacebookByHome);
        }
        ASSERT_NE(dialog.get(), nullptr);
        settle();
        const char* action = c.kind == Instagram ? "btn_follow" : "btn_like";
        engine::Node* chest = chestOn(dialog, action);
        EXPECT_EQ(chest != nullptr && chest->isVisible(), c.due) << "the chest only while the reward is due";
        // Each default passed to getBool is the opposite of the expected value, so a dialog that
        // wrote no flag fails: with nothing stored, kFirstInsShow would read true.
        if (c.kind == Instagram) {
            EXPECT_FALSE(Settings::getBool(Settings::kFirstInsShow, true)) << "home badge cleared";
        } else {
            EXPECT_FALSE(Settings::getBool(Settings::kFirstFBShow, true)) << "home badge cleared";
            EXPECT_TRUE(Settings::getBool(Settings::kFBLikeShow, false));
        }
        (void)takeCalls();

        // The drain just before this removes what the showing reported, leaving the calls of the
        // tap alone.
        tap(dialog, c.tap);
        settle();
        Calls expected = c.calls;
        // The reward reports its own showing after the page has been opened, and under the same
        // event name for Facebook and Instagram.
        if (c.rewardAsked) {
            expected.push_back("event Gift_Ins_like_show");
        }
        EXPECT_EQ(takeCalls(), expected);
        SNSRewardDialog* reward = nullptr;
        for (engine::Node* child : scene->getChildren()) {
            reward = reward != nullptr ? reward : dynamic_cast<SNSRewardDialog*>(child);
        }
        EXPECT_EQ(reward != nullptr, c.rewardAsked);
        // Opening the reward spends nothing: only its claim does, and closing never does.
        EXPECT_EQ(Settings::getBool(flag, !c.due), c.due);
        EXPECT_EQ(dialog->getParent(), nullptr);
        // A reward left on the scene would be found by the next case, such as "Facebook, reward
        // spent", which expects none.
        if (reward != nullptr) {
            reward->removeFromParent();
        }
    }
}

TEST_F(ShellJavaSideTest, TheFacebookInvitationWaitsForALaterDayAndComesOnce) {
    shelltest::PinnedClock clock;
    Settings::set(Settings::kFirstLaunchTime, static_cast<int>(shelltest::localTime(2024, 3, 10, 8, 0)));
    struct Case {
        const char* name;
        std::time_t now;
        bool shown;
        bool ready;
    };
    // The calendar day counts, not the hours elapsed. 23:59 is 15 h 59 min after the 8:00 launch
    // and too early, while midnight, one minute later and only 16 h after the launch, is ready.
    // The rows build on each other because Settings is not cleared between them, so the row that
    // shows the dialog has to stay last.
    const Case kCases[] = {
        {"the day of the first launch", shelltest::localTime(2024, 3, 10, 23, 59), false, false},
        {"the next local day", shelltest::localTime(2024, 3, 11, 0, 0), false, true},
        {"once shown in any way", shelltest::localTime(2024, 3, 12, 12, 0), true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        shelltest::setNow(c.now);
        // By date alone this row would be ready. Showing the dialog through the button's path uses
        // up the invitation, even though it is removed without a tap.
        if (c.shown) {
            engine::RefPtr<FacebookLikeDialog> dialog(tessera::show<FacebookLikeDialog>(false));
            dialog->removeFromParent();
        }
        EXPECT_EQ(FacebookLikeDialog::isReady(), c.ready);
    }
}

TEST_F(ShellJavaSideTest, ChristmasDialogReportsItsShowingAndItsClose) {
    engine::RefPtr<ChristmasDialog> dialog(tessera::show<ChristmasDialog>());
    ASSERT_NE(dialog.get(), nullptr);
    // Compared before settle, so the event has to be sent by the showing itself and not at the end
    // of the opening animation.
    EXPECT_EQ(takeCalls(), Calls{"event Christmas_theme_dialog_show"});
    settle();
    tap(dialog, "btn_close");
    EXPECT_EQ(takeCalls(), Calls{"event Christmas_theme_dialog_close"});

    // The first dialog was closed above, so the other button needs a new one.
    engine::RefPtr<ChristmasDialog> again(tessera::show<ChristmasDialog>());
    settle();
    (void)takeCalls();
    tap(again, "btn_try");
    settle();
    // The exact list also shows that leaving through this button sends no
    // Christmas_theme_dialog_close.
    EXPECT_EQ(takeCalls(), Calls{"event Skin_list_show"}) << "the skin list opened";
    EXPECT_EQ(again->getParent(), nullptr);
}

TEST_F(ShellJavaSideTest, TermsDialogOpensEachLinkAndReportsShowAndAccept) {
    engine::RefPtr<TermsConfirmDialog> dialog(tessera::show<TermsConfirmDialog>());
    ASSERT_NE(dialog.get(), nullptr);
    EXPECT_EQ(takeCalls(), Calls{"event Privacy_terms_dialog_show"});
    settle();

    engine::RichText* text = dialog->getRichText();
    ASSERT_NE(text, nullptr);
    Calls opened;
    std::vector<std::string> seen;
    for (engine::Node* piece : text->getChildren()) {
        // The box is in the coordinates of the parent, the rich text, which is also what linkAt is
        // given here.
        const engine::Rect box = piece->getBoundingBox();
        const std::string link = text->linkAt({box.getMidX(), box.getMidY()});
        // Plain text has no link, and a link split over several pieces is tapped only at its first
        // piece. Without this check it would be opened once per piece.
        if (link.empty() || std::find(seen.begin(), seen.end(), link) != seen.end()) {
            continue;
        }
        seen.push_back(link);
        harness.tapNode(piece);
        harness.step(engine::testing::Harness::kFrame, 3);
        for (const std::string& call : takeCalls()) {
            opened.push_back(call);
        }
    }
    // The order is that of the pieces in the text, terms before privacy, and each link has to open
    // exactly once.
    EXPECT_EQ(opened,
              (Calls{std::string("openLink ") + tessera::kTermsUrl, std::string("openLink ") + tessera::kPrivacyUrl}));

    // The dialog has to be still open after both links for this tap to reach its button.
    tap(dialog, "btn_confirm");
    EXPECT_EQ(takeCalls(), Calls{"event Privacy_terms_dialog_accept"});
}

} // namespace
