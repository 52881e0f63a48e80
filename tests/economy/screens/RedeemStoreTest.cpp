/*
 * Redeems gift tokens through RedeemStore and BonusManager against a loopback HTTP server and
 * checks what comes of the answer: a popup, a message, a log line, a callback or nothing. An
 * accepted token goes two ways, into a token file in the writable folder and to the server as a
 * POST that consumes it; a refused one does neither. Replies arrive asynchronously, so a test sets
 * the reply first, redeems, waits for the request to reach the server and then pumps the main
 * thread until the answer is handled. The base URL is a global, which is redirected to the
 * loopback server and has to be put back after each test.
 */
#include "economy/RedeemStore.h"

#include "EconomyAdScreenFixture.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/WriteBehind.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/MainThreadWait.h"
#include "engine/testing/TempDir.h"
#include "engine/text/Label.h"

#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include "economy/BonusManager.h"
#include "shell/BaseUrl.h"
#include "shell/ConfirmDialog.h"
#include "shell/GiftPopup.h"

#include <filesystem>
#include <optional>

namespace {

using economytest::EconomyAdScreenTest;
using economytest::ListenerSpy;
using engine::testing::LoopbackReply;
using engine::testing::LoopbackServer;
using engine::testing::RecordedRequest;
using nlohmann::json;

/// A fresh writable folder and the game's server on loopback at "/api/".
class RedeemTest : public EconomyAdScreenTest {
protected:
    // The base URL is switched before the base fixture starts, so a request made during its set-up
    // would already go to the loopback server.
    void SetUp() override {
        m_oldBase = kBaseUrl;
        kBaseUrl = server.url("/api/");
        EconomyAdScreenTest::SetUp();
    }
    void TearDown() override {
        // Whatever is still on its way lands before the next test.
        EXPECT_TRUE(engine::testing::runMainThreadUntilHttpIdle());
        EconomyAdScreenTest::TearDown();
        // Restored last: a request sent while the base fixture shuts down still reaches the
        // loopback server, which lives until the fixture object is destroyed.
        kBaseUrl = m_oldBase;
    }

    /// The tokens of a token file; nullopt when there is none.
    static std::optional<std::vector<std::string>> tokensIn(const std::string& name) {
        // Saves are queued by WriteBehind, so the queue is flushed before the existence check;
        // otherwise a token saved a moment ago could look as if it had no file.
        const std::string path = engine::FileUtils::shared().getWritablePath() + name;
        (void)engine::WriteBehind::flushAll();
        if (!std::filesystem::exists(path)) {
            return std::nullopt;
        }
        const engine::Data bytes = engine::FileUtils::shared().getDataFromFile(path);
        // Strict parsing without exceptions: malformed or trailing bytes give a discarded value,
        // and at() then throws on it. A damaged file therefore fails the test loudly instead of
        // passing for a missing one.
        const json file = json::from_msgpack(bytes.getBytes(), bytes.getBytes() + bytes.getSize(), true, false);
        return file.at("tokens").get<std::vector<std::string>>();
    }
    // A missing file counts as not holding the token, so callers need not tell "no file" from
    // "file without this token".
    static bool holds(const std::optional<std::vector<std::string>>& tokens, const std::string& token) {
        return tokens && std::find(tokens->begin(), tokens->end(), token) != tokens->end();
    }
    /// Drains replies until `done` or a short while has passed.
    static bool settle(const std::function<bool()>& done = [] { return false; }) {
        // With the default predicate, which stays false, this pumps for the whole 0.3 s. Tests use
        // that to give an unwanted request or popup the time to turn up before they check that
        // there is none.
        return engine::testing::runMainThreadUntil(done, 0.3);
    }
    // Takes the part of the server's log after the first `from` entries. The index is clamped to
    // the log's size, so 5 on a log of 3 gives an empty list and not an iterator past the end.
    std::vector<RecordedRequest> requestsSince(size_t from) const {
        const std::vector<RecordedRequest> all = server.requests();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }
    // Text of the first confirm dialog that has a desc_label, or an empty string when there is
    // none. Comparing with "" thus checks that no message is up.
    [[nodiscard]] std::string messageShown() const {
        for (ConfirmDialog* dialog : childrenOf<ConfirmDialog>(scene.get())) {
            if (const auto* label = tessera::findChildById<engine::Label>(dialog, "desc_label")) {
                return label->getString();
            }
        }
        return {};
    }
    void closeDialogs() {
        // Iterates over a copy, because removeFromParent changes the scene's own child list during
        // the loop.
        for (engine::Node* child :
             std::vector<engine::Node*>(scene->getChildren().begin(), scene->getChildren().end())) {
            if (dynamic_cast<tessera::DialogBase*>(child) != nullptr) {
                child->removeFromParent();
            }
        }
    }

