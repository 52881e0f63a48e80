// The natives that the app's Java side calls. Each runs on the engine's main thread (the Java side's
// contract); a void one reached from another thread posts its work there. No exception leaves a native:
// one thrown into the JVM ends the process. Tokens (session, push, sign-in) are never logged.
#include "bridge/JavaCallbacks.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/event/EventDispatcher.h"
#include "engine/jni/JniHelper.h"
#include "engine/scene/Director.h"

#include "framework/i18n/Localization.h"
#include "framework/util/DateUtils.h"
#include "framework/util/LegalLinks.h"
#include "framework/util/UserInfoTracker.h"
#include "services/net/NetworkUtils.h"

#include "analytics/MTStats.h"
#include "bridge/AdManager.h"
#include "bridge/DeeplinkHelper.h"
#include "bridge/ImageEvents.h"
#include "bridge/Maple.h"
#include "bridge/RoutingKeys.h"
#include "shell/Settings.h"
#include "social/AccountStore.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <string>
#include <utility>

using engine::JniHelper;

namespace {

// The barrier that the natives with real work run behind: whatever work throws is logged under
// name and dropped. It takes work by non-const reference so that a mutable lambda can be called.
template <typename Work> void guard(const char* name, Work& work) noexcept {
    try {
        work();
    } catch (const std::exception& e) {
        engine::logAt(engine::LogLevel::Error, "Java callback %s failed: %s", name, e.what());
    } catch (...) {
        engine::logAt(engine::LogLevel::Error, "Java callback %s failed", name);
    }
}

// Runs work on the calling thread, since Java waits for the value, and returns fallback when work
// throws: result is overwritten only after work has returned. Result is deduced from both the
// fallback and the variable it fills, so callers spell out the JNI type, as in jstring{nullptr}; a
// bare nullptr would deduce the wrong type. Staying on this thread also keeps a captured env
// usable, because a JNIEnv belongs to one thread.
template <typename Result, typename Work> Result answer(const char* name, Result fallback, Work&& work) noexcept {
    Result result = fallback;
    auto run = [&] { result = work(); };
    guard(name, run);
    return result;
}

// `work` must hold copies only: off the main thread it runs at the next frame.
template <typename Work> void onMainThread(const char* name, Work work) {
    // On the main thread the work is finished before the native returns. An exception here goes up
    // to the guard in callback, so none is needed around this call.
    if (engine::mainthread::isMainThread()) {
        work();
        return;
    }
    engine::logAt(engine::LogLevel::Warning, "Java callback %s called off the main thread: it runs at the next frame",
                  name);
    // By the next frame the caller's guard has long returned, so the posted work carries its own.
    // The lambda is mutable because work may be, as in onImagePicked. Only the pointer of name is
    // kept, so name has to be a string literal or something that lives as long.
    engine::mainthread::post([name, work = std::move(work)]() mutable { guard(name, work); });
}

// A void native: its arguments are converted on the calling thread, its work done on the main thread.
template <typename Work> void callback(const char* name, Work&& convertAndPost) noexcept {
    // The guard covers the conversion of the arguments too, for example a failed allocation while
    // a string is copied.
    guard(name, convertAndPost);
}

// Copies a Java string into C++. A jstring argument is a local reference, good only on its own
// thread and until the native returns, so posted work has to capture this copy and not the
// jstring.
std::string text(JNIEnv* env, jstring value) {
    return JniHelper::toStdString(env, value);
}

jboolean toJava(bool value) {
    return value ? JNI_TRUE : JNI_FALSE;
}

// Answers true at most once per key, and only while the stored login days do not exceed days. With
// days = 3, a login count of 3 passes and 4 is refused. A refusal for the days leaves the flag
// alone; a true answer sets it, so asking uses up the key's one report.
bool shouldReportAdRevenueWithinNDays(const std::string& key, int days) {
    if (days < Settings::getInt(Settings::kLoginDays, 0))
        return false;
    const std::string flag = kAdRevenueFlagPrefix + key;
    if (Settings::getBool(flag, false))
        return false;
    Settings::set(flag, true);
    return true;
}

void reportInstallReferrer(const std::string& referrerJson) {
    // The false turns exceptions off: bad JSON gives a discarded value, which is_object() refuses
    // just as it refuses an array or a number. The type test therefore covers both cases.
    nlohmann::json referrer = nlohmann::json::parse(referrerJson, nullptr, false);
    if (!referrer.is_object()) {
        // The server still counts the install from a report without a body.
        engine::logAt(engine::LogLevel::Warning, "install referrer dropped: not a JSON object (%zu bytes)",
                      referrerJson.size());
        referrer = nullptr;
    }
    tessera::NetworkUtils::POST("user/installRef", referrer, [](bool ok, const std::string&) {
        if (ok) {
            // Stored only once the server has accepted the report. After a failure the flag stays
            // unset, and isInstallReferrerReported goes on answering false.
            Settings::set(kInstallReferrerReportedKey, true);
        } else {
            engine::log("install referrer: the server did not take it; the Java side may report it again");
        }
    });
}

// The event name is all that tells a listener which type data points at, so the name and the
// pointer type must be changed together.
void dispatchCustom(const char* event, void* data) {
    engine::Director::shared()->getEventDispatcher()->dispatchCustomEvent(event, data);
}

} // namespace

