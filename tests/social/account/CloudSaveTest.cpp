/*
 * Drives the account store through sign-in, bind, download, merge and upload against a loopback
 * HTTP server, with the Java side scripted, and checks both the requests received and the state
 * left in the progress singletons. A successful bind leads to a download; its members are merged
 * into the local progress, and a good merge is followed by an upload to the force endpoint.
 * Waiting is done by pumping the main thread until a listener or callback count moves, so the
 * count has to be read before the action starts. The singletons outlive a single test case, which
 * is why loops sign out and set a baseline first. The relaunch test spreads the same flow over two
 * child processes sharing one folder.
 */
#include "AccountFixture.h"
#include "tests/support/Relaunch.h"

#include "engine/io/WriteBehind.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

#include "framework/zip/ZipLoad.h"

#include "classic/LevelManager.h"
#include "classic/StateManager.h"
#include "economy/SkinManager.h"
#include "shell/LoadingLayer.h"
#include "tangram/AdminToken.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramPuzzleStore.h"
#include "tangram/TangramUserData.h"

#include <cstdio>
#include <unistd.h>

namespace accounttest {
namespace {

// Built from the live singletons at the moment of the call, so it has to be called after the merge
// whose upload it is compared with. The three keys are the same ones a download carries under
// "data".
json uploadForms() {
    return {{"data",
             {{"record", StateManager::shared()->getSavedDataByJson()},
              {"level", LevelManager::shared()->getSavedDataByJson()},
              {"tangram", TangramUserData::shared()->getSavedDataByJson()}}}};
}

// Used as a before and after measure: a merged level that unlocks skins makes this number drop.
int lockedSkins() {
    int locked = 0;
    for (const auto& skin : SkinManager::shared()->getSkins()) {
        locked += SkinManager::shared()->isLocked(skin) ? 1 : 0;
    }
    return locked;
}

// The list is read straight after the load call, without pumping the main thread. An empty
// catalogue gives 0, so a caller that needs a real picture has to rule out 0 first.
int firstPictureId() {
    TangramPuzzleStore::shared()->loadBigPuzzles(nullptr);
    const auto& pictures = TangramPuzzleStore::shared()->getBigPuzzles();
    return pictures.empty() ? 0 : pictures.front()->getId();
}

// Adds a default answer for the upload that follows a good download, so that tests which don't
// care about it need not script it.
class CloudSaveTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        m_server->setReply("/api/accountData/force", LoopbackReply::make(200, "{}"));
    }

    /// Binds the current guest through the Google sign-in native and waits for the download's end.
    void signInWithGoogle() {
        // The scripted answer has to be in place before the sign-in starts, because the Java side
        // hands it over during runFrame.
        testing_jni::JavaSide::set("signIn.google", {{"uid", "g-1"}, {"token", "id-token-1"}});
        // The listener's count is cumulative, so the wait compares it with the value from before
        // the sign-in rather than with zero.
        const int before = m_listener.calls;
        AccountStore::shared()->signInGoogle();
        runUntil([&] {
            testing_jni::JavaSide::runFrame();
            return m_listener.calls > before;
        });
    }
};