    engine::testing::TempDir dir;
    LoopbackServer server;

private:
    std::string m_oldBase;
};

// The token file, the scene and the server's log are shared by the cases, so each case takes its
// own token and a new store, and measures requests from where the log stood before. A reward opens
// a popup, a refusal shows a message, and a reply that cannot be used is silent.
TEST_F(RedeemTest, TheServersAnswerBecomesAGiftAMessageOrNothing) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        const char* message; // "" for none
        // Compared only when amount is above 0; the other rows carry kCoins as a filler.
        VirtualItemType item;
        int amount; // 0: no popup
        // Set for replies that are valid JSON but have the wrong shape or an unusable count. A
        // server error and a dropped connection leave neither this log line nor a message.
        bool logged = false;
    };
    const auto ok = [](const std::string& body) { return LoopbackReply::make(200, body); };
    // A count has to be a positive whole number that fits an int: 0, -5, 2.5, the text "200" and
    // 3000000000, which is above 2147483647, are all logged and give nothing. A missing status is
    // treated like status 1, not like 0.
    const Case kCases[] = {
        {"coins", ok(R"({"status":0,"content":{"type":"COIN","count":200}})"), "", kCoins, 200},
        {"rotates", ok(R"({"status":0,"content":{"type":"ROTATE","count":3}})"), "", kRotate, 3},
        {"status 1", ok(R"({"status":1,"content":{"type":"COIN","count":200}})"), "The reward is expired.", kCoins, 0},
        {"no status", ok(R"({"content":{"type":"COIN","count":200}})"), "The reward is expired.", kCoins, 0},
        {"a skin", ok(R"({"status":0,"content":{"type":"SKIN","count":1}})"), "Please upgrade to the latest version.",
         kCoins, 0},
        {"not JSON", ok("<html>gone</html>"), "The reward is expired.", kCoins, 0},
        {"no count", ok(R"({"status":0,"content":{"type":"COIN"}})"), "", kCoins, 0, true},
        {"a top-level array", ok(R"([{"status":0}])"), "", kCoins, 0, true},
        {"count 0", ok(R"({"status":0,"content":{"type":"COIN","count":0}})"), "", kCoins, 0, true},
        {"count -5", ok(R"({"status":0,"content":{"type":"COIN","count":-5}})"), "", kCoins, 0, true},
        {"count 2.5", ok(R"({"status":0,"content":{"type":"COIN","count":2.5}})"), "", kCoins, 0, true},
        {"count 3000000000", ok(R"({"status":0,"content":{"type":"COIN","count":3000000000}})"), "", kCoins, 0, true},
        {"count as text", ok(R"({"status":0,"content":{"type":"COIN","count":"200"}})"), "", kCoins, 0, true},
        {"a server error", LoopbackReply::make(500, R"({"status":0,"content":{"type":"COIN","count":200}})"), "",
         kCoins, 0},
        {"a dropped connection", LoopbackReply::dropped(), "", kCoins, 0},
    };
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string token = "gift" + std::to_string(++n);
        // Replies are registered by path and must be in place before the redeem. The same reply
        // answers both the GET and the later POST for this token, while the 404 on the longer path
        // makes sure that no reward can come from there.
        server.setReply("/api/bonus/consume/" + token, c.reply);
        server.setReply("/api/bonus/consume/" + token + "/multiple", LoopbackReply::make(404, ""));
        const size_t before = server.requests().size();
        RedeemStore store;
        // Made anew for each case, so a parse failure logged by an earlier one cannot satisfy the
        // check below.
        engine::testing::LogCapture log;
        store.redeemToken(token);
        // The argument is a total over the server's lifetime, hence the baseline plus one.
        ASSERT_TRUE(server.waitForRequests(before + 1));
        // Stops as soon as a popup or a dialog appears. The silent cases run out the time, which
        // is what makes their false result meaningful.
        const bool shown = settle([&] {
            return !childrenOf<GiftPopup>(scene.get()).empty() || !childrenOf<ConfirmDialog>(scene.get()).empty();
        });
        EXPECT_EQ(shown, c.amount > 0 || *c.message != '\0');
        EXPECT_EQ(messageShown(), c.message);
        EXPECT_EQ(log.contains("failed to parse rsp"), c.logged);
        const std::vector<GiftPopup*> popups = childrenOf<GiftPopup>(scene.get());
        ASSERT_EQ(popups.size(), c.amount > 0 ? 1u : 0u);
        EXPECT_EQ(holds(tokensIn("redeem"), token), c.amount > 0) << "kept at once, before the claim";
        EXPECT_EQ(store.isTokenConsumed(token), c.amount > 0);
        if (c.amount > 0) {
            ASSERT_TRUE(server.waitForRequests(before + 2));
            // The order matters: the GET fetches the reward, and the POST that consumes the token
            // follows with an empty body, although the claim button has not been tapped yet.
            const std::vector<RecordedRequest> sent = requestsSince(before);
            ASSERT_EQ(sent.size(), 2u);
            EXPECT_EQ(sent[0].method, "GET");
            EXPECT_EQ(sent[1].method, "POST");
            EXPECT_EQ(sent[1].path, "/api/bonus/consume/" + token);
            EXPECT_EQ(sent[1].body, "");

            // Read after the popup has opened and just before the tap, so the difference shows
            // that the tap itself pays the reward: with 200 coins in the reply the balance must be
            // exactly 200 higher.
            const int had = CoinManager::shared()->getCount(c.item);
            ListenerSpy spy;
            harness.advance(0.5f);
            harness.tapNode(tessera::findChildById<tessera::FlatButton>(popups[0], "btn_claim"));
            EXPECT_EQ(CoinManager::shared()->getCount(c.item), had + c.amount);
            EXPECT_NE(std::find(spy.heard.begin(), spy.heard.end(), std::make_pair(c.item, 0.5f)), spy.heard.end());
        } else {
            (void)settle();
            for (const RecordedRequest& sent : requestsSince(before)) {
                EXPECT_EQ(sent.method, "GET") << "nothing consumed on the server";
            }
        }
        // Popups and dialogs sit in the scene shared by the cases. One left open would end the
        // next case's wait at once and be counted as its result.
        closeDialogs();
        harness.step();
    }
}