// JNI class names, with slashes. The same package and class names are spelled out in the exported
// function names below, which is how the JVM finds a native by default, so a renamed Java class
// needs both places changed.
const std::vector<std::string>& javaCallbackClasses() {
    static const std::vector<std::string> classes = {"com/vexlo/maple/Maple", "com/vexlo/ad/AdProvider",
                                                     "com/vexlo/ad/OpenAd", "com/vexlo/ad/MapleAds"};
    return classes;
}

// ---- com/vexlo/maple/Maple ----------------------------------------------------------------------------------

extern "C" JNIEXPORT jboolean JNICALL Java_com_vexlo_maple_Maple_isMusicOn(JNIEnv*, jclass) {
    // If the setting cannot be read, music counts as on.
    return answer("isMusicOn", jboolean{JNI_TRUE}, [] { return toJava(Settings::isMusicOn(true)); });
}

// Java receives null when the token cannot be fetched or turned into a Java string because
// something threw.
extern "C" JNIEXPORT jstring JNICALL Java_com_vexlo_maple_Maple_getUserToken(JNIEnv* env, jclass) {
    return answer("getUserToken", jstring{nullptr},
                  [env] { return JniHelper::newString(env, AccountStore::shared()->getToken()); });
}

extern "C" JNIEXPORT jint JNICALL Java_com_vexlo_maple_Maple_getUserId(JNIEnv*, jclass) {
    // The braces in jint{...} refuse a narrowing conversion, so a wider account id type would stop
    // the build instead of being cut off silently.
    return answer("getUserId", jint{0}, [] { return jint{AccountStore::shared()->getAccountId()}; });
}

extern "C" JNIEXPORT void JNICALL Java_com_vexlo_maple_Maple_trackFirebaseToken(JNIEnv* env, jclass, jstring token) {
    callback("trackFirebaseToken", [&] {
        // The capture copies the token before onMainThread decides where to run, so the work holds
        // a std::string and nothing from JNI.
        onMainThread("trackFirebaseToken",
                     [pushToken = text(env, token)] { tessera::UserInfoTracker::onReceivedFirebaseToken(pushToken); });
    });
}

extern "C" JNIEXPORT void JNICALL Java_com_vexlo_maple_Maple_trackFirebaseAnalyticsId(JNIEnv*, jclass) {
    callback("trackFirebaseAnalyticsId", [] {
        onMainThread("trackFirebaseAnalyticsId", [] { tessera::UserInfoTracker::OnFirebaseAnalyticsIdFetched(); });
    });
}

extern "C" JNIEXPORT jstring JNICALL Java_com_vexlo_maple_Maple_getAdjustEventToken(JNIEnv* env, jclass,
                                                                                    jstring eventName) {
    return answer("getAdjustEventToken", jstring{nullptr}, [env, eventName]() -> jstring {
        // The temporary string lives to the end of this statement, long enough for getAdjustKey to
        // read it. A name without a token comes back as null and goes to Java as null.
        const char* token = getAdjustKey(text(env, eventName).c_str());
        return token != nullptr ? JniHelper::newString(env, token) : nullptr;
    });
}

extern "C" JNIEXPORT void JNICALL Java_com_vexlo_maple_Maple_openUrl(JNIEnv* env, jclass, jstring url) {
    // The result of open is dropped, so Java does not learn whether a handler took the link. One
    // that arrives before the game is ready is cached by IntentDispatcher.
    callback("openUrl", [&] { onMainThread("openUrl", [link = text(env, url)] { DeeplinkHelper::open(link); }); });
}

