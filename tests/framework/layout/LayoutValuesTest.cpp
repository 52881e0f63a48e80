/*
 * Checks how layout attributes, which arrive as text, become strings, numbers, flags, sizes,
 * rectangles, colours and lists. The tests pass JSON members or plain text to the helpers, mostly
 * from case tables, and compare the results. Many inputs are partial, malformed or too large,
 * because the helpers answer those with a fallback or a partial value instead of an error. The
 * size tests also need a running harness, since percentages refer to the director's visible area.
 */
#include "framework/layout/LayoutValues.h"

#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Printers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace {

using engine::Color4B;
using engine::Rect;
using engine::Size;
using engine::Vec2;
using nlohmann::json;

// The last argument turns exceptions off, so malformed JSON gives a discarded value instead of a
// throw.
json element(const char* text) {
    return json::parse(text, nullptr, false);
}

TEST(LayoutValuesTest, TextAndNumbers) {
    // In a raw string, `\\n` is JSON's escape for a backslash followed by an n. The helper
    // therefore receives two characters and has to turn them into a line break itself.
    const json e = element(R"({"nl":"a\\nb","two":"\\n\\n","five":5,"i":"12abc","abc":"abc","neg":" -7",)"
                           R"("big":"99999999999","f":"1.5e2x","flag":true})");
    EXPECT_EQ(tessera::getString(e, "nl"), "a\nb");
    EXPECT_EQ(tessera::getString(e, "two"), "\n\n");
    // A member holding the number 5 isn't text, so it reads like an absent one.
    EXPECT_EQ(tessera::getString(e, "five"), "");
    EXPECT_EQ(tessera::getString(e, "absent"), "");
    EXPECT_EQ(tessera::getString(json::array({"x"}), "0"), "");

    struct IntCase {
        const char* key;
        int expected;
    };
    // The fallback 7 is for an absent member only. One that is present but has no leading number
    // gives 0, "12abc" gives its leading 12, and a value too large for an int stops at INT_MAX.
    const IntCase kInts[] = {{"absent", 7}, {"i", 12}, {"abc", 0}, {"five", 0}, {"neg", -7}, {"big", INT_MAX}};
    for (const IntCase& c : kInts) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(tessera::getInt(e, c.key, 7), c.expected);
    }
    // The exponent is read and the trailing x ignored: 1.5e2 is 150.
    EXPECT_FLOAT_EQ(tessera::getFloat(e, "f", 9), 150);
    EXPECT_FLOAT_EQ(tessera::getFloat(e, "abc", 9), 0);
    EXPECT_FLOAT_EQ(tessera::getFloat(e, "absent", 9), 9);
    EXPECT_FLOAT_EQ(tessera::getFloat(element(R"({"f":"1e300"})"), "f", 0), INFINITY);
}

TEST(LayoutValuesTest, FlagsAcceptOnlyTheFourWords) {
    struct Case {
        const char* text;
        bool fallback;
        bool expected;
    };
    // For the accepted words the fallback is the opposite of the expected value, so a pass shows
    // that the word was read. For the rest the fallback must come through: "0" with fallback true
    // stays true.
    const Case kCases[] = {{"true", false, true},  {"True", false, true}, {"false", true, false},
                           {"False", true, false}, {"FALSE", true, true}, {"0", true, true},
                           {"1", false, false},    {"", true, true},      {" true", false, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tessera::getBool(json{{"v", c.text}}, "v", c.fallback), c.expected);
    }
    EXPECT_TRUE(tessera::getBool(json::object(), "v", true));
    EXPECT_FALSE(tessera::getBool(json{{"v", true}}, "v", false)) << "a JSON flag is not text";
}

class LayoutSizeTest : public ::testing::Test {
protected:
    // Must stay above `visible`: members are initialised in order of declaration, and the visible
    // size is read from the director that the harness sets up.
    engine::testing::Harness harness{Size(1080, 2340)};
    Size visible = engine::Director::shared()->getVisibleSize();
};