TEST_F(CloudSaveTest, SigningInWithGoogleMergesAndUploadsTheProgress) {
    registerGuest("tok-guest");
    Result download;
    Result upload;
    // Both calls are expected to fail at once: the callback counts are checked without running the
    // main thread in between.
    AccountStore::shared()->syncDataFromServer(download.callback());
    AccountStore::shared()->uploadDataToServer(upload.callback());
    EXPECT_EQ(download.calls, 1);
    EXPECT_FALSE(download.ok);
    EXPECT_EQ(upload.calls, 1);
    EXPECT_FALSE(upload.ok);
    // The one request allowed is the one registerGuest has already caused; neither the download
    // nor the upload may add another.
    EXPECT_EQ(m_server->requests().size(), 1u) << "a guest has no cloud save";

    const int picture = firstPictureId();
    ASSERT_NE(picture, 0);
    // Has to be counted before the sign-in, since the merged level 12 is what unlocks skins.
    const int lockedBefore = lockedSkins();
    m_server->setReply("/api/user/bindGoogle", LoopbackReply::make(200, "{}"));
    // The values are chosen to show up in different getters: 900 becomes the best score, 12 the
    // level, and a sub index of 2 in the first picture gives two finished tangrams.
    m_server->setReply(
        "/api/accountData",
        LoopbackReply::make(200, json{{"data",
                                       {{"record", {{"2024-04-30", 900}}},
                                        {"level", {{"cur_level", 12}, {"cur_level_score", 30}}},
                                        {"tangram", {{"currentBigId", picture}, {"maxCurrentSubIndex", 2}}}}}}
                                     .dump()));
    // Drops the Java calls recorded so far, so that signInGoogle found later comes from this
    // sign-in.
    testing_jni::JavaSide::takeCalls();
    signInWithGoogle();
    // The listener is told when the download ends, and the upload may still be on its way then, so
    // its request needs a wait of its own.
    runUntil([&] { return !requestsTo(*m_server, "/api/accountData/force").empty(); });

    EXPECT_TRUE(contains(javaMethods(), "signInGoogle"));
    const auto bind = requestsTo(*m_server, "/api/user/bindGoogle");
    ASSERT_EQ(bind.size(), 1u);
    EXPECT_EQ(bind[0].body, R"({"idToken":"id-token-1"})");
    // The bind goes out under the guest's token, which ties the Google identity to the account the
    // guest already has.
    EXPECT_EQ(bind[0].header("X-MTB-SESSION-TOKEN"), "tok-guest");
    const json stored = storedRecord();
    // The stored type is 0 for a guest, 1 after a Facebook bind and 3 after a Google bind, as the
    // checks in these tests show.
    EXPECT_EQ(stored["type"], 3);
    // The record keeps whole seconds, while the test clock is in milliseconds.
    EXPECT_EQ(stored["ts"], kNowMs / 1000);
    EXPECT_FALSE(AccountStore::shared()->isGuest());

    EXPECT_EQ(StateManager::shared()->getBestOfAll(), 900);
    EXPECT_EQ(LevelManager::shared()->curLevel, 12);
    EXPECT_LT(lockedSkins(), lockedBefore);
    EXPECT_EQ(TangramUserData::shared()->getTotalFinished(), 2);
    // Bind, download and merge together count as one change for the listeners.
    EXPECT_EQ(m_listener.calls, 1);

    const auto force = requestsTo(*m_server, "/api/accountData/force");
    ASSERT_EQ(force.size(), 1u);
    // Since the singletons now hold the merged values, equality shows that the upload was put
    // together after the merge and not before it.
    EXPECT_EQ(json::parse(force[0].body), uploadForms());
}

TEST_F(CloudSaveTest, TheLoadingOverlayCoversTheSignInUntilTheDownloadEnds) {
    engine::testing::Harness harness;
    // The overlay is looked up among this scene's children, so a scene has to be running before
    // the sign-in starts.
    engine::Scene* scene = harness.runScene(engine::Scene::create());
    registerGuest("tok-guest");
    m_server->setReply("/api/user/bindGoogle", LoopbackReply::make(200, "{}"));
    m_server->setReply("/api/accountData", LoopbackReply::make(200, R"({"data":{}})"));

    testing_jni::JavaSide::set("signIn.google", {{"uid", "g-1"}, {"token", "id-token-1"}});
    AccountStore::shared()->signInGoogle();
    EXPECT_NE(scene->getChildByTag(LoadingLayer::kTag), nullptr) << "shown while the sign-in runs";
    runUntil([&] {
        testing_jni::JavaSide::runFrame();
        return m_listener.calls > 0;
    });
    // The overlay fades out before it leaves the scene, so the clock is moved past the whole fade
    // with 0.1 s to spare.
    harness.advance(LoadingLayer::kFadeSeconds + 0.1f);
    EXPECT_EQ(scene->getChildByTag(LoadingLayer::kTag), nullptr) << "gone once the download ended";

    // A failed sign-in takes it away too.
    m_server->setReply("/api/user/bindGoogle", LoopbackReply::make(500, ""));
    // The account is already bound and the listener has been called, so the second wait needs a
    // fresh starting count.
    const int before = m_listener.calls;
    AccountStore::shared()->signInGoogle();
    ASSERT_NE(scene->getChildByTag(LoadingLayer::kTag), nullptr);
    runUntil([&] {
        testing_jni::JavaSide::runFrame();
        return m_listener.calls > before;
    });
    harness.advance(LoadingLayer::kFadeSeconds + 0.1f);
    EXPECT_EQ(scene->getChildByTag(LoadingLayer::kTag), nullptr);
}

