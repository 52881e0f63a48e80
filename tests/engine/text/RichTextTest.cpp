/*
 * Checks rich text at two levels. RichText::parse turns markup into a flat list of elements, each
 * carrying its fully resolved style, so nesting shows up only in the attributes. RichText nodes
 * made from the same markup are then laid out with formatText, and their children are examined for
 * wrapping, alignment and link hits. Both levels start from one shared set of default attributes.
 */
#include "TextFixture.h"

#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"
#include "engine/text/RichText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using RichTextTest = testing::TextTest;
using Kind = RichText::Element::Kind;

// Values are written as strings, like attributes in the markup, and apply wherever no enclosing
// tag sets its own. The link colour is used for text inside an anchor.
const RichText::Defaults kDefaults = {{RichText::kKeyFontSize, "33"},
                                      {RichText::kKeyFontFace, "fonts/Roboto-Regular.ttf"},
                                      {RichText::kKeyFontColor, "#333333"},
                                      {RichText::kKeyLinkColor, "#437aee"}};

TEST_F(RichTextTest, NestedTagsCombineTheirStyles) {
    auto elements = RichText::parse(
        "Plain <font color='#ff0000' size='30'>red <b>bold <u>under</u></b></font><br/><a href='https://x.test/t'>"
        "link</a> &lt;3",
        kDefaults);
    // A new element starts wherever the style changes: four text runs, the line break, the link
    // and the text after it.
    ASSERT_EQ(elements.size(), 7u);
    EXPECT_EQ(elements[0].text, "Plain ");
    EXPECT_EQ(elements[0].size, 33);
    EXPECT_EQ(elements[0].color, Color4B(0x33, 0x33, 0x33, 255));
    EXPECT_EQ(elements[1].text, "red ");
    EXPECT_EQ(elements[1].color, Color4B(255, 0, 0, 255));
    EXPECT_EQ(elements[1].size, 30);
    EXPECT_FALSE(elements[1].bold);
    EXPECT_TRUE(elements[2].bold);
    EXPECT_EQ(elements[2].size, 30);
    // The innermost run keeps the bold, colour and size of the tags around it and adds its own
    // underline.
    EXPECT_TRUE(elements[3].bold && elements[3].underline);
    EXPECT_EQ(elements[3].color, Color4B(255, 0, 0, 255));
    EXPECT_EQ(elements[4].kind, Kind::NewLine);
    EXPECT_EQ(elements[5].link, "https://x.test/t");
    EXPECT_EQ(elements[5].color, Color4B(0x43, 0x7a, 0xee, 255));
    // The entity is decoded to "<" after tags are recognised, so it cannot open one. The space
    // after the closing anchor is kept as well.
    EXPECT_EQ(elements[6].text, " <3");
    EXPECT_TRUE(elements[6].link.empty());
}

TEST_F(RichTextTest, EffectsImagesAndSizes) {
    auto elements = RichText::parse("<outline color='#000000' size='3'><shadow offsetWidth='1' offsetHeight='-3'>"
                                    "<glow color='#ffff00'><del><i><small>s</small><big>B</big></i></del></glow>"
                                    "</shadow></outline><img src='icon.png' width='20' height='24'/>",
                                    kDefaults);
    ASSERT_EQ(elements.size(), 3u);
    const auto& s = elements[0];
    EXPECT_EQ(s.outline, 3);
    EXPECT_TRUE(s.shadow && s.glow && s.strike && s.italic);
    EXPECT_EQ(s.shadowOffset, Size(1, -3));
    // The small and big tags scale the size in force, here the default of 33, to 26.4 and 41.25.
    EXPECT_FLOAT_EQ(s.size, 33 * 0.8f);
    EXPECT_FLOAT_EQ(elements[1].size, 33 * 1.25f);
    EXPECT_EQ(elements[2].kind, Kind::Image);
    // An image element keeps its source path in the text field.
    EXPECT_EQ(elements[2].text, "icon.png");
    EXPECT_EQ(elements[2].imageSize, Size(20, 24));
}