TEST_F(RedeemTest, AKeptTokenIsAlreadyClaimedWithoutARequestAlsoForANewStore) {
    server.setReply("/api/bonus/consume/gift01",
                    LoopbackReply::make(200, R"({"status":0,"content":{"type":"COIN","count":200}})"));
    {
        // This store lives only in the inner scope, so the one made after it can know the token
        // only from what was saved.
        RedeemStore store;
        store.redeemToken("gift01");
        ASSERT_TRUE(settle([&] { return !childrenOf<GiftPopup>(scene.get()).empty(); }));
        // Waits for both the GET and the POST, so that the final count of 2 cannot be upset by a
        // request of the first store that arrives late.
        ASSERT_TRUE(server.waitForRequests(2));
        // Removes the first popup; otherwise the check that the second redeem opens none would
        // find it.
        closeDialogs();
        harness.step();
    }
    RedeemStore again; // as after a relaunch: from the file
    EXPECT_TRUE(again.isTokenConsumed("gift01"));
    again.redeemToken("gift01");
    // Checked without pumping the main thread first: the refusal is shown within the redeemToken
    // call.
    EXPECT_EQ(messageShown(), "You have already claimed the reward.");
    EXPECT_TRUE(childrenOf<GiftPopup>(scene.get()).empty());
    (void)settle();
    EXPECT_EQ(server.requests().size(), 2u) << "no request";
}

