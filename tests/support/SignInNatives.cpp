/*
 * Takes sign-in replies that Java code delivers through JNI and hands them to the shared
 * AccountStore. Registration binds two Java method names to the functions here, which first turn
 * the four Java strings into C++ ones.
 */
#include "tests/support/SignInNatives.h"

#include "engine/jni/JniHelper.h"
#include "engine/jni/JvmHost.h"

#include "social/AccountStore.h"

#include <jni.h>

namespace {

// Four strings in, nothing out. Both handlers are registered with this JNI descriptor, so it has
// to change together with their parameters after the jclass.
constexpr const char* kFourStrings = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// The second parameter is a jclass, not a jobject, so this serves a static Java method.
void JNICALL onFacebookSignInRsp(JNIEnv* env, jclass, jstring uid, jstring accessToken, jstring name, jstring avatar) {
    using engine::JniHelper;
    AccountStore::shared()->onFacebookRsp(JniHelper::toStdString(env, uid), JniHelper::toStdString(env, accessToken),
                                          JniHelper::toStdString(env, name), JniHelper::toStdString(env, avatar));
}

void JNICALL onGoogleSignInRsp(JNIEnv* env, jclass, jstring uid, jstring idToken, jstring name, jstring avatar) {
    using engine::JniHelper;
    AccountStore::shared()->onGoogleRsp(JniHelper::toStdString(env, uid), JniHelper::toStdString(env, idToken),
                                        JniHelper::toStdString(env, name), JniHelper::toStdString(env, avatar));
}

} // namespace

namespace testsupport {

bool registerSignInNatives() {
    return engine::JvmHost::registerNatives(
        "com/vexlo/maple/Maple", {{"onFacebookSignInRsp", kFourStrings, reinterpret_cast<void*>(&onFacebookSignInRsp)},
                                  {"onGoogleSignInRsp", kFourStrings, reinterpret_cast<void*>(&onGoogleSignInRsp)}});
}

} // namespace testsupport
