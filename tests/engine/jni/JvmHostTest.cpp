/*
 * Checks how JvmHost names, finds and registers native functions, and that it refuses a second VM.
 * The two natives below are the far end of calls that start in C++, pass through Java and come
 * back.
 */
#include "engine/jni/JniHelper.h"
#include "engine/jni/JvmHost.h"
#include "engine/testing/LogCapture.h"

#include <gtest/gtest.h>

#include <jni.h>

// Exported natives of com.vexlo.test.NativeProbe; the host finds them by their JNI names.
extern "C" JNIEXPORT jint JNICALL Java_com_vexlo_test_NativeProbe_twice(JNIEnv*, jclass, jint value) {
    return value * 2;
}

extern "C" JNIEXPORT jstring JNICALL Java_com_vexlo_test_NativeProbe_echo_1text(JNIEnv* env, jclass, jstring text) {
    return engine::JniHelper::newString(env, engine::JniHelper::toStdString(env, text));
}

TEST(JvmHostTest, SymbolNamesAreMangledAsJniResolvesThem) {
    EXPECT_EQ(engine::JvmHost::jniSymbolName("com/vexlo/maple/Maple", "isMusicOn"),
              "Java_com_vexlo_maple_Maple_isMusicOn");
    // An underscore inside a name is escaped as _1, because a plain one stands for the slash:
    // echo_text becomes echo_1text.
    EXPECT_EQ(engine::JvmHost::jniSymbolName("com/vexlo/test/NativeProbe", "echo_text"),
              "Java_com_vexlo_test_NativeProbe_echo_1text");
}

TEST(JvmHostTest, ExportedNativesAreRegisteredAndMissingOnesAreNot) {
    EXPECT_EQ(engine::JniHelper::callStaticIntMethod("com/vexlo/test/NativeProbe", "callTwice", int32_t{21}), 42);
    engine::testing::LogCapture log;
    // notExported has no function in the process: Java throws, the call layer clears it.
    engine::JniHelper::callStaticVoidMethod("com/vexlo/test/NativeProbe", "notExported");
    EXPECT_TRUE(log.contains("UnsatisfiedLinkError"));
    // Two counts twice and echo_text; notExported is left out. A class that cannot be found gives
    // -1, not 0.
    EXPECT_EQ(engine::JvmHost::registerExportedNatives("com/vexlo/test/NativeProbe"), 2);
    EXPECT_EQ(engine::JvmHost::registerExportedNatives("com/vexlo/test/NoSuchClass"), -1);
}

TEST(JvmHostTest, ASecondVmCannotBeStarted) {
    engine::testing::LogCapture log;
    EXPECT_TRUE(engine::JvmHost::isRunning());
    // The test main has already started the VM.
    EXPECT_FALSE(engine::JvmHost::start({}));
    EXPECT_TRUE(log.contains("already"));
}
