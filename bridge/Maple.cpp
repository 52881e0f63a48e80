/*
 * Turns plain C++ calls into static calls on two Java classes, one for the app and one for ads.
 * Most functions only pass a class name, a Java method name and their arguments to the typed
 * helper, and keep no state. Two do more: readZipEntry() talks to JNI directly and manages its own
 * references, and getDisplayCutout() keeps the Java answer for the life of the process. Sizes that
 * come back in pixels are divided by the director's view scale. The last group makes no Java call
 * and answers with constants or at once.
 */
#include "bridge/Maple.h"

#include "engine/base/Log.h"
#include "engine/jni/JniHelper.h"
#include "engine/scene/Director.h"

#include <nlohmann/json.hpp>

#include <mutex>

using engine::JniHelper;

namespace maple {

namespace {

// JNI class names take slashes, not dots. Method names are plain strings throughout, so a rename
// on the Java side shows up only at run time.
constexpr const char* kMaple = "com/vexlo/maple/Maple";
constexpr const char* kAds = "com/vexlo/ad/MapleAds";

// The typed call layer takes int32_t and int64_t; spell the conversions out once.
int32_t i32(int v) {
    return static_cast<int32_t>(v);
}

std::string compact(const nlohmann::json& params) {
    // Replace invalid UTF-8 rather than throw: an event must never take the game down.
    return params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

std::string getNetworkStatus() { return JniHelper::callStaticStringMethod(kMaple, "getNetworkStatus"); }
std::string getPackage() { return JniHelper::callStaticStringMethod(kMaple, "getPackage"); }
std::string getModel() { return JniHelper::callStaticStringMethod(kMaple, "getModel"); }
std::string getOsVersion() { return JniHelper::callStaticStringMethod(kMaple, "getOsVersion"); }
std::string getVersion() { return JniHelper::callStaticStringMethod(kMaple, "getVersion"); }
std::string getBuild() { return JniHelper::callStaticStringMethod(kMaple, "getBuild"); }
std::string getCountry() { return JniHelper::callStaticStringMethod(kMaple, "getCountry"); }
std::string getFirebaseAnalyticsID() { return JniHelper::callStaticStringMethod(kMaple, "getFirebaseAnalyticsID"); }
std::string getTimeZone() { return JniHelper::callStaticStringMethod(kMaple, "getTimeZone"); }
std::string getChannel() { return JniHelper::callStaticStringMethod(kMaple, "getChannel"); }
std::string getAdjustId() { return JniHelper::callStaticStringMethod(kMaple, "getAdjustId"); }
std::string getGoogleAdId() { return JniHelper::callStaticStringMethod(kMaple, "getGoogleAdId"); }
std::string getThinkingDistinctId() { return JniHelper::callStaticStringMethod(kMaple, "getThinkingDistinctId"); }
// Handed on as Java returns it, without the division by the view scale that getBannerHeight()
// does.
float getScaledTouchSlop() { return JniHelper::callStaticFloatMethod(kMaple, "getScaledTouchSlop"); }
int getLongPressTimeOut() { return JniHelper::callStaticIntMethod(kMaple, "getLongPressTimeOut"); }
// A 64-bit call: an int would overflow from 2 GiB of free space on.
int64_t getFreeDiskSpaceInBytes() { return JniHelper::callStaticLongMethod(kMaple, "getFreeDiskSpaceInBytes"); }

void vibrate() { JniHelper::callStaticVoidMethod(kMaple, "vibrate"); }
void vibrateOneShot(long duration, int amplitude) {
    // `long` has 32 bits on 32-bit Android and 64 bits on 64-bit Android; the cast gives the Java
    // method the same 64-bit argument on both.
    JniHelper::callStaticVoidMethod(kMaple, "vibrateOneShot", static_cast<int64_t>(duration), i32(amplitude));
}
void performHapticFeedback() { JniHelper::callStaticVoidMethod(kMaple, "performHapticFeedback"); }
void rateApp() { JniHelper::callStaticVoidMethod(kMaple, "rateApp"); }
void rateInApp() { JniHelper::callStaticVoidMethod(kMaple, "rateInApp"); }
void openLink(const std::string& url) { JniHelper::callStaticVoidMethod(kMaple, "openLink", url); }
// Makes two Java calls. With no package name the link ends in "id=" and is still opened.
void openMarket() { openLink("market://details?id=" + getPackage()); }
void pickImage() { JniHelper::callStaticVoidMethod(kMaple, "pickImage"); }
void saveImageToGallery(const std::string& a, const std::string& b, const std::string& c) {
    JniHelper::callStaticVoidMethod(kMaple, "saveImageToGallery", a, b, c);
}
bool isAppInstalled(const std::string& package) {
    return JniHelper::callStaticBooleanMethod(kMaple, "isAppInstalled", package);
}
void openSetting() { JniHelper::callStaticVoidMethod(kMaple, "openSetting"); }
void openFbPage(const std::string& pageId, const std::string& pageName) {
    JniHelper::callStaticVoidMethod(kMaple, "openFbPage", pageId, pageName);
}
void openFbGroup(const std::string& a, const std::string& b) {
    JniHelper::callStaticVoidMethod(kMaple, "openFbGroup", a, b);
}
void openInstagram(const std::string& account) { JniHelper::callStaticVoidMethod(kMaple, "openInstagram", account); }
void requestAndroidNotificationPermission() {
    // The Java name has no "Android" in it, unlike the C++ one.
    JniHelper::callStaticVoidMethod(kMaple, "requestNotificationPermission");
}

void onFirebaseEvent(const std::string& name) { JniHelper::callStaticVoidMethod(kMaple, "onFirebaseEvent", name); }
// Calls the Java method with two strings, the overload above with one, so the Java class needs
// both forms. Unlike onAdjustEvent(), a null `params` is sent as "null" here, and an empty object
// as "{}".
void onFirebaseEvent(const std::string& name, const nlohmann::json& params) {
    JniHelper::callStaticVoidMethod(kMaple, "onFirebaseEvent", name, compact(params));
}
void setFirebaseUserProperty(const std::string& name, const std::string& value) {
    JniHelper::callStaticVoidMethod(kMaple, "setFirebaseUserProperty", name, value);
}
void onThinkingEvent(const std::string& name) { JniHelper::callStaticVoidMethod(kMaple, "onThinkingEvent", name); }
void onThinkingEvent(const std::string& name, const nlohmann::json& params) {
    JniHelper::callStaticVoidMethod(kMaple, "onThinkingEvent", name, compact(params));
}
// The C++ argument type picks the Java overload: int, double or String. A float goes to the double
// form; a `long` fits int and double equally well and does not compile without a cast.
void setThinkingUserProperty(const std::string& name, int value) {
    JniHelper::callStaticVoidMethod(kMaple, "setThinkingUserProperty", name, i32(value));
}
void setThinkingUserProperty(const std::string& name, double value) {
    JniHelper::callStaticVoidMethod(kMaple, "setThinkingUserProperty", name, value);
}
void setThinkingUserProperty(const std::string& name, const std::string& value) {
    JniHelper::callStaticVoidMethod(kMaple, "setThinkingUserProperty", name, value);
}
void showThinkingDeviceId() { JniHelper::callStaticVoidMethod(kMaple, "showThinkingDeviceId"); }
void onAdjustEvent(const std::string& token, const nlohmann::json& params) {
    JniHelper::callStaticVoidMethod(kMaple, "onAdjustEvent", token,
                                    params.is_null() ? std::string() : compact(params));
}
void showFirebaseInstallationToken() { JniHelper::callStaticVoidMethod(kMaple, "showFirebaseInstallationToken"); }
void showFirebaseRemoteConfigs() { JniHelper::callStaticVoidMethod(kMaple, "showFirebaseRemoteConfigs"); }

// signIn() does not consult this answer; its Google branch works whatever this returns.
bool isSignInSupported(kSocialPlatform platform) { return platform == kSocialFacebook; }
void signIn(kSocialPlatform platform) {
    if (platform == kSocialFacebook) JniHelper::callStaticVoidMethod(kMaple, "signInFacebook");
    else if (platform == kSocialGoogle) JniHelper::callStaticVoidMethod(kMaple, "signInGoogle");
}
void signOut(kSocialPlatform platform) {
    if (platform == kSocialFacebook) JniHelper::callStaticVoidMethod(kMaple, "signOutFacebook");
    else if (platform == kSocialGoogle) JniHelper::callStaticVoidMethod(kMaple, "signOutGoogle");
}
void share(kSocialPlatform platform, const std::string& a, const std::string& b, const std::string& c,
           const std::string& d) {
    // The platform travels as its bare number (1, 50 or 51) and is not filtered as in signIn(), so
    // the Java side has to know the same values.
    JniHelper::callStaticVoidMethod(kMaple, "share", i32(platform), a, b, c, d);
}
// Id 1 belongs to PushManager's daily notification; other callers need a different number.
void scheduleNotification(int id, int delay, const std::string& title, const std::string& body, bool flag) {
    JniHelper::callStaticVoidMethod(kMaple, "scheduleNotification", i32(id), i32(delay), title, body, flag);
}
void cancelNotification(int id) { JniHelper::callStaticVoidMethod(kMaple, "cancelNotification", i32(id)); }
bool isNotificationRejected() { return false; }

// A value configured as 0 cannot be told from an unset one.
int getIntConfig(const std::string& key) { return JniHelper::callStaticIntMethod(kMaple, "getIntConfig", key); }
std::string getStringConfig(const std::string& key) {
    return JniHelper::callStaticStringMethod(kMaple, "getStringConfig", key);
}

// Every failure ends in empty data, and so does an entry of zero bytes; a caller cannot tell them
// apart. Local references are deleted by hand on each path, because they would otherwise pile up
// until control returns to Java.
engine::Data readZipEntry(const std::string& zipPath, const std::string& entryName) {
    // A direct call rather than the typed layer: the array is read in place and released without copy-back.
    engine::Data data;
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return data;
    jclass cls = JniHelper::findClass(env, kMaple);
    if (!cls) return data;
    jmethodID id = env->GetStaticMethodID(cls, "readZipEntry", "(Ljava/lang/String;Ljava/lang/String;)[B");
    // A failed lookup leaves an exception pending, and most JNI calls are illegal until it is
    // cleared. The clearing stands first in the condition so that it runs even when `id` is null.
    if (JniHelper::clearException(env, "readZipEntry") || !id) {
        engine::logAt(engine::LogLevel::Error, "maple: %s.readZipEntry not found", kMaple);
        env->DeleteLocalRef(cls);
        return data;
    }
    jstring jzip = JniHelper::newString(env, zipPath);
    jstring jentry = jzip ? JniHelper::newString(env, entryName) : nullptr;
    jbyteArray bytes = nullptr;
    if (jzip && jentry) {
        bytes = static_cast<jbyteArray>(env->CallStaticObjectMethod(cls, id, jzip, jentry));
        // After an exception the returned reference means nothing, so it must not be read or
        // deleted below.
        if (JniHelper::clearException(env, "readZipEntry")) bytes = nullptr;
    }
    if (jentry) env->DeleteLocalRef(jentry);
    if (jzip) env->DeleteLocalRef(jzip);
    if (bytes) {
        const jsize length = env->GetArrayLength(bytes);
        jbyte* elements = length > 0 ? env->GetByteArrayElements(bytes, nullptr) : nullptr;
        if (elements) {
            // Has to come before the release, after which `elements` is no longer valid.
            data.copy(elements, static_cast<size_t>(length));
            env->ReleaseByteArrayElements(bytes, elements, JNI_ABORT);
        }
        // Getting the elements can fail with an exception pending; left alone, it would surface in
        // some later, unrelated JNI call.
        JniHelper::clearException(env, "readZipEntry");
        env->DeleteLocalRef(bytes);
    }
    env->DeleteLocalRef(cls);
    return data;
}

bool copyAssetToCache(const std::string& a, const std::string& b) {
    return JniHelper::callStaticBooleanMethod(kMaple, "copyAssetToCache", a, b);
}

std::array<float, 4> getDisplayCutout() {
    static std::once_flag once;
    static std::vector<int32_t> insets;
    // The raw pixels are kept, not the converted result, so a later change of the view scale still
    // counts. A short or empty first answer is kept too and is not asked for again.
    std::call_once(once, [] { insets = JniHelper::callStaticIntArrayMethod(engine::kEngineHelperClass, "getSafeInsets"); });
    // Fewer than four values is no answer.
    if (insets.size() < 4) return {0.0f, 0.0f, 0.0f, 0.0f};
    const float sx = engine::Director::shared()->getScaleX();
    const float sy = engine::Director::shared()->getScaleY();
    // A scale of 0 gives 0 instead of a division by zero.
    auto over = [](int32_t pixels, float scale) { return scale > 0.0f ? static_cast<float>(pixels) / scale : 0.0f; };
    // Bottom and top are heights and use the y scale; left and right are widths and use the x
    // scale. A bottom inset of 96 pixels at a y scale of 1.5 becomes 64 units.
    return {over(insets[0], sy), over(insets[1], sx), over(insets[2], sx), over(insets[3], sy)};
}

bool isAdReady(int unit) { return JniHelper::callStaticBooleanMethod(kAds, "isAdReady", i32(unit)); }
bool isAdSdkInited() { return JniHelper::callStaticBooleanMethod(kAds, "isAdSdkInited"); }
void showAd(int unit, const std::string& placement) {
    JniHelper::callStaticVoidMethod(kAds, "showAd", i32(unit), placement);
}
void showBanner() { JniHelper::callStaticVoidMethod(kAds, "showBannerAd"); }
void hideBanner() { JniHelper::callStaticVoidMethod(kAds, "hideBannerAd"); }
float getBannerHeight() {
    // Asked anew on each call, unlike the insets: 150 pixels at a y scale of 1.5 give 100 units.
    const int32_t pixels = JniHelper::callStaticIntMethod(kAds, "getBannerHeight");
    const float sy = engine::Director::shared()->getScaleY();
    return sy > 0.0f ? static_cast<float>(pixels) / sy : 0.0f;
}
void setGameLevelForAd(int level) { JniHelper::callStaticVoidMethod(kAds, "setGameLevel", i32(level)); }
bool isSubjectToGDPR() { return JniHelper::callStaticBooleanMethod(kAds, "isSubjectToGDPR"); }
void showGdprDialog(bool flag) { JniHelper::callStaticVoidMethod(kAds, "showGdprDialog", flag); }
void enableShowGdpr() { JniHelper::callStaticVoidMethod(kAds, "enableShowGdpr"); }
void showAdDebugUI() { JniHelper::callStaticVoidMethod(kAds, "showAdDebugUI"); }
double getAdLTV() { return JniHelper::callStaticDoubleMethod(kAds, "getAdLTV"); }
int getAdTop30Count() { return JniHelper::callStaticIntMethod(kAds, "getAdTop30Count"); }

bool isAttRequired() { return false; }
bool isAdTrackingDenied() { return false; }
bool isAdTrackingGlobalDenied() { return false; }
bool shouldRequestAdTrackingAuthorization() { return false; }
void requestAdTrackingAuthorization(const std::function<void()>& done) {
    // Runs before this function returns, so the caller must have its state ready before it calls.
    // The test matters because calling an empty std::function throws.
    if (done) done();
}
void requestAttAuthorization(const std::function<void()>& done) {
    if (done) done();
}
void requestNotificationAuthorization(const std::function<void()>& done) {
    if (done) done();
}
// The functions from here on have empty bodies, and the caller gets no sign that nothing was done.
void openAppTrackingSettings() {}
void openGlobalAdTracking() {}
void requestAdTrackingLater() {}
void initializeAd() {}
void setDarkMode(bool) {}
void grantGdprConsent() {}
void revokeGdprConsent() {}

} // namespace maple
