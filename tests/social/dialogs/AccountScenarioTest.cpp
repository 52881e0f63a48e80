// The account as a player meets it, headless with the real JVM, the scripted Java side and a loopback server:
// sign in from the settings screen, the notice's OK, sign out, the social reward; then a relaunch (a second
// process on the same folder). Runs in a CTest entry of its own (TESSERA_SCENARIO_RUN), so that the stores
// open their files in this test's folder.
#include "AccountDialogsFixture.h"
#include "tests/support/Relaunch.h"

#include "engine/io/TaskPool.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "engine/testing/MainThreadWait.h"
#include "engine/text/Label.h"

#include "classic/StateManager.h"
#include "shell/FacebookLikeDialog.h"
#include "shell/SettingsScene.h"
#include "social/SNSRewardDialog.h"
#include "social/SignInDialog.h"
#include "social/SignOutDialog.h"
#include "social/SignSuccessDialog.h"

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace dialogstest;

// Does two jobs: its value is the folder a relaunched process works in, and its mere presence
// marks the process as a relaunch, which makes the scenario itself skip.
constexpr const char* kRelaunchDir = "TESSERA_ACCOUNT_SCENARIO_DIR";

// Keeps the order of the server's request list and any repeats, so comparing the result with a
// literal list checks both the order and the number of requests.
std::vector<std::string> pathsOf(const engine::testing::LoopbackServer& server) {
    std::vector<std::string> paths;
    for (const auto& request : server.requests()) {
        paths.push_back(request.path);
    }
    return paths;
}

class AccountScenarioTest : public AccountDialogsTest {
protected:
    // The scenario starts relaunches of this same binary, so it must not run inside one; hence the
    // second condition. On a skip the base SetUp never runs and m_started stays false.
    void SetUp() override {
        if (std::getenv("TESSERA_SCENARIO_RUN") == nullptr || std::getenv(kRelaunchDir) != nullptr) {
            GTEST_SKIP() << "runs in a CTest entry of its own";
        }
        AccountDialogsTest::SetUp();
        m_started = true;
    }
    // GoogleTest calls TearDown after a skipped SetUp too. The flag keeps the base class from
    // tearing down what it never set up.
    void TearDown() override {
        if (m_started) {
            AccountDialogsTest::TearDown();
        }
    }

    /// Stands for the splash of the first launch: it makes sure there is a registered account.
    void registerAtStart() {
        // The callback writes to this local by reference, so the function has to wait for the call
        // before it returns. The result itself is ignored; the test checks the request list
        // instead.
        int calls = 0;
        AccountStore::shared()->signInAnonymously([&](bool) { ++calls; });
        runUntil([&] { return calls > 0; });
    }

    // Set only after the base SetUp has returned, and read by TearDown.
    bool m_started = false;
};