TEST_F(CloudSaveTest, ADownloadMergesUntilTheFirstBadMember) {
    const std::string picture = std::to_string(firstPictureId());
    // The two numbers are the state after the merge, starting from a best of 100 and level 1; ok
    // tells whether the whole body was accepted.
    struct Case {
        const char* name;
        std::string body;
        bool ok;
        int best;  // all-time best afterwards
        int level; // player level afterwards
    };
    // Members are merged in the order record, level, tangram, and what was merged before a bad one
    // stays. With record 500, level 4 and tangram 7, the best ends at 500 and the level at 4, yet
    // the download counts as failed. A missing or null member is simply passed over and is no
    // error.
    const Case kCases[] = {
        {"no data", R"({"x":1})", false, 100, 1},
        {"data not an object", R"({"data":3})", false, 100, 1},
        {"not JSON", "<html>", false, 100, 1},
        {"empty data", R"({"data":{}})", true, 100, 1},
        {"only records", R"({"data":{"record":{"2024-04-29":500}}})", true, 500, 1},
        {"a record not a number", R"({"data":{"record":{"2024-04-29":"x"}}})", false, 100, 1},
        {"level an array after good records", R"({"data":{"record":{"2024-04-29":500},"level":[3]}})", false, 500, 1},
        {"tangram a number after good members",
         R"({"data":{"record":{"2024-04-29":500},"level":{"cur_level":4},"tangram":7}})", false, 500, 4},
        {"null members", R"({"data":{"record":null,"level":null,"tangram":null}})", true, 100, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Signing out has to clear the progress of the round before: the case after "only records"
        // expects a best of 100 again, not 500.
        AccountStore::shared()->signOut();
        // A Google account with a token is needed here, as a guest's download is refused without a
        // request.
        setAccount(account("tok-d", AccountType::Google));
        StateManager::shared()->updateDateRecords(100);
        // A new server per case starts with an empty request list, so the upload count below
        // belongs to this case alone.
        LoopbackServer server;
        kBaseUrl = server.url("/api/");
        server.setReply("/api/accountData", LoopbackReply::make(200, c.body));
        server.setReply("/api/accountData/force", LoopbackReply::make(200, "{}"));
        m_log.clear();
        const int before = m_listener.calls;
        // Enters the flow after the native sign-in and the bind, so the download is the first
        // thing this step leads to.
        ASSERT_TRUE(AccountStore::shared()->handleSignInRsp(AccountType::Google, "{}"));
        runUntil([&] { return m_listener.calls > before; });
        // The result is ignored on purpose: failing cases send no upload, so for them this just
        // gives a wrong one 0.3 s to appear. The count is checked below.
        engine::testing::runMainThreadUntil([&] { return !requestsTo(server, "/api/accountData/force").empty(); }, 0.3);
        EXPECT_EQ(StateManager::shared()->getBestOfAll(), c.best);
        EXPECT_EQ(LevelManager::shared()->curLevel, c.level);
        EXPECT_EQ(requestsTo(server, "/api/accountData/force").size(), c.ok ? 1u : 0u);
        EXPECT_EQ(m_log.contains("syncDataFromServer bad rsp from server"), !c.ok);
    }
}

TEST_F(CloudSaveTest, NothingIsLostWhenTheServerFails) {
    struct Case {
        const char* name;
        LoopbackReply download;
    };
    // The truncated reply carries 5000, well above the local 300, so using even part of it would
    // show in the best score.
    const Case kCases[] = {
        {"500", LoopbackReply::make(500, "{}")},
        {"time-out", LoopbackReply::hanging()},
        {"truncated", LoopbackReply::truncated(200, R"({"data":{"record":{"2024-04-29":5000}}})", 9)},
        {"not JSON", LoopbackReply::make(200, "oops")},
        {"a bad member", LoopbackReply::make(200, R"({"data":{"level":"high"}})")},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        AccountStore::shared()->signOut();
        setAccount(account("tok-n", AccountType::Google));
        StateManager::shared()->updateDateRecords(300);
        // The hanging reply ends only by the client's time-out, so that case gets a short one. The
        // others set it back to 15, which also leaves the normal value behind after the loop.
        tessera::kRequestTimeoutSeconds = c.download.hang ? 0.3 : 15;
        LoopbackServer server;
        kBaseUrl = server.url("/api/");
        server.setReply("/api/accountData", c.download);
        server.setReply("/api/accountData/force", LoopbackReply::make(200, "{}"));
        const int before = m_listener.calls;
        ASSERT_TRUE(AccountStore::shared()->handleSignInRsp(AccountType::Google, "{}"));
        runUntil([&] { return m_listener.calls > before; });
        // No upload may follow a failed download, whatever the way it failed.
        EXPECT_TRUE(requestsTo(server, "/api/accountData/force").empty());
        EXPECT_EQ(StateManager::shared()->getBestOfAll(), 300);
        // Lets the held reply go before the server leaves scope; by now the client has already
        // given up on it.
        server.releaseHangs();
    }

    // An upload that fails leaves everything for the next one.
    for (const LoopbackReply& reply : {LoopbackReply::make(500, ""), LoopbackReply::dropped()}) {
        m_server->setReply("/api/accountData/force", reply);
        // The address still points to the last case's server, which went out of scope with the
        // loop, so it is set back to the fixture's own.
        kBaseUrl = m_server->url("/api/");
        Result r;
        AccountStore::shared()->uploadDataToServer(r.callback());
        runUntil([&] { return r.calls > 0; });
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(StateManager::shared()->getBestOfAll(), 300);
    }
    m_server->setReply("/api/accountData/force", LoopbackReply::make(200, "{}"));
    Result r;
    AccountStore::shared()->uploadDataToServer(r.callback());
    runUntil([&] { return r.calls > 0; });
    EXPECT_TRUE(r.ok);
    // At least three: the client may send again once when a kept-alive connection closes unanswered.
    const auto force = requestsTo(*m_server, "/api/accountData/force");
    ASSERT_GE(force.size(), 3u);
    // The last body has to be complete, which shows that the two failed uploads did not drop or
    // mark off any progress.
    EXPECT_EQ(json::parse(force.back().body), uploadForms());
    // One day has been recorded since the last sign-out, so the record holds a single entry.
    EXPECT_EQ(json::parse(force.back().body)["data"]["record"].size(), 1u);
}

TEST_F(CloudSaveTest, FailedBindsTellTheListenersAndReportTheError) {
    registerGuest("tok-b");
    // The sent flag separates sign-ins turned down on the device from those that fail at the
    // server; both kinds have to end the same way for the listeners.
    struct Case {
        const char* name;
        std::function<void()> start;
        LoopbackReply reply;
        bool sent;
        bool bound;
    };
    // An empty uid or token and the Apple sign-in stop before any request. The other two reach the
    // server and fail on a 500 status or on a 200 whose body can't be parsed.
    const Case kCases[] = {
        {"empty Facebook uid", [] { AccountStore::shared()->onFacebookRsp("", "fb-token", "F", "u"); },
         LoopbackReply::make(200, "{}"), false, false},
        {"empty Google id token", [] { AccountStore::shared()->onGoogleRsp("g", "", "", ""); },
         LoopbackReply::make(200, "{}"), false, false},
        {"bind refused", [] { AccountStore::shared()->onFacebookRsp("uid", "fb-token", "F", "u"); },
         LoopbackReply::make(500, "{}"), true, false},
        {"bind reply not JSON", [] { AccountStore::shared()->onFacebookRsp("uid", "fb-token", "F", "u"); },
         LoopbackReply::make(200, "nope"), true, false},
        {"Apple", [] { AccountStore::shared()->signInApple(); }, LoopbackReply::make(200, "{}"), false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        kBaseUrl = server.url("/api/");
        // Both endpoints get the case's reply, so a request that should not have been sent would
        // still be answered and then counted.
        server.setReply("/api/user/bindFacebook", c.reply);
        server.setReply("/api/user/bindGoogle", c.reply);
        // Empties the recorded Java calls, so the events read below belong to this case.
        testing_jni::JavaSide::takeCalls();
        const int before = m_listener.calls;
        c.start();
        runUntil([&] { return m_listener.calls > before; });
        const auto events = eventsIn(testing_jni::JavaSide::takeCalls());
        EXPECT_EQ(m_listener.calls, before + 1);
        EXPECT_TRUE(contains(events, "Sign_in_error"));
        EXPECT_FALSE(contains(events, "Sign_in_fb_success"));
        EXPECT_EQ(server.requests().size(), c.sent ? 1u : 0u);
        // A failed bind leaves the guest as it was, which is why the loop can go on without
        // signing out or registering again.
        EXPECT_TRUE(AccountStore::shared()->isGuest());
        EXPECT_EQ(storedRecord()["type"], 0);
    }

    // A good Facebook bind sends the platform's details and its success event.
    m_server->setReply("/api/user/bindFacebook", LoopbackReply::make(200, "{}"));
    m_server->setReply("/api/accountData", LoopbackReply::make(200, R"({"data":{}})"));
    kBaseUrl = m_server->url("/api/");
    const int before = m_listener.calls;
    AccountStore::shared()->onFacebookRsp("uid-1", "fb-token", "Fay", "http://pic");
    runUntil([&] { return m_listener.calls > before; });
    // The failed binds went to the servers of their own cases, so exactly one is expected here.
    const auto bind = requestsTo(*m_server, "/api/user/bindFacebook");
    ASSERT_EQ(bind.size(), 1u);
    EXPECT_EQ(json::parse(bind[0].body),
              (json{{"uid", "uid-1"}, {"name", "Fay"}, {"avatar", "http://pic"}, {"accessToken", "fb-token"}}));
    EXPECT_TRUE(contains(eventsIn(testing_jni::JavaSide::takeCalls()), "Sign_in_fb_success"));
    EXPECT_EQ(storedRecord()["type"], 1);
    EXPECT_EQ(storedRecord()["name"], "Ann") << "a bind keeps the local name";
}

TEST_F(CloudSaveTest, TheTangramLoadersSendTheAdminToken) {
    // The catalogue is process-wide: pictures an earlier run added from the server must not count here.
    TangramPuzzleStore::shared()->resetForTesting();
    const int picture = firstPictureId();
    // The bundled data of a real picture, kept to be served later as a valid remote answer.
    const json pictureData = tessera::loadMsgpackInZip("data.bin", std::to_string(picture));
    ASSERT_TRUE(pictureData.is_object());
    // The baseline after the reset; the sizes checked below are counted from here.
    const size_t count = TangramPuzzleStore::shared()->getBigPuzzles().size();

    // Without a token the loader reports failure before it returns and sends nothing.
    kTangramAdminToken.clear();
    Result off;
    TangramPuzzleStore::shared()->loadRemotePuzzles(off.callback());
    EXPECT_EQ(off.calls, 1);
    EXPECT_FALSE(off.ok);
    EXPECT_TRUE(m_server->requests().empty());

    kTangramAdminToken = "adm1n";
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool ok;
        size_t added;
        bool logged;
    };
    // Success here follows the HTTP status: a 200 that is not JSON still reports true, but adds
    // nothing and logs. The 500 has a well-formed picture 901 in its body, which must be ignored.
    // In the last case 902 has no count and is still added.
    const Case kCases[] = {
        {"not JSON", LoopbackReply::make(200, "{"), true, 0, true},
        {"500", LoopbackReply::make(500, R"({"puzzles":[{"id":901}]})"), false, 0, false},
        {"two pictures", LoopbackReply::make(200, R"({"puzzles":[{"id":901,"count":4},{"id":902}]})"), true, 2, false},
    };
    // Runs along with the catalogue, which keeps its pictures between cases: count, count, then
    // count + 2.
    size_t expected = count;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        m_server->setReply("/api/admin/release/1/puzzles", c.reply);
        m_log.clear();
        Result r;
        TangramPuzzleStore::shared()->loadRemotePuzzles(r.callback());
        runUntil([&] { return r.calls > 0; });
        expected += c.added;
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(TangramPuzzleStore::shared()->getBigPuzzles().size(), expected);
        EXPECT_EQ(m_log.contains("Invalid network data"), c.logged);
    }
    // rfind with position 0 tests whether the line starts with "Host:". It has to come first, with
    // the admin token first among the remaining headers.
    EXPECT_EQ(m_server->requests().back().headerLines[0].rfind("Host:", 0), 0u);
    EXPECT_EQ(withoutHost(m_server->requests().back())[0], "X-MTB-ADMIN-TOKEN:adm1n");

    TangramBigPuzzle* remote = TangramPuzzleStore::shared()->getBigPuzzleById(901);
    ASSERT_NE(remote, nullptr);
    // The byte 0xc1 is never used in MessagePack, so decoding fails on the first byte.
    m_server->setReply("/api/admin/puzzle/901/data", LoopbackReply::make(200, "\xc1"));
    Result bad;
    remote->loadRemoteData(bad.callback());
    runUntil([&] { return bad.calls > 0; });
    // As with the catalogue, a reply that can't be decoded still reports true; the null data is
    // what tells the caller.
    EXPECT_TRUE(bad.ok);
    EXPECT_EQ(remote->getData(), nullptr);
    EXPECT_TRUE(m_log.contains("Invalid network data"));

    const std::vector<uint8_t> bytes = json::to_msgpack(pictureData);
    // Built from iterators because the packed bytes may contain zeros, at which a C string would
    // end.
    m_server->setReply("/api/admin/puzzle/901/data", LoopbackReply::make(200, std::string(bytes.begin(), bytes.end())));
    Result good;
    remote->loadRemoteData(good.callback());
    runUntil([&] { return good.calls > 0; });
    EXPECT_TRUE(good.ok);
    EXPECT_NE(remote->getData(), nullptr);
    // Token and catalogue are process-wide, so both are put back and the bundled pictures loaded
    // again for the tests that follow.
    kTangramAdminToken.clear();
    TangramPuzzleStore::shared()->resetForTesting();
    TangramPuzzleStore::shared()->loadBigPuzzles(nullptr);
}

