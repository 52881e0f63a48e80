#pragma once

#include <string>
#include <vector>

namespace engine {

struct JvmConfig {
    /// Jars and folders, joined with ':' into the class path.
    std::vector<std::string> classPath;
    /// Further VM options ("-Xcheck:jni", "-Dname=value").
    std::vector<std::string> options;
    /// Slash-separated classes whose native methods are registered from the functions this process exports.
    std::vector<std::string> nativeClasses;
};

struct NativeMethod {
    std::string name;
    std::string signature;
    void* function = nullptr;
};

/// Embeds the process's one Java VM (the desktop stands in for the app's Java side with it) and hands it to
/// JniHelper. A process can start one VM once; it lives until the process ends.
class JvmHost {
public:
    /// False (and logged why) when the VM cannot be created or one already runs.
    [[nodiscard]] static bool start(const JvmConfig& config);
    /// start() in two steps, so that the VM is made while the main thread does other work: `create` on
    /// any thread makes the VM and registers the natives (the thread leaves the VM again), then
    /// `finishStart` on the main thread runs the library entry. Each false (logged) as start is.
    [[nodiscard]] static bool create(const JvmConfig& config);
    [[nodiscard]] static bool finishStart();
    [[nodiscard]] static bool isRunning();

    /// Registers each native method the class declares for which the process exports the function of its
    /// JNI name ("Java_com_vexlo_maple_Maple_isMusicOn"). Returns how many; -1 when the class cannot be read.
    static int registerExportedNatives(const std::string& classPath);
    /// Registers the given functions; false (logged) when the class or a method is missing.
    static bool registerNatives(const std::string& classPath, const std::vector<NativeMethod>& methods);

    /// The per-frame hand-over: runs the Java side's deliveries that are due, on the calling (main)
    /// thread. Returns how many ran; 0 without a VM.
    static int runPending();

    /// The short JNI symbol of a native method: "Java_" + mangled class + "_" + mangled method.
    [[nodiscard]] static std::string jniSymbolName(const std::string& classPath, const std::string& method);
};

} // namespace engine
