/*
 * Checks that answers scripted on the Java side reach native code one step per frame. The test
 * binds its own native methods to the Java callback classes, and these append a word to a global
 * list. It then makes a request through the bridge, runs frames one at a time and compares what
 * arrived in each. The library's own natives must be bound again afterwards, because the binding
 * is shared by the whole process.
 */
#include "tests/support/JavaSide.h"

#include "bridge/JavaCallbacks.h"
#include "bridge/Maple.h"
#include "engine/jni/JniHelper.h"
#include "engine/jni/JvmHost.h"

#include <gtest/gtest.h>

#include <jni.h>

#include <string>
#include <vector>

namespace {

// Global because native methods are plain functions with no place for test state; emptied before
// each frame.
std::vector<std::string> g_delivered;

// A native method is not told which Java method it stands for, so a separate function is made for
// each name.
template <const char* Name>
void JNICALL record(JNIEnv*, jclass) {
    g_delivered.emplace_back(Name);
}
// Named arrays at namespace scope, because a string literal cannot be a template argument.
constexpr char kStarted[] = "started", kShowing[] = "showing", kCompleted[] = "completed", kClosed[] = "closed",
               kFailed[] = "failed", kInterShowing[] = "interstitialShowing", kInterClosed[] = "interstitialClosed";

void JNICALL recordFacebook(JNIEnv* env, jclass, jstring uid, jstring token, jstring, jstring) {
    g_delivered.push_back("facebook:" + engine::JniHelper::toStdString(env, uid) + ":" +
                          engine::JniHelper::toStdString(env, token));
}

// Gives one string per frame. Two deliveries in the same frame are joined by a comma, so they
// would fail a comparison that expects single steps; an idle frame gives "".
std::vector<std::string> runFrames(int frames) {
    std::vector<std::string> perFrame;
    for (int i = 0; i < frames; ++i) {
        g_delivered.clear();
        testing_jni::JavaSide::runFrame();
        std::string joined;
        for (const std::string& d : g_delivered) joined += (joined.empty() ? "" : ",") + d;
        perFrame.push_back(joined);
    }
    return perFrame;
}

} // namespace

// The Java side's scripted answers, delivered through natives that this test registers in place of the
// library's ones; the library's are bound again when it ends.
TEST(JavaScriptsTest, ScriptedOutcomesArriveOneStepPerFrame) {
    // A destructor does the rebinding so that it also happens when an ASSERT below leaves the test
    // early.
    struct RebindLibraryNatives {
        ~RebindLibraryNatives() {
            for (const std::string& cls : javaCallbackClasses()) engine::JvmHost::registerExportedNatives(cls);
        }
    } rebind;
    ASSERT_TRUE(engine::JvmHost::registerNatives(
        "com/vexlo/ad/AdProvider",
        {{"onRewardAdStarted", "()V", reinterpret_cast<void*>(&record<kStarted>)},
         {"onRewardAdShowing", "()V", reinterpret_cast<void*>(&record<kShowing>)},
         {"onRewardAdCompleted", "()V", reinterpret_cast<void*>(&record<kCompleted>)},
         {"onRewardAdClosed", "()V", reinterpret_cast<void*>(&record<kClosed>)},
         {"onRewardAdFailed", "()V", reinterpret_cast<void*>(&record<kFailed>)},
         {"onInterstitialShowing", "()V", reinterpret_cast<void*>(&record<kInterShowing>)},
         {"onInterstitialClosed", "()V", reinterpret_cast<void*>(&record<kInterClosed>)}}));
    ASSERT_TRUE(engine::JvmHost::registerNatives(
        "com/vexlo/maple/Maple",
        {{"onFacebookSignInRsp", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
          reinterpret_cast<void*>(&recordFacebook)}}));
    // Numbers 11 and 13 have outcomes of their own; 12 is not listed and so gets the general
    // "rewarded" answer.
    testing_jni::JavaSide::setConfig(nlohmann::json::parse(R"({
        "adOutcomes": {"11": "closed_early", "13": "failed", "rewarded": "completed", "interstitial": "shown"},
        "signIn": {"facebook": {"uid": "u1", "token": "t1", "name": "n", "avatar": "a"}}
    })"));
    // Whatever earlier tests left queued, however long: a frame that delivers nothing ends the queue.
    for (int i = 0; i < 100 && !runFrames(1).front().empty(); ++i) {
    }

    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*request)();
        // What each frame should deliver; the closing "" checks that nothing follows the last
        // step.
        std::vector<std::string> frames;
    };
    const Case kCases[] = {
        {"rewarded completed", [] { maple::showAd(12, "Ad_add_rotate"); },
         {"started", "showing", "completed", "closed", ""}},
        {"rewarded closed early", [] { maple::showAd(11, "Ad_revive"); }, {"started", "showing", "closed", ""}},
        {"rewarded failed", [] { maple::showAd(13, "Ad_shop"); }, {"failed", ""}},
        {"interstitial", [] { maple::showAd(2, "Ad_game_finish"); }, {"interstitialShowing", "interstitialClosed", ""}},
        {"facebook sign-in", [] { maple::signIn(kSocialFacebook); }, {"facebook:u1:t1", ""}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        c.request();
        // Runs exactly as many frames as are expected, so a late step shows up as a mismatch.
        EXPECT_EQ(runFrames(static_cast<int>(c.frames.size())), c.frames);
    }
    testing_jni::JavaSide::takeCalls();
}
