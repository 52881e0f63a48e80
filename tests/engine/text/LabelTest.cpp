/*
 * Exercises Label with TrueType and system fonts, from measured sizes and wrapping to effects,
 * text shaping and the glyph atlas. Most tests create a label, change a property and then ask for
 * its size, layout or quads, which reflect the change without a frame being run. Widths and
 * heights are compared with fixed Roboto values or with a second, plain label. The atlas tests at
 * the end depend on which glyphs were added earlier in the process, so they do their work only in
 * a process of their own.
 */
#include "TextFixture.h"
#include "tests/support/Relaunch.h"

#include "engine/testing/LogCapture.h"
#include "engine/testing/Printers.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr const char* kRegular = "fonts/Roboto-Regular.ttf";
constexpr const char* kBold = "fonts/Roboto-Bold.ttf";

using LabelTest = testing::TextTest;

// Values measured once with Roboto (unhinted advances, kerning applied) and checked on a rendered PNG.
TEST_F(LabelTest, MeasuresRobotoAtTwoSizes) {
    struct Case {
        const char* text;
        float size;
        Size expected;
    };
    // Widths at 48 are not exactly twice those at 24: doubling 55.2344 gives 110.4688, not
    // 110.4219. That gap is larger than the 0.01 tolerance, so each size needs its own value. The
    // heights do double exactly.
    const Case kCases[] = {
        {"Hello", 24, {55.2344f, 28.125f}},
        {"Tessera puzzle", 24, {159.2188f, 28.125f}},
        {"Hello", 48, {110.4219f, 56.25f}},
        {"Tessera puzzle", 48, {318.3125f, 56.25f}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.size));
        Label* label = Label::createWithTTF(c.text, kRegular, c.size);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->getContentSize().fuzzyEquals(c.expected, 0.01f)) << ::testing::PrintToString(label->getContentSize());
    }
}

TEST_F(LabelTest, KerningNarrowsPairs) {
    auto width = [](const char* text) { return Label::createWithTTF(text, kRegular, 48)->getContentSize().width; };
    // The right side is the width of the five letters set without kerning, less 4. The four pairs
    // together must therefore pull the text in by more than 4 units.
    EXPECT_LT(width("AVAVA"), 3 * width("A") + 2 * width("V") - 4);
}

TEST_F(LabelTest, BoldFileIsWiderThanRegular) {
    auto* regular = Label::createWithTTF("Score", kRegular, 30);
    auto* bold = Label::createWithTTF("Score", kBold, 30);
    ASSERT_NE(bold, nullptr);
    EXPECT_GT(bold->getContentSize().width, regular->getContentSize().width);
}

TEST_F(LabelTest, WrapsAtWordsThenCharacters) {
    struct Case {
        const char* name;
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // A width of 0 means no limit, so only the newline breaks that text. A space or newline at a
    // break belongs to neither line, which is why "The quick" has no trailing space. A word wider
    // than the limit is split between characters.
    const Case kCases[] = {
        {"words", "The quick brown fox jumps", 120, {"The quick", "brown fox", "jumps"}},
        {"long word", "Incomprehensibilities", 100, {"Incompr", "ehensibil", "ities"}},
        {"newline", "One\nTwo three", 0, {"One", "Two three"}},
        {"newline and wrap", "One two\nthree", 60, {"One", "two", "three"}},
        {"fits", "Short", 500, {"Short"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Label* label = Label::createWithTTF(c.text, kRegular, 24);
        label->setMaxLineWidth(c.width);
        const TextLayout& layout = label->getLayout();
        std::vector<std::string> lines;
        for (const auto& line : layout.lines) {
            // The begin and end of a line are offsets into the label's string, with end exclusive,
            // so they can be applied to the source text. The texts here are plain ASCII, where
            // bytes and characters count alike.
            lines.emplace_back(c.text + line.begin, c.text + line.end);
            if (c.width > 0) {
                EXPECT_LE(line.width, c.width);
            }
        }
        EXPECT_EQ(lines, c.lines);
        // Each line adds the full 28.125 line height of Roboto at 24, so three lines make 84.375.
        EXPECT_FLOAT_EQ(label->getContentSize().height, 28.125f * static_cast<float>(c.lines.size()));
    }
}

TEST_F(LabelTest, DimensionsFixTheBoxAndAlignLinesInIt) {
    // The unboxed width gives the free space that alignment has to share out in the 200 wide box.
    const float plain = Label::createWithTTF("Hi", kRegular, 24)->getContentSize().width;
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float x, baselineFromTop;
    };
    const float ascender = 22.2656f; // Roboto at 24
    // Baselines are measured down from the top of the box. For the centred case that is (100 -
    // 28.125) / 2 + 22.2656 = 58.2031, and for the bottom case 71.875 + 22.2656 = 94.1406.
    const Case kCases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, 0, ascender},
        {TextHAlignment::Center, TextVAlignment::Center, (200 - plain) / 2, (100 - 28.125f) / 2 + ascender},
        {TextHAlignment::Right, TextVAlignment::Bottom, 200 - plain, 100 - 28.125f + ascender},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.h));
        Label* label = Label::createWithTTF("Hi", kRegular, 24, Size(200, 100), c.h, c.v);
        EXPECT_EQ(label->getContentSize(), Size(200, 100));
        const auto& quads = label->getQuads();
        ASSERT_FALSE(quads.empty());
        // "H" stands on the baseline with its left bearing; its top sits at the cap height.
        const Rect& h = quads.front().rect;
        EXPECT_NEAR(h.getMinX(), c.x + 1.9f, 1.0f);
        // Quads have y pointing up from the bottom of the box, so the distance from the top is
        // subtracted from 100: the centred baseline lies at about 41.8.
        EXPECT_NEAR(h.getMinY(), 100 - c.baselineFromTop, 1.0f);
    }
}

