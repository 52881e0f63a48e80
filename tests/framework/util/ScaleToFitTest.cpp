/*
 * Checks that a label is made to fit a box, first by a smaller font and then by node scale. The
 * fixture makes labels from a packaged font and measures them as drawn, content size times scale.
 * TrueType labels go through both steps, while a bitmap font has a fixed size and can only be
 * scaled.
 */
#include "engine/io/FileUtils.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/util/DeviceHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using engine::Label;
using engine::Size;

class ScaleToFitTest : public ::testing::Test {
protected:
    void SetUp() override { engine::FileUtils::shared().addSearchPath(TESSERA_BUILD_RESOURCE_DIR "/"); }

    // EXPECT_NE does not stop the test, so a font that fails to load is reported here and the
    // caller still receives the null label.
    static Label* ttf(const std::string& text, float size) {
        Label* label = tessera::makeTTF(nullptr, text, "fonts/Roboto-Regular.ttf", size, engine::Color4B::white());
        EXPECT_NE(label, nullptr);
        return label;
    }
    /// The label's drawn size.
    static Size shown(Label* label) {
        // Content size leaves out the node's own scale, so a label shrunk by scale alone would
        // look unchanged without these factors.
        const Size size = label->getContentSize();
        return {size.width * label->getScaleX(), size.height * label->getScaleY()};
    }

    engine::testing::Harness harness;
};

TEST_F(ScaleToFitTest, FittingLabelIsLeftAlone) {
    Label* label = ttf("Hi", 30);
    label->setScale(1.5f);
    tessera::scaleToFit(label, {400, 200}, 10);
    EXPECT_EQ(tessera::getFontSize(label), 30);
    EXPECT_EQ(label->getScale(), 1.5f) << "the scale is not reset";
}

TEST_F(ScaleToFitTest, ShrinksTheFontThenScales) {
    struct Case {
        const char* name;
        std::string text;
        float font;
        Size box;
        int minFont;
        // Tells the two ways of shrinking apart: false means the box had to be met by scale alone,
        // with the font left at its starting size.
        bool fontChanges;
    };
    const Case kCases[] = {
        {"too wide", "Congratulations", 60, {200, 200}, 10, true},
        {"too tall once wrapped", "one two three four five six seven eight", 40, {300, 60}, 8, true},
        {"minimum above the font only scales", "Congratulations", 60, {200, 40}, 80, false},
        {"minimum reached, then scaled", "Congratulations", 40, {60, 10}, 30, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Label* label = ttf(c.text, c.font);
        tessera::scaleToFit(label, c.box, c.minFont);
        const float font = tessera::getFontSize(label);
        EXPECT_EQ(font != c.font, c.fontChanges);
        // The floor is the smaller of both values. With font 60 and minimum 80 the font must stay
        // at 60 and not grow to the minimum.
        EXPECT_GE(font, std::min(c.font, static_cast<float>(c.minFont)));
        const Size size = shown(label);
        // The 0.01 absorbs float rounding in size times scale.
        EXPECT_LE(size.width, c.box.width + 0.01f);
        EXPECT_LE(size.height, c.box.height + 0.01f);
    }
}

TEST_F(ScaleToFitTest, BitmapFontsOnlyScale) {
    // One glyph, "1" (id 49), advances 16 units, so the twelve below take about 12 * 16 = 192
    // units against a box width of 100, and the line height of 36 exceeds the box height of 20.
    const std::string file = (harness.getWritablePath() / "digits.fnt").string();
    std::ofstream(file) << R"(info face="Digits" size=32
common lineHeight=36 base=29 scaleW=64 scaleH=64 pages=1
page id=0 file="digits.png"
chars count=1
char id=49 x=0 y=0 width=12 height=26 xoffset=2 yoffset=4 xadvance=16 page=0 chnl=15
)";
    engine::testing::LogCapture quiet;
    Label* label = Label::createWithBMFont(file, "111111111111");
    ASSERT_NE(label, nullptr);
    // The negative minimum must have no effect, since a bitmap font has no size to lower.
    tessera::scaleToFit(label, {100, 20}, -10);
    EXPECT_LE(shown(label).width, 100.01f);
    EXPECT_LE(shown(label).height, 20.01f);
    EXPECT_LT(label->getScale(), 1);
    // A null label must be tolerated; there is nothing to compare, so the check is that the call
    // returns.
    tessera::scaleToFit(nullptr, {1, 1}, 1);
}

} // namespace
