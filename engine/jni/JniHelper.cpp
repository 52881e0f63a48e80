/*
 * Keeps the process's Java VM and does the JNI work behind the header's typed static calls.
 * callStatic gets the thread's env, opens a LocalFrame, finds class and method with prepare,
 * converts the arguments with toJValue and ends in the invoke specialisation for its return type.
 * The shared state is the VM pointer, which setJavaVM must set before calls can work, and a
 * per-thread record of attachments made here. Exceptions are cleared close to the JNI call that
 * raised them, because most JNI functions must not be called while one is pending.
 */
#include "engine/jni/JniHelper.h"

#include "engine/base/Log.h"
#include "engine/jni/detail/Utf16.h"

#include <atomic>

namespace engine {

namespace {

// Atomic because getEnv may read it on one thread while another sets it. Null until setJavaVM is
// called.
std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread that getEnv attached, when the thread ends.
struct ThreadAttachment {
    // Stays null on a thread that was already attached when getEnv ran, so such a thread is not
    // detached from here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

} // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    g_vm.store(vm);
}

JavaVM* JniHelper::getJavaVM() {
    return g_vm.load();
}

// Asks for an existing env first and attaches only when the VM reports the thread as detached;
// other errors, such as an unsupported version, give null.
JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    if (status != JNI_EDETACHED) {
        logAt(LogLevel::Error, "JniHelper: GetEnv failed (%d)", static_cast<int>(status));
        return nullptr;
    }
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
        logAt(LogLevel::Error, "JniHelper: could not attach this thread to the VM");
        return nullptr;
    }
    // Touching the thread_local arms its destructor for this thread. A native thread has to detach
    // before it ends, and later calls find it attached and return at the JNI_OK check.
    t_attachment.vm = vm;
    return static_cast<JNIEnv*>(env);
}

// Copies the UTF-16 units into a buffer of its own, so there are no Java-side characters to
// release afterwards.
std::string JniHelper::toStdString(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (clearException(env, "reading a Java string")) return {};
    return detail::utf16ToUtf8(units);
}

// The length passed to NewString counts UTF-16 units, not bytes: an emoji of 4 UTF-8 bytes becomes
// 2 units. The caller has to release the returned local reference, for example through
// LocalFrame::keep.
jstring JniHelper::newString(JNIEnv* env, std::string_view utf8) {
    if (!env) return nullptr;
    const std::u16string units = detail::utf8ToUtf16(utf8);
    jstring result = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (clearException(env, "making a Java string")) return nullptr;
    return result;
}

Data JniHelper::toData(JNIEnv* env, jbyteArray bytes) {
    Data data;
    if (!env || !bytes) return data;
    const jsize length = env->GetArrayLength(bytes);
    if (length <= 0) return data;
    jbyte* elements = env->GetByteArrayElements(bytes, nullptr);
    // Null means the VM could not provide the elements and may have left an exception pending.
    if (!elements) {
        clearException(env, "reading a Java byte array");
        return data;
    }
    data.copy(elements, static_cast<size_t>(length));
    // JNI_ABORT releases the elements without copying them back, since they were only read. The
    // copy above must come first, as the pointer is invalid after this.
    env->ReleaseByteArrayElements(bytes, elements, JNI_ABORT);
    return data;
}

std::vector<int32_t> JniHelper::toIntVector(JNIEnv* env, jintArray values) {
    std::vector<int32_t> result;
    if (!env || !values) return result;
    const jsize length = env->GetArrayLength(values);
    if (length <= 0) return result;
    result.resize(static_cast<size_t>(length));
    env->GetIntArrayRegion(values, 0, length, reinterpret_cast<jint*>(result.data()));
    // Emptied on failure, so the caller does not take the zeros from resize for real values.
    if (clearException(env, "reading a Java int array")) result.clear();
    return result;
}

// Takes the exception's text from its Java toString(). Failures on the way leave "(unknown)" in
// the log line, and the result is still true because an exception was there.
bool JniHelper::clearException(JNIEnv* env, const char* context) {
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable error = env->ExceptionOccurred();
    // Clear first: nothing else may be called while an exception is pending.
    env->ExceptionClear();
    std::string what = "(unknown)";
    if (error) {
        jclass throwable = env->FindClass("java/lang/Throwable");
        jmethodID toString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
        if (toString) {
            auto text = static_cast<jstring>(env->CallObjectMethod(error, toString));
            // toString() is Java code and may throw as well; that second exception is dropped.
            if (env->ExceptionCheck()) {
                env->ExceptionClear();
            } else if (text) {
                // toStdString calls clearException in turn, which returns at once unless reading
                // the text raised a new exception.
                what = toStdString(env, text);
                env->DeleteLocalRef(text);
            }
        } else {
            // Reached when the class or method lookup failed, which leaves its own exception
            // pending.
            env->ExceptionClear();
        }
        if (throwable) env->DeleteLocalRef(throwable);
        env->DeleteLocalRef(error);
    }
    logAt(LogLevel::Error, "JniHelper: Java exception while %s: %s", context, what.c_str());
    return true;
}

