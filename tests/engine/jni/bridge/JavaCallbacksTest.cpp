/*
 * Calls the native methods of four Java classes through JNI and checks their answers, the events
 * they dispatch, the settings they write and the requests they send. Settings, the base URL, the
 * main-thread queue and the Java call record belong to the process and outlive a test, so
 * JavaCallbacksTest resets them around it. Typed JniHelper calls carry ordinary arguments; callRaw
 * steps in where a Java null has to be passed or recognised. InstallReferrerTest adds a loopback
 * server, and there the main thread has to be run before the server's answer takes effect.
 */
#include "bridge/JavaCallbacks.h"

#include "tests/support/JavaSide.h"

#include "engine/base/MainThread.h"
#include "engine/event/CustomListener.h"
#include "engine/event/EventDispatcher.h"
#include "engine/jni/JniHelper.h"
#include "engine/jni/JvmHost.h"
#include "engine/scene/Director.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/MainThreadWait.h"

#include "framework/i18n/Localization.h"
#include "framework/util/DateUtils.h"
#include "framework/util/LegalLinks.h"
#include "services/net/NetworkUtils.h"

#include "bridge/AdManager.h"
#include "bridge/ImageEvents.h"
#include "bridge/RemoteNotificationHandler.h"
#include "bridge/RoutingKeys.h"
#include "shell/BaseUrl.h"
#include "shell/Settings.h"
#include "social/AccountStore.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using engine::JniHelper;
using engine::testing::LogCapture;
using engine::testing::LoopbackReply;
using engine::testing::LoopbackServer;
using nlohmann::json;
using testing_jni::JavaSide;

namespace {

constexpr const char* kMaple = "com/vexlo/maple/Maple";
constexpr const char* kAdProvider = "com/vexlo/ad/AdProvider";
constexpr const char* kOpenAd = "com/vexlo/ad/OpenAd";
constexpr const char* kMapleAds = "com/vexlo/ad/MapleAds";
// Holds a two-byte and a four-byte UTF-8 sequence. JNI's modified UTF-8 has no four-byte form, so
// the text survives only if strings are converted properly in both directions.
const std::string kEmoji = "caf\xC3\xA9 \xF0\x9F\x98\x80";

// A raw static call, for what the typed helper cannot pass or tell apart (null strings). A pending exception
// fails the test: a native that is not bound raises UnsatisfiedLinkError.
template <typename Call> auto callRaw(const char* cls, const char* method, const char* signature, Call call) {
    JNIEnv* env = JniHelper::getEnv();
    jclass found = env->FindClass(cls);
    jmethodID id = found ? env->GetStaticMethodID(found, method, signature) : nullptr;
    EXPECT_NE(id, nullptr) << cls << "." << method;
    // When the class or method was not found, the call is skipped and decltype supplies an empty
    // value of the same type, such as false or 0. The failed lookup leaves its own exception
    // pending, which the check below clears.
    auto result = id ? call(env, found, id) : decltype(call(env, found, id))();
    // An exception left pending would make later JNI calls on this thread invalid, so it is
    // printed and cleared before the failure is recorded.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << method << " raised a Java exception";
    }
    if (found)
        env->DeleteLocalRef(found);
    return result;
}

/// True when Maple.getAdjustEventToken answers a Java null.
bool adjustTokenIsNull(const std::string& name) {
    return callRaw(kMaple, "getAdjustEventToken", "(Ljava/lang/String;)Ljava/lang/String;",
                   [&](JNIEnv* env, jclass cls, jmethodID id) {
                       // The references made here are deleted by hand: this thread entered Java
                       // from C++, so no return to a Java caller would release them.
                       jstring arg = JniHelper::newString(env, name);
                       auto result = static_cast<jstring>(env->CallStaticObjectMethod(cls, id, arg));
                       const bool isNull = result == nullptr;
                       if (result)
                           env->DeleteLocalRef(result);
                       env->DeleteLocalRef(arg);
                       return isNull;
                   });
}

