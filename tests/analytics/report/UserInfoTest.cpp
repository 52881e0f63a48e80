/*
 * Checks when the push tokens, analytics id, language and time zone are posted to the extInfo
 * endpoint, and what the five stored settings hold afterwards. A test writes the settings,
 * arranges the account token and the facts the Java side reports, calls a tracker hook, then lets
 * the main thread and the IO queue work until the upload is confirmed or a quiet spell has passed.
 * The result is read back from the settings file and from the requests a loopback server recorded.
 * Base URL, timeout, language and settings are shared by the whole process, so tests have to put
 * them back.
 */
#include "ReportFixture.h"

#include "engine/io/KeyValueStore.h"

#include "framework/i18n/Localization.h"
#include "framework/util/UserInfoTracker.h"

#include <functional>
#include <optional>
#include <thread>

namespace reporttest {
namespace {

using tessera::UserInfoTracker;
using testing_jni::JavaSide;

/// The five settings; nullopt: absent.
struct Settings {
    std::optional<std::string> apple;
    std::optional<std::string> firebase;
    // True while the server's copy counts as stale; a successful upload turns it to false.
    std::optional<bool> dirty;
    // Becomes true after a successful upload that carried a non-empty analytics id. With an empty
    // id the upload still clears dirty, but this stays absent.
    std::optional<bool> firIdUploaded;
    // The zone that went into the last upload attempt. A device zone that differs from it makes
    // even an unchanged token send again.
    std::optional<std::string> timezone;
    bool operator==(const Settings&) const = default;
};

// Lets a failed comparison print both sides. Strings are quoted, so a stored empty string shows as
// "" and an absent one as a bare dash.
std::ostream& operator<<(std::ostream& out, const Settings& s) {
    auto text = [](const auto& v) {
        if (!v)
            return std::string("-");
        if constexpr (std::is_same_v<std::decay_t<decltype(*v)>, bool>)
            return std::string(*v ? "true" : "false");
        else
            return "\"" + *v + "\"";
    };
    return out << "{apple " << text(s.apple) << ", firebase " << text(s.firebase) << ", dirty " << text(s.dirty)
               << ", firIdUploaded " << text(s.firIdUploaded) << ", timezone " << text(s.timezone) << "}";
}

// store() and stored() address these by index, so the order must stay that of the fields in
// Settings.
const char* const kKeys[] = {"userInfoAppDeviceToken", "userInfoFirebasePushToken", "userInfoDirty",
                             "userInfofirIdUploaded", "userInfoTimezone"};

// Deletes all five keys before writing, so a field left as nullopt ends up absent instead of
// keeping the previous case's value. store({}) therefore clears everything.
void store(const Settings& s) {
    auto& kv = engine::KeyValueStore::shared();
    for (const char* key : kKeys) {
        kv.deleteValueForKey(key);
    }
    if (s.apple)
        kv.setStringForKey(kKeys[0], *s.apple);
    if (s.firebase)
        kv.setStringForKey(kKeys[1], *s.firebase);
    if (s.dirty)
        kv.setBoolForKey(kKeys[2], *s.dirty);
    if (s.firIdUploaded)
        kv.setBoolForKey(kKeys[3], *s.firIdUploaded);
    if (s.timezone)
        kv.setStringForKey(kKeys[4], *s.timezone);
    // stored() opens the file anew, so values that were only in memory would be missed there.
    kv.flush();
}

/// What the store holds, read from its file: every change must have been flushed.
Settings stored() {
    // A second store object on the same path sees only what reached the disk, not the shared
    // object's memory.
    engine::KeyValueStore file(engine::KeyValueStore::shared().getFilePath());
    Settings s;
    if (file.hasKey(kKeys[0]))
        s.apple = file.getStringForKey(kKeys[0]);
    if (file.hasKey(kKeys[1]))
        s.firebase = file.getStringForKey(kKeys[1]);
    if (file.hasKey(kKeys[2]))
        s.dirty = file.getBoolForKey(kKeys[2]);
    if (file.hasKey(kKeys[3]))
        s.firIdUploaded = file.getBoolForKey(kKeys[3]);
    if (file.hasKey(kKeys[4]))
        s.timezone = file.getStringForKey(kKeys[4]);
    return s;
}

// The exact text of an upload. The json type keeps object keys sorted and dump() adds no spaces,
// so the result can be compared as a plain string whatever order the keys are listed in.
std::string body(const std::string& apple, const std::string& firId, const std::string& firebase,
                 const std::string& language, const std::string& timezone) {
    return json{{"apple_push_token", apple},
                {"firebase_id", firId},
                {"firebase_push_token", firebase},
                {"language", language},
                {"timezone", timezone}}
        .dump();
}

class UserInfoTest : public ::testing::Test {
public:
    // Public because the arrange lambdas reach it through a UserInfoTest reference, which
    // protected access would not allow from inside a TEST_F class.
    void fail(LoopbackReply reply) { m_server->setReply("/api/user/extInfo", std::move(reply)); }

protected:
    void SetUp() override {
        m_server = std::make_unique<LoopbackServer>();
        kBaseUrl = m_server->url("/api/");
        // Set again for each test, since the failure test shortens it to 0.3 seconds.
        tessera::kRequestTimeoutSeconds = 15;
        m_server->setReply("/api/user/extInfo", LoopbackReply::make(200, "{}"));
        device("Europe/Berlin", "fid-1");
        setToken("tok-u");
    }
    void TearDown() override {
        // The time-out case can leave a reply hanging, so it is released while the server still
        // exists.
        m_server->releaseHangs();
        store({});
        settleQueues();
    }