TEST_F(AccountScenarioTest, SignInFromSettingsSignOutThenTheRewardAndARelaunch) {
    // Replies are set before the step that asks for them; here the registration is sent as soon as
    // registerAtStart runs.
    server->setReply("/api/user/register",
                     LoopbackReply::make(200, json{{"token", "tok-first"}, {"id", 7}, {"name", "Ann"}}.dump()));
    registerAtStart();
    ASSERT_EQ(pathsOf(*server), std::vector<std::string>{"/api/user/register"});

    server->setReply("/api/user/bindGoogle", LoopbackReply::make(200, "{}"));
    server->setReply(
        "/api/accountData",
        LoopbackReply::make(
            200,
            json{{"data", {{"record", {{"2024-04-30", 900}}}, {"level", {{"cur_level", 12}, {"cur_level_score", 30}}}}}}
                .dump()));
    server->setReply("/api/accountData/force", LoopbackReply::make(200, "{}"));
    JavaSide::set("signIn.google", {{"uid", "g-1"}, {"token", "id-token-1"}});

    SettingsScene* screen = pushSettings();
    ASSERT_NE(screen, nullptr);
    tapRowAndWait(screen, "btn_sign");
    ASSERT_EQ(dialogsOf<SignInDialog>().size(), 1u);
    // Taken before the tap, so that waitForAnswer has a count to compare with and an earlier
    // notification is not mistaken for this answer.
    const int before = listener.calls;
    tap(dialogsOf<SignInDialog>().front(), "btn_sign_google");
    waitForAnswer(before);
    // The force request is the last of the sign-in's requests, so waiting for it makes the list
    // below complete. The macro matters: a fatal failure inside runUntil returns only from the
    // helper, and the test would otherwise go on.
    ASSERT_NO_FATAL_FAILURE(
        runUntil([&] { return AccountDialogsTest::contains(pathsOf(*server), "/api/accountData/force"); }));
    EXPECT_EQ(pathsOf(*server), (std::vector<std::string>{"/api/user/register", "/api/user/bindGoogle",
                                                          "/api/accountData", "/api/accountData/force"}));
    // The accountData reply holds a single record of 900, so this value shows that the server's
    // data reached the local state.
    EXPECT_EQ(StateManager::shared()->getBestOfAll(), 900);
    settle();
    ASSERT_EQ(dialogsOf<SignSuccessDialog>().size(), 1u);
    tap(dialogsOf<SignSuccessDialog>().front(), "btn_ok");
    settle();
    // The running scene is fetched again because OK replaces the settings screen. From here on the
    // old pointer is only compared, not dereferenced.
    auto* rebuilt = dynamic_cast<SettingsScene*>(engine::Director::shared()->getRunningScene());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, screen) << "the screen was built again for the account";
    EXPECT_EQ(node<engine::Label>(rebuilt, "label_sign_1")->getString(), tessera::L_STR("Signed in"));

    tapRowAndWait(rebuilt, "btn_sign");
    ASSERT_EQ(dialogsOf<SignOutDialog>().size(), 1u);
    // Drops the calls recorded so far, so that the signOutGoogle found below belongs to this
    // sign-out.
    JavaSide::takeCalls();
    // Must be in place before the tap: the restart after signing out registers again, and the
    // different token tells the new account from the first one.
    server->setReply("/api/user/register",
                     LoopbackReply::make(200, json{{"token", "tok-second"}, {"id", 9}, {"name", "Bo"}}.dump()));
    tap(dialogsOf<SignOutDialog>().front(), "btn_sign_out");
    settle();
    EXPECT_TRUE(AccountDialogsTest::contains(callNames(JavaSide::takeCalls()), "signOutGoogle"));
    ASSERT_NO_FATAL_FAILURE(runUntil([] { return AccountStore::shared()->getToken() == "tok-second"; }))
        << "the restart's splash registered anew";

    // The social reward offered over a quiet screen, and the game killed before the claim.
    home = harness.runScene(tessera::create<settingstest::StandInHome>(static_cast<tessera::SceneState*>(nullptr)));
    settle();
    auto* like = tessera::show<FacebookLikeDialog>(false);
    ASSERT_NE(like, nullptr);
    settle();
    // The like opens the reward dialog, and the test stops there without tapping btn_claim. That
    // leaves the reward still due for the first relaunch.
    tap(like, "btn_like");
    settle();
    ASSERT_EQ(dialogsOf<SNSRewardDialog>().size(), 1u);
    EXPECT_TRUE(Settings::getBool(Settings::kFirstFBLike, true)) << "nothing spent before the claim";

    // The game is killed only once its requests are answered and its files written: what the next process
    // sends is its own.
    ASSERT_TRUE(engine::testing::runMainThreadUntilHttpIdle());
    engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
    // Counted once the traffic has ended. The relaunched processes talk to this same server, so
    // any request of theirs would raise the number.
    const size_t requestsBefore = server->requests().size();
    // Hands the child process this test's folder and server address through its environment;
    // relaunchGame reads both.
    const std::vector<std::pair<std::string, std::string>> relaunch = {
        {kRelaunchDir, engine::FileUtils::shared().getWritablePath()}, {"TESSERA_RELAUNCH_API", kBaseUrl}};
    // The order of the two runs matters: the first claims the reward and leaves that in the
    // folder, and the second expects it to be gone. A result of 0 is a passing run.
    EXPECT_EQ(testsupport::runThisBinary("AccountRelaunch.TheRewardStillDueIsClaimedOnce", relaunch), 0);
    EXPECT_EQ(testsupport::runThisBinary("AccountRelaunch.TheStoredAccountIsKept*", relaunch), 0);
    EXPECT_EQ(server->requests().size(), requestsBefore)
        << "no registration for the stored token; the last request went to " << pathsOf(*server).back();
}