/// Calls a void (String) or (String, String) native of Maple with Java nulls.
void callWithNulls(const char* method, const char* signature) {
    callRaw(kMaple, method, signature, [](JNIEnv* env, jclass cls, jmethodID id) {
        // Passes four nulls whatever the signature says. JNI reads as many arguments as the
        // signature names, so the same call fits methods with one to four String parameters. A
        // method with an int parameter needs its own call, as onImagePicked has below.
        env->CallStaticVoidMethod(cls, id, nullptr, nullptr, nullptr, nullptr);
        // callRaw keeps the result in a variable, so a void call has to hand back some value.
        return 0;
    });
}

class JavaCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::clearAllData();
        JavaSide::setConfig(json::object());
        // Queued Java work may itself record calls, so the frames are run before the record is
        // emptied.
        for (int i = 0; i < 3; ++i)
            JavaSide::runFrame(); // whatever the Java side still had queued
        JavaSide::takeCalls();
    }
    void TearDown() override {
        // Runs what is still queued before Settings and kBaseUrl are cleared; left in the queue,
        // it would act in the middle of the next test.
        engine::mainthread::drain();
        Settings::clearAllData();
        kBaseUrl.clear();
    }

    /// Listens to a custom event for the rest of the test.
    void listen(const char* event, std::function<void(void*)> onEvent) {
        // Handlers receive the bare user data pointer and cast it themselves: to ImagePickerEvent
        // for kImagePickerEvent, to int for kImageSaveEvent.
        auto* dispatcher = engine::Director::shared()->getEventDispatcher();
        m_listeners.push_back(dispatcher->addCustomEventListener(
            event, [onEvent](engine::EventCustom* e) { onEvent(e->getUserData()); }));
    }
    // The dispatcher belongs to the shared Director and outlives the fixture. A handler left
    // registered would fire in later tests, with references to locals that are gone.
    ~JavaCallbacksTest() override {
        for (auto* listener : m_listeners)
            engine::Director::shared()->getEventDispatcher()->removeEventListener(listener);
    }

    LogCapture log;

private:
    std::vector<engine::CustomListener*> m_listeners;
};

} // namespace

TEST(JavaCallbacksRegistration, EveryDeclaredNativeOfTheFourClassesIsBound) {
    // The numbers are natives bound per class, 32 together. The whole list is compared, so the
    // order of javaCallbackClasses() counts too, and a native added to or removed from one of
    // these classes needs its number changed here.
    const std::vector<std::pair<std::string, int>> expected = {
        {kMaple, 19}, {kAdProvider, 8}, {kOpenAd, 2}, {kMapleAds, 3}};
    std::vector<std::pair<std::string, int>> bound;
    for (const std::string& cls : javaCallbackClasses())
        bound.emplace_back(cls, engine::JvmHost::registerExportedNatives(cls));
    EXPECT_EQ(bound, expected);
}