TEST_F(RichTextTest, MalformedMarkupIsShownAsText) {
    struct Case {
        const char* name;
        const char* xml;
        std::string shown;
    };
    // Markup that cannot be understood comes back character for character. The last row differs:
    // the tag itself is valid, so it is consumed and its style simply runs to the end of the text.
    const Case kCases[] = {
        {"unclosed tag", "a <font color='#ff0000' b", "a <font color='#ff0000' b"},
        {"unknown tag", "x <blink>y</blink>", "x <blink>y</blink>"},
        {"stray closing tag", "a</b>c", "a</b>c"},
        {"unquoted end", "<font color='#ff0000>z", "<font color='#ff0000>z"},
        {"lone angle", "1 < 2 & 3", "1 < 2 & 3"},
        {"never closed", "<b>bold", "bold"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string shown;
        for (const auto& e : RichText::parse(c.xml, kDefaults)) {
            shown += e.text;
        }
        EXPECT_EQ(shown, c.shown);
        RichText* text = RichText::createWithXML(c.xml, kDefaults);
        ASSERT_NE(text, nullptr);
        // formatText has not been called here, so the node must report a height without it.
        EXPECT_GT(text->getContentSize().height, 0);
    }
}

TEST_F(RichTextTest, WrapsWithinTheWidthAndGrowsInHeight) {
    RichText* text = RichText::createWithXML("I have read and accept the <a href='t'>terms of use</a> and the "
                                             "<a href='p'>privacy policy</a>.",
                                             kDefaults);
    text->setHorizontalAlignment(RichText::HorizontalAlignment::Left);
    // The width is the wrap limit, and the height of 0 is replaced by formatText with that of the
    // wrapped lines.
    text->setContentSize({514, 0});
    text->formatText(true);
    const Size size = text->getContentSize();
    EXPECT_EQ(size.width, 514);
    Label* line = Label::createWithTTF("x", "fonts/Roboto-Regular.ttf", 33);
    // A single label in the default font and size serves as the ruler: the text must take exactly
    // two lines.
    EXPECT_NEAR(size.height, 2 * line->getContentSize().height, 0.5f);
    for (Node* child : text->getChildren()) {
        // The half unit over 514 allows for rounding in the widths of the pieces.
        EXPECT_LE(child->getBoundingBox().getMaxX(), 514.5f);
        EXPECT_GE(child->getPositionX(), 0);
    }
}

TEST_F(RichTextTest, LinesAreCentredByDefault) {
    RichText* text = RichText::createWithXML("centre", kDefaults);
    text->setContentSize({400, 0});
    text->formatText();
    const Node* piece = text->getChildren().at(0);
    const float width = piece->getContentSize().width;
    // The piece's position is its left edge, so the free width is split evenly: a piece 100 wide
    // would start at 150.
    EXPECT_NEAR(piece->getPositionX(), (400 - width) / 2, 0.01f);
}

TEST_F(RichTextTest, LinksGoToTheHandlerOnly) {
    RichText* text = RichText::createWithXML("Read <a href='https://x.test/terms'>the terms</a> now", kDefaults);
    text->setContentSize({600, 0});
    text->formatText();
    std::vector<std::string> opened;
    text->setOpenUrlHandler([&](const std::string& url) { opened.push_back(url); });
    // Pieces follow the order of the text: "Read " is child 0, the link is child 1.
    Node* link = text->getChildren().at(1);
    const Vec2 inside = link->getBoundingBox().origin + Vec2(2, 2);
    EXPECT_EQ(text->linkAt(inside), "https://x.test/terms");
    // The line is centred in a width of 600, so the corner at (1, 1) lies in the empty margin, and
    // a miss gives an empty string.
    EXPECT_EQ(text->linkAt(Vec2(1, 1)), "");
    text->openUrl(text->linkAt(inside));
    // A single entry shows that linkAt only looks a link up. The handler runs for openUrl alone.
    EXPECT_EQ(opened, std::vector<std::string>{"https://x.test/terms"});

    // Without a handler of its own the engine-wide one gets it, and without that the log.
    RichText* plain = RichText::createWithXML("<a href='x'>x</a>", kDefaults);
    std::string viaDefault;
    RichText::setDefaultOpenUrlHandler([&](const std::string& url) { viaDefault = url; });
    plain->openUrl("x");
    EXPECT_EQ(viaDefault, "x");
    // The default handler is shared by all rich texts and captures a local variable by reference,
    // so it must be cleared before this test returns. Clearing it also leads the next call to the
    // log.
    RichText::setDefaultOpenUrlHandler(nullptr);
    testing::LogCapture log;
    plain->openUrl("y");
    EXPECT_TRUE(log.contains("link tapped: y"));
}

} // namespace
} // namespace engine
