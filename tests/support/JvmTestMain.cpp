// The one main of the JVM test binaries: an embedded JVM with the desktop Java side under CheckJNI and the
// library's own natives registered. A binary may add jars (TESSERA_EXTRA_JAR) and further classes whose natives
// its sources export (TESSERA_NATIVE_CLASSES, separated by ':').
#include "engine/base/MainThread.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/jni/JvmHost.h"
#include "engine/testing/TempDir.h"

#include "bridge/JavaCallbacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    engine::mainthread::markMainThread();
    ::testing::InitGoogleTest(&argc, argv);
    // No test writes into the user's own folder, whatever it forgets to set up.
    engine::testing::TempDir writable;
    engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/", TESSERA_BUILD_RESOURCE_DIR "/"});
    engine::JvmConfig config;
    config.classPath = {TESSERA_MAPLE_JAR};
#ifdef TESSERA_EXTRA_JAR
    config.classPath.push_back(TESSERA_EXTRA_JAR);
#endif
    config.options = {"-Xcheck:jni", "-Dmaple.resourceRoot=" TESSERA_SOURCE_DIR "/resources"};
    config.nativeClasses = javaCallbackClasses();
#ifdef TESSERA_NATIVE_CLASSES
    for (std::string_view rest = TESSERA_NATIVE_CLASSES; !rest.empty();) {
        const size_t colon = std::min(rest.find(':'), rest.size());
        config.nativeClasses.emplace_back(rest.substr(0, colon));
        rest.remove_prefix(std::min(colon + 1, rest.size()));
    }
#endif
    if (!engine::JvmHost::start(config)) {
        std::fprintf(stderr, "%s: the JVM did not start\n", argv[0]);
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    // The IO queue may still be writing into the folder (the event report): it goes only after them.
    engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
    return result;
}