TEST_F(LayoutSizeTest, SizesAndVectorsWithPercentagesOfTheVisibleArea) {
    struct Case {
        const char* text;
        Size expected;
    };
    // The -1 start shows which parts were left alone. "100" has no second piece, so the height
    // stays -1, while the empty first piece of ",20" writes 0. A trailing comma adds no piece, so
    // "10," gives (10, -1).
    const Size start(-1, -1);
    const Case kCases[] = {
        {"50%,100", {visible.width / 2, 100}},
        {"100", {100, -1}},
        {"", {-1, -1}},
        {",20", {0, 20}},
        {"10,20,30", {10, 20}},
        {"25%,50%", {visible.width / 4, visible.height / 2}},
        {"x%,1.5", {0, 1.5f}},
        {"10,", {10, -1}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        Size size = start;
        tessera::parseSize(c.text, &size);
        EXPECT_TRUE(size.fuzzyEquals(c.expected, 1e-3f)) << testing::PrintToString(size);
        Vec2 point(start.width, start.height);
        tessera::parseVec2(c.text, &point);
        EXPECT_TRUE(point.fuzzyEquals(Vec2(c.expected), 1e-3f)) << testing::PrintToString(point);
    }
    // Without a start value the missing part is 0, not -1.
    EXPECT_EQ(tessera::getSize(json{{"s", "10"}}, "s"), Size(10, 0));
    EXPECT_EQ(tessera::getVec2(json::object(), "s"), Vec2());
    EXPECT_EQ(tessera::getSize(json{{"s", 10}}, "s"), Size()) << "a number member is no size text";
}

TEST(LayoutValuesTest, RectanglesNeedExactlyFourNumbers) {
    struct Case {
        const char* text;
        Rect expected;
    };
    // Any other count of pieces gives the empty rectangle. An empty piece still counts, as 0, so
    // "1,,3,4" has its four.
    const Case kCases[] = {
        {"0,0,10,20", {0, 0, 10, 20}}, {"1.5,-2,3,4", {1.5f, -2, 3, 4}}, {"1,2,3", {}}, {"1,2,3,4,5", {}}, {"", {}},
        {"1,,3,4", {1, 0, 3, 4}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tessera::getRect(json{{"r", c.text}}, "r"), c.expected);
    }
}

TEST(LayoutValuesTest, ColoursWithAlphaFirst) {
    struct Case {
        const char* text;
        Color4B expected;
    };
    const Color4B white = Color4B::white();
    // With eight digits the first two are alpha: "#80FF0000" is red with alpha 0x80 = 128. Three
    // digits are doubled, so "#F00" reads as FF0000, and without alpha the colour is opaque. Other
    // lengths, or a missing "#", give white.
    const Case kCases[] = {
        {"#80FF0000", {255, 0, 0, 128}},
        {"#F00", {255, 0, 0, 255}},
        {"#ff0000", {255, 0, 0, 255}},
        {"#aBcDeF", {171, 205, 239, 255}},
        {"#0000ff00", {0, 255, 0, 0}},
        {"red", white},
        {"", white},
        {"#12345", white},
        {"#", white},
        {"123456", white},
        {"#1234567890", white},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tessera::toColor4B(c.text), c.expected);
    }
    EXPECT_EQ(tessera::getColor(json::object(), "c"), white);
    EXPECT_EQ(tessera::getColor(json{{"c", "#000"}}, "c"), Color4B::black());
}

TEST(LayoutValuesTest, ListsFollowTheSplittingRule) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
        std::vector<int> ints;
    };
    // A separator ends a piece: an empty piece before one is kept, but nothing is added after the
    // last. So "3,4," has two pieces, "," has one empty piece and "" has none.
    const Case kCases[] = {
        {"3,4,,5", {"3", "4", "", "5"}, {3, 4, 0, 5}},
        {"3,4,", {"3", "4"}, {3, 4}},
        {",3", {"", "3"}, {0, 3}},
        {",", {""}, {0}},
        {"", {}, {}},
        {"-1, 2,x", {"-1", " 2", "x"}, {-1, 2, 0}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> pieces;
        tessera::split(c.text, ',', std::back_inserter(pieces));
        EXPECT_EQ(pieces, c.pieces);
        // The 99 shows that `parseInts` appends to what is already there; it is taken out again
        // before the comparison.
        std::vector<int> ints{99};
        tessera::parseInts(c.text, ',', std::back_inserter(ints));
        ints.erase(ints.begin());
        EXPECT_EQ(ints, c.ints);
    }
    std::vector<int> bySemicolon;
    tessera::parseInts("5;6,7", ';', std::back_inserter(bySemicolon));
    // With ';' as the separator, "6,7" is one piece, and its number ends at the comma.
    EXPECT_EQ(bySemicolon, (std::vector<int>{5, 6}));
    std::vector<float> floats;
    tessera::parseFloats("0.5,,2e1", std::back_inserter(floats));
    EXPECT_EQ(floats, (std::vector<float>{0.5f, 0, 20}));
}

} // namespace