extern "C" JNIEXPORT void JNICALL Java_com_vexlo_maple_Maple_onFacebookSignInRsp(JNIEnv* env, jclass, jstring uid,
                                                                                 jstring accessToken, jstring name,
                                                                                 jstring avatar) {
    callback("onFacebookSignInRsp", [&] {
        // All four strings are copied here, in the order onFacebookRsp takes them.
        onMainThread("onFacebookSignInRsp",
                     [u = text(env, uid), t = text(env, accessToken), n = text(env, name), a = text(env, avatar)] {
                         AccountStore::shared()->onFacebookRsp(u, t, n, a);
                     });
    });
}

extern "C" JNIEXPORT void JNICALL Java_com_vexlo_maple_Maple_onGoogleSignInRsp(JNIEnv* env, jclass, jstring first,
                                                                               jstring idToken, jstring third,
                                                                               jstring fourth) {
    callback("onGoogleSignInRsp", [&] {
        // The four values are passed on by position alone, so their order has to agree with both
        // the Java declaration and onGoogleRsp.
        onMainThread("onGoogleSignInRsp",
                     [f = text(env, first), t = text(env, idToken), th = text(env, third), fo = text(env, fourth)] {
                         AccountStore::shared()->onGoogleRsp(f, t, th, fo);
                     });
    });
}

extern "C" JNIEXPORT void JNICALL Java_com_vexlo_maple_Maple_onImagePicked(JNIEnv* env, jclass, jstring path,
                                                                           jint code) {
    callback("onImagePicked", [&] {
        // Listeners get the address of the lambda's own copy, which dies with the lambda. Without
        // mutable that copy would be const, and its address would not convert to the void* that
        // dispatchCustom takes.
        onMainThread("onImagePicked", [picked = ImagePickerEvent{text(env, path), code}]() mutable {
            dispatchCustom(kImagePickerEvent, &picked);
        });
    });
}

extern "C" JNIEXPORT void JNICALL Java_com_vexlo_maple_Maple_onImageSaved(JNIEnv*, jclass, jint code) {
    callback("onImageSaved", [&] {
        // The code is held as an int because listeners read the event data through an int*; as
        // above, the address is good only during the dispatch.
        onMainThread("onImageSaved", [saved = int{code}]() mutable { dispatchCustom(kImageSaveEvent, &saved); });
    });
}

extern "C" JNIEXPORT void JNICALL Java_com_vexlo_maple_Maple_initThinkingUserProperties(JNIEnv*, jclass) {
    callback("initThinkingUserProperties", [] {
        // Java sends no values here: language and time zone are read when the work runs, which is
        // the next frame if the call came from another thread.
        onMainThread("initThinkingUserProperties", [] {
            maple::setThinkingUserProperty("user_language", tessera::getTALanguageCode());
            maple::setThinkingUserProperty("user_timezone", tessera::getTimeZoneOffset());
        });
    });
}

extern "C" JNIEXPORT void JNICALL Java_com_vexlo_maple_Maple_reportMTEvent(JNIEnv* env, jclass, jstring name) {
    callback("reportMTEvent",
             [&] { onMainThread("reportMTEvent", [event = text(env, name)] { tessera::MTStats::onEvent(event); }); });
}