// The class path doubles as the context of the exception's log line, so a missing class logs both
// the Java exception and the line below.
jclass JniHelper::findClass(JNIEnv* env, const char* classPath) {
    if (!env) return nullptr;
    jclass cls = env->FindClass(classPath);
    if (clearException(env, classPath) || !cls) {
        logAt(LogLevel::Error, "JniHelper: class %s not found", classPath);
        return nullptr;
    }
    return cls;
}

// Runs when callStatic returns, after invoke has turned the Java result into a C++ value, so
// class, arguments and result stay valid throughout the call.
JniHelper::LocalFrame::~LocalFrame() {
    for (jobject ref : m_refs) m_env->DeleteLocalRef(ref);
}

// The frame owns the new string, and `out` just points at it. False makes callStatic skip the Java
// call and return the empty value.
bool JniHelper::toJValue(JNIEnv* env, LocalFrame& frame, jvalue& out, const std::string& v) {
    jstring text = newString(env, v);
    if (!text) return false;
    out.l = frame.keep(text);
    return true;
}

bool JniHelper::prepare(JNIEnv* env, LocalFrame& frame, const char* classPath, const char* method,
                        const std::string& signature, jclass& cls, jmethodID& id) {
    // keep() passes null through without storing it, so a failed lookup needs no check before
    // this. The class stays in the frame because the static call needs it as well as the method
    // id.
    cls = static_cast<jclass>(frame.keep(findClass(env, classPath)));
    if (!cls) return false;
    id = env->GetStaticMethodID(cls, method, signature.c_str());
    // GetStaticMethodID matches name and signature exactly: a Java method taking a long is not
    // found for an int32_t argument, whose code is "I" and not "J".
    if (clearException(env, method) || !id) {
        logAt(LogLevel::Error, "JniHelper: static method %s.%s%s not found", classPath, method, signature.c_str());
        return false;
    }
    return true;
}

namespace {
// Logs and clears an exception thrown by the call itself.
bool failed(JNIEnv* env, const char* method) {
    return JniHelper::clearException(env, method);
}
} // namespace

// Has no value to return, so a Java exception shows up in the log alone and the caller cannot
// tell.
template <>
void JniHelper::invoke<void>(JNIEnv* env, LocalFrame&, jclass cls, jmethodID id, const jvalue* args,
                             const char* method) {
    env->CallStaticVoidMethodA(cls, id, args);
    failed(env, method);
}

// The value of a call that threw is undefined, so it is used only after failed() found nothing.
// The numeric versions below follow the same order.
template <>
bool JniHelper::invoke<bool>(JNIEnv* env, LocalFrame&, jclass cls, jmethodID id, const jvalue* args,
                             const char* method) {
    const jboolean result = env->CallStaticBooleanMethodA(cls, id, args);
    return !failed(env, method) && result == JNI_TRUE;
}

template <>
int32_t JniHelper::invoke<int32_t>(JNIEnv* env, LocalFrame&, jclass cls, jmethodID id, const jvalue* args,
                                   const char* method) {
    const jint result = env->CallStaticIntMethodA(cls, id, args);
    return failed(env, method) ? 0 : result;
}

template <>
int64_t JniHelper::invoke<int64_t>(JNIEnv* env, LocalFrame&, jclass cls, jmethodID id, const jvalue* args,
                                   const char* method) {
    const jlong result = env->CallStaticLongMethodA(cls, id, args);
    return failed(env, method) ? 0 : result;
}

template <>
float JniHelper::invoke<float>(JNIEnv* env, LocalFrame&, jclass cls, jmethodID id, const jvalue* args,
                               const char* method) {
    const jfloat result = env->CallStaticFloatMethodA(cls, id, args);
    return failed(env, method) ? 0.0f : result;
}

template <>
double JniHelper::invoke<double>(JNIEnv* env, LocalFrame&, jclass cls, jmethodID id, const jvalue* args,
                                 const char* method) {
    const jdouble result = env->CallStaticDoubleMethodA(cls, id, args);
    return failed(env, method) ? 0.0 : result;
}

// The reference goes to the frame before the exception check; after a throw it is null and keep()
// ignores it. A Java null gives "", the same as an empty string or a failure.
template <>
std::string JniHelper::invoke<std::string>(JNIEnv* env, LocalFrame& frame, jclass cls, jmethodID id,
                                           const jvalue* args, const char* method) {
    auto result = static_cast<jstring>(frame.keep(env->CallStaticObjectMethodA(cls, id, args)));
    if (failed(env, method)) return {};
    return toStdString(env, result);
}

// A Java null, an empty array and a failed call all come back as an empty vector.
template <>
std::vector<int32_t> JniHelper::invoke<std::vector<int32_t>>(JNIEnv* env, LocalFrame& frame, jclass cls,
                                                             jmethodID id, const jvalue* args, const char* method) {
    auto result = static_cast<jintArray>(frame.keep(env->CallStaticObjectMethodA(cls, id, args)));
    if (failed(env, method)) return {};
    return toIntVector(env, result);
}

// toData copies the bytes, so the result outlives the Java array that the frame releases.
template <>
Data JniHelper::invoke<Data>(JNIEnv* env, LocalFrame& frame, jclass cls, jmethodID id, const jvalue* args,
                             const char* method) {
    auto result = static_cast<jbyteArray>(frame.keep(env->CallStaticObjectMethodA(cls, id, args)));
    if (failed(env, method)) return {};
    return toData(env, result);
}

} // namespace engine