TEST_F(LabelTest, AutomaticHeightGrowsWithLines) {
    // A height of 0 leaves the height to the text, while the width of 80 is both the wrap limit
    // and the reported width, even if no line fills it.
    Label* label = Label::createWithTTF("one two three four five six", kRegular, 24, Size(80, 0));
    EXPECT_EQ(label->getContentSize().width, 80);
    EXPECT_GT(label->getContentSize().height, 28.125f * 2);
    label->setLineHeight(40);
    // The set line height replaces the one from the font. The line count comes from the layout, so
    // this holds however the words happen to wrap.
    EXPECT_FLOAT_EQ(label->getContentSize().height, 40.0f * static_cast<float>(label->getLayout().lines.size()));
}

TEST_F(LabelTest, OutlineAndShadowGrowTheContentSize) {
    const Size plain = Label::createWithTTF("Score", kBold, 42)->getContentSize();
    Label* outlined = Label::createWithTTF("Score", kBold, 42);
    outlined->enableOutline(Color4B(5, 134, 69, 255), 4);
    // The outline of 4 is added on every side, hence 8 in each direction.
    EXPECT_TRUE(outlined->getContentSize().fuzzyEquals(plain + Size(8, 8), 0.001f));
    EXPECT_EQ(outlined->getLabelEffectType(), LabelEffect::Outline);

    Label* shadowed = Label::createWithTTF("Score", kBold, 42);
    shadowed->enableShadow(Color4B::black(), Size(0, -2), 0);
    // Only the shadow's offset counts here, as its blur is 0: an offset of -2 adds 2 to the height
    // by its magnitude and leaves the width alone.
    EXPECT_TRUE(shadowed->getContentSize().fuzzyEquals(plain + Size(0, 2), 0.001f));
    EXPECT_EQ(shadowed->getLabelEffectType(), LabelEffect::Shadow);

    shadowed->disableEffect();
    EXPECT_TRUE(shadowed->getContentSize().fuzzyEquals(plain, 0.001f));
    EXPECT_EQ(shadowed->getLabelEffectType(), LabelEffect::Normal);
}

TEST_F(LabelTest, OutlineQuadsAreWiderAndDrawnUnderTheText) {
    Label* label = Label::createWithTTF("O", kBold, 40);
    label->setTextColor(Color4B(255, 0, 0, 255));
    label->enableOutline(Color4B(0, 0, 255, 255), 3);
    const auto& quads = label->getQuads();
    // One visible glyph makes two quads. Quads are drawn in order, so the outline has to come
    // first or it would cover the fill.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].color, Color4B(0, 0, 255, 255));
    EXPECT_EQ(quads[1].color, Color4B(255, 0, 0, 255));
    // An outline of 3 on both sides widens the glyph by 6. The tolerance of 1 leaves room for
    // rounding to whole pixels.
    EXPECT_NEAR(quads[0].rect.size.width, quads[1].rect.size.width + 6, 1.0f);
}

