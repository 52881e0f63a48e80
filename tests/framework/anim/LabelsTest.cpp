/*
 * Checks the helpers that make and restyle labels and rich text: which font a language leads to,
 * how names resolve to font files, how later face and size changes treat each kind of label, and
 * how custom style tags turn into font tags. The language is global state read when a label is
 * made, so tests switch it first and the fixture resets it on both sides. Makers take an optional
 * parent; with null the label is returned unattached.
 */
#include "framework/anim/Labels.h"

#include "engine/io/DeviceInfo.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Printers.h"
#include "engine/text/Label.h"
#include "engine/text/RichText.h"

#include "framework/i18n/Localization.h"
#include "framework/i18n/detail/LocalizationTesting.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using engine::Color4B;
using engine::Label;
using engine::LabelType;
using L = engine::LanguageType;

// A two-glyph digit font; its page picture is not needed to measure.
constexpr const char* kFnt = R"(info face="Digits" size=32 bold=0 italic=0 charset="" unicode=1 stretchH=100
common lineHeight=36 base=29 scaleW=64 scaleH=64 pages=1 packed=0
page id=0 file="digits.png"
chars count=2
char id=49   x=0  y=0  width=12 height=26 xoffset=2 yoffset=4 xadvance=16 page=0 chnl=15
char id=50   x=12 y=0  width=16 height=26 xoffset=1 yoffset=4 xadvance=18 page=0 chnl=15
)";

constexpr Color4B kRed(255, 0, 0, 255);

class LabelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Makes the bundled font files findable under names such as fonts/Roboto-Bold.ttf; without
        // it the TrueType makers would have no file to load.
        engine::FileUtils::shared().addSearchPath(TESSERA_BUILD_RESOURCE_DIR "/");
        tessera::detail::resetLocalizationForTesting();
        // Listed before use(), so that each language the tests switch to is a supported one by
        // then.
        tessera::setSupportedLangs({L::English, L::German, L::Russian, L::Japanese, L::ChineseSimplified});
        use(L::English);
        // In no scene, so the RefPtr is what keeps it alive.
        parent = engine::Node::create();
    }
    void TearDown() override { tessera::detail::resetLocalizationForTesting(); }

    static void use(L lang) {
        engine::testing::LogCapture quiet; // the string tables are not packaged here
        tessera::setLang(lang);
    }

    /// The font a label draws with: the file of a TrueType label, the family of a system-font one.
    static std::string fontOf(const Label* label) {
        return label->getLabelType() == LabelType::TTF ? label->getTTFConfig().fontFilePath
                                                       : label->getSystemFontName();
    }

    std::string writeFnt() {
        const std::string file = (harness.getWritablePath() / "digits.fnt").string();
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the path is returned. A second call rewrites the same file and gives the same path,
        // which lets a test use the call as its expected value.
        std::ofstream(file) << kFnt;
        return file;
    }

    engine::testing::Harness harness;
    engine::RefPtr<engine::Node> parent;
};

