#include "desktop/JvmLauncher.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JvmHost.h"

#include "bridge/JavaCallbacks.h"

namespace desktop {

bool startJavaSide(const std::string& configPath) {
    engine::FileUtils& files = engine::FileUtils::shared();
    const std::string config = configPath.empty() ? files.fullPathForFilename("desktop/maple.json") : configPath;
    if (config.empty()) engine::logAt(engine::LogLevel::Warning, "tessera-desktop: no Java side configuration found");
    engine::JvmConfig jvm;
    jvm.classPath = {TESSERA_MAPLE_JAR};
    jvm.options = {"-Dmaple.config=" + config, "-Dmaple.resourceRoot=" + files.fullPathForFilename(".")};
    jvm.nativeClasses = javaCallbackClasses();
    if (!engine::JvmHost::start(jvm)) return false;
    engine::log("tessera-desktop: Java side started (%s)", config.c_str());
    return true;
}

void runJavaSideFrame() {
    if (engine::JvmHost::isRunning()) engine::JvmHost::runPending();
}

} // namespace desktop
