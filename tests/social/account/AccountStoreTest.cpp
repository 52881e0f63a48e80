#include "AccountFixture.h"
#include "tests/support/Relaunch.h"

#include "engine/jni/JniHelper.h"
#include "engine/net/HttpRequest.h"
#include "engine/testing/LogCapture.h"

#include "shell/Settings.h"

#include <filesystem>
#include <limits>

namespace accounttest {
namespace {

// Initialising this constant registers the environment before main runs, so the writable folder
// and the avatar base URL are set before the first test uses the store. GoogleTest takes ownership
// of the object; it must not be deleted here.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new AccountEnvironment);

// from_json reads over an existing record, so a missing or unusable value leaves the field as it
// was. Each case starts from id 1, token "old", Facebook and ts 10, and an expected value equal to
// one of these means "not touched".
TEST(AccountInfoTest, ReaderTakesOnlyUsableValues) {
    struct Case {
        const char* name;
        json input;
        int32_t id;
        const char* token;
        AccountType type;
        int64_t ts;
    };
    // The id must fit 32 bits: 2147483648 is one above the largest value and is dropped, while
    // -2147483648 is still taken. Fractions are cut toward zero, so -7.9 gives -7. A boolean
    // counts as a number for id but not for ts; the false case shows this best, since true would
    // give the starting value 1. The ts of 5000000000 does not fit 32 bits and has to arrive
    // whole.
    const Case kCases[] = {
        {"all keys",
         {{"id", 9}, {"token", "t"}, {"type", 3}, {"ts", 5000000000}},
         9,
         "t",
         AccountType::Google,
         5000000000},
        {"missing keys keep the fields", json::object(), 1, "old", AccountType::Facebook, 10},
        {"extra keys are ignored", {{"x", 1}, {"id", 2}}, 2, "old", AccountType::Facebook, 10},
        {"wrong kinds keep the fields",
         {{"id", "9"}, {"token", 4}, {"type", "3"}, {"ts", true}},
         1,
         "old",
         AccountType::Facebook,
         10},
        {"id true", {{"id", true}}, 1, "old", AccountType::Facebook, 10},
        {"id false", {{"id", false}}, 0, "old", AccountType::Facebook, 10},
        {"id fraction is cut", {{"id", 7.9}}, 7, "old", AccountType::Facebook, 10},
        {"id negative fraction", {{"id", -7.9}}, -7, "old", AccountType::Facebook, 10},
        {"id above 32 bits", {{"id", 2147483648LL}}, 1, "old", AccountType::Facebook, 10},
        {"id below 32 bits", {{"id", -2147483649LL}}, 1, "old", AccountType::Facebook, 10},
        {"id at the bounds",
         {{"id", -2147483648LL}},
         std::numeric_limits<int32_t>::min(),
         "old",
         AccountType::Facebook,
         10},
        {"id huge float", {{"id", 1e300}}, 1, "old", AccountType::Facebook, 10},
        {"not an object", json::array({1, 2}), 1, "old", AccountType::Facebook, 10},
        {"an unknown account kind", {{"type", 4}}, 1, "old", AccountType::Facebook, 10},
        {"a negative account kind", {{"type", -1}}, 1, "old", AccountType::Facebook, 10},
    };
    engine::testing::LogCapture quiet;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        AccountInfo info;
        info.id = 1;
        info.token = "old";
        info.type = AccountType::Facebook;
        info.ts = 10;
        from_json(c.input, info);
        EXPECT_EQ(info.id, c.id);
        EXPECT_EQ(info.token, c.token);
        EXPECT_EQ(info.type, c.type);
        EXPECT_EQ(info.ts, c.ts);
    }
}

TEST_F(AccountTest, RegistrationPostsTheDeviceAndWritesTheRecord) {
    // With the old file gone, the bytes compared below can only have been written by this
    // registration.
    std::filesystem::remove(getAccountFile());
    m_server->setReply(
        "/api/user/register",
        LoopbackReply::make(200, R"({"id":7,"token":"tok-reg","name":"Ann","avatar":"a.png","type":0,"ts":0})"));
    Result r;
    AccountStore::shared()->signInAnonymously(r.callback());
    runUntil([&] { return r.calls > 0; });
    EXPECT_TRUE(r.ok);

    const auto sent = requestsTo(*m_server, "/api/user/register");
    ASSERT_EQ(sent.size(), 1u);
    // The JSON object keeps its keys sorted, so the body can be compared as exact text. The values
    // are the Java side's facts, for example getAdjustId as "adid".
    EXPECT_EQ(sent[0].body, R"({"adid":"adj-1","country":"DE","model":"Pixel","os":"14",)"
                            R"("package_name":"com.vexlo.puzzle","timezone":"Europe/Berlin"})");
    // The fixture signed out before the test, so there is no token to send yet.
    EXPECT_EQ(sent[0].header("X-MTB-SESSION-TOKEN"), "");
    // Six entries, keys ascending, integers in their shortest form.
    const std::string golden = std::string("\x86") +
                               "\xa6"
                               "avatar"
                               "\xa5"
                               "a.png"
                               "\xa2"
                               "id"
                               "\x07"
                               "\xa4"
                               "name"
                               "\xa3"
                               "Ann"
                               "\xa5"
                               "token"
                               "\xa7"
                               "tok-reg"
                               "\xa2"
                               "ts" +
                               std::string(1, '\0') +
                               "\xa4"
                               "type" +
                               std::string(1, '\0');
    // The expected bytes are put together from separate literals because a hex escape takes in
    // every hex digit that follows: the "a" of "avatar" would otherwise become part of the escape.
    // The zero bytes are added as std::string(1, '\0') because a string built from a literal ends
    // at the first zero.
    EXPECT_EQ(readBytes(getAccountFile()), golden);
    EXPECT_EQ(AccountStore::shared()->getToken(), "tok-reg");
    EXPECT_EQ(AccountStore::shared()->getAccountId(), 7);
    // What the Java side reads through the library's natives.
    EXPECT_EQ(engine::JniHelper::callStaticStringMethod("com/vexlo/maple/Maple", "getUserToken"), "tok-reg");
    EXPECT_EQ(engine::JniHelper::callStaticIntMethod("com/vexlo/maple/Maple", "getUserId"), 7);
    // The listener was added after the fixture's sign-out, so zero means that the registration
    // itself notified nobody.
    EXPECT_EQ(m_listener.calls, 0);

    // Registered: the next call answers at once and sends nothing.
    Result again;
    AccountStore::shared()->signInAnonymously(again.callback());
    EXPECT_EQ(again.calls, 1);
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(m_server->requests().size(), 1u);
}

TEST_F(AccountTest, ARegistrationWithoutAvatarGetsADefaultOne) {
    // The reply holds nothing but a token, so the avatar must come from the default list, and type
    // and id must be stored as 0.
    m_server->setReply("/api/user/register", LoopbackReply::make(200, R"({"token":"tok-x"})"));
    Result r;
    AccountStore::shared()->signInAnonymously(r.callback());
    runUntil([&] { return r.calls > 0; });
    const json stored = storedRecord();
    const auto& defaults = AccountStore::shared()->defaultAvatars;
    ASSERT_EQ(defaults.size(), 16u);
    EXPECT_EQ(defaults.front(), std::string(kAvatarBase) + "img_portrait_1.png");
    EXPECT_EQ(defaults.back(), std::string(kAvatarBase) + "img_portrait_16.png");
    // The test accepts any of the 16 defaults and does not depend on which one is picked.
    EXPECT_TRUE(contains(defaults, stored["avatar"].get<std::string>())) << stored.dump();
    EXPECT_EQ(stored["type"], 0);
    EXPECT_EQ(stored["id"], 0);
}

TEST_F(AccountTest, CallsDuringARegistrationShareIt) {
    // The reply is held back for 0.1 seconds, so the second call comes in while the first
    // registration is still open and has to join it.
    m_server->setReply("/api/user/register", LoopbackReply::make(200, R"({"token":"tok-1"})", {}, 0.1));
    std::vector<int> order;
    // Each callback pushes its own number, negated on failure, so {1, 2} shows both the order of
    // the calls and their success.
    AccountStore::shared()->signInAnonymously([&](bool ok) { order.push_back(ok ? 1 : -1); });
    AccountStore::shared()->signInAnonymously([&](bool ok) { order.push_back(ok ? 2 : -2); });
    runUntil([&] { return order.size() == 2; });
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(requestsTo(*m_server, "/api/user/register").size(), 1u);
}

// Whether the reply is unusable, an error status, or never complete, the caller hears false
// exactly once and the account file stays byte for byte the same. The log text is checked for the
// 200 replies that arrive whole but hold no usable token; a null log means no check.
TEST_F(AccountTest, AFailedRegistrationKeepsTheOldRecord) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        const char* log;
    };
    const Case kCases[] = {
        {"not JSON", LoopbackReply::make(200, "<html>tok-leak</html>"), "Invalid network data"},
        {"no token", LoopbackReply::make(200, R"({"id":3,"name":"Bo"})"), "Invalid network data"},
        {"empty token", LoopbackReply::make(200, R"({"token":""})"), "Invalid network data"},
        {"an array", LoopbackReply::make(200, "[1]"), "Invalid network data"},
        {"500", LoopbackReply::make(500, R"({"token":"tok-no"})"), nullptr},
        {"time-out", LoopbackReply::hanging(), nullptr},
        {"truncated", LoopbackReply::truncated(200, R"({"token":"tok-cut"})", 5), nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Short only for the hang: a quick reply must never lose a race with it.
        tessera::kRequestTimeoutSeconds = c.reply.hang ? 0.3 : 15;
        m_server->setReply("/api/user/register", c.reply);
        const std::string before = readBytes(getAccountFile());
        // Several cases expect the same message, so lines from an earlier case must not satisfy
        // this one.
        m_log.clear();
        Result r;
        AccountStore::shared()->signInAnonymously(r.callback());
        runUntil([&] { return r.calls > 0; });
        EXPECT_EQ(r.calls, 1);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(readBytes(getAccountFile()), before);
        EXPECT_EQ(AccountStore::shared()->getToken(), "");
        if (c.log != nullptr) {
            EXPECT_TRUE(m_log.contains(c.log));
        }
    }
}

