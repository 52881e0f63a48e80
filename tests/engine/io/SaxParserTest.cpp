/*
 * Checks the XML parser by recording its callbacks as lines of text and comparing the whole list.
 * A recording delegator is set on the parser before the parse, which then reports elements,
 * attributes and text to it. The tests fix the order and joining of events, the handling of files
 * and explicit lengths, and the rule that a failed parse delivers no events, not even those before
 * the error.
 */
#include "engine/io/SaxParser.h"

#include "engine/io/FileUtils.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes every event as one line: "<name a=1 b=2", "</name", "text:...".
class Trace : public engine::SaxDelegator {
public:
    std::vector<std::string> events;
    void startElement(const char* name, const char** atts) override {
        std::string line = std::string("<") + name;
        // Names and values alternate and a null name ends the list, hence the step of two.
        for (const char** a = atts; *a != nullptr; a += 2) {
            line += std::string(" ") + a[0] + "=" + a[1];
        }
        events.push_back(line);
    }
    void endElement(const char* name) override { events.push_back(std::string("</") + name); }
    // Uses the given length rather than relying on a terminating NUL.
    void textHandler(const char* text, size_t length) override { events.push_back("text:" + std::string(text, length)); }
};

// Pass ok to learn whether the parse succeeded; null means the caller cares about the events
// alone.
std::vector<std::string> parse(const std::string& xml, bool* ok = nullptr) {
    Trace trace;
    engine::SaxParser parser;
    parser.setDelegator(&trace);
    engine::testing::LogCapture quiet;
    bool result = parser.parse(xml.data(), xml.size());
    if (ok != nullptr) {
        *ok = result;
    }
    return trace.events;
}

TEST(SaxParserTest, ReportsElementsAttributesInOrderAndDecodedText) {
    bool ok = false;
    auto events = parse("<Row z=\"2\" id=\"a&amp;b\">\n  <Label/>\n  Hi &lt;there&gt; &#x263A;\n  <Label t='x'/>\n</Row>", &ok);
    ASSERT_TRUE(ok);
    // Whitespace-only runs, such as the one between Row and the first Label, give no event, while
    // a run with real text keeps its surrounding whitespace. Attributes stay in document order, z
    // before id, and the character reference becomes three UTF-8 bytes.
    std::vector<std::string> expected = {"<Row z=2 id=a&b", "<Label", "</Label",
                                         "text:\n  Hi <there> \xE2\x98\xBA\n  ", "<Label t=x", "</Label", "</Row"};
    EXPECT_EQ(events, expected);
}

TEST(SaxParserTest, SplitCharacterRunsArriveJoined) {
    // Entities, CDATA and comments split the runs inside expat.
    auto events = parse("<a>one &amp; <![CDATA[two]]> thr<!-- c -->ee</a>");
    // Start, one text event and end: the pieces must be gathered until the next tag.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1], "text:one & two three");
}

TEST(SaxParserTest, AnySyntaxErrorReportsNothing) {
    // Several of these begin with valid tags, so events have to be held back until the whole
    // document has parsed.
    const char* kBroken[] = {"<a><b></b>", "<a><b></a>", "<a x=1/>", "<a>&nope;</a>", "<a></a><b>", "garbage"};
    for (const char* xml : kBroken) {
        SCOPED_TRACE(xml);
        // Starts as true so that a false afterwards must come from the parser.
        bool ok = true;
        EXPECT_TRUE(parse(xml, &ok).empty());
        EXPECT_FALSE(ok);
    }
}

TEST(SaxParserTest, EmptyAndMissingInputFail) {
    Trace trace;
    engine::SaxParser parser;
    parser.setDelegator(&trace);
    engine::testing::LogCapture quiet;
    EXPECT_FALSE(parser.parse("", 0));
    // The std::string overload takes a file path; the pointer and length overload above takes the
    // XML itself.
    EXPECT_FALSE(parser.parse(std::string("/nonexistent/layout.xml")));
    EXPECT_TRUE(trace.events.empty());
}

TEST(SaxParserTest, ParsesAFileAndOnlyTheGivenLength) {
    engine::testing::TempDir dir;
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile("<doc k=\"v\"/>", dir.file("d.xml")));
    Trace trace;
    engine::SaxParser parser;
    parser.setDelegator(&trace);
    ASSERT_TRUE(parser.parse(dir.file("d.xml")));
    EXPECT_EQ(trace.events, (std::vector<std::string>{"<doc k=v", "</doc"}));
    const char* padded = "<x/>trailing garbage";
    // Four bytes cover exactly "<x/>"; reading on to the NUL would hit the garbage and fail.
    EXPECT_TRUE(parser.parse(padded, 4));
}

// Entity e0 is 10 characters and each level repeats the one before ten times, so e9 would expand
// to 10 * 10^9 = 10 billion characters from a document of under a kilobyte.
TEST(SaxParserTest, EntityExpansionBombIsRejected) {
    std::string bomb = "<!DOCTYPE a [<!ENTITY e0 \"xxxxxxxxxx\">";
    for (int i = 1; i < 10; ++i) {
        std::string prev = "&e" + std::to_string(i - 1) + ";";
        std::string body;
        for (int k = 0; k < 10; ++k) {
            body += prev;
        }
        bomb += "<!ENTITY e" + std::to_string(i) + " \"" + body + "\">";
    }
    bomb += "]><a>&e9;</a>";
    bool ok = true;
    EXPECT_TRUE(parse(bomb, &ok).empty());
    EXPECT_FALSE(ok);
}

} // namespace
