#include "engine/jni/JvmHost.h"

#include "engine/base/Log.h"
#include "engine/jni/JniHelper.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace engine {

namespace {

std::mutex g_startMutex;
bool g_started = false;

std::string mangle(const std::string& text) {
    std::string out;
    // Our class and method names are ASCII; other bytes are escaped one by one.
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            out += static_cast<char>(c);
        } else if (c == '/' || c == '.') {
            out += '_';
        } else if (c == '_') {
            out += "_1";
        } else if (c == ';') {
            out += "_2";
        } else if (c == '[') {
            out += "_3";
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "_0%04x", c);
            out += buf;
        }
    }
    return out;
}

bool createVm(const JvmConfig& config, bool detach) {
    std::lock_guard lock(g_startMutex);
    if (g_started) {
        logAt(LogLevel::Error, "JvmHost: a JVM already runs in this process; a process can start one only once");
        return false;
    }
    std::string classPath = "-Djava.class.path=";
    for (size_t i = 0; i < config.classPath.size(); ++i) {
        if (i) classPath += ':';
        classPath += config.classPath[i];
    }
    std::vector<std::string> texts = {classPath};
    texts.insert(texts.end(), config.options.begin(), config.options.end());
    std::vector<JavaVMOption> options(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        options[i].optionString = texts[i].data();
        options[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_10;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    void* env = nullptr;
    const jint status = JNI_CreateJavaVM(&vm, &env, &args);
    // Even a failed attempt counts: the VM cannot be created twice in one process.
    g_started = true;
    if (status != JNI_OK || !vm) {
        logAt(LogLevel::Error, "JvmHost: JNI_CreateJavaVM failed (%d)", static_cast<int>(status));
        return false;
    }
    JniHelper::setJavaVM(vm);
    // Registering loads and initialises the Java side's classes: most of a start after the VM itself.
    for (const std::string& cls : config.nativeClasses) {
        if (JvmHost::registerExportedNatives(cls) < 0) {
            logAt(LogLevel::Warning, "JvmHost: no natives for %s", cls.c_str());
        }
    }
    if (detach && vm->DetachCurrentThread() != JNI_OK) {
        logAt(LogLevel::Warning, "JvmHost: the thread that made the VM could not leave it");
    }
    return true;
}

} // namespace

std::string JvmHost::jniSymbolName(const std::string& classPath, const std::string& method) {
    return "Java_" + mangle(classPath) + "_" + mangle(method);
}

bool JvmHost::start(const JvmConfig& config) {
    return createVm(config, false) && finishStart();
}

bool JvmHost::create(const JvmConfig& config) {
    return createVm(config, true);
}

bool JvmHost::finishStart() {
    JavaVM* vm = JniHelper::getJavaVM();
    if (vm == nullptr) {
        logAt(LogLevel::Error, "JvmHost: no VM to finish starting; create one first");
        return false;
    }
    // Attaches this thread when another made the VM.
    (void)JniHelper::getEnv();
    // As a device's VM does on loading the library; a direct call, so it is this copy's entry that runs.
    JNI_OnLoad(vm, nullptr);
    return true;
}

bool JvmHost::isRunning() {
    return JniHelper::getJavaVM() != nullptr;
}

bool JvmHost::registerNatives(const std::string& classPath, const std::vector<NativeMethod>& methods) {
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return false;
    jclass cls = JniHelper::findClass(env, classPath.c_str());
    if (!cls) return false;
    std::vector<JNINativeMethod> table;
    table.reserve(methods.size());
    for (const NativeMethod& m : methods) {
        table.push_back({const_cast<char*>(m.name.c_str()), const_cast<char*>(m.signature.c_str()), m.function});
    }
    const jint status = env->RegisterNatives(cls, table.data(), static_cast<jint>(table.size()));
    const bool failed = JniHelper::clearException(env, "registering natives") || status != JNI_OK;
    env->DeleteLocalRef(cls);
    if (failed) logAt(LogLevel::Error, "JvmHost: RegisterNatives failed for %s", classPath.c_str());
    return !failed;
}

int JvmHost::registerExportedNatives(const std::string& classPath) {
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return -1;
    jclass helper = JniHelper::findClass(env, kEngineHelperClass);
    if (!helper) return -1;
    jmethodID list = env->GetStaticMethodID(helper, "nativeMethods", "(Ljava/lang/String;)[Ljava/lang/String;");
    if (JniHelper::clearException(env, "nativeMethods") || !list) {
        env->DeleteLocalRef(helper);
        return -1;
    }
    jstring name = JniHelper::newString(env, classPath);
    auto entries = name ? static_cast<jobjectArray>(env->CallStaticObjectMethod(helper, list, name)) : nullptr;
    if (JniHelper::clearException(env, classPath.c_str())) entries = nullptr;
    if (name) env->DeleteLocalRef(name);
    env->DeleteLocalRef(helper);
    if (!entries) return -1;

    std::vector<NativeMethod> found;
    const jsize count = env->GetArrayLength(entries);
    for (jsize i = 0; i < count; ++i) {
        auto entry = static_cast<jstring>(env->GetObjectArrayElement(entries, i));
        const std::string text = JniHelper::toStdString(env, entry);
        if (entry) env->DeleteLocalRef(entry);
        const size_t space = text.find(' ');
        if (space == std::string::npos) continue;
        NativeMethod method{text.substr(0, space), text.substr(space + 1), nullptr};
        method.function = dlsym(RTLD_DEFAULT, jniSymbolName(classPath, method.name).c_str());
        if (method.function) found.push_back(std::move(method));
    }
    env->DeleteLocalRef(entries);
    if (!found.empty() && !registerNatives(classPath, found)) return -1;
    return static_cast<int>(found.size());
}

int JvmHost::runPending() {
    return JniHelper::callStaticIntMethod(kEngineHelperClass, "runPending");
}

} // namespace engine