TEST_F(JavaCallbacksTest, EveryNativeAnswersFromJava) {
    Settings::set(Settings::kMusicOn, false);
    struct Case {
        const char* name;
        std::function<json()> call;
        json expected;
    };
    const char* adjustToken = getAdjustKey("Level_clear_10");
    // A null here would be turned into a JSON string in the table below, which is undefined
    // behaviour, so the test stops first.
    ASSERT_NE(adjustToken, nullptr);
    // The expected values are worked out while the table is built, before the first native is
    // called. Some are constants; others, such as canShowOpenAd, come from the C++ object, so that
    // the test checks the passage through Java and not the rule behind the number.
    const Case kCases[] = {
        {"isMusicOn after music is stored off",
         [] { return json(JniHelper::callStaticBooleanMethod(kMaple, "isMusicOn")); }, false},
        {"getUserToken without an account",
         [] { return json(JniHelper::callStaticStringMethod(kMaple, "getUserToken")); }, ""},
        {"getUserId", [] { return json(JniHelper::callStaticIntMethod(kMaple, "getUserId")); },
         AccountStore::shared()->getAccountId()},
        {"getAdjustEventToken with a token",
         [] {
             return json(
                 JniHelper::callStaticStringMethod(kMaple, "getAdjustEventToken", std::string("Level_clear_10")));
         },
         adjustToken},
        {"getAdjustEventToken without one is null", [] { return json(adjustTokenIsNull("Level_clear_15")); }, true},
        {"getPrivacyUrl", [] { return json(JniHelper::callStaticStringMethod(kMaple, "getPrivacyUrl")); },
         tessera::kPrivacyUrl},
        {"shouldReportFacebook",
         [] { return json(JniHelper::callStaticBooleanMethod(kMaple, "shouldReportFacebook")); }, false},
        {"isRewardAd 7", [] { return json(JniHelper::callStaticBooleanMethod(kAdProvider, "isRewardAd", int32_t{7})); },
         false},
        {"isRewardAd 8", [] { return json(JniHelper::callStaticBooleanMethod(kAdProvider, "isRewardAd", int32_t{8})); },
         true},
        {"isRewardAd 9", [] { return json(JniHelper::callStaticBooleanMethod(kAdProvider, "isRewardAd", int32_t{9})); },
         true},
        {"isAdEnabled", [] { return json(JniHelper::callStaticBooleanMethod(kMapleAds, "isAdEnabled")); }, true},
        {"canShowOpenAd", [] { return json(JniHelper::callStaticIntMethod(kMapleAds, "canShowOpenAd")); },
         AdManager::shared()->canShowOpenAd()},
        {"getInstalledDays", [] { return json(JniHelper::callStaticIntMethod(kMapleAds, "getInstalledDays")); },
         AdManager::shared()->getInstalledDays()},
        {"isInstallReferrerReported before any report",
         [] { return json(JniHelper::callStaticBooleanMethod(kMaple, "isInstallReferrerReported")); }, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.expected);
    }
    // An unbound native would not fail the table by itself: the call layer clears the Java
    // exception, and the default it then returns could equal an expected false, 0 or empty string.
    // The log tells the two apart.
    EXPECT_FALSE(log.contains("UnsatisfiedLinkError"));
    EXPECT_FALSE(log.contains("not found"));
}

TEST_F(JavaCallbacksTest, OpenAdCallbacksChangeNothingButTheAdManager) {
    const std::string before = Settings::getString("keyvalue_probe");
    JniHelper::callStaticVoidMethod(kOpenAd, "onOpenAdClosed");
    JniHelper::callStaticVoidMethod(kOpenAd, "onOpenAdShowing");
    EXPECT_EQ(JavaSide::takeCalls(), json::array());
    // Nothing is left waiting for a later frame either.
    EXPECT_EQ(engine::mainthread::pending(), 0u);
    EXPECT_FALSE(log.contains("UnsatisfiedLinkError"));
}

TEST_F(JavaCallbacksTest, JavaNullStringsReadAsEmpty) {
    std::vector<ImagePickerEvent> picked;
    // Copies the record inside the handler, so the checks below do not depend on the pointer after
    // the dispatch.
    listen(kImagePickerEvent, [&](void* data) { picked.push_back(*static_cast<ImagePickerEvent*>(data)); });
    // For this call and the four after it, the check is the one in callRaw: the native has to be
    // bound and return without a Java exception.
    callWithNulls("reportMTEvent", "(Ljava/lang/String;)V");
    callWithNulls("reportMTEventWithParams", "(Ljava/lang/String;Ljava/lang/String;)V");
    callWithNulls("openUrl", "(Ljava/lang/String;)V");
    callWithNulls("onFacebookSignInRsp", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    callWithNulls("reportInstallReferrer", "(Ljava/lang/String;)V");
    // Passes an empty Java string, not a null; a name without a token is answered with null.
    EXPECT_TRUE(adjustTokenIsNull(""));
    callRaw(kMaple, "onImagePicked", "(Ljava/lang/String;I)V", [](JNIEnv* env, jclass cls, jmethodID id) {
        // The int is passed as 3 next to the null path, to show that the code still arrives when
        // the path is missing.
        env->CallStaticVoidMethod(cls, id, nullptr, jint{3});
        return 0;
    });
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].path, "");
    EXPECT_EQ(picked[0].code, 3);
}

