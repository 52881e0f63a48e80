#include "engine/jni/JniHelper.h"
#include "engine/jni/StartHook.h"

#include <atomic>

namespace engine {

namespace {

std::atomic<bool> g_hookRan{false};

bool runStartHookOnce(JNIEnv* env) {
    if (g_hookRan.exchange(true)) {
        return false;
    }
    androidAppInit(env);
    return true;
}

} // namespace

bool runLoadEntryWithoutVm() {
    return runStartHookOnce(nullptr);
}

} // namespace engine

// The VM calls this when it loads the library (on a device); the desktop host calls it itself once the
// natives are registered. Either way the start hook runs once per process.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    if (engine::JniHelper::getJavaVM() == nullptr) {
        engine::JniHelper::setJavaVM(vm);
    }
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        env = nullptr;
    }
    engine::runStartHookOnce(env);
    return JNI_VERSION_1_6;
}