extern "C" JNIEXPORT void JNICALL Java_com_vexlo_maple_Maple_reportMTEventWithParams(JNIEnv* env, jclass, jstring name,
                                                                                     jstring params) {
    callback("reportMTEventWithParams", [&] {
        // The parameters travel on as the text Java sent; they are not parsed or checked here.
        onMainThread("reportMTEventWithParams", [event = text(env, name), paramsJson = text(env, params)] {
            tessera::MTStats::onEvent(event, paramsJson);
        });
    });
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_vexlo_maple_Maple_shouldReportFacebook(JNIEnv*, jclass) {
    // A constant answer: nothing here can throw, so it needs no guard.
    return JNI_FALSE;
}

extern "C" JNIEXPORT jstring JNICALL Java_com_vexlo_maple_Maple_getPrivacyUrl(JNIEnv* env, jclass) {
    return answer("getPrivacyUrl", jstring{nullptr}, [env] { return JniHelper::newString(env, tessera::kPrivacyUrl); });
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_vexlo_maple_Maple_shouldReportAdRevenueWithinNDays(JNIEnv* env, jclass,
                                                                                                  jstring key,
                                                                                                  jint days) {
    // Not a plain query: a true answer marks the key as reported, so Java should ask only when it
    // is about to report. An exception reads as false, and no revenue is reported.
    return answer("shouldReportAdRevenueWithinNDays", jboolean{JNI_FALSE},
                  [env, key, days] { return toJava(shouldReportAdRevenueWithinNDays(text(env, key), days)); });
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_vexlo_maple_Maple_isInstallReferrerReported(JNIEnv*, jclass) {
    // False also while a report is still on its way, since the flag waits for the server's answer.
    return answer("isInstallReferrerReported", jboolean{JNI_FALSE},
                  [] { return toJava(Settings::getBool(kInstallReferrerReportedKey, false)); });
}

extern "C" JNIEXPORT void JNICALL Java_com_vexlo_maple_Maple_reportInstallReferrer(JNIEnv* env, jclass,
                                                                                   jstring referrerJson) {
    callback("reportInstallReferrer", [&] {
        // The inner call reaches the helper above, not this native, whose full name carries the
        // Java package and class.
        onMainThread("reportInstallReferrer",
                     [referrer = text(env, referrerJson)] { reportInstallReferrer(referrer); });
    });
}

// ---- com/vexlo/ad/AdProvider --------------------------------------------------------------------------------

extern "C" JNIEXPORT jboolean JNICALL Java_com_vexlo_ad_AdProvider_isRewardAd(JNIEnv*, jclass, jint unit) {
    // The rewarded units are the ones above 7.
    return toJava(unit > 7);
}

// Defines one native without arguments per name. TESSERA_AD_CALLBACK(onRewardAdClosed) yields
// Java_com_vexlo_ad_AdProvider_onRewardAdClosed, which calls
// AdManager::shared()->onRewardAdClosed() on the main thread and logs under that same name. The
// Java method and the AdManager method must therefore be spelled alike.
#define TESSERA_AD_CALLBACK(Method)                                                                                    \
    extern "C" JNIEXPORT void JNICALL Java_com_vexlo_ad_AdProvider_##Method(JNIEnv*, jclass) {                         \
        callback(#Method, [] { onMainThread(#Method, [] { AdManager::shared()->Method(); }); });                       \
    }
TESSERA_AD_CALLBACK(onRewardAdStarted)
TESSERA_AD_CALLBACK(onRewardAdShowing)
TESSERA_AD_CALLBACK(onRewardAdCompleted)
TESSERA_AD_CALLBACK(onRewardAdClosed)
TESSERA_AD_CALLBACK(onRewardAdFailed)
TESSERA_AD_CALLBACK(onInterstitialShowing)
TESSERA_AD_CALLBACK(onInterstitialClosed)
#undef TESSERA_AD_CALLBACK

// ---- com/vexlo/ad/OpenAd: nothing beyond making sure the ad manager exists -----------------------------------

extern "C" JNIEXPORT void JNICALL Java_com_vexlo_ad_OpenAd_onOpenAdShowing(JNIEnv*, jclass) {
    callback("onOpenAdShowing", [] { onMainThread("onOpenAdShowing", [] { AdManager::shared(); }); });
}

extern "C" JNIEXPORT void JNICALL Java_com_vexlo_ad_OpenAd_onOpenAdClosed(JNIEnv*, jclass) {
    callback("onOpenAdClosed", [] { onMainThread("onOpenAdClosed", [] { AdManager::shared(); }); });
}

// ---- com/vexlo/ad/MapleAds ----------------------------------------------------------------------------------

extern "C" JNIEXPORT jboolean JNICALL Java_com_vexlo_ad_MapleAds_isAdEnabled(JNIEnv*, jclass) {
    // A failure answers false, so ads count as off.
    return answer("isAdEnabled", jboolean{JNI_FALSE}, [] { return toJava(AdManager::shared()->isEnabled()); });
}

// Returns a code, not a yes or no: 4 is a refusal although it is not zero, so the caller must not
// test it as a boolean.
extern "C" JNIEXPORT jint JNICALL Java_com_vexlo_ad_MapleAds_canShowOpenAd(JNIEnv*, jclass) {
    // 4 (no running scene) is the fallback: nothing is shown when the question cannot be answered.
    return answer("canShowOpenAd", jint{4}, [] { return jint{AdManager::shared()->canShowOpenAd()}; });
}

extern "C" JNIEXPORT jint JNICALL Java_com_vexlo_ad_MapleAds_getInstalledDays(JNIEnv*, jclass) {
    // A failure reads as 1 day, not 0.
    return answer("getInstalledDays", jint{1}, [] { return jint{AdManager::shared()->getInstalledDays()}; });
}