TEST_F(JavaCallbacksTest, PictureAnswersAreDispatchedWithTheirRecordDuringTheDispatch) {
    std::vector<std::string> seen;
    listen(kImagePickerEvent, [&](void* data) {
        const auto* event = static_cast<ImagePickerEvent*>(data);
        seen.push_back("picked:" + event->path + ":" + std::to_string(event->code));
    });
    listen(kImageSaveEvent, [&](void* data) { seen.push_back("saved:" + std::to_string(*static_cast<int*>(data))); });
    // These calls come from the main thread, so the handlers have run by the time each call
    // returns and no frame is needed. An empty path with code 2 reads "picked::2".
    JniHelper::callStaticVoidMethod(kMaple, "onImagePicked", std::string("/tmp/" + kEmoji + ".png"), int32_t{0});
    JniHelper::callStaticVoidMethod(kMaple, "onImagePicked", std::string(), int32_t{2});
    JniHelper::callStaticVoidMethod(kMaple, "onImageSaved", int32_t{7});
    EXPECT_EQ(seen, (std::vector<std::string>{"picked:/tmp/" + kEmoji + ".png:0", "picked::2", "saved:7"}));
}

TEST_F(JavaCallbacksTest, AVoidNativeFromAnotherThreadRunsOnTheMainThreadAtTheNextFrame) {
    std::vector<bool> onMain;
    listen(kImageSaveEvent, [&](void*) { onMain.push_back(engine::mainthread::isMainThread()); });
    std::thread caller([] { JniHelper::callStaticVoidMethod(kMaple, "onImageSaved", int32_t{1}); });
    // Once the thread has been joined, the native has returned, so an empty onMain means that the
    // work was put off and not merely slow.
    caller.join();
    EXPECT_TRUE(onMain.empty()) << "nothing runs on the calling thread";
    EXPECT_EQ(log.count("off the main thread"), 1u);
    // Stands in for the next frame; the result is the number of queued jobs run, here the single
    // dispatch.
    EXPECT_EQ(engine::mainthread::drain(), 1u);
    EXPECT_EQ(onMain, std::vector<bool>{true});
}

TEST_F(JavaCallbacksTest, ThinkingUserPropertiesCarryTheLanguageAndTheTimeZoneOffset) {
    JniHelper::callStaticVoidMethod(kMaple, "initThinkingUserProperties");
    const json calls = JavaSide::takeCalls();
    const json expected = json::array(
        {{{"method", "setThinkingUserProperty"}, {"args", {"user_language", tessera::getTALanguageCode()}}},
         {{"method", "setThinkingUserProperty"}, {"args", {"user_timezone", tessera::getTimeZoneOffset()}}}});
    EXPECT_EQ(calls, expected);
    ASSERT_EQ(calls.size(), 2u);
    // The comparison above cannot see this, because nlohmann::json treats 2 and 2.0 as equal. The
    // size check before it keeps the index in range.
    EXPECT_TRUE(calls[1]["args"][1].is_number_float()) << "the double form";
}