/// A later process: the same folder, a fresh library. Null (skipped) outside the scenario.
std::unique_ptr<engine::testing::Harness> relaunchGame() {
    const char* dir = std::getenv(kRelaunchDir);
    if (dir == nullptr) {
        return nullptr;
    }
    auto harness = std::make_unique<engine::testing::Harness>(engine::Size(750, 1334));
    // The folder is set before any store is used, so that the stores read what the earlier process
    // left there.
    engine::FileUtils::shared().setWritablePath(dir);
    engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/", TESSERA_BUILD_RESOURCE_DIR "/"});
    kBaseUrl = std::getenv("TESSERA_RELAUNCH_API");
    tessera::loadStrings();
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
    harness->runScene(engine::Scene::create());
    return harness;
}

/// Taps the like button of a fresh Facebook dialog; the reward dialog it opened, or null.
SNSRewardDialog* likeOnce(engine::testing::Harness& harness) {
    // Failure here is non-fatal, because a function that returns a value cannot use ASSERT macros.
    auto* like = tessera::show<FacebookLikeDialog>(false);
    EXPECT_NE(like, nullptr);
    harness.advance(1.0f);
    harness.tapNode(tessera::findChildById<engine::Node>(like, "btn_like"));
    harness.advance(1.0f);
    // Looks only at direct children of the running scene. A null result means that no reward was
    // offered, which is what the last test expects.
    for (engine::Node* child : engine::Director::shared()->getRunningScene()->getChildren()) {
        if (auto* reward = dynamic_cast<SNSRewardDialog*>(child)) {
            return reward;
        }
    }
    return nullptr;
}

TEST(AccountRelaunch, TheRewardStillDueIsClaimedOnce) {
    std::unique_ptr<engine::testing::Harness> harness = relaunchGame();
    if (harness == nullptr) {
        GTEST_SKIP() << "a later process of AccountScenarioTest";
    }
    EXPECT_TRUE(Settings::getBool(Settings::kFirstFBLike, true)) << "the kill before the claim spent nothing";
    // Read before the claim and compared as a difference, since the folder carries over whatever
    // coins the scenario left. With 200 coins before, the check expects 250.
    const int coins = CoinManager::shared()->getCount(kCoins);
    SNSRewardDialog* reward = likeOnce(*harness);
    ASSERT_NE(reward, nullptr) << "offered again";
    harness->tapNode(tessera::findChildById<engine::Node>(reward, "btn_claim"));
    // Leaves three seconds of game time for the claim to finish before the coins and the flag are
    // read.
    harness->advance(3.0f);
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins), coins + 50);
    EXPECT_FALSE(Settings::getBool(Settings::kFirstFBLike, true));
}

TEST(AccountRelaunch, TheStoredAccountIsKeptAndTheClaimedRewardIsNotOfferedAgain) {
    std::unique_ptr<engine::testing::Harness> harness = relaunchGame();
    if (harness == nullptr) {
        GTEST_SKIP() << "a later process of AccountScenarioTest";
    }
    EXPECT_EQ(AccountStore::shared()->getToken(), "tok-second");
    int calls = 0;
    bool ok = false;
    // Succeeds with the stored token. That no registration was sent is checked by the parent
    // process, which compares its server's request count.
    AccountStore::shared()->signInAnonymously([&](bool result) {
        ++calls;
        ok = result;
    });
    ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return calls > 0; }));
    EXPECT_TRUE(ok);

    // The previous relaunch set kFirstFBLike to false in this folder, so the same tap now opens no
    // reward dialog.
    EXPECT_EQ(likeOnce(*harness), nullptr);
}

} // namespace