    // Replaces the whole fact set: the two arguments vary, the rest comes from kDeviceFacts.
    static void device(const std::string& timezone, const std::string& firId) {
        json facts = kDeviceFacts;
        facts["getTimeZone"] = timezone;
        facts["getFirebaseAnalyticsID"] = firId;
        JavaSide::setConfig({{"facts", facts}});
    }

    [[nodiscard]] std::vector<RecordedRequest> uploads() const { return requestsTo(*m_server, "/api/user/extInfo"); }

    // Declared before the server and so destroyed after it, which keeps the capture in place while
    // the server shuts down.
    engine::testing::LogCapture m_log;
    std::unique_ptr<LoopbackServer> m_server;
};

enum class Hook { Apple, Firebase, AnalyticsId, Changed, TraditionalChinese };

// Only the two push token hooks use `token`; the others ignore it.
void run(Hook hook, const std::string& token) {
    switch (hook) {
    case Hook::Apple:
        UserInfoTracker::onReceivedAppleToken(token);
        break;
    case Hook::Firebase:
        UserInfoTracker::onReceivedFirebaseToken(token);
        break;
    case Hook::AnalyticsId:
        UserInfoTracker::OnFirebaseAnalyticsIdFetched();
        break;
    case Hook::Changed:
        UserInfoTracker::onUserInfoChanged();
        break;
    case Hook::TraditionalChinese:
        tessera::setLang(engine::LanguageType::ChineseTraditional);
        break;
    }
}

TEST_F(UserInfoTest, EachHookSendsTheDetailsOnlyWhenTheServersCopyIsStale) {
    const Settings confirmed{std::nullopt, "fb-1", false, true, "Europe/Berlin"};
    struct Case {
        const char* name;
        Settings before;
        const char* sessionToken;
        const char* firId;
        const char* deviceTz;
        Hook hook;
        const char* token;
        std::string body; // empty: nothing is sent
        Settings after;   // after a 200 when something was sent
    };
    // The rows share one rule: something is sent when there is a session token, at least one push
    // token, and a reason. From `confirmed`, repeating fb-1 in Europe/Berlin sends nothing, while
    // the same call in Asia/Tokyo sends and stores the new zone. When sending is impossible, the
    // change is still remembered as dirty, and the stored zone stays as it was.
    const Case kCases[] = {
        {"a first launch sends on the first token",
         {},
         "tok-u",
         "fid-1",
         "Europe/Berlin",
         Hook::Firebase,
         "fb-1",
         body("", "fid-1", "fb-1", "en", "Europe/Berlin"),
         confirmed},
        {"an Apple token alone",
         {},
         "tok-u",
         "fid-1",
         "Europe/Berlin",
         Hook::Apple,
         "ap-1",
         body("ap-1", "fid-1", "", "en", "Europe/Berlin"),
         {"ap-1", std::nullopt, false, true, "Europe/Berlin"}},
        {"no session token",
         {},
         "",
         "fid-1",
         "Europe/Berlin",
         Hook::Firebase,
         "fb-1",
         "",
         {std::nullopt, "fb-1", true, std::nullopt, std::nullopt}},
        {"the same token after a confirmed upload", confirmed, "tok-u", "fid-1", "Europe/Berlin", Hook::Firebase,
         "fb-1", "", confirmed},
        {"the same token after the time zone changed",
         confirmed,
         "tok-u",
         "fid-1",
         "Asia/Tokyo",
         Hook::Firebase,
         "fb-1",
         body("", "fid-1", "fb-1", "en", "Asia/Tokyo"),
         {std::nullopt, "fb-1", false, true, "Asia/Tokyo"}},
        {"the same token while unconfirmed",
         {std::nullopt, "fb-1", true, true, "Europe/Berlin"},
         "tok-u",
         "fid-1",
         "Europe/Berlin",
         Hook::Firebase,
         "fb-1",
         body("", "fid-1", "fb-1", "en", "Europe/Berlin"),
         confirmed},
        {"a new token",
         confirmed,
         "tok-u",
         "fid-1",
         "Europe/Berlin",
         Hook::Firebase,
         "fb-2",
         body("", "fid-1", "fb-2", "en", "Europe/Berlin"),
         {std::nullopt, "fb-2", false, true, "Europe/Berlin"}},
        {"the analytics id after a confirmed upload with one", confirmed, "tok-u", "fid-1", "Europe/Berlin",
         Hook::AnalyticsId, "", "", confirmed},
        {"the analytics id not yet confirmed",
         {std::nullopt, "fb-1", false, std::nullopt, "Europe/Berlin"},
         "tok-u",
         "fid-1",
         "Europe/Berlin",
         Hook::AnalyticsId,
         "",
         body("", "fid-1", "fb-1", "en", "Europe/Berlin"),
         confirmed},
        {"a success with an empty analytics id",
         {std::nullopt, "fb-1", true, std::nullopt, std::nullopt},
         "tok-u",
         "",
         "Europe/Berlin",
         Hook::Changed,
         "",
         body("", "", "fb-1", "en", "Europe/Berlin"),
         {std::nullopt, "fb-1", false, std::nullopt, "Europe/Berlin"}},
        {"a change without any push token",
         {std::nullopt, std::nullopt, false, true, std::nullopt},
         "tok-u",
         "fid-1",
         "Europe/Berlin",
         Hook::Changed,
         "",
         "",
         {std::nullopt, std::nullopt, true, true, std::nullopt}},
        {"both push tokens",
         {"ap-1", std::nullopt, false, true, "Europe/Berlin"},
         "tok-u",
         "fid-1",
         "Europe/Berlin",
         Hook::Firebase,
         "fb-9",
         body("ap-1", "fid-1", "fb-9", "en", "Europe/Berlin"),
         {"ap-1", "fb-9", false, true, "Europe/Berlin"}},
        {"traditional Chinese", confirmed, "tok-u", "fid-1", "Europe/Berlin", Hook::TraditionalChinese, "",
         body("", "fid-1", "fb-1", "zh_TW", "Europe/Berlin"), confirmed},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        store(c.before);
        setToken(c.sessionToken);
        device(c.deviceTz, c.firId);
        // The server keeps the requests of earlier rows, so each row counts from here.
        const size_t before = uploads().size();
        run(c.hook, c.token);
        if (c.body.empty()) {
            quietly();
            EXPECT_EQ(uploads().size(), before);
        } else {
            // An absent dirty does not equal false, so a first launch waits for the real
            // confirmation. Rows that start with false rely on the hook storing true before it
            // returns; otherwise the old value could end the wait early.
            runUntil([&] { return stored().dirty == false; });
            // Has to be an ASSERT: runUntil can fail without leaving the test, and back() on an
            // empty list would be undefined.
            ASSERT_EQ(uploads().size(), before + 1);
            const RecordedRequest sent = uploads().back();
            EXPECT_EQ(sent.method, "POST");
            EXPECT_EQ(sent.body, c.body);
            EXPECT_EQ(sent.header("X-MTB-SESSION-TOKEN"), c.sessionToken);
        }
        EXPECT_EQ(stored(), c.after);
    }
    // The last row leaves the language at traditional Chinese, which would carry over into other
    // tests. Switching back is itself a change that uploads, so the line after waits for that
    // upload too.
    tessera::setLang(engine::LanguageType::English);
    runUntil([&] { return stored().dirty == false; });
}

TEST_F(UserInfoTest, AFailedUploadKeepsTheDetailsStaleAndTheNextHookSendsAgain) {
    struct Case {
        const char* name;
        std::function<void(UserInfoTest&)> arrange;
    };
    const Case kCases[] = {
        {"500", [](UserInfoTest& t) { t.fail(LoopbackReply::make(500, "{}")); }},
        {"time-out",
         [](UserInfoTest& t) {
             // Makes the hanging reply fail after 0.3 seconds instead of 15.
             tessera::kRequestTimeoutSeconds = 0.3;
             t.fail(LoopbackReply::hanging());
         }},
        {"connection refused",
         [](UserInfoTest&) {
             std::string closed;
             {
                 // The server is gone at the end of this block, so the URL names a port that was
                 // just released and the connection is refused.
                 LoopbackServer gone;
                 closed = gone.url("/api/");
             }
             kBaseUrl = closed;
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Starts clean apart from the missing analytics id flag, so a dirty value of true
        // afterwards can only come from the hook below.
        store({std::nullopt, "fb-1", false, std::nullopt, "Europe/Berlin"});
        c.arrange(*this);
        device("Asia/Tokyo", "fid-1");
        UserInfoTracker::onReceivedFirebaseToken("fb-2");
        // The failure is handled (the time-out's included); nothing may change then.
        ASSERT_TRUE(engine::testing::runMainThreadUntilHttpIdle());
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
        // The new token and zone are stored although the upload failed. Only dirty staying true,
        // and the id flag staying absent, show that the server has not confirmed them.
        EXPECT_EQ(stored(), (Settings{std::nullopt, "fb-2", true, std::nullopt, "Asia/Tokyo"}));

        kBaseUrl = m_server->url("/api/");
        tessera::kRequestTimeoutSeconds = 15;
        m_server->setReply("/api/user/extInfo", LoopbackReply::make(200, "{}"));
        // Taken after the failure, because the failed attempt may already be among the recorded
        // requests.
        const size_t before = uploads().size();
        // Token and zone now equal the stored ones, so dirty is what makes this call send.
        UserInfoTracker::onReceivedFirebaseToken("fb-2");
        runUntil([&] { return stored().dirty == false; });
        EXPECT_EQ(uploads().size(), before + 1);
        EXPECT_EQ(stored(), (Settings{std::nullopt, "fb-2", false, true, "Asia/Tokyo"}));
    }
}

TEST_F(UserInfoTest, HooksCalledOnAnotherThreadRunOnTheMainThread) {
    store({});
    std::thread javaSide([] {
        UserInfoTracker::onReceivedFirebaseToken("fb-t");
        UserInfoTracker::OnFirebaseAnalyticsIdFetched();
    });
    javaSide.join();
    // This holds because the test's own thread is the main thread and has not drained its queue
    // since the hooks were called.
    EXPECT_EQ(stored(), Settings{}) << "nothing touched the settings off the main thread";
    // Two uploads are expected because the second hook runs before the first success is recorded.
    // With the id already confirmed it would send nothing, as in the table above.
    runUntil([&] { return uploads().size() == 2 && stored().dirty == false; });
    EXPECT_EQ(stored(), (Settings{std::nullopt, "fb-t", false, true, "Europe/Berlin"}));
}

} // namespace
} // namespace reporttest
