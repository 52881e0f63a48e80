#pragma once

// Included only by sources under engine/jni and bridge/: it brings in <jni.h>.

#include "engine/base/Data.h"

#include <jni.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The engine's own Java helper class (safe-area insets, native registration, the frame hand-over).
inline constexpr const char* kEngineHelperClass = "com/vexlo/engine/EngineHelper";

/// The process's Java VM and typed static calls into it.
///
/// Every call looks up class and method, calls, and then checks for a pending Java exception, which it logs
/// and clears; when anything fails (no VM, no class, no method, an exception) the answer is the type's empty
/// value ("" / false / 0 / 0.0 / no bytes). Every local reference a call makes is released before it
/// returns: the game calls from a native loop that never returns to Java, so nothing would free them.
/// Strings cross as UTF-16 (never JNI's modified UTF-8), so 4-byte UTF-8 sequences such as emoji survive.
class JniHelper {
public:
    /// Hands the VM to the helper (the desktop host, or JNI_OnLoad on a device). Null forgets it.
    static void setJavaVM(JavaVM* vm);
    [[nodiscard]] static JavaVM* getJavaVM();
    /// The calling thread's env; a thread that is not attached is attached on first use and detached when
    /// it ends. Null without a VM.
    [[nodiscard]] static JNIEnv* getEnv();

    /// UTF-8 text of a Java string; "" for null. Unpaired surrogates become U+FFFD.
    [[nodiscard]] static std::string toStdString(JNIEnv* env, jstring text);
    /// A new local Java string from UTF-8; invalid bytes become U+FFFD. Null (exception cleared) on failure.
    [[nodiscard]] static jstring newString(JNIEnv* env, std::string_view utf8);
    /// A copy of a Java byte array; null gives an empty buffer.
    [[nodiscard]] static Data toData(JNIEnv* env, jbyteArray bytes);
    [[nodiscard]] static std::vector<int32_t> toIntVector(JNIEnv* env, jintArray values);

    /// Logs (with `context`) and clears a pending exception; true when there was one.
    static bool clearException(JNIEnv* env, const char* context);

    /// Finds a class by its slash-separated path; a new local reference, or null (logged, exception cleared).
    [[nodiscard]] static jclass findClass(JNIEnv* env, const char* classPath);

    template <typename... Args>
    static void callStaticVoidMethod(const char* classPath, const char* method, const Args&... args) {
        callStatic<void>(classPath, method, args...);
    }
    template <typename... Args>
    [[nodiscard]] static bool callStaticBooleanMethod(const char* classPath, const char* method, const Args&... args) {
        return callStatic<bool>(classPath, method, args...);
    }
    template <typename... Args>
    [[nodiscard]] static int32_t callStaticIntMethod(const char* classPath, const char* method, const Args&... args) {
        return callStatic<int32_t>(classPath, method, args...);
    }
    template <typename... Args>
    [[nodiscard]] static int64_t callStaticLongMethod(const char* classPath, const char* method, const Args&... args) {
        return callStatic<int64_t>(classPath, method, args...);
    }
    template <typename... Args>
    [[nodiscard]] static float callStaticFloatMethod(const char* classPath, const char* method, const Args&... args) {
        return callStatic<float>(classPath, method, args...);
    }
    template <typename... Args>
    [[nodiscard]] static double callStaticDoubleMethod(const char* classPath, const char* method, const Args&... args) {
        return callStatic<double>(classPath, method, args...);
    }
    template <typename... Args>
    [[nodiscard]] static std::string callStaticStringMethod(const char* classPath, const char* method,
                                                            const Args&... args) {
        return callStatic<std::string>(classPath, method, args...);
    }
    template <typename... Args>
    [[nodiscard]] static std::vector<int32_t> callStaticIntArrayMethod(const char* classPath, const char* method,
                                                                       const Args&... args) {
        return callStatic<std::vector<int32_t>>(classPath, method, args...);
    }
    template <typename... Args>
    [[nodiscard]] static Data callStaticByteArrayMethod(const char* classPath, const char* method,
                                                        const Args&... args) {
        return callStatic<Data>(classPath, method, args...);
    }

    /// The JNI signature that the typed calls use for these C++ types, e.g. "(ILjava/lang/String;)Z".
    template <typename Ret, typename... Args>
    [[nodiscard]] static std::string signatureOf() {
        std::string sig = "(";
        (sig.append(typeCode<Args>()), ...);
        sig += ")";
        sig += typeCode<Ret>();
        return sig;
    }

private:
    // Local references made for one call; deleted when the call ends.
    class LocalFrame {
    public:
        explicit LocalFrame(JNIEnv* env) : m_env(env) {}
        ~LocalFrame();
        LocalFrame(const LocalFrame&) = delete;
        LocalFrame& operator=(const LocalFrame&) = delete;
        jobject keep(jobject ref) {
            if (ref) m_refs.push_back(ref);
            return ref;
        }