TEST_F(LabelTest, RelaysOutOnlyWhenSomethingChanged) {
    Label* label = Label::createWithTTF("Level 5", kRegular, 24);
    (void)label->getContentSize();
    // The size query above forces any pending layout, so the count taken here already includes the
    // one for the initial text.
    const uint64_t before = label->getLayoutCount();
    // None of these three setters may cause a layout: the string and dimensions are unchanged, and
    // a colour does not affect measurement.
    label->setString("Level 5");
    label->setTextColor(Color4B::white());
    label->setDimensions(0, 0);
    (void)label->getContentSize();
    EXPECT_EQ(label->getLayoutCount(), before);
    label->setString("Level 6");
    (void)label->getContentSize();
    // The count rises by exactly one for a real change, once the size has been asked for again.
    EXPECT_EQ(label->getLayoutCount(), before + 1);
}

TEST_F(LabelTest, KindsAndFontSizes) {
    Label* ttf = Label::createWithTTF("a", kRegular, 30);
    Label* system = Label::createWithSystemFont("a", "sans-serif-medium", 36);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(ttf->getLabelType(), LabelType::TTF);
    EXPECT_EQ(system->getLabelType(), LabelType::SystemFont);

    const float before = ttf->getContentSize().width;
    // The generic setter also updates the TTF configuration, so the two ways of reading the size
    // agree.
    ttf->setFontSize(60);
    EXPECT_EQ(ttf->getTTFConfig().fontSize, 60);
    EXPECT_NEAR(ttf->getContentSize().width, 2 * before, 0.05f);

    // This is a copy that keeps the size of 60. Changing its path has no effect on the label until
    // setTTFConfig takes it.
    TTFConfig bold = ttf->getTTFConfig();
    bold.fontFilePath = kBold;
    EXPECT_TRUE(ttf->setTTFConfig(bold));
    EXPECT_EQ(ttf->getTTFConfig().fontFilePath, kBold);

    system->setSystemFontSize(18);
    EXPECT_EQ(system->getFontSize(), 18);
    testing::LogCapture log;
    system->setFontSize(0); // refused, logged
    EXPECT_EQ(system->getFontSize(), 18);
    // A system font label refuses a TTF configuration by returning false and logging, unlike the
    // rejected font size, which can only be noticed through the log and the unchanged value.
    EXPECT_FALSE(system->setTTFConfig(bold));
    EXPECT_TRUE(log.contains("not a TrueType label"));
}

TEST_F(LabelTest, MissingFontGivesNull) {
    testing::LogCapture log;
    EXPECT_EQ(Label::createWithTTF("x", "fonts/Nope.ttf", 20), nullptr);
    // The log names the requested path, so a null label can be traced to its font.
    EXPECT_TRUE(log.contains("fonts/Nope.ttf"));
}

TEST_F(LabelTest, EmptyAndMalformedStrings) {
    Label* label = Label::createWithTTF("", kRegular, 24);
    // An empty string has no size at all, not even the height of one line.
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    label->setString("ok \xFF\xFE end"); // bad bytes are replaced, not dropped or crashed on
    // Each bad byte becomes one character: 3 for "ok ", 2 replacements and 4 for " end" make 9.
    // The space after \xFE also ends the escape, which would otherwise take in the "e" as another
    // hex digit.
    EXPECT_EQ(label->getStringLength(), 9u);
    EXPECT_GT(label->getContentSize().width, 0);
}

TEST_F(LabelTest, SystemFontMeasuresCjkOneGlyphPerCharacter) {
    struct Case {
        const char* language;
        const char* text;
        size_t chars;
    };
    const Case kCases[] = {
        {"zh-Hans", "你好世界", 4}, {"zh-Hant", "繁體中文", 4}, {"ja", "こんにちは", 5},
        {"ko", "안녕하세요", 5},   {"ru", "Привет", 6},
    };
    for (const char* family : {"", "sans-serif-medium"}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(family) + "/" + c.language);
            Label* label = Label::createWithSystemFont(c.text, family, 30);
            ASSERT_NE(label, nullptr);
            const TextLayout& layout = label->getLayout();
            // The count must match before the glyphs are examined. A difference means that
            // characters were merged, split or dropped.
            ASSERT_EQ(layout.glyphs.size(), c.chars);
            for (const auto& g : layout.glyphs) {
                // Glyph index 0 is the one fonts reserve for a missing character. The result
                // therefore depends on the fonts installed on the machine.
                EXPECT_NE(g.glyph, 0u) << "a character without a glyph in any installed font";
            }
            // The bound is half the font size per character, so four characters must measure more
            // than 60.
            EXPECT_GT(label->getContentSize().width, 15.0f * static_cast<float>(c.chars));
            EXPECT_GT(label->getContentSize().height, 30);
        }
    }
}

