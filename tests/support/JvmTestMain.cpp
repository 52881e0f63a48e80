// The one main of the JVM test binaries: an embedded JVM with the desktop Java side under CheckJNI.
// A binary may add jars (TESSERA_EXTRA_JAR) and classes whose natives the executable exports
// (TESSERA_NATIVE_CLASS).
#include "engine/base/MainThread.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/jni/JvmHost.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>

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
#ifdef TESSERA_NATIVE_CLASS
    config.nativeClasses = {TESSERA_NATIVE_CLASS};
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
