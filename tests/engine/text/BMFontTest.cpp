/*
 * Checks how a textual bitmap font description becomes a BMFontConfiguration and how labels built
 * from it are measured. The parser tests hand text straight to parse() and look at the resulting
 * tables, or at a null result together with the captured log. The label test writes the same
 * three-glyph font to a temporary directory and loads it through Label, so glyph advances, the
 * kerning pair and the line height can be followed from the font text to content sizes and quads.
 */
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"
#include "engine/text/BMFontConfiguration.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

// A three-glyph digit font with one kerning pair ("1" then "2" tighter by 3).
constexpr const char* kFnt = R"(info face="Digits" size=32 bold=0 italic=0 charset="" unicode=1 stretchH=100
common lineHeight=36 base=29 scaleW=64 scaleH=64 pages=1 packed=0
page id=0 file="digits page.png"
chars count=3
char id=49   x=0  y=0  width=12 height=26 xoffset=2 yoffset=4 xadvance=16 page=0 chnl=15
char id=50   x=12 y=0  width=16 height=26 xoffset=1 yoffset=4 xadvance=18 page=0 chnl=15
char id=32   x=0  y=0  width=0  height=0  xoffset=0 yoffset=0 xadvance=9  page=0 chnl=15
kernings count=1
kerning first=49  second=50  amount=-3
)";

TEST(BMFontConfigurationTest, ParsesCharsPagesAndKerning) {
    // The second argument supplies the directory for page files: the page name is joined to
    // "/res/fonts/", not to the whole .fnt path.
    auto config = BMFontConfiguration::parse(kFnt, "/res/fonts/digits.fnt");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->lineHeight, 36);
    EXPECT_EQ(config->base, 29);
    ASSERT_EQ(config->pages.size(), 1u);
    EXPECT_EQ(config->pages[0], "/res/fonts/digits page.png"); // quoted names keep their spaces
    ASSERT_EQ(config->chars.size(), 3u);
    // The key is the character code, so U'2' finds the line with id=50.
    EXPECT_EQ(config->chars.at(U'2').rect, Rect(12, 0, 16, 26));
    EXPECT_EQ(config->getKerning(U'1', U'2'), -3);
    // Pairs are ordered. Only 1 followed by 2 is in the font, and a pair without an entry gives 0
    // instead of an error.
    EXPECT_EQ(config->getKerning(U'2', U'1'), 0);
}

TEST(BMFontConfigurationTest, RejectsTextThatIsNotAFont) {
    // The capture has to exist before the first parse() call, because the count at the end covers
    // the messages of all three failures.
    testing::LogCapture log;
    EXPECT_EQ(BMFontConfiguration::parse("hello\nworld", "x.fnt"), nullptr);
    // A common line alone is not enough. The next test has no page line either but is accepted,
    // since it leaves one usable character.
    EXPECT_EQ(BMFontConfiguration::parse("common lineHeight=10 base=8\n", "y.fnt"), nullptr);
    EXPECT_EQ(BMFontConfiguration::parse("common lineHeight=10\npage id=9999 file=\"a.png\"\n", "z.fnt"), nullptr);
    EXPECT_EQ(log.count("BMFont"), 3u);
}

// Found by fuzzing: ids, pages and kerning pairs out of range made the conversions undefined.
TEST(BMFontConfigurationTest, SkipsCharsAndPairsOutOfRange) {
    testing::LogCapture log;
    // One bad line costs only that line. Of the six char lines just id 65 survives, and of the
    // three kerning lines just the pair 65, 65. Values that are negative, too large or not a
    // number are all dropped the same way.
    auto config = BMFontConfiguration::parse("common lineHeight=10 base=8\n"
                                             "char id=65 x=0 y=0 width=4 height=4 page=0\n"
                                             "char id=2222222222222222 page=0\n"
                                             "char id=-1 page=0\n"
                                             "char id=66 page=99999999999\n"
                                             "char id=67 page=-2\n"
                                             "char id=nan page=0\n"
                                             "kerning first=-5 second=65 amount=2\n"
                                             "kerning first=65 second=1e30 amount=2\n"
                                             "kerning first=65 second=65 amount=-1\n",
                                             "/f.fnt");
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->chars.size(), 1u);
    EXPECT_EQ(config->chars.count(U'A'), 1u);
    EXPECT_EQ(config->kerning.size(), 1u);
    EXPECT_EQ(config->getKerning(U'A', U'A'), -1);
    // Seven lines are dropped but five messages are expected, which equals the number of dropped
    // char lines.
    EXPECT_EQ(log.count("out of range"), 5u);
    // A bad page id is treated more strictly than a bad character: the whole font is refused,
    // although the char line after it is valid.
    EXPECT_EQ(BMFontConfiguration::parse("common lineHeight=10\npage id=inf file=\"a.png\"\nchar id=65\n", "/g.fnt"),
              nullptr);
}

TEST(BMFontLabelTest, MeasuresWithKerningAndSkipsMissingCharacters) {
    testing::TempDir dir;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // any label opens the file. The page image is not written, so the checks below rest on the
    // metrics alone.
    std::ofstream(dir.file("digits.fnt")) << kFnt;
    struct Case {
        const char* text;
        float width;
    };
    // Widths are sums of xadvance plus kerning. "12" gives 16 - 3 + 18 = 31, and "21" gives 34
    // because the reverse pair has no kerning. In "1x2" the font lacks x, which adds no width and
    // leaves 1 and 2 as neighbours, so the -3 still applies.
    const Case kCases[] = {{"12", 16 - 3 + 18}, {"21", 18 + 16}, {"1 1", 16 + 9 + 16}, {"1x2", 16 - 3 + 18}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        Label* label = Label::createWithBMFont(dir.file("digits.fnt"), c.text);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getLabelType(), LabelType::BMFont);
        // The height is the lineHeight of the font, 36, whatever the glyph heights are.
        EXPECT_EQ(label->getContentSize(), Size(c.width, 36));
        EXPECT_EQ(label->getFontSize(), 0);
    }
    Label* label = Label::createWithBMFont(dir.file("digits.fnt"), "12");
    label->setFontSize(50); // bitmap fonts keep their size
    label->enableOutline(Color4B::black(), 2);
    EXPECT_EQ(label->getContentSize(), Size(31, 36));
    // "1" sits on the line: the top of its rectangle is 4 below the top of the line.
    const auto& quads = label->getQuads();
    // Two characters give two quads, so the outline enabled above added none, just as it left the
    // size at 31 x 36.
    ASSERT_EQ(quads.size(), 2u);
    // Label space has y pointing up, so the bottom edge is 36 - 4 - 26 = 6. The left edge is the
    // xoffset of 2.
    EXPECT_EQ(quads[0].rect, Rect(2, 36 - 4 - 26, 12, 26));
    EXPECT_EQ(quads[1].uv, Rect(12, 0, 16, 26));
}

} // namespace
} // namespace engine