TEST_F(JavaCallbacksTest, AdRevenueMilestonesAnswerOncePerKeyEarlyInThePlayersLife) {
    struct Case {
        const char* name;
        int loginDays;
        std::vector<std::pair<std::string, int>> calls;
        std::vector<bool> answers;
        std::vector<std::string> storedKeys;
    };
    // Each call passes a key and a number of days. The answer is true when the login days do not
    // exceed that number and the key has not been answered true before: 3 of 3 passes, 4 of 3 does
    // not and stores nothing. The number is not part of what is remembered, so ("x", 5) after
    // ("x", 3) is refused even on day 1.
    const Case kCases[] = {
        {"2 login days, x within 3: once", 2, {{"x", 3}, {"x", 3}}, {true, false}, {"adrev_x"}},
        {"on the last allowed day", 3, {{"x", 3}}, {true}, {"adrev_x"}},
        {"4 login days: too late", 4, {{"x", 3}}, {false}, {}},
        {"keys are apart", 1, {{"x", 3}, {"y", 3}, {"x", 5}}, {true, true, false}, {"adrev_x", "adrev_y"}},
        {"a key of the game's own settings",
         1,
         {{"cheating", 3}, {"first", 3}},
         {true, true},
         {"adrev_cheating", "adrev_first"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Answers are remembered in Settings, so without this a case would inherit the keys of the
        // one before it.
        Settings::clearAllData();
        Settings::set(Settings::kLoginDays, c.loginDays);
        std::vector<bool> answers;
        for (const auto& [key, days] : c.calls) {
            answers.push_back(
                JniHelper::callStaticBooleanMethod(kMaple, "shouldReportAdRevenueWithinNDays", key, days));
        }
        EXPECT_EQ(answers, c.answers);
        // Goes through all four names in each case, so a key stored by mistake is noticed as well
        // as one that is missing.
        for (const std::string key : {"x", "y", "cheating", "first"}) {
            const bool stored =
                std::find(c.storedKeys.begin(), c.storedKeys.end(), "adrev_" + key) != c.storedKeys.end();
            EXPECT_EQ(Settings::getBool("adrev_" + key, false), stored) << key;
            // The adrev_ prefix keeps a Java-chosen key such as "cheating" away from the setting
            // of the same name.
            EXPECT_EQ(Settings::getString(key), "") << key << " itself is untouched";
        }
    }
}

namespace {

/// Install referrers at a loopback server: kBaseUrl points at it.
class InstallReferrerTest : public JavaCallbacksTest {
protected:
    void SetUp() override {
        // The base SetUp comes first: it clears Settings, and with it a reported mark left from
        // earlier.
        JavaCallbacksTest::SetUp();
        kBaseUrl = server.url("/api/");
        // Shortens the wait should an answer fail to come; TearDown puts 15 back, because the
        // value is shared by the process.
        tessera::kRequestTimeoutSeconds = 5;
    }
    void TearDown() override {
        tessera::kRequestTimeoutSeconds = 15;
        JavaCallbacksTest::TearDown();
    }

    void report(const std::string& text) { JniHelper::callStaticVoidMethod(kMaple, "reportInstallReferrer", text); }
    [[nodiscard]] static bool reported() {
        return JniHelper::callStaticBooleanMethod(kMaple, "isInstallReferrerReported");
    }
    /// Runs the main thread until the request's answer was handled.
    void settle(size_t requests) {
        // The number counts requests since the server started, not since the last settle, so a
        // test that sends several passes 1, 2, 3 and so on.
        ASSERT_TRUE(server.waitForRequests(requests));
        // Ends on success, when the mark is stored, or on failure, when the log says so. Either
        // sign left over from an earlier request would end the wait at once, so a test that
        // repeats a request resets them first.
        ASSERT_TRUE(engine::testing::runMainThreadUntil(
            [&] { return Settings::getBool(kInstallReferrerReportedKey, false) || log.contains("did not take it"); }));
    }

    LoopbackServer server;
};

} // namespace

TEST_F(InstallReferrerTest, ASuccessfulPostMarksTheReferrerReportedForGood) {
    server.setReply("/api/user/installRef", LoopbackReply::make(200, "{}"));
    // The spaces inside the braces matter: the body is compared with the compact dump, which shows
    // that the text is parsed and written anew, not passed through.
    const std::string referrer = R"({ "install_referrer": "utm_source=)" + kEmoji + R"(", "t": 12 })";
    report(referrer);
    settle(1);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/api/user/installRef");
    EXPECT_EQ(requests[0].body, json::parse(referrer).dump());
    EXPECT_TRUE(reported());
    // What a new store on the same folder reads: the file on disk.
    EXPECT_TRUE(Settings::getBool(kInstallReferrerReportedKey, false));
}

TEST_F(InstallReferrerTest, AFailedOrRefusedRequestLeavesItUnreported) {
    server.setReply("/api/user/installRef", LoopbackReply::make(500, "{}"));
    report(R"({"a": 1})");
    settle(1);
    EXPECT_FALSE(reported());

    // The first failure has already logged the line awaited below.
    log.clear();
    {
        // The inner block ends the server's life while its address stays in kBaseUrl, so the next
        // request finds nobody listening.
        const LoopbackServer gone;
        kBaseUrl = gone.url("/api/"); // refused once it has stopped
    }
    report(R"({"a": 1})");
    // Waits on the log directly instead of through settle, since this request does not reach the
    // fixture's server and is not counted there.
    ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return log.contains("did not take it"); }));
    EXPECT_FALSE(reported());
}

