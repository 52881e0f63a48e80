/*
 * Binds the native methods of three Java ad classes to small static functions, most of which pass
 * the call to the shared AdManager. Java events enter through one template and questions through
 * wrappers that convert the answer to a JNI type. Registration has to succeed before Java makes
 * any of these calls.
 */
#include "tests/support/AdNatives.h"

#include "engine/jni/JvmHost.h"

#include "bridge/AdManager.h"

#include <jni.h>

namespace testsupport {

namespace {

// The member function is a template argument, so each instantiation is a plain stateless function
// with the signature JNI expects of a static native.
template <void (AdManager::*Answer)()> void JNICALL forward(JNIEnv*, jclass) {
    (AdManager::shared()->*Answer)();
}

// Decided here without the manager: unit 7 gives false, unit 8 gives true.
jboolean JNICALL isRewardAd(JNIEnv*, jclass, jint unit) {
    return unit > 7 ? JNI_TRUE : JNI_FALSE;
}

// Only fetches the shared manager; the open ad's showing and closed events carry nothing further.
void JNICALL touchManager(JNIEnv*, jclass) {
    AdManager::shared();
}

jboolean JNICALL isAdEnabled(JNIEnv*, jclass) {
    return AdManager::shared()->isEnabled() ? JNI_TRUE : JNI_FALSE;
}

jint JNICALL canShowOpenAd(JNIEnv*, jclass) {
    return AdManager::shared()->canShowOpenAd();
}

jint JNICALL getInstalledDays(JNIEnv*, jclass) {
    return AdManager::shared()->getInstalledDays();
}

void* fn(auto* function) {
    return reinterpret_cast<void*>(function);
}

} // namespace

// All three registrations run before the results are combined, so one failure does not keep the
// others from being tried. Each signature must match its function: "(I)Z" takes a jint and returns
// a jboolean.
bool registerAdNatives() {
    const bool provider = engine::JvmHost::registerNatives(
        "com/vexlo/ad/AdProvider", {{"isRewardAd", "(I)Z", fn(&isRewardAd)},
                                    {"onRewardAdStarted", "()V", fn(&forward<&AdManager::onRewardAdStarted>)},
                                    {"onRewardAdShowing", "()V", fn(&forward<&AdManager::onRewardAdShowing>)},
                                    {"onRewardAdCompleted", "()V", fn(&forward<&AdManager::onRewardAdCompleted>)},
                                    {"onRewardAdClosed", "()V", fn(&forward<&AdManager::onRewardAdClosed>)},
                                    {"onRewardAdFailed", "()V", fn(&forward<&AdManager::onRewardAdFailed>)},
                                    {"onInterstitialShowing", "()V", fn(&forward<&AdManager::onInterstitialShowing>)},
                                    {"onInterstitialClosed", "()V", fn(&forward<&AdManager::onInterstitialClosed>)}});
    const bool openAd =
        engine::JvmHost::registerNatives("com/vexlo/ad/OpenAd", {{"onOpenAdShowing", "()V", fn(&touchManager)},
                                                                 {"onOpenAdClosed", "()V", fn(&touchManager)}});
    const bool ads =
        engine::JvmHost::registerNatives("com/vexlo/ad/MapleAds", {{"isAdEnabled", "()Z", fn(&isAdEnabled)},
                                                                   {"canShowOpenAd", "()I", fn(&canShowOpenAd)},
                                                                   {"getInstalledDays", "()I", fn(&getInstalledDays)}});
    return provider && openAd && ads;
}

} // namespace testsupport