// The relaunch: two further processes of this binary on one folder and this test's server. The first binds
// and ends with _exit, so nothing at exit saves for it; the second must find the bound account on disk.
int runChild(const std::string& filter, const std::string& dir, const std::string& baseUrl) {
    // The filter picks the one test the child runs, and the variables hand it the folder and the
    // server address. A result of 0 means the child passed.
    return testsupport::runThisBinary(
        filter, {{"TESSERA_ACCOUNT_RELAUNCH_DIR", dir}, {"TESSERA_ACCOUNT_RELAUNCH_URL", baseUrl}});
}

TEST_F(CloudSaveTest, ARelaunchKeepsTheBoundAccount) {
    engine::testing::TempDir shared(false);
    m_server->setReply("/api/user/register", LoopbackReply::make(200, R"({"token":"tok-r","id":3})"));
    m_server->setReply("/api/user/bindGoogle", LoopbackReply::make(200, "{}"));
    m_server->setReply("/api/accountData", LoopbackReply::make(200, R"({"data":{}})"));
    ASSERT_EQ(runChild("AccountRelaunch.FirstRun", shared.path(), kBaseUrl), 0);
    // Splits the server's request log in two: indexes below this number come from the first
    // process, the rest from the second.
    const size_t firstCount = m_server->requests().size();
    ASSERT_EQ(runChild("AccountRelaunch.SecondRun", shared.path(), kBaseUrl), 0);

    // Counted over both processes, so a second registration after the relaunch would fail here.
    EXPECT_EQ(requestsTo(*m_server, "/api/user/register").size(), 1u);
    const auto all = m_server->requests();
    std::vector<std::string> firstUploads;
    std::vector<std::string> secondUploads;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].path == "/api/accountData/force") {
            (i < firstCount ? firstUploads : secondUploads).push_back(all[i].body);
        }
    }
    ASSERT_FALSE(firstUploads.empty());
    ASSERT_FALSE(secondUploads.empty());
    // Compared with each other and not with uploadForms(), because this process's singletons don't
    // hold the children's progress. The second child records no score itself, so equal bodies mean
    // it read the first one's from disk.
    EXPECT_EQ(json::parse(secondUploads.back()), json::parse(firstUploads.back()));
    EXPECT_EQ(json::parse(firstUploads.back())["data"]["record"].size(), 1u);
    for (size_t i = firstCount; i < all.size(); ++i) {
        // Covers every request of the second process, so it has to take up the saved token before
        // its first one.
        EXPECT_EQ(all[i].header("X-MTB-SESSION-TOKEN"), "tok-r") << all[i].requestLine;
    }
}

