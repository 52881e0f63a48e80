/*
 * Drives the sign-in, sign-out and notice dialogs by tapping their buttons against a loopback
 * server and a scripted Java side. A sign-in test sets the replies first, notes the listener
 * count, taps, waits for the answer and lets the screen settle; only then does it look at the
 * notices, the account and the recorded Java calls. The request timeout, the API address and
 * RebuiltPage's flags are shared by the whole process, so a test that changes them puts them back.
 * The remaining tests cover the label's position, the page rebuild after a success and the wiping
 * of data on sign-out.
 */
#include "AccountDialogsFixture.h"

#include "engine/scene/Director.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include "framework/scene/StatefulScene.h"

#include "classic/LevelManager.h"
#include "shell/LoadingLayer.h"
#include "shell/SettingsScene.h"
#include "social/SignErrorDialog.h"
#include "social/SignInDialog.h"
#include "social/SignOutDialog.h"
#include "social/SignSuccessDialog.h"

#include <functional>
#include <memory>

namespace {

using namespace dialogstest;

class SignDialogsTest : public AccountDialogsTest {
protected:
    // Gives a successful sign-in what it asks for after binding, namely empty account data and an
    // accepted upload. Tests then script only the step they are about, and override these values
    // where needed.
    void SetUp() override {
        AccountDialogsTest::SetUp();
        server->setReply("/api/accountData", LoopbackReply::make(200, R"({"data":{}})"));
        server->setReply("/api/accountData/force", LoopbackReply::make(200, "{}"));
        JavaSide::set("signIn.google", {{"uid", "g-1"}, {"token", "id-token-1"}});
        JavaSide::set("signIn.facebook", {{"uid", "fb-1"}, {"token", "fb-token"}, {"name", "F"}});
    }
};

// Each row makes the road fail or succeed at a different point. In all of them the guest token
// stays, since binding changes the account's type and not its token.
TEST_F(SignDialogsTest, TheSignInRoadEndsInTheNoticeThatMatchesTheAnswer) {
    enum Notice { Success, Error };
    struct Case {
        const char* name;
        const char* button;
        // Called after the guest is registered and before the dialog opens, so that what it breaks
        // affects only the sign-in itself.
        std::function<void(engine::testing::LoopbackServer&)> arrange;
        Notice notice;
        const char* tokenAfter;
    };
    const Case kCases[] = {
        {"bound", "btn_sign_google",
         [](engine::testing::LoopbackServer& s) { s.setReply("/api/user/bindGoogle", LoopbackReply::make(200, "{}")); },
         Success, "tok-guest"},
        {"server error", "btn_sign_google",
         [](engine::testing::LoopbackServer& s) { s.setReply("/api/user/bindGoogle", LoopbackReply::make(500, "")); },
         Error, "tok-guest"},
        {"no answer in time", "btn_sign_google",
         [](engine::testing::LoopbackServer& s) {
             // Shortened so that the hanging reply below runs into the timeout after half a
             // second. The end of the loop sets it back to 15.
             tessera::kRequestTimeoutSeconds = 0.5;
             s.setReply("/api/user/bindGoogle", LoopbackReply::hanging());
         },
         Error, "tok-guest"},
        {"reply not JSON", "btn_sign_google",
         [](engine::testing::LoopbackServer& s) {
             s.setReply("/api/user/bindGoogle", LoopbackReply::make(200, "{not json"));
         },
         Error, "tok-guest"},
        {"connection refused", "btn_sign_google",
         [](engine::testing::LoopbackServer&) {
             // Takes the address of a server that is destroyed at the end of the inner block.
             // Nothing listens there afterwards, so the connection is refused at once instead of
             // timing out.
             std::string closed;
             {
                 engine::testing::LoopbackServer gone;
                 closed = gone.url("/api/");
             }
             kBaseUrl = closed;
         },
         Error, "tok-guest"},
        {"Facebook without a uid", "btn_sign_fb",
         [](engine::testing::LoopbackServer&) {
             // Overrides the identity set in SetUp with an empty uid, so the failure comes from
             // the Java side's answer and not from a server reply.
             JavaSide::set("signIn.facebook", {{"uid", ""}, {"token", "fb-token"}});
         },
         Error, "tok-guest"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Saved before arrange runs, because the refused-connection row replaces kBaseUrl; it is
        // restored at the end of the round.
        const std::string apiUrl = kBaseUrl;
        registerGuest("tok-guest");
        // Level 6 and the coin count are markers: a failed sign-in has to leave both as they are.
        LevelManager::shared()->curLevel = 6;
        const int coins = CoinManager::shared()->getCount(kCoins);
        c.arrange(*server);

        auto* dialog = openDialog<SignInDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(tessera::findChildById<engine::Node>(dialog, "btn_sign_apple"), nullptr) << "no Apple sign-in";
        // Forgets the calls made while the dialog opened, so the order checked below is that of
        // the tap alone.
        JavaSide::takeCalls();
        const int before = listener.calls;
        tap(dialog, c.button);
        waitForAnswer(before);
        settle();

        const std::vector<std::string> calls = callNames(JavaSide::takeCalls());
        // The two buttons report their click at different moments: Facebook's event comes before
        // the Java sign-in call, Google's after it. Swapping either order fails here.
        if (std::string(c.button) == "btn_sign_fb") {
            EXPECT_TRUE(comesBefore(calls, "event Sign_in_click_facebook", "signInFacebook"));
        } else {
            EXPECT_TRUE(comesBefore(calls, "signInGoogle", "event Sign_in_google_click"));
        }
        EXPECT_FALSE(showing<SignInDialog>()) << "the sign-in dialog closes on the answer";
        EXPECT_EQ(showing<SignSuccessDialog>(), c.notice == Success);
        EXPECT_EQ(showing<SignErrorDialog>(), c.notice == Error);
        // The loading layer has to be gone on every outcome, since it would keep touches off the
        // notice.
        EXPECT_FALSE(overlayShown());
        EXPECT_EQ(AccountStore::shared()->getToken(), c.tokenAfter);
        if (c.notice == Success) {
            EXPECT_EQ(AccountStore::shared()->getAccount().type, AccountType::Google);
        } else {
            EXPECT_TRUE(AccountStore::shared()->isGuest());
            EXPECT_EQ(LevelManager::shared()->curLevel, 6) << "local progress untouched";
            EXPECT_EQ(CoinManager::shared()->getCount(kCoins), coins);
        }

        for (SignErrorDialog* notice : dialogsOf<SignErrorDialog>()) {
            tap(notice, "btn_ok");
        }
        // Removed by code rather than by its OK, because OK also rebuilds a stateful page, which
        // has a test of its own below.
        for (SignSuccessDialog* notice : dialogsOf<SignSuccessDialog>()) {
            notice->removeFromParent();
        }
        settle();
        EXPECT_FALSE(showing<SignErrorDialog>()) << "the error notice's OK only closes it";
        // Ends the reply held back by the timeout row, so that it does not linger into later
        // rounds.
        server->releaseHangs();
        tessera::kRequestTimeoutSeconds = 15;
        kBaseUrl = apiUrl;
        // Each round registers its own guest, so the account of this one, bound or not, is
        // cleared.
        AccountStore::shared()->signOut();
    }
}

TEST_F(SignDialogsTest, ARefusedGuestTokenRegistersAgainAndShowsTheError) {
    if (!refusalRun()) {
        GTEST_SKIP() << "runs in a process of its own: the store registers again once per run";
    }
    registerGuest("tok-guest");
    // A 403 on binding means the guest token is refused, unlike the 500 in the table above, after
    // which the token is kept.
    server->setReply("/api/user/bindGoogle", LoopbackReply::make(403, "{}"));
    server->setReply("/api/user/register",
                     LoopbackReply::make(200, json{{"token", "tok-new"}, {"id", 8}, {"name", "Ann"}}.dump()));
    auto* dialog = openDialog<SignInDialog>();
    ASSERT_NE(dialog, nullptr);
    const int before = listener.calls;
    tap(dialog, "btn_sign_google");
    waitForAnswer(before);
    // The new registration can finish after the listener has been called, so the token is awaited
    // separately. The ASSERT wrapper stops the test if it does not arrive.
    ASSERT_NO_FATAL_FAILURE(runUntil([] { return AccountStore::shared()->getToken() == "tok-new"; }));
    EXPECT_FALSE(showing<SignInDialog>());
    EXPECT_TRUE(showing<SignErrorDialog>());
    EXPECT_TRUE(AccountStore::shared()->isGuest());
}

TEST_F(SignDialogsTest, AFailedRegistrationLeavesTheSignInDialogOpenAndAClosedOneHearsNothing) {
    // No guest is registered at this point, so the tap has to register first, and that request is
    // the one that fails.
    server->setReply("/api/user/register", LoopbackReply::make(500, ""));
    auto* dialog = openDialog<SignInDialog>();
    ASSERT_NE(dialog, nullptr);
    tap(dialog, "btn_sign_google");
    // The failure calls no listener: wait until the loading layer has gone with it.
    for (int i = 0; i < 500 && (server->requests().empty() || overlayShown()); ++i) {
        // The predicate is false on purpose: the call runs the main thread for 0.02 seconds, then
        // step draws a frame. The loop also demands a request, since before the first one a
        // missing overlay would look like the end. Its 500 rounds allow about ten seconds.
        engine::testing::runMainThreadUntil([] { return false; }, 0.02);
        harness.step();
    }
    harness.advance(1.0f);
    EXPECT_TRUE(showing<SignInDialog>());
    EXPECT_FALSE(showing<SignErrorDialog>());
    EXPECT_FALSE(showing<SignSuccessDialog>());
    EXPECT_FALSE(overlayShown());

    // Closed before the answer (the loading layer keeps the player's touches off it, so by code here): the
    // answer shows nothing.
    registerGuest("tok-guest");
    server->setReply("/api/user/bindGoogle", LoopbackReply::make(500, ""));
    const int before = listener.calls;
    // The same dialog is used again, which also shows that it still takes a tap after the failed
    // registration.
    tap(dialog, "btn_sign_google");
    // Comes right after the tap, before the test waits for the answer, so the answer finds the
    // dialog already dismissed.
    dialog->dismiss();
    waitForAnswer(before);
    settle();
    EXPECT_FALSE(showing<SignInDialog>());
    EXPECT_FALSE(showing<SignErrorDialog>());

    auto* another = openDialog<SignInDialog>();
    ASSERT_NE(another, nullptr);
    JavaSide::takeCalls();
    tap(another, "btn_close");
    settle();
    EXPECT_FALSE(showing<SignInDialog>());
    // The whole list is compared, so closing must send this one event and start no sign-in.
    EXPECT_EQ(callNames(JavaSide::takeCalls()), std::vector<std::string>{"event Sign_in_page_close"});
}

TEST_F(SignDialogsTest, TheDescriptionCentreSits86BelowTheIcon) {
    for (const bool signOut : {false, true}) {
        SCOPED_TRACE(signOut ? "sign-out" : "sign-in");
        tessera::DialogBase* dialog = signOut ? static_cast<tessera::DialogBase*>(openDialog<SignOutDialog>())
                                              : static_cast<tessera::DialogBase*>(openDialog<SignInDialog>());
        ASSERT_NE(dialog, nullptr);
        auto* label = node<engine::Label>(dialog, "label_desc");
        auto* icon = node<engine::Node>(dialog, "node_icon");
        ASSERT_TRUE(label != nullptr && icon != nullptr);
        // The bottom edge is the position less the part of the scaled height below the anchor. An
        // icon at y 500 with anchor 0.5, height 100 and scale 1 ends at 450, so the label's centre
        // has to be at 364.
        const float iconBottom =
            icon->getPositionY() - icon->getAnchorPoint().y * icon->getContentSize().height * icon->getScaleY();
        // An anchor of 0.5 makes the offset zero; an anchor of 1 puts the centre half the scaled
        // height below the position. The centre therefore stays right whichever anchor the layout
        // uses.
        const float labelCentre = label->getPositionY() + (0.5f - label->getAnchorPoint().y) *
                                                              label->getContentSize().height * label->getScaleY();
        EXPECT_NEAR(iconBottom - labelCentre, 86.0f, 0.01f);
        EXPECT_GT(label->getContentSize().height, 60.0f) << "the English text takes more than one line";
        dialog->removeFromParent();
    }
}

/// A page that can be rebuilt, or one whose rebuilding fails.
class RebuiltPage : public tessera::StatefulScene {
public:
    using tessera::StatefulScene::init;
    // Counts before it decides whether to fail, so a failed build is counted too. That is why the
    // failing page below also expects one more build.
    bool init(tessera::SceneState* state) override {
        ++builds;
        return !failNext && StatefulScene::init(state);
    }
    // Makes a state for this same class, from which the page can be built again.
    tessera::SceneState* getState() override { return tessera::makeState<RebuiltPage>(); }
    // Static because the rebuilt page is a new object; the test compares differences, as the count
    // runs on across pages.
    static inline int builds = 0;
    static inline bool failNext = false;
};

TEST_F(SignDialogsTest, TheSuccessNoticeRebuildsAStatefulPageAndKeepsAnyOther) {
    enum Page { Stateful, Plain, Failing };
    for (const Page page : {Stateful, Plain, Failing}) {
        // The trace prints the enum's number: 0 is Stateful, 1 Plain and 2 Failing.
        SCOPED_TRACE(page);
        // Cleared before the page is created, since a failure set by an earlier round would stop
        // the first build.
        RebuiltPage::failNext = false;
        engine::Scene* running =
            page == Plain
                ? engine::Scene::create()
                : static_cast<engine::Scene*>(tessera::create<RebuiltPage>(static_cast<tessera::SceneState*>(nullptr)));
        harness.runScene(running);
        harness.step();
        // Set only once the page is running, so that the failure hits the rebuild and not the page
        // itself.
        RebuiltPage::failNext = page == Failing;
        const int builds = RebuiltPage::builds;
        engine::testing::LogCapture log;
        auto* notice = openDialog<SignSuccessDialog>();
        ASSERT_NE(notice, nullptr);
        tap(notice, "btn_ok");
        settle();
        engine::Scene* now = engine::Director::shared()->getRunningScene();
        // Only the stateful page is replaced. A failed rebuild keeps the running scene, logs a
        // message and still closes the notice.
        EXPECT_EQ(now != running, page == Stateful);
        EXPECT_EQ(RebuiltPage::builds, builds + (page == Plain ? 0 : 1));
        EXPECT_EQ(log.contains("could not be rebuilt"), page == Failing);
        EXPECT_FALSE(showing<SignSuccessDialog>());
    }
    // The flag is static and outlives the test, so the last, failing round must not leave it set.
    RebuiltPage::failNext = false;
}

TEST_F(SignDialogsTest, SignOutFromSettingsWipesTheAccountAndLaterChangesNothing) {
    struct Case {
        const char* button;
        bool signsOut;
    };
    // Later and close must behave alike and keep everything; most checks below therefore compare a
    // state with signsOut instead of branching.
    for (const Case& c : {Case{"btn_later", false}, Case{"btn_close", false}, Case{"btn_sign_out", true}}) {
        SCOPED_TRACE(c.button);
        signIn("tok-bound");
        // A copy of the record, changed to a Google account, then put back and saved, so the
        // settings row treats the account as bound.
        AccountInfo bound = AccountStore::shared()->getAccount();
        bound.type = AccountType::Google;
        setAccountRecordForTesting(bound);
        AccountStore::shared()->saveData();
        // Makes sure there are coins to lose: without them, a wiped count could equal the one
        // noted here.
        CoinManager::shared()->add(kCoins, 300, 0);
        const int coins = CoinManager::shared()->getCount(kCoins);
        Settings::set(Settings::kFinishCount, 12);

        SettingsScene* screen = pushSettings();
        ASSERT_NE(screen, nullptr);
        JavaSide::takeCalls();
        tapRowAndWait(screen, "btn_sign");
        ASSERT_EQ(dialogsOf<SignOutDialog>().size(), 1u) << "a bound account's sign row asks before signing out";
        SignOutDialog* dialog = dialogsOf<SignOutDialog>().front();
        tap(dialog, c.button);
        settle();

        const std::vector<std::string> calls = callNames(JavaSide::takeCalls());
        EXPECT_EQ(contains(calls, "event Sign_out_page_close"), !c.signsOut);
        EXPECT_EQ(contains(calls, "event Sign_out_click"), c.signsOut);
        EXPECT_EQ(contains(calls, "signOutGoogle"), c.signsOut);
        EXPECT_EQ(contains(calls, "hideBannerAd"), c.signsOut);
        // After signing out the account counts as a guest with an empty token; no new registration
        // has filled it in at this point.
        EXPECT_EQ(AccountStore::shared()->isGuest(), c.signsOut);
        EXPECT_EQ(AccountStore::shared()->getToken().empty(), c.signsOut);
        EXPECT_EQ(Settings::getInt(Settings::kFinishCount, 0), c.signsOut ? 0 : 12) << "settings wiped";
        EXPECT_EQ(CoinManager::shared()->getCount(kCoins) == coins, !c.signsOut);
        if (!c.signsOut) {
            // Signing out leaves it to the restart, which takes the whole scene away.
            EXPECT_FALSE(showing<SignOutDialog>());
        }
        // The later and close rounds keep the account, so it is cleared here before the next round
        // signs in.
        AccountStore::shared()->signOut();
        // Pushing the settings put a scene on top of the home scene. Emptying the stack and
        // running a new home gives the next round the same start, whichever button was tapped.
        emptySceneStack();
        harness.runScene(tessera::create<settingstest::StandInHome>(static_cast<tessera::SceneState*>(nullptr)));
        harness.step();
    }
}

} // namespace
