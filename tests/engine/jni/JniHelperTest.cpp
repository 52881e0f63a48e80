/*
 * Checks the helper that calls static Java methods from native code. It derives the JNI signature
 * from the C++ types, looks the method up, converts strings both ways and clears Java exceptions.
 * A call that fails for whatever reason tried here gives the empty value of its return type, so
 * tests read the captured log to learn the cause. The text conversions are also tested directly,
 * without going through Java.
 */
#include "engine/jni/JniHelper.h"
#include "engine/jni/detail/Utf16.h"
#include "engine/testing/LogCapture.h"

#include <gtest/gtest.h>

#include <thread>

using engine::JniHelper;

namespace {
// JNI class names use slashes where Java source uses dots.
constexpr const char* kProbe = "com/vexlo/test/NativeProbe";
constexpr const char* kMaple = "com/vexlo/maple/Maple";
} // namespace

TEST(JniHelperTest, SignaturesFollowTheArgumentTypes) {
    // The first type is the return type and the rest are arguments, so <bool, int32_t> gives
    // "(I)Z". The extra parentheses keep the macro from splitting at the commas between template
    // arguments.
    EXPECT_EQ((JniHelper::signatureOf<void>()), "()V");
    EXPECT_EQ((JniHelper::signatureOf<bool, int32_t>()), "(I)Z");
    EXPECT_EQ((JniHelper::signatureOf<void, int64_t, int32_t>()), "(JI)V");
    EXPECT_EQ((JniHelper::signatureOf<void, int32_t, int32_t, std::string, std::string, bool>()),
              "(IILjava/lang/String;Ljava/lang/String;Z)V");
    EXPECT_EQ((JniHelper::signatureOf<std::vector<int32_t>>()), "()[I");
    EXPECT_EQ((JniHelper::signatureOf<engine::Data, std::string, std::string>()),
              "(Ljava/lang/String;Ljava/lang/String;)[B");
}

TEST(JniHelperTest, MissingClassOrMethodAnswersTheEmptyValueAndLeavesNoException) {
    engine::testing::LogCapture log;
    EXPECT_EQ(JniHelper::callStaticStringMethod(kMaple, "noSuchMethod"), "");
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kMaple, "noSuchMethod", int32_t{1}));
    EXPECT_EQ(JniHelper::callStaticIntMethod("com/vexlo/NoSuchClass", "x"), 0);
    // The return type is part of a JNI signature, so a method of the right name is still not
    // found.
    EXPECT_EQ(JniHelper::callStaticDoubleMethod(kMaple, "getVersion"), 0.0); // wrong return type
    EXPECT_TRUE(JniHelper::callStaticByteArrayMethod(kMaple, "noSuchMethod").isNull());
    JNIEnv* env = JniHelper::getEnv();
    ASSERT_NE(env, nullptr);
    // A failed JNI lookup leaves an exception pending, and most JNI calls are not allowed until it
    // is cleared.
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(log.contains("noSuchMethod"));
    EXPECT_TRUE(log.contains("com/vexlo/NoSuchClass"));
}

TEST(JniHelperTest, JavaExceptionIsLoggedAndClearedAndNullIsEmpty) {
    engine::testing::LogCapture log;
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbe, "throwing"), "");
    EXPECT_TRUE(log.contains("thrown on purpose"));
    // A Java null and an empty Java string look the same to the caller.
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbe, "nullString"), "");
    EXPECT_FALSE(JniHelper::getEnv()->ExceptionCheck());
}

TEST(JniHelperTest, ManyCallsFromNativeCodeDoNotPileUpLocalReferences) {
    // Native code that never returns to Java frees nothing by itself; CheckJNI warns past the capacity.
    for (int i = 0; i < 2000; ++i) {
        // Both the argument and the result are Java strings, so the helper must release its local
        // references after each call.
        ASSERT_EQ(JniHelper::callStaticStringMethod(kProbe, "callEcho", std::string("x")), "x") << i;
    }
}

TEST(JniHelperTest, OtherThreadsAreAttachedOnDemand) {
    std::string answer;
    // A JNIEnv belongs to one thread, so the helper has to obtain one for the worker; reading
    // answer is sound after join.
    std::thread worker([&] { answer = JniHelper::callStaticStringMethod(kProbe, "callEcho", std::string("worker")); });
    worker.join();
    EXPECT_EQ(answer, "worker");
}

TEST(JniHelperTest, Utf8AndUtf16ConvertBothWays) {
    // A separate field holds the returned UTF-8, because malformed input does not come back
    // unchanged.
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
        std::string back; // what UTF-8 comes back
    };
    // Malformed input gives one U+FFFD per bad byte: the three bytes of the cut-short sequence
    // become three. The emoji U+1F600 lies above U+FFFF, so 0xF600 is split into 0x3D and 0x200,
    // giving D83D and DE00.
    const Case kCases[] = {
        {"ascii", "abc", u"abc", "abc"},
        {"two and three bytes", "\xC3\xA9\xE4\xB8\xAD", u"\u00E9\u4E2D", "\xC3\xA9\xE4\xB8\xAD"},
        {"emoji as a surrogate pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {"embedded nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {"stray continuation byte", "a\x80z", u"a\uFFFDz", "a\xEF\xBF\xBDz"},
        {"cut-short sequence", "\xF0\x9F\x98", u"\uFFFD\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::detail::utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(engine::detail::utf16ToUtf8(c.utf16), c.back);
    }
    // Such a half cannot come from utf8ToUtf16 in the cases above, so this direction needs its own
    // check.
    EXPECT_EQ(engine::detail::utf16ToUtf8(u"\xD83D"), "\xEF\xBF\xBD"); // unpaired high surrogate
}

TEST(JniHelperTest, EmojiSurvivesTheRoundTripThroughJava) {
    // JNI's modified UTF-8 has no four-byte sequences, so handing these bytes over unconverted
    // would not carry the emoji.
    const std::string text = "name \xF0\x9F\x98\x80 \xE4\xB8\xAD";
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbe, "callEcho", text), text);
}