TEST_F(LabelsTest, MakersChooseTheFontByLanguage) {
    struct Case {
        const char* name;
        L lang;
        LabelType type;
        const char* regular;
        const char* bold;
    };
    // English and German get the bundled Roboto files; Russian, Japanese and Chinese are drawn
    // with the system font, whose bold is a family of its own, sans-serif-medium.
    const Case kCases[] = {
        {"English", L::English, LabelType::TTF, "fonts/Roboto-Regular.ttf", "fonts/Roboto-Bold.ttf"},
        {"German", L::German, LabelType::TTF, "fonts/Roboto-Regular.ttf", "fonts/Roboto-Bold.ttf"},
        {"Russian", L::Russian, LabelType::SystemFont, "", "sans-serif-medium"},
        {"Japanese", L::Japanese, LabelType::SystemFont, "", "sans-serif-medium"},
        {"Chinese", L::ChineseSimplified, LabelType::SystemFont, "", "sans-serif-medium"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Has to precede the makers: the font is chosen at creation.
        use(c.lang);
        Label* regular = tessera::makeLabel(parent.get(), "Score", 30, kRed);
        Label* bold = tessera::makeBoldLabel(nullptr, "Score", 30, kRed);
        Label* light = tessera::makeLightLabel(nullptr, "Score", 30, kRed);
        ASSERT_TRUE(regular && bold && light);
        EXPECT_EQ(regular->getParent(), parent.get());
        EXPECT_EQ(bold->getParent(), nullptr);
        for (const Label* label : {regular, bold, light}) {
            EXPECT_EQ(label->getLabelType(), c.type);
            EXPECT_EQ(label->getTextColor(), kRed);
            EXPECT_EQ(tessera::getFontSize(label), 30);
        }
        EXPECT_EQ(fontOf(regular), c.regular);
        EXPECT_EQ(fontOf(bold), c.bold);
        EXPECT_EQ(fontOf(light), c.regular) << "there is no light font";
    }
}

TEST_F(LabelsTest, TrueTypeNamesAndColours) {
    // A bare name such as Roboto-Bold is completed with the fonts folder and the .ttf ending,
    // while a full path is used as it stands, so both labels end up with the same file.
    Label* byBase = tessera::makeTTF(nullptr, "x", "Roboto-Bold", 20, Color4B::white());
    Label* byFile = tessera::makeTTF(nullptr, "x", "fonts/Roboto-Bold.ttf", 20, kRed);
    ASSERT_TRUE(byBase && byFile);
    EXPECT_EQ(byBase->getTTFConfig().fontFilePath, "fonts/Roboto-Bold.ttf");
    EXPECT_EQ(byFile->getTTFConfig().fontFilePath, "fonts/Roboto-Bold.ttf");
    EXPECT_EQ(byFile->getTextColor(), kRed);

    Label* system = tessera::makeBoldSystemLabel(nullptr, "x", 20, Color4B(0, 0, 0, 128));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getSystemFontName(), "sans-serif-medium");
    EXPECT_EQ(system->getTextColor(), Color4B(0, 0, 0, 128));

    engine::testing::LogCapture log;
    // A font that cannot be loaded gives null, and nothing is added to the parent, so callers have
    // to check the result.
    EXPECT_EQ(tessera::makeTTF(parent.get(), "x", "NoSuchFont", 20, kRed), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(LabelsTest, FaceAndSizeSwitchesKeepTheKind) {
    Label* ttf = tessera::makeLabel(nullptr, "x", 20, kRed);
    Label* system = tessera::makeSystemLabel(nullptr, "x", 20, kRed);
    Label* bitmap = tessera::makeBMFontLabel(parent.get(), "12", writeFnt());
    ASSERT_TRUE(ttf && system && bitmap);
    EXPECT_EQ(bitmap->getParent(), parent.get());

    tessera::setBold(ttf, true);
    tessera::setBold(system, true);
    // A bitmap font keeps its face in its own file, so the switch has to leave it alone rather
    // than turn it into another kind of label.
    tessera::setBold(bitmap, true);
    EXPECT_EQ(fontOf(ttf), "fonts/Roboto-Bold.ttf");
    EXPECT_EQ(fontOf(system), "sans-serif-medium");
    EXPECT_EQ(bitmap->getBMFontFilePath(), writeFnt());
    tessera::setBold(ttf, false);
    // Switching light off undoes the bold set above: false in either switch means the regular
    // face.
    tessera::setLight(system, false);
    EXPECT_EQ(fontOf(ttf), "fonts/Roboto-Regular.ttf");
    EXPECT_EQ(fontOf(system), "");

    for (Label* label : {ttf, system, bitmap}) {
        tessera::setFontSize(label, 34);
    }
    EXPECT_EQ(tessera::getFontSize(ttf), 34);
    EXPECT_EQ(tessera::getFontSize(system), 34);
    EXPECT_EQ(tessera::getFontSize(bitmap), 0) << "bitmap fonts have no size to set";
    EXPECT_EQ(tessera::getFontSize(nullptr), 0);
}

TEST_F(LabelsTest, StyleTagsBecomeFontTags) {
    // The first style sets size and colour, the second a face. A part that is not set must not
    // show up as an attribute, so a size of 0 writes none.
    const tessera::RichTextStyleMap styles = {
        {"title", {"", 30, "#ff0000"}},
        {"em", {"fonts/Roboto-Bold.ttf", 0, ""}},
    };
    struct Case {
        const char* name;
        const char* text;
        const char* markup;
    };
    const Case kCases[] = {
        {"size and colour", "<title>Score</title>", "<font size='30.000000' color='#ff0000'>Score</font>"},
        {"face only, repeated", "<em>a</em> <em>b</em>",
         "<font face='fonts/Roboto-Bold.ttf'>a</font> <font face='fonts/Roboto-Bold.ttf'>b</font>"},
        {"no style tags", "plain <b>bold</b>", "plain <b>bold</b>"},
        {"a tag with attributes is not a style tag", "<title x='1'>t</title>", "<title x='1'>t</font>"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Compared as exact text, including the six decimals in which the size 30 is written.
        EXPECT_EQ(tessera::detail::applyRichTextStyles(c.text, styles), c.markup);
    }
}

TEST_F(LabelsTest, RichTextFromTheHelpers) {
    engine::RichText* oneColour = tessera::makeRichText(parent.get(), "Hi <a href='x'>there</a>", "", 24, "#00ff00");
    ASSERT_NE(oneColour, nullptr);
    EXPECT_EQ(oneColour->getParent(), parent.get());
    const auto& elements = oneColour->getElements();
    // The link splits the text: one element for the plain part and one for the linked word, in
    // reading order.
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].color, Color4B(0, 255, 0, 255));
    EXPECT_EQ(elements[0].size, 24);
    EXPECT_EQ(elements[1].link, "x");
    EXPECT_EQ(elements[1].color, Color4B(0x43, 0x7a, 0xee, 255)) << "links in the framework's colour";
    EXPECT_EQ(oneColour->getHorizontalAlignment(), engine::RichText::HorizontalAlignment::Center);
    EXPECT_EQ(oneColour->getWrapMode(), engine::RichText::WrapMode::PerWord);

    // The base style covers text outside tags; title replaces both its size and its colour, so the
    // two elements come out as 20 blue and 30 red.
    const tessera::RichTextStyle base{"", 20, "#0000ff"};
    engine::RichText* styled =
        tessera::makeRichText(nullptr, "Best <title>Score</title>", base, {{"title", {"", 30, "#ff0000"}}});
    ASSERT_NE(styled, nullptr);
    ASSERT_EQ(styled->getElements().size(), 2u);
    EXPECT_EQ(styled->getElements()[0].size, 20);
    EXPECT_EQ(styled->getElements()[0].color, Color4B(0, 0, 255, 255));
    EXPECT_EQ(styled->getElements()[1].size, 30);
    EXPECT_EQ(styled->getElements()[1].color, kRed);
}

} // namespace
