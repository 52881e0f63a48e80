/*
 * Runs the JNI test suites inside a process that hosts one JVM, and gives them JavaSide, a thin
 * set of static calls into the Java class Desktop. JSON crosses as text: it is dumped on the way
 * in and parsed on the way back.
 */
#include "JavaSide.h"

#include "engine/base/MainThread.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JniHelper.h"
#include "engine/jni/JvmHost.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace testing_jni {

void JavaSide::setConfig(const nlohmann::json& config) {
    engine::JniHelper::callStaticVoidMethod("com/vexlo/desktop/Desktop", "setConfig", config.dump());
}

void JavaSide::set(const std::string& path, const nlohmann::json& value) {
    engine::JniHelper::callStaticVoidMethod("com/vexlo/desktop/Desktop", "set", path, value.dump());
}

nlohmann::json JavaSide::takeCalls() {
    return nlohmann::json::parse(engine::JniHelper::callStaticStringMethod("com/vexlo/desktop/Desktop", "takeCalls"));
}

int JavaSide::runFrame() {
    return engine::JvmHost::runPending();
}

} // namespace testing_jni

int main(int argc, char** argv) {
    // Marked before anything else runs, since tests ask which thread is the main one.
    engine::mainthread::markMainThread();
    ::testing::InitGoogleTest(&argc, argv);
    engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/"});
    engine::JvmConfig config;
    config.classPath = {TESSERA_MAPLE_JAR, TESSERA_JNI_TEST_JAR};
    config.options = {"-Xcheck:jni", "-Dmaple.resourceRoot=" TESSERA_SOURCE_DIR "/resources"};
    config.nativeClasses = {"com/vexlo/test/NativeProbe"};
    // The VM has to run before the first test calls Java, so a failed start ends the process with
    // 1 and no test runs.
    if (!engine::JvmHost::start(config)) {
        std::fprintf(stderr, "jni_tests: the JVM did not start\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
