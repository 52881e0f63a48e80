/*
 * Checks when the login guide is offered and how it behaves around a Google sign-in. The first
 * test runs a table through isReady, setting the account, the finished games, the remote level
 * list, the showing count and the current level before each call. The other two open the dialog,
 * tap its Google button and wait for the listener before looking at the notices: a failed binding
 * leaves the guide open under the error, while a successful one leaves it open until the success
 * notice is confirmed.
 */
#include "AccountDialogsFixture.h"

#include "engine/text/Label.h"

#include "framework/i18n/TextFormat.h"

#include "classic/LevelManager.h"
#include "social/LoginGuideDialog.h"
#include "social/SignErrorDialog.h"
#include "social/SignSuccessDialog.h"

namespace {

using namespace dialogstest;

class LoginGuideTest : public AccountDialogsTest {};

// isReady is more than a query: when it answers true it also raises the stored showing count, so
// the table checks the count after the call as well.
TEST_F(LoginGuideTest, IsReadyFollowsTheRemoteLevelsAndCountsItsShowings) {
    struct Case {
        const char* name;
        bool bound;
        int finished;
        const char* remote;
        int count;
        int level;
        bool ready;
        int countAfter;
    };
    // The showing count picks the entry of the level list that has to be reached. With "5,10,20"
    // and count 1 the entry is 10, so level 25 is ready and the count becomes 2; with count 3 no
    // entry is left. Pieces that are not numbers are dropped before counting: "5,x,20" with count
    // 1 means 20, so level 19 is refused and level 20 accepted.
    const Case kCases[] = {
        {"bound account", true, 20, "5,10,20", 0, 30, false, 0},
        {"9 games", false, 9, "5,10,20", 0, 30, false, 0},
        {"10 games", false, 10, "5,10,20", 0, 30, true, 1},
        {"no remote text", false, 20, "", 0, 30, false, 0},
        {"remote text without a number", false, 20, "off", 0, 30, false, 0},
        {"below the first level", false, 20, "5,10,20", 0, 4, false, 0},
        {"at the first level", false, 20, "5,10,20", 0, 5, true, 1},
        {"again at the first level", false, 20, "5,10,20", 1, 5, false, 1},
        {"above the last level", false, 20, "5,10,20", 1, 25, true, 2},
        {"three showings", false, 20, "5,10,20", 3, 50, false, 3},
        {"bad pieces skipped, second entry", false, 20, "5,x,20", 1, 19, false, 1},
        {"bad pieces skipped, reaches 20", false, 20, "5,x,20", 1, 20, true, 2},
        {"empty pieces skipped", false, 20, "5,,x", 1, 4, false, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Clears the account of the previous row, so that a guest row does not inherit a bound
        // one.
        AccountStore::shared()->signOut();
        if (c.bound) {
            signIn("tok-bound");
        } else {
            registerGuest("tok-guest");
        }
        Settings::set(Settings::kFinishCount, c.finished);
        Settings::set(Settings::kLoginGuideShownCount, c.count);
        JavaSide::set("stringConfig", {{"login_guide", c.remote}});
        LevelManager::shared()->curLevel = c.level;
        EXPECT_EQ(LoginGuideDialog::isReady(), c.ready);
        EXPECT_EQ(Settings::getInt(Settings::kLoginGuideShownCount, 0), c.countAfter);
    }
}

TEST_F(LoginGuideTest, TheGuideNamesTheLevelAndStaysUnderTheErrorNotice) {
    registerGuest("tok-guest");
    LevelManager::shared()->curLevel = 7;
    server->setReply("/api/user/bindGoogle", LoopbackReply::make(500, ""));
    JavaSide::set("signIn.google", {{"uid", "g-1"}, {"token", "id-token-1"}});
    JavaSide::takeCalls();
    auto* guide = openDialog<LoginGuideDialog>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(node<engine::Label>(guide, "text")->getString(), tessera::formatLocalized("LOGIN_GUIDE_DESC", {7}));
    // The comparison above would also pass if both sides lost the number, so the digit is looked
    // for separately.
    EXPECT_NE(node<engine::Label>(guide, "text")->getString().find('7'), std::string::npos);
    EXPECT_EQ(tessera::findChildById<engine::Node>(guide, "btn_sign_apple"), nullptr);

    const int before = listener.calls;
    tap(guide, "btn_sign_google");
    waitForAnswer(before);
    settle();
    const std::vector<std::string> calls = callNames(JavaSide::takeCalls());
    // The show event is recorded when the guide opens, which is why the Java calls were drained
    // before openDialog and not before the tap.
    EXPECT_TRUE(comesBefore(calls, "event login_guide_page_show", "signInGoogle"));
    EXPECT_TRUE(comesBefore(calls, "signInGoogle", "event google_login_click"));
    EXPECT_TRUE(showing<SignErrorDialog>());
    EXPECT_TRUE(showing<LoginGuideDialog>()) << "the player can try again";
}

TEST_F(LoginGuideTest, AfterASuccessTheNoticeClosesTheGuideAndAGuideClosedFirstBreaksNothing) {
    server->setReply("/api/user/bindGoogle", LoopbackReply::make(200, "{}"));
    server->setReply("/api/accountData", LoopbackReply::make(200, R"({"data":{}})"));
    server->setReply("/api/accountData/force", LoopbackReply::make(200, "{}"));
    JavaSide::set("signIn.google", {{"uid", "g-1"}, {"token", "id-token-1"}});
    // The second round removes the guide while the success notice is still up, so the notice's OK
    // then has no guide left to close.
    for (const bool closeGuideFirst : {false, true}) {
        SCOPED_TRACE(closeGuideFirst ? "guide closed first" : "notice's OK");
        AccountStore::shared()->signOut();
        registerGuest("tok-guest");
        auto* guide = openDialog<LoginGuideDialog>();
        ASSERT_NE(guide, nullptr);
        const int before = listener.calls;
        tap(guide, "btn_sign_google");
        waitForAnswer(before);
        settle();
        ASSERT_EQ(dialogsOf<SignSuccessDialog>().size(), 1u);
        EXPECT_TRUE(showing<LoginGuideDialog>()) << "open until the notice goes";
        if (closeGuideFirst) {
            guide->removeFromParent();
            // Lets one frame pass after the removal before the notice is tapped.
            harness.step();
        }
        tap(dialogsOf<SignSuccessDialog>().front(), "btn_ok");
        settle();
        EXPECT_FALSE(showing<SignSuccessDialog>());
        EXPECT_FALSE(showing<LoginGuideDialog>());
    }
}

} // namespace
