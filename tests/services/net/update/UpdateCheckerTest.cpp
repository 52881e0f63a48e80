/*
 * Runs the update checker against a loopback HTTP server and checks what it sends, which replies
 * it accepts as announcements and when a dialog appears. A test usually picks a reply with serve,
 * starts the check with launch, asks for the dialog before or after waitForReply, and then looks
 * for the dialog in a scene. The checker is shared state that outlives a single call: it stays
 * while it has shown nothing and goes once a dialog is up. Tests that run several rounds therefore
 * reset it, or a leftover checker would keep the next start from sending a request.
 */
#include "UpdateFixture.h"

#include "engine/scene/TransitionScene.h"

#include "framework/i18n/Localization.h"
#include "framework/util/JsonUtils.h"
#include "services/net/UpdateCheckerImpl.h"

#include "shell/Settings.h"
#include "social/AccountStore.h"

#include <fstream>

namespace updatetest {
namespace {

// Drops the Host line, which names the server's own address, so the remaining lines can be
// compared exactly and in order. Searching backwards from position 0 can match only at the start,
// so a line that merely contains "Host:" further on is kept.
std::vector<std::string> withoutHost(const engine::testing::RecordedRequest& request) {
    std::vector<std::string> lines;
    for (const std::string& line : request.headerLines) {
        if (line.rfind("Host:", 0) != 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

class UpdateCheckerTest : public UpdateTest {};

// The 500 leaves the checker in place without an announcement. The direct startCheck and the
// second launch both meet that waiting checker, so the count must stay at one.
TEST_F(UpdateCheckerTest, OneLaunchSendsOneRequestInItsLanguageWithTheStandardLines) {
    // These facts come back in the header lines checked below: version 2.0.1 and build 77, for
    // example, become X-CLIENT:android/2.0.1/77.
    testing_jni::JavaSide::setConfig({{"facts",
                                       {{"getPackage", "com.example.blocks"},
                                        {"getVersion", "2.0.1"},
                                        {"getBuild", "77"},
                                        {"getAdjustId", "adj-9"},
                                        {"getCountry", "AT"}}}});
    tessera::setLang(engine::LanguageType::German);
    serve(LoopbackReply::make(500, ""));
    launch();
    waitForReply();
    tessera::UpdateChecker::startCheck();
    launch();
    // Pumps until no request is pending, so a wrongly sent second request would have reached the
    // server before the count is read.
    ASSERT_TRUE(engine::testing::runMainThreadUntilHttpIdle());

    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1u) << "a second startCheck while the checker waits sends nothing";
    EXPECT_EQ(requests[0].requestLine, "GET /api/checkUpdate?language=de HTTP/1.1");
    EXPECT_EQ(withoutHost(requests[0]), (std::vector<std::string>{"Accept-Encoding:gzip", "X-CLIENT:android/2.0.1/77",
                                                                  "X-DEVICE-AD-ID:adj-9", "X-COUNTRY:AT"}));
    EXPECT_TRUE(requests[0].body.empty());
}

TEST_F(UpdateCheckerTest, AShownDialogEndsTheCheckSoTheNextStartChecksAgain) {
    serve(announcement(7, threeButtons()));
    launch();
    // The ask returns false because no reply has landed yet, but it is remembered: the reply alone
    // then brings up the dialog.
    EXPECT_FALSE(askForDialog());
    waitForReply();
    ASSERT_NE(shownDialog(), nullptr);
    EXPECT_FALSE(tessera::hasUpdateCheckerForTesting());
    EXPECT_FALSE(askForDialog()) << "no checker is left to ask";

    log.clear();
    tessera::UpdateChecker::startCheck();
    waitForReply();
    // One request came from launch and one from the direct startCheck, which was free to send
    // because the shown dialog had ended the first check.
    EXPECT_EQ(checks(), 2u);
}

TEST_F(UpdateCheckerTest, OnlyAnnouncementsPassTheCheck) {
    // Stored before the table runs, because verifyResponse also refuses an announcement whose id
    // equals the skipped one.
    Settings::set(tessera::kSkipUpdateKey, 5);
    const std::string ok = R"({"title":"Update","action":"update"})";
    struct Case {
        const char* name;
        std::string body;
        bool accepted;
    };
    // Buttons must number one to three, each with text for its title and action, but the action
    // need not be a known one. An id may be absent; text or null in its place is refused. 5.5
    // counts as the skipped 5, while 1e300, far outside the range of an int, must still pass as a
    // different id.
    const Case kCases[] = {
        {"one button", R"({"result":{"id":7,"title":"T","msg":"M","buttons":[)" + ok + "]}}", true},
        {"three buttons", R"({"result":{"id":7,"buttons":[)" + ok + "," + ok + "," + ok + "]}}", true},
        {"four buttons", R"({"result":{"id":7,"buttons":[)" + ok + "," + ok + "," + ok + "," + ok + "]}}", false},
        {"no buttons", R"({"result":{"id":7,"buttons":[]}})", false},
        {"buttons missing", R"({"result":{"id":7,"title":"T"}})", false},
        {"buttons not an array", R"({"result":{"id":7,"buttons":)" + ok + "}}", false},
        {"a button that is no object", R"({"result":{"buttons":["update"]}})", false},
        {"a button without action", R"({"result":{"buttons":[{"title":"Go"}]}})", false},
        {"a button with a number as action", R"({"result":{"buttons":[{"title":"Go","action":1}]}})", false},
        {"a button with a number as title", R"({"result":{"buttons":[{"title":3,"action":"update"}]}})", false},
        {"an unknown action", R"({"result":{"buttons":[{"title":"Go","action":"dance"}]}})", true},
        {"the skipped id", R"({"result":{"id":5,"buttons":[)" + ok + "]}}", false},
        {"the skipped id as a fraction", R"({"result":{"id":5.5,"buttons":[)" + ok + "]}}", false},
        {"another id", R"({"result":{"id":6,"buttons":[)" + ok + "]}}", true},
        {"no id", R"({"result":{"buttons":[)" + ok + "]}}", true},
        {"a boolean id", R"({"result":{"id":true,"buttons":[)" + ok + "]}}", true},
        {"a huge id", R"({"result":{"id":1e300,"buttons":[)" + ok + "]}}", true},
        {"an id that is text", R"({"result":{"id":"7","buttons":[)" + ok + "]}}", false},
        {"a null id", R"({"result":{"id":null,"buttons":[)" + ok + "]}}", false},
        {"a title that is no text", R"({"result":{"title":1,"buttons":[)" + ok + "]}}", false},
        {"a message that is no text", R"({"result":{"msg":[],"buttons":[)" + ok + "]}}", false},
        {"result not an object", R"({"result":[)" + ok + "]}", false},
        {"result missing", R"({"buttons":[)" + ok + "]}", false},
        {"a reply that is an array", "[" + ok + "]", false},
        {"not JSON", "<html>503</html>", false},
        {"empty", "", false},
    };
    const tessera::UpdateCheckerImpl checker;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Broken and empty text go through parseJson too, so what it yields for them must be
        // something verifyResponse refuses without throwing.
        EXPECT_EQ(checker.verifyResponse(tessera::parseJson(c.body)), c.accepted);
    }
}

TEST_F(UpdateCheckerTest, AFailedCheckShowsNothingAndNeverCrashes) {
    // A body that would be accepted with a 200, so the error rows fail because of their status or
    // transport and not their content.
    const std::string good = announcement(7, threeButtons()).dump();
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool shown;
        bool withToken = false;
        bool stopServer = false;
    };
    // The last row is the counterpart to the failures: its reply is merely late, so the earlier
    // ask must still lead to a dialog.
    const Case kCases[] = {
        {"500", LoopbackReply::make(500, good), false},
        {"404", LoopbackReply::make(404, good), false},
        {"403 to a request with a token", LoopbackReply::make(403, good), false, true},
        {"200 that is not JSON", LoopbackReply::make(200, "<html>ok</html>"), false},
        {"truncated body", LoopbackReply::truncated(200, good, 20), false},
        {"dropped connection", LoopbackReply::dropped(), false},
        {"connection refused", LoopbackReply::make(200, good), false, false, true},
        {"hang past the time-out", LoopbackReply::hanging(), false},
        {"slow reply after the ask", LoopbackReply::heldUntilRelease(LoopbackReply::make(200, good)), true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Without this the checker left by the previous failed row would still be waiting, and
        // launch would send nothing.
        tessera::resetUpdateCheckerForTesting();
        log.clear();
        // A new server for each row starts the request count at zero and replaces one that the
        // refused-connection row has stopped.
        server = std::make_unique<LoopbackServer>();
        serve(c.reply);
        kBaseUrl = server->url("/api/");
        if (c.stopServer) {
            server.reset(); // its port now refuses
        }
        if (c.withToken) {
            // A guest's saved record, read the way a start reads it.
            const std::vector<uint8_t> bytes = json::to_msgpack(json{{"id", 3}, {"token", "tok-u"}, {"type", 0}});
            std::ofstream(getAccountFile(), std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            // Must come before launch, so that the token is loaded when the request's headers are
            // built.
            AccountStore::shared()->loadData();
            ASSERT_EQ(AccountStore::shared()->getToken(), "tok-u");
        }
        // Short only for the hang: a quick reply must never lose a race with it.
        tessera::kRequestTimeoutSeconds = c.reply.hang ? 0.5 : 15;
        launch();
        EXPECT_FALSE(askForDialog()) << "the reply cannot be there yet";
        if (c.reply.held) {
            // The request has to be at the server before the release, so the reply is really held
            // until after the ask.
            ASSERT_TRUE(server->waitForRequests(1));
            server->releaseHangs();
        }
        waitForReply();
        harness.step();

        EXPECT_EQ(shownDialog() != nullptr, c.shown);
        // A checker remains exactly when nothing was shown.
        EXPECT_EQ(tessera::hasUpdateCheckerForTesting(), !c.shown);
        if (!c.shown) {
            EXPECT_FALSE(askForDialog()) << "the checker stays without an announcement";
            EXPECT_EQ(factoryCalls, 0);
            // A failure is not retried in the same run: this further start must add no request to
            // the count checked below.
            tessera::UpdateChecker::startCheck();
            ASSERT_TRUE(engine::testing::runMainThreadUntilHttpIdle());
        }
        // The refused-connection row has no server left to question.
        if (server) {
            EXPECT_EQ(checks(), 1u) << "one request for the whole run";
            server->releaseHangs();
        }
        if (c.withToken) {
            EXPECT_EQ(server->requests().at(0).header("X-MTB-SESSION-TOKEN"), "tok-u");
            EXPECT_NE(AccountStore::shared()->getToken(), "tok-u") << "the refused token is dropped";
        }
        // A row that shows a dialog raises this counter, while rows without one expect zero.
        factoryCalls = 0;
    }
}

// Covers both orders: the ask waiting for the reply, and the reply waiting for the ask.
TEST_F(UpdateCheckerTest, TheDialogAppearsWhenBothTheReplyAndTheAskAreThere) {
    EXPECT_FALSE(askForDialog()) << "no check was started";
    EXPECT_EQ(factoryCalls, 0);

    // The ask first: shown when the reply lands.
    serve(announcement(7, threeButtons()));
    launch();
    EXPECT_FALSE(askForDialog());
    EXPECT_EQ(shownDialog(), nullptr);
    waitForReply();
    UpdateDialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), tessera::kDialogZOrder);
    EXPECT_EQ(factoryCalls, 1);

    // The reply first: shown by the ask itself, which says so.
    tessera::resetUpdateCheckerForTesting();
    log.clear();
    launch();
    waitForReply();
    // A reply without an ask shows nothing; the ask made in the first half does not carry over
    // past the reset.
    EXPECT_EQ(shownDialog(), nullptr);
    EXPECT_TRUE(askForDialog());
    EXPECT_NE(shownDialog(), nullptr);
    EXPECT_EQ(factoryCalls, 2);
}

// While a transition runs, it is itself the running scene. A dialog attached to it would be lost
// when it ends, so the dialog has to go to the scene being brought in.
TEST_F(UpdateCheckerTest, DuringATransitionTheDialogGoesOnTheIncomingScene) {
    serve(announcement(7, threeButtons()));
    launch();
    waitForReply();
    engine::RefPtr<engine::Scene> incoming(engine::Scene::create());
    // The transition lasts a second, so the single step that follows makes it the running scene
    // without completing it.
    engine::Director::shared()->replaceScene(engine::TransitionScene::create(1.0f, incoming.get()));
    harness.step();
    auto* transition = dynamic_cast<engine::TransitionScene*>(engine::Director::shared()->getRunningScene());
    ASSERT_NE(transition, nullptr);

    EXPECT_TRUE(askForDialog());
    EXPECT_EQ(shownDialog(transition), nullptr);
    UpdateDialog* dialog = shownDialog(incoming.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), tessera::kDialogZOrder);
    // Ends the transition early; the two frames let the director switch to the incoming scene.
    transition->finish();
    harness.step(engine::testing::Harness::kFrame, 2);
    EXPECT_EQ(engine::Director::shared()->getRunningScene(), incoming.get());
    // The same dialog object must have survived the switch, not a second one made afterwards.
    EXPECT_EQ(shownDialog(), dialog);
}

TEST_F(UpdateCheckerTest, AFactoryThatMakesNothingKeepsTheAnnouncementForALaterAsk) {
    serve(announcement(7, threeButtons()));
    launch();
    waitForReply();
    int emptyCalls = 0;
    // True means that an announcement was waiting and the factory was called, not that a dialog
    // came up. The checker is kept in that case.
    EXPECT_TRUE(tessera::UpdateChecker::showUpdateIfAny([&emptyCalls]() -> tessera::BaseUpdateDialog* {
        ++emptyCalls;
        return nullptr;
    }));
    EXPECT_EQ(emptyCalls, 1);
    EXPECT_EQ(shownDialog(), nullptr);
    EXPECT_TRUE(tessera::hasUpdateCheckerForTesting());

    EXPECT_TRUE(askForDialog());
    EXPECT_NE(shownDialog(), nullptr);
    // The second ask used the stored announcement, so no further request was needed.
    EXPECT_EQ(checks(), 1u);
}

} // namespace
} // namespace updatetest