// No running scene when the answer comes: nothing can be claimed, so nothing is spent.
TEST(RedeemWithoutAScene, TheTokenStaysUnspent) {
    // Uses no fixture, because this test needs the director to have no running scene. The folder,
    // the server and the base URL are therefore set up by hand.
    engine::testing::Harness harness;
    engine::testing::TempDir dir;
    LoopbackServer server;
    const std::string oldBase = kBaseUrl;
    kBaseUrl = server.url("/api/");
    ASSERT_EQ(engine::Director::shared()->getRunningScene(), nullptr);
    server.setReply("/api/bonus/consume/gift02",
                    LoopbackReply::make(200, R"({"status":0,"content":{"type":"COIN","count":200}})"));
    RedeemStore store;
    engine::testing::LogCapture log;
    store.redeemToken("gift02");
    ASSERT_TRUE(server.waitForRequests(1));
    // There is no popup or dialog to wait for here, so the test waits until HTTP is idle and only
    // then looks at the log and the token.
    ASSERT_TRUE(engine::testing::runMainThreadUntilHttpIdle()) << "the reply handled";
    EXPECT_TRUE(log.contains("no scene for the gift"));
    EXPECT_FALSE(store.isTokenConsumed("gift02"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("redeem")));
    EXPECT_EQ(server.requests().size(), 1u) << "not consumed on the server either";
    kBaseUrl = oldBase;
}