    private:
        JNIEnv* m_env;
        std::vector<jobject> m_refs;
    };

    template <typename T>
    static const char* typeCode();

    // False when an argument could not be made (the call is then skipped).
    static bool toJValue(JNIEnv*, LocalFrame&, jvalue& out, bool v) { return out.z = v ? JNI_TRUE : JNI_FALSE, true; }
    static bool toJValue(JNIEnv*, LocalFrame&, jvalue& out, int32_t v) { return out.i = v, true; }
    static bool toJValue(JNIEnv*, LocalFrame&, jvalue& out, int64_t v) { return out.j = v, true; }
    static bool toJValue(JNIEnv*, LocalFrame&, jvalue& out, float v) { return out.f = v, true; }
    static bool toJValue(JNIEnv*, LocalFrame&, jvalue& out, double v) { return out.d = v, true; }
    static bool toJValue(JNIEnv* env, LocalFrame& frame, jvalue& out, const std::string& v);

    // Looks up class and static method; false (logged, exception cleared) when either is missing.
    static bool prepare(JNIEnv* env, LocalFrame& frame, const char* classPath, const char* method,
                        const std::string& signature, jclass& cls, jmethodID& id);
    template <typename Ret>
    static Ret invoke(JNIEnv* env, LocalFrame& frame, jclass cls, jmethodID id, const jvalue* args,
                      const char* method);

    template <typename Ret, typename... Args>
    static Ret callStatic(const char* classPath, const char* method, const Args&... args) {
        JNIEnv* env = getEnv();
        if (!env) return Ret();
        LocalFrame frame(env);
        jclass cls = nullptr;
        jmethodID id = nullptr;
        if (!prepare(env, frame, classPath, method, signatureOf<Ret, Args...>(), cls, id)) return Ret();
        jvalue values[sizeof...(Args) + 1] = {};
        size_t i = 0;
        bool ok = true;
        ((ok = ok && toJValue(env, frame, values[i++], args)), ...);
        (void)i;
        if (!ok) return Ret();
        return invoke<Ret>(env, frame, cls, id, values, method);
    }
};

// clang-format off
template <> inline const char* JniHelper::typeCode<void>() { return "V"; }
template <> inline const char* JniHelper::typeCode<bool>() { return "Z"; }
template <> inline const char* JniHelper::typeCode<int32_t>() { return "I"; }
template <> inline const char* JniHelper::typeCode<int64_t>() { return "J"; }
template <> inline const char* JniHelper::typeCode<float>() { return "F"; }
template <> inline const char* JniHelper::typeCode<double>() { return "D"; }
template <> inline const char* JniHelper::typeCode<std::string>() { return "Ljava/lang/String;"; }
template <> inline const char* JniHelper::typeCode<std::vector<int32_t>>() { return "[I"; }
template <> inline const char* JniHelper::typeCode<Data>() { return "[B"; }
// clang-format on

template <>
void JniHelper::invoke<void>(JNIEnv*, LocalFrame&, jclass, jmethodID, const jvalue*, const char*);
template <>
bool JniHelper::invoke<bool>(JNIEnv*, LocalFrame&, jclass, jmethodID, const jvalue*, const char*);
template <>
int32_t JniHelper::invoke<int32_t>(JNIEnv*, LocalFrame&, jclass, jmethodID, const jvalue*, const char*);
template <>
int64_t JniHelper::invoke<int64_t>(JNIEnv*, LocalFrame&, jclass, jmethodID, const jvalue*, const char*);
template <>
float JniHelper::invoke<float>(JNIEnv*, LocalFrame&, jclass, jmethodID, const jvalue*, const char*);
template <>
double JniHelper::invoke<double>(JNIEnv*, LocalFrame&, jclass, jmethodID, const jvalue*, const char*);
template <>
std::string JniHelper::invoke<std::string>(JNIEnv*, LocalFrame&, jclass, jmethodID, const jvalue*, const char*);
template <>
std::vector<int32_t> JniHelper::invoke<std::vector<int32_t>>(JNIEnv*, LocalFrame&, jclass, jmethodID, const jvalue*,
                                                             const char*);
template <>
Data JniHelper::invoke<Data>(JNIEnv*, LocalFrame&, jclass, jmethodID, const jvalue*, const char*);

} // namespace engine