TEST_F(InstallReferrerTest, TextThatIsNoJsonObjectIsDroppedAndTheInstallStillReported) {
    server.setReply("/api/user/installRef", LoopbackReply::make(200, "{}"));
    size_t sent = 0;
    // Covers broken text as well as valid JSON that is not an object: null, an array, a string and
    // a number.
    for (const char* text : {"not json {", "null", "", "[1, 2]", "\"utm_source=x\"", "12"}) {
        SCOPED_TRACE(text);
        // Both signs that settle waits for start afresh; with the mark still true from the
        // previous text, it would return before the new answer was handled.
        Settings::set(kInstallReferrerReportedKey, false);
        log.clear();
        report(text);
        // An ASSERT inside settle leaves just settle, so the failure has to be passed on here to
        // stop the test.
        ASSERT_NO_FATAL_FAILURE(settle(++sent));
        EXPECT_EQ(log.count("install referrer dropped"), 1u);
        const std::vector<engine::testing::RecordedRequest> requests = server.requests();
        ASSERT_EQ(requests.size(), sent);
        const engine::testing::RecordedRequest& request = requests.back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/api/user/installRef");
        // The unusable text is not sent on, but the request still goes out, with an empty body,
        // and its success marks the install as reported.
        EXPECT_EQ(request.body, "");
        EXPECT_EQ(request.header("Content-Length"), "");
        EXPECT_TRUE(reported());
    }
}

TEST_F(InstallReferrerTest, TheDesktopJavaSideReportsOnceAcrossRuns) {
    server.setReply("/api/user/installRef", LoopbackReply::make(200, "{}"));
    JavaSide::setConfig({{"installReferrer", {{"install_referrer", "utm_source=desktop"}}}});
    auto startRun = [] {
        JniHelper::callStaticVoidMethod("com/vexlo/desktop/Desktop", "scheduleStartOfRun");
        JavaSide::runFrame();
        json methods = json::array();
        // The start of a run may record other calls too, so just the two about the referrer are
        // kept, in their order.
        for (const json& call : JavaSide::takeCalls()) {
            if (call["method"].get<std::string>().find("InstallReferrer") != std::string::npos) {
                methods.push_back(call["method"]);
            }
        }
        return methods;
    };
    EXPECT_EQ(startRun(), json::array({"isInstallReferrerReported", "reportInstallReferrer"}));
    // The mark is stored when the successful answer is handled. Without this wait the second run
    // could still find the referrer unreported and send it again.
    settle(1);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(startRun(), json::array({"isInstallReferrerReported"})) << "the second run reports nothing";
}

TEST_F(JavaCallbacksTest, TheUpdateLinkIsTakenAlsoWithoutASceneToShowItOn) {
    ASSERT_EQ(engine::Director::shared()->getRunningScene(), nullptr);
    // True says that the link was recognised. With no running scene the prompt itself is replaced
    // by a log line.
    EXPECT_TRUE(RemoteNotificationHandler().handleIntent("https://game.example/openMarket"));
    EXPECT_TRUE(log.contains("no scene for the update prompt"));
}