// Both classes must drop such a token before a request is made, since it becomes part of the URL
// path. Besides separators, dots and blanks, a token of 65 letters and an empty one are refused,
// and BonusManager does not even call back.
TEST_F(RedeemTest, TokensThatCouldChangeTheRequestPathSendNothing) {
    const std::vector<std::string> kTokens = {"../user", "a?b", "a/b", "a b", std::string(65, 'a'), ""};
    for (const std::string& token : kTokens) {
        SCOPED_TRACE(token);
        RedeemStore store;
        BonusManager bonus;
        int called = 0;
        store.redeemToken(token);
        bonus.redeemToken(token, [&](bool, const json&) { return ++called > 0; });
        EXPECT_EQ(called, 0);
    }
    (void)settle();
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(RedeemTest, ADamagedTokenFileIsKeptAsideAndTheNextSaveWritesAFreshOne) {
    // "redeem" is the file of RedeemStore and "sg_bns" that of BonusManager; both have to recover
    // in the same way.
    for (const char* name : {"redeem", "sg_bns"}) {
        SCOPED_TRACE(name);
        // The byte 0xc1 is never used in MessagePack, so decoding fails on the first byte. The
        // file is planted before the object that will read it is created.
        ASSERT_TRUE(engine::writeFileAtomically(dir.file(name), std::string_view("\xc1 not msgpack")));
        engine::testing::LogCapture log;
        if (std::string(name) == "redeem") {
            RedeemStore store;
            store.saveConsumedToken("t1");
        } else {
            BonusManager bonus;
            bonus.consumeToken("t1");
        }
        EXPECT_TRUE(std::filesystem::exists(dir.file(std::string(name) + ".corrupt")));
        // The new file holds exactly the token just saved; nothing from the damaged one is carried
        // over.
        EXPECT_EQ(tokensIn(name), std::vector<std::string>{"t1"});
    }
}

// The callback gets the rewards, and its return value decides the rest: true keeps the token and
// consumes it on the server, false does neither, so a declined token stays unspent.
TEST_F(RedeemTest, TheBonusManagerLeavesTheGrantToItsCaller) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool answer;  // what the callback answers
        int calls;    // how often it is called
        bool valid;   // what it is told
        // A refused answer is passed on as an empty JSON string. The nullptr rows are not
        // compared, because their callback is never called.
        json rewards; // and with what
        bool kept;
    };
    const json rewards = json::parse(R"([{"type":"COIN","count":10},{"type":"ROTATE","count":1}])");
    // Status and rewards sit under "payload" here, unlike the flat status and content that
    // RedeemStore reads.
    const std::string accepted = json{{"payload", {{"status", 0}, {"rewards", rewards}}}}.dump();
    const Case kCases[] = {
        {"accepted", LoopbackReply::make(200, accepted), true, 1, true, rewards, true},
        {"declined", LoopbackReply::make(200, accepted), false, 1, true, rewards, false},
        {"status 1", LoopbackReply::make(200, R"({"payload":{"status":1}})"), true, 1, false, "", false},
        {"not JSON", LoopbackReply::make(200, "oops"), true, 1, false, "", false},
        {"a top-level array", LoopbackReply::make(200, "[1]"), true, 0, false, nullptr, false},
        {"a server error", LoopbackReply::make(500, accepted), true, 0, false, nullptr, false},
    };
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string token = "bonus" + std::to_string(++n);
        server.setReply("/api/bonus/consume/" + token + "/multiple", c.reply);
        const size_t before = server.requests().size();
        BonusManager bonus;
        int calls = 0;
        bool valid = false;
        json seen;
        bonus.redeemToken(token, [&](bool v, const json& r) {
            ++calls;
            valid = v;
            seen = r;
            return c.answer;
        });
        ASSERT_TRUE(server.waitForRequests(before + 1));
        EXPECT_EQ(settle([&] { return calls > 0; }), c.calls > 0);
        EXPECT_EQ(calls, c.calls);
        if (c.calls > 0) {
            EXPECT_EQ(valid, c.valid);
            EXPECT_EQ(seen, c.rewards);
        }
        // The query goes to the path ending in "/multiple", while the POST that consumes the token
        // uses the path without it.
        EXPECT_EQ(requestsSince(before)[0].path, "/api/bonus/consume/" + token + "/multiple");
        EXPECT_EQ(holds(tokensIn("sg_bns"), token), c.kept);
        if (c.kept) {
            ASSERT_TRUE(server.waitForRequests(before + 2));
            EXPECT_EQ(requestsSince(before)[1].method, "POST");
            EXPECT_EQ(requestsSince(before)[1].path, "/api/bonus/consume/" + token);
        }
        (void)settle();
        // Counted after a full wait, so a repeated or late request would show up as a third or
        // second entry.
        EXPECT_EQ(requestsSince(before).size(), c.kept ? 2u : 1u);
    }

    // A kept token is declined at once, without a request; an empty callback asks nothing.
    BonusManager again;
    const size_t before = server.requests().size();
    int calls = 0;
    // bonus1 was kept by the first case, and this new manager has to know it from the file. The
    // callback returns true, yet no POST may follow.
    again.redeemToken("bonus1", [&](bool v, const json& r) {
        ++calls;
        EXPECT_FALSE(v);
        EXPECT_EQ(r, "");
        return true;
    });
    EXPECT_EQ(calls, 1);
    // bonus9 lies beyond the six tokens used above, so the empty callback alone is the reason that
    // nothing is sent.
    again.redeemToken("bonus9", BonusManager::Callback());
    (void)settle();
    EXPECT_EQ(server.requests().size(), before);
    EXPECT_EQ(again.getDataFile(), dir.file("sg_bns"));
}

} // namespace
