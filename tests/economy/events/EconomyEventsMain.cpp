/*
 * Starts the JVM before any test runs, so that the Java side is there to receive the events under
 * test, and returns 1 without running them if the JVM fails to start.
 */
#include "engine/base/MainThread.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JvmHost.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    engine::mainthread::markMainThread();
    ::testing::InitGoogleTest(&argc, argv);
    engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/"});
    engine::JvmConfig config;
    config.classPath = {TESSERA_MAPLE_JAR};
    config.options = {"-Xcheck:jni", "-Dmaple.resourceRoot=" TESSERA_SOURCE_DIR "/resources"};
    if (!engine::JvmHost::start(config)) {
        std::fprintf(stderr, "economy_event_tests: the JVM did not start\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
