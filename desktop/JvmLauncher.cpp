/*
 * Starts the Java side in two halves joined by a future: beginJavaSide gathers the settings and
 * launches a worker, finishJavaSide collects its result. After that, runJavaSideFrame does the
 * pending work each frame.
 */
#include "desktop/JvmLauncher.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include "bridge/JavaCallbacks.h"

namespace desktop {

PendingJavaSide beginJavaSide(const std::string& configPath) {
    // Paths are resolved here, on the main thread: FileUtils is not for other threads.
    engine::FileUtils& files = engine::FileUtils::shared();
    PendingJavaSide pending;
    pending.configPath = configPath.empty() ? files.fullPathForFilename("desktop/maple.json") : configPath;
    if (pending.configPath.empty()) {
        engine::logAt(engine::LogLevel::Warning, "tessera-desktop: no Java side configuration found");
    }
    pending.config.classPath = {TESSERA_MAPLE_JAR};
    pending.config.options = {"-Dmaple.config=" + pending.configPath,
                              "-Dmaple.resourceRoot=" + files.fullPathForFilename(".")};
    pending.config.nativeClasses = javaCallbackClasses();
    // The worker gets its own copy of the settings, so it does not depend on `pending`, which is
    // returned while the worker runs.
    pending.made = std::async(std::launch::async, [config = pending.config] { return engine::JvmHost::create(config); });
    return pending;
}

bool finishJavaSide(PendingJavaSide& pending) {
    // The order matters: valid() guards get(), which waits for the worker and uses the future up,
    // so a second call returns false.
    if (!pending.made.valid() || !pending.made.get() || !engine::JvmHost::finishStart()) return false;
    engine::log("tessera-desktop: Java side started (%s)", pending.configPath.c_str());
    return true;
}

void runJavaSideFrame() {
    if (engine::JvmHost::isRunning()) engine::JvmHost::runPending();
}

} // namespace desktop
