/*
 * Checks three string helpers: printf-style formatting, in-place replacement and joining a range.
 * The cases concentrate on the edges: output longer than a small buffer, replacements that contain
 * or create the search text, and empty elements or ranges.
 */
#include "framework/util/StringUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StringUtilsTest, ToStringKeepsTheWholeOutput) {
    EXPECT_EQ(tessera::to_string("%d-%s", 7, "x"), "7-x");
    EXPECT_EQ(tessera::to_string("%s", ""), "");
    const std::string longText(200, 'a');
    EXPECT_EQ(tessera::to_string("%s", longText.c_str()), longText);
    // 100 two-byte characters: a fixed buffer would have cut one in half.
    std::string accents;
    for (int i = 0; i < 100; ++i) {
        accents += "\xC3\xA9";
    }
    EXPECT_EQ(tessera::to_string("[%s]", accents.c_str()), "[" + accents + "]");
    // The width 5 in %05.1f counts the point and the decimal, so 3.1 is padded with two zeros to
    // 003.1.
    EXPECT_EQ(tessera::to_string("%05.1f|%x", 3.14159, 255u), "003.1|ff");
}

TEST(StringUtilsTest, ReplaceAllNeverSearchesInsertedText) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    };
    // Searching goes on after the inserted text: "a" to "aa" ends at six letters instead of
    // looping, and removing "ab" from "aabb" leaves a new "ab" in place. An empty search text
    // matches nothing.
    const Case kCases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"aabb", "ab", "", "ab"},
        {"abc", "", "x", "abc"},
        {"", "a", "b", ""},
        {"a.b.c", ".", "::", "a::b::c"},
        {"xyz", "q", "r", "xyz"},
        {"ja.json", "ja.json", "jp.json", "jp.json"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.from);
        std::string text = c.text;
        tessera::replaceAll(text, c.from, c.to);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(StringUtilsTest, JoinSkipsSeparatorsOnlyWhileTheResultIsEmpty) {
    const std::vector<int> ints{1, 2, 3};
    EXPECT_EQ(tessera::join(ints.begin(), ints.end(), ", "), "1, 2, 3");
    const std::vector<int> negative{-5, 0};
    EXPECT_EQ(tessera::join(negative.begin(), negative.end(), ","), "-5,0");
    // The separator depends on the result so far, not on the position. The first "" leaves the
    // result empty, so "a" gets no comma; the second "" then adds one, giving "a," and finally
    // "a,,b".
    const std::vector<std::string> strings{"", "a", "", "b"};
    EXPECT_EQ(tessera::join(strings.begin(), strings.end(), ","), "a,,b");
    const std::vector<std::string> one{""};
    EXPECT_EQ(tessera::join(one.begin(), one.end(), ","), "");
    EXPECT_EQ(tessera::join(ints.end(), ints.end(), ","), "");
}

} // namespace