// Ends a child run and turns the current test's result into the exit code: a failed expectation
// gives 1, which the parent's check against 0 then reports.
void endChild() {
    // _exit runs nothing at exit: the settings written behind go to disk here.
    (void)engine::WriteBehind::flushAll();
    // _exit does not flush stdio buffers, so the child's failure messages could be lost without
    // this.
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
}

TEST(AccountRelaunch, FirstRun) {
    // In a normal run of the whole binary there is no folder to share, so the test skips itself.
    if (relaunchDir() == nullptr) {
        GTEST_SKIP() << "runs as the first process of CloudSaveTest.ARelaunchKeepsTheBoundAccount";
    }
    kBaseUrl = std::getenv("TESSERA_ACCOUNT_RELAUNCH_URL");
    // Both children use the same fixed time.
    engine::wallclock::setForTesting(kNowMs);
    testing_jni::JavaSide::setConfig({{"facts", kDeviceFacts}, {"signIn", {{"google", {{"token", "id-r"}}}}}});
    // Recorded before the sign-in, so that there is progress to save and upload: the single entry
    // the parent looks for.
    StateManager::shared()->updateDateRecords(700);
    CountingListener listener;
    AccountStore::shared()->addListener(&listener);
    // Nothing here registers a guest first, yet the parent expects one registration, so the
    // sign-in has to see to it before it binds.
    AccountStore::shared()->signInGoogle();
    EXPECT_TRUE(engine::testing::runMainThreadUntil([&] {
        testing_jni::JavaSide::runFrame();
        return listener.calls > 0;
    }));
    EXPECT_FALSE(AccountStore::shared()->isGuest());
    Result upload;
    // Awaited explicitly, so that an answered upload is certain before the process is cut off.
    AccountStore::shared()->uploadDataToServer(upload.callback());
    EXPECT_TRUE(engine::testing::runMainThreadUntil([&] { return upload.calls > 0; }));
    EXPECT_TRUE(upload.ok);
    endChild();
}

TEST(AccountRelaunch, SecondRun) {
    if (relaunchDir() == nullptr) {
        GTEST_SKIP() << "runs as the second process of CloudSaveTest.ARelaunchKeepsTheBoundAccount";
    }
    kBaseUrl = std::getenv("TESSERA_ACCOUNT_RELAUNCH_URL");
    engine::wallclock::setForTesting(kNowMs);
    // No sign-in is scripted this time, so a bound account can come only from what the first
    // process saved.
    testing_jni::JavaSide::setConfig({{"facts", kDeviceFacts}});
    Result signIn;
    AccountStore::shared()->signInAnonymously(signIn.callback());
    EXPECT_EQ(signIn.calls, 1) << "a saved token needs no registration";
    EXPECT_TRUE(signIn.ok);
    EXPECT_FALSE(AccountStore::shared()->isGuest());
    EXPECT_EQ(storedRecord()["type"], 3);
    Result upload;
    AccountStore::shared()->uploadDataToServer(upload.callback());
    EXPECT_TRUE(engine::testing::runMainThreadUntil([&] { return upload.calls > 0; }));
    EXPECT_TRUE(upload.ok);
    endChild();
}

} // namespace
} // namespace accounttest