TEST_F(AccountTest, AnUnreadableFileIsKeptAsideAndGivesABlankRecord) {
    // MessagePack never uses the byte 0xc1, so decoding fails on the very first byte.
    const std::string garbage = "\xc1not msgpack";
    writeBytes(getAccountFile(), garbage);
    // Removes any copy from an earlier run, so the one found below was made by this load.
    std::filesystem::remove(getAccountFile() + ".corrupt");
    AccountStore::shared()->loadData();
    EXPECT_TRUE(m_log.contains("failed to parse account file"));
    EXPECT_EQ(AccountStore::shared()->getToken(), "");
    // Saving overwrites the account file with the blank record. The copy set aside must still hold
    // the original bytes after that, or the player's data would be lost with the first save.
    AccountStore::shared()->saveData();
    EXPECT_EQ(readBytes(getAccountFile() + ".corrupt"), garbage);
    EXPECT_EQ(storedRecord()["avatar"], "");
    EXPECT_EQ(storedRecord()["token"], "");
}

TEST_F(AccountTest, TheGameRequestsCarryTheStandardLines) {
    setAccount(account("tok-h", AccountType::Guest));
    struct Case {
        const char* name;
        json facts;
        std::vector<std::string> lines;
    };
    // A fact the device does not give removes its whole line, as with the ad id, Google id and
    // country. X-CLIENT stays and only its parts go empty, giving "android//". The caller's own
    // headers come first and sorted, though they are passed as b, a.
    const Case kCases[] = {
        {"every device value",
         kDeviceFacts,
         {"a:1", "b:2", "Accept-Encoding:gzip", "X-MTB-SESSION-TOKEN:tok-h", "X-CLIENT:android/1.2.3/45",
          "X-DEVICE-AD-ID:adj-1", "X-GOOGLE-ID:gaid-1", "X-COUNTRY:DE"}},
        {"no device values",
         json::object(),
         {"a:1", "b:2", "Accept-Encoding:gzip", "X-MTB-SESSION-TOKEN:tok-h", "X-CLIENT:android//"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        testing_jni::JavaSide::set("facts", c.facts);
        // A new server for each case keeps its request list to this case alone, so requests()[0]
        // is the right one.
        LoopbackServer server;
        kBaseUrl = server.url("/api/");
        bool done = false;
        tessera::NetworkUtils::GET("h", {{"b", "2"}, {"a", "1"}}, [&](bool, const std::string&) { done = true; });
        runUntil([&] { return done; });
        ASSERT_EQ(server.requests().size(), 1u);
        // Comparing the whole list checks the order and also that no further line is sent. Host is
        // left out because it names the address of the local server.
        EXPECT_EQ(withoutHost(server.requests()[0]), c.lines);
    }
}

// A 403 counts against the account only if the refused request carried the token that is current
// when the reply arrives. A guest then loses the token but keeps its progress; a Google account is
// signed out and its progress wiped.
TEST_F(AccountTest, ARefusedTokenActsOnlyOnTheCurrentOne) {
    // The store registers a refused guest again at most once per run.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    enum class Effect { Nothing, Renewed, SignedOut };
    struct Case {
        const char* name;
        const char* sent;    // the token when the request was built ("" none)
        const char* atReply; // the token made current before the reply ("" unchanged)
        AccountType type;
        int refusals;
        Effect effect;
    };
    // The order matters. In the case with two refusals, the first drops tok-g and uses up the one
    // automatic registration; the second refers to a token that is no longer current and does
    // nothing. The "current guest" case after it therefore loses its token but expects no
    // registration.
    const Case kCases[] = {
        {"no token", "", "", AccountType::Guest, 1, Effect::Nothing},
        {"stale token", "tok-old", "tok-new", AccountType::Guest, 1, Effect::Nothing},
        {"two refusals of one guest token", "tok-g", "", AccountType::Guest, 2, Effect::Renewed},
        {"current guest", "tok-g", "", AccountType::Guest, 1, Effect::Renewed},
        {"current Google account", "tok-b", "", AccountType::Google, 1, Effect::SignedOut},
    };
    bool reregisteredOnce = false;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        AccountStore::shared()->signOut();
        testing_jni::JavaSide::takeCalls();
        LoopbackServer server;
        kBaseUrl = server.url("/api/");
        // The delay keeps the requests open while setAccount below swaps the token, and lets two
        // requests go out with the same token before either is refused.
        server.setReply("/api/x", LoopbackReply::make(403, "refused", {}, 0.1));
        server.setReply("/api/user/register", LoopbackReply::make(200, R"({"token":"tok-fresh","id":8})"));
        setAccount(account(c.sent, c.type));
        // Adds coins and a setting so that kept and wiped progress can be told apart: kept means
        // this count and probe 1, wiped means the new player's coins and no probe.
        CoinManager::shared()->add(kCoins, 40, 0);
        Settings::set("probe", 1);
        const int coins = CoinManager::shared()->getCount(kCoins);
        m_log.clear();

        std::vector<std::string> tokenAtCallback;
        for (int i = 0; i < c.refusals; ++i) {
            tessera::NetworkUtils::GET("x", [&](bool ok, const std::string& body) {
                EXPECT_FALSE(ok);
                EXPECT_EQ(body, "refused");
                // Records the token as the callback sees it, since a registration that follows may
                // already have replaced it by the time of the checks.
                tokenAtCallback.push_back(AccountStore::shared()->getToken());
            });
        }
        if (*c.atReply != '\0') {
            setAccount(account(c.atReply, c.type));
        }
        runUntil([&] { return static_cast<int>(tokenAtCallback.size()) == c.refusals; });
        ASSERT_TRUE(engine::testing::runMainThreadUntilHttpIdle()) << "a registration, when one is sent, answered";
        // Reading the Java calls also empties the list, so it is done once and the result kept for
        // the switch.
        const auto calls = javaMethods();
        const auto registrations = requestsTo(server, "/api/user/register");
        switch (c.effect) {
        case Effect::Nothing:
            // The current token must survive: the one set before the reply if there was one
            // (tok-new), otherwise the one that was sent.
            EXPECT_EQ(AccountStore::shared()->getToken(), *c.atReply != '\0' ? c.atReply : c.sent);
            EXPECT_TRUE(registrations.empty());
            EXPECT_EQ(CoinManager::shared()->getCount(kCoins), coins);
            break;
        case Effect::Renewed:
            // Dropped before the callback, one registration without a token line, progress kept.
            EXPECT_EQ(tokenAtCallback.front(), "");
            if (!reregisteredOnce) {
                ASSERT_EQ(registrations.size(), 1u);
                EXPECT_EQ(registrations[0].header("X-MTB-SESSION-TOKEN"), "");
                EXPECT_EQ(AccountStore::shared()->getToken(), "tok-fresh");
                EXPECT_EQ(storedRecord()["token"], "tok-fresh");
                reregisteredOnce = true;
            } else {
                // At most one automatic registration per run.
                EXPECT_TRUE(registrations.empty());
                EXPECT_EQ(storedRecord()["token"], "");
            }
            EXPECT_EQ(CoinManager::shared()->getCount(kCoins), coins);
            EXPECT_EQ(Settings::getInt("probe", -1), 1);
            break;
        case Effect::SignedOut:
            EXPECT_EQ(tokenAtCallback.front(), "");
            EXPECT_TRUE(contains(calls, "signOutGoogle"));
            EXPECT_EQ(CoinManager::shared()->getCount(kCoins), m_newPlayerCoins);
            EXPECT_EQ(Settings::getInt("probe", -1), -1);
            EXPECT_TRUE(m_log.contains("restartFromSplash"));
            // The restart's splash signs in a fresh guest, without the refused token.
            EXPECT_TRUE(server.waitForRequests(2));
            runUntil([] { return AccountStore::shared()->getToken() == "tok-fresh"; });
            // Asks the server again, because the list taken before the switch may be older than
            // the splash's sign-in.
            ASSERT_EQ(requestsTo(server, "/api/user/register").size(), 1u);
            EXPECT_EQ(requestsTo(server, "/api/user/register")[0].header("X-MTB-SESSION-TOKEN"), "");
            EXPECT_EQ(storedRecord()["type"], 0);
            break;
        }
    }
}

TEST_F(AccountTest, RefusedRawPostsAndUploadsChangeNothing) {
    // A refused game request would sign a Google account out and leave a signOutGoogle call on the
    // Java side, so this kind makes a wrong reaction visible. Requests to a full URL through POST
    // and UPLOAD must not have that effect.
    setAccount(account("tok-raw", AccountType::Google));
    m_server->setReply("/raw", LoopbackReply::make(403, "no"));
    int done = 0;
    tessera::NetworkUtils::POST(m_server->url("/raw"), {}, "a", 1, [&](bool ok, const std::string&) {
        EXPECT_FALSE(ok);
        ++done;
    });
    tessera::NetworkUtils::UPLOAD(m_server->url("/raw"), {"file", "none"}, {}, [&](bool ok, const std::string&) {
        EXPECT_FALSE(ok);
        ++done;
    });
    runUntil([&] { return done == 2; });
    EXPECT_EQ(AccountStore::shared()->getToken(), "tok-raw");
    EXPECT_FALSE(contains(javaMethods(), "signOutGoogle"));
}

TEST_F(AccountTest, UpdateSendsOnlyWhatChangedAndTakesTheReply) {
    setAccount(account("tok-u", AccountType::Guest));
    Result nothing;
    // An empty string means "leave this field alone". With both empty there is nothing to send,
    // and the callback reports success before the call returns.
    AccountStore::shared()->updateAccount("", "", nothing.callback());
    EXPECT_EQ(nothing.calls, 1);
    EXPECT_TRUE(nothing.ok);
    EXPECT_TRUE(m_server->requests().empty());

    m_server->setReply("/api/user/update",
                       LoopbackReply::make(200, R"({"user":{"name":"Cy","avatar":"b.png","token":"tok-u2"}})"));
    Result r;
    AccountStore::shared()->updateAccount("", "Cy", r.callback());
    runUntil([&] { return r.calls > 0; });
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(m_server->requests().size(), 1u);
    EXPECT_EQ(m_server->requests()[0].body, R"({"name":"Cy"})");
    EXPECT_EQ(storedRecord()["name"], "Cy");
    // The avatar was not part of the request, yet the record takes it from the reply: what the
    // server confirms is stored, not what was asked for.
    EXPECT_EQ(storedRecord()["avatar"], "b.png");
    EXPECT_TRUE(AccountStore::shared()->hasName());

    m_server->setReply("/api/user/update", LoopbackReply::make(200, "not json tok-u2"));
    Result bad;
    AccountStore::shared()->updateAccount("c.png", "", bad.callback());
    runUntil([&] { return bad.calls > 0; });
    EXPECT_FALSE(bad.ok) << "a reply that confirms nothing is no success";
    EXPECT_TRUE(m_log.contains("Invalid network data"));
    // The avatar stays b.png from the earlier reply; the c.png asked for is not stored without a
    // reply that can be read.
    EXPECT_EQ(storedRecord()["avatar"], "b.png");
}

// Only Facebook and Google accounts have a sign-out call on the Java side. For all four kinds the
// saved record, the coins and the settings go back to those of a new player.
TEST_F(AccountTest, SignOutCallsThePlatformAndWipesEverything) {
    struct Case {
        AccountType type;
        const char* javaCall; // nullptr: none
    };
    const Case kCases[] = {{AccountType::Guest, nullptr},
                           {AccountType::Facebook, "signOutFacebook"},
                           {AccountType::Apple, nullptr},
                           {AccountType::Google, "signOutGoogle"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        setAccount(account("tok-s", c.type));
        CoinManager::shared()->add(kCoins, 25, 0);
        Settings::set("probe", 2);
        // Drops calls left from the setup, so the list read below belongs to signOut.
        testing_jni::JavaSide::takeCalls();
        AccountStore::shared()->signOut();
        const auto calls = javaMethods();
        // Comparing two booleans also checks the absence: for a Google account this one must be
        // false and the next one true.
        EXPECT_EQ(contains(calls, "signOutFacebook"),
                  c.javaCall != nullptr && std::string(c.javaCall) == "signOutFacebook");
        EXPECT_EQ(contains(calls, "signOutGoogle"),
                  c.javaCall != nullptr && std::string(c.javaCall) == "signOutGoogle");
        // Compares the file, not the record in memory, so signOut must have saved the blank
        // account by the time it returns.
        EXPECT_EQ(storedRecord(), json(AccountInfo{}));
        EXPECT_EQ(CoinManager::shared()->getCount(kCoins), m_newPlayerCoins);
        EXPECT_EQ(Settings::getInt("probe", -1), -1);
        EXPECT_TRUE(AccountStore::shared()->isGuest());
    }
    EXPECT_TRUE(m_server->requests().empty());
}

} // namespace
} // namespace accounttest