TEST_F(LabelTest, ArabicIsJoinedAndRightToLeft) {
    // "مرحبا": meem, reh, hah, beh, alef.
    Label* word = Label::createWithSystemFont("\u0645\u0631\u062D\u0628\u0627", "", 30);
    // A lone meem supplies the isolated glyph that the joined form is compared with at the end.
    Label* isolated = Label::createWithSystemFont("\u0645", "", 30);
    ASSERT_NE(word, nullptr);
    const auto& glyphs = word->getLayout().glyphs;
    ASSERT_EQ(glyphs.size(), 5u);
    // Visual order runs left to right, so the first character is drawn rightmost.
    EXPECT_EQ(glyphs.front().cluster, 4u);
    // Clusters count characters, not bytes: the last of the five letters is 4, although it starts
    // at byte 8 in UTF-8.
    EXPECT_EQ(glyphs.back().cluster, 0u);
    for (size_t i = 1; i < glyphs.size(); ++i) {
        EXPECT_GT(glyphs[i].pen.x, glyphs[i - 1].pen.x);
    }
    // The initial form of meem is a different glyph from the isolated one.
    EXPECT_NE(glyphs.back().glyph, isolated->getLayout().glyphs.front().glyph);
}

TEST_F(LabelTest, MixedDirectionKeepsLatinRunsInOrder) {
    // "abc" then an Arabic word: the paragraph is left to right, the Arabic run reversed inside it.
    Label* label = Label::createWithSystemFont("abc \u0645\u0631", "", 30);
    const auto& glyphs = label->getLayout().glyphs;
    ASSERT_EQ(glyphs.size(), 6u);
    // Clusters in drawing order: a, b, c and the space keep their places, then the two Arabic
    // letters 4 and 5 appear swapped.
    const uint32_t expected[] = {0, 1, 2, 3, 5, 4};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(glyphs[i].cluster, expected[i]) << i;
    }
}

TEST_F(LabelTest, GlyphAtlasIsSharedPerFontAndSize) {
    // The glyph atlases live for the run: the glyphs must be new to the atlas.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    Label* a = Label::createWithTTF("Shared", kRegular, 33);
    Label* b = Label::createWithTTF("Other", kRegular, 33);
    Label* c = Label::createWithTTF("Other", kRegular, 34);
    // The text plays no part in choosing the atlas. Labels a and b share one because font and size
    // agree, while size 34 gets another.
    EXPECT_EQ(a->getFontAtlas(), b->getFontAtlas());
    EXPECT_NE(a->getFontAtlas(), c->getFontAtlas());
    (void)a->getQuads();
    // The quads of a must be built before this is read, so that "h", "e" and "r" are already in
    // the atlas when b asks for them.
    const uint64_t version = a->getFontAtlas()->getVersion();
    (void)b->getQuads(); // of "Other" only "O" and "t" are new
    // The version goes up once per added glyph, so glyphs found in the atlas leave it unchanged.
    EXPECT_EQ(a->getFontAtlas()->getVersion(), version + 2);
}

TEST_F(LabelTest, AReplacedAtlasPageLivesUntilTheFrameEnds) {
    // The glyph atlases live for the run: the page must be the first of its size.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    Label* first = Label::createWithTTF("First", kRegular, 35);
    (void)first->getQuads();
    // Building the quads above puts the first glyphs in the atlas, so page 0 has a texture to
    // fetch.
    FontAtlas* atlas = first->getFontAtlas();
    // A draw earlier in the frame holds this page without a reference of its own.
    Texture* drawn = atlas->getPageTexture(0);
    ASSERT_NE(drawn, nullptr);
    const uint32_t before = drawn->getReferenceCount();
    (void)Label::createWithTTF("Quick wax jumps", kRegular, 35)->getQuads();
    Texture* now = atlas->getPageTexture(0);
    // Comparing addresses is meaningful only because the old page is still alive. Had it been
    // freed, the new texture could occupy the same address.
    ASSERT_NE(now, drawn) << "new glyphs make a new page texture";
    // No frame is stepped in this test, so the pool has not yet let go of its reference and the
    // count can be read through the old pointer.
    EXPECT_EQ(drawn->getReferenceCount(), before) << "the old page is only handed to the frame's pool";
}

} // namespace
} // namespace engine
