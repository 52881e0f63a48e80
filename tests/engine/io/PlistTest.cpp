/*
 * Checks the property-list reader by parsing XML text held in memory and inspecting the resulting
 * tree of values. A helper parses the text with log output captured, and the tests then walk the
 * tree by key and index. They cover the type given to an element, conversions between numbers and
 * strings, and the rule that one fault makes the whole result null.
 */
#include "engine/io/Plist.h"

#include "engine/testing/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using engine::PlistValue;
using Type = PlistValue::Type;

PlistValue read(const std::string& text) {
    // Lives until the function returns, so messages about deliberately bad input stay out of the
    // test output.
    engine::testing::LogCapture quiet;
    return engine::readPlistData(text.data(), text.size());
}

// The text starts right after the opening parenthesis because an XML declaration is allowed only
// at the very start of a document.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>cell.png</key>
        <dict>
            <key>frame</key><string>{{2,3},{64,64}}</string>
            <key>rotated</key><true/>
        </dict>
    </dict>
    <key>list</key>
    <array><integer>-7</integer><real>0.25</real><false/><string>a &amp; b</string></array>
    <key>blob</key><data>
        AAH/
        aGk=
    </data>
    <key>when</key><date>2011-02-03T04:05:06Z</date>
    <key>format</key><integer>2</integer>
</dict>
</plist>)";

TEST(PlistTest, ReadsEveryValueType) {
    PlistValue root = read(kSheet);
    ASSERT_EQ(root.getType(), Type::Dict);
    const PlistValue& frame = root["frames"]["cell.png"];
    EXPECT_EQ(frame["frame"].asString(), "{{2,3},{64,64}}");
    EXPECT_TRUE(frame["rotated"].asBool());
    const PlistValue::Array& list = root["list"].asArray();
    // Stops the test on a wrong size, since the lines below index up to 3.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].getType(), Type::Integer);
    EXPECT_EQ(list[0].asInteger(), -7);
    EXPECT_DOUBLE_EQ(list[1].asReal(), 0.25);
    EXPECT_EQ(list[2].getType(), Type::Boolean);
    EXPECT_FALSE(list[2].asBool());
    EXPECT_EQ(list[3].asString(), "a & b");
    const unsigned char blob[] = {0x00, 0x01, 0xff, 'h', 'i'};
    // The base64 text is broken over indented lines, so whitespace inside it must be skipped: AAH/
    // gives 00 01 ff and aGk= gives "hi".
    EXPECT_EQ(root["blob"].asData(), engine::Data(blob, sizeof blob));
    // Seconds since 1970 in UTC, as the Z in the date asks; the local time zone must not shift it.
    EXPECT_EQ(root["when"].asDate().seconds, 1296705906);
    EXPECT_EQ(root["format"].asInteger(), 2);
    EXPECT_TRUE(root["absent"].isNull());
}

TEST(PlistTest, NumbersReadAcrossForms) {
    PlistValue root = read("<plist><dict><key>s</key><string>1.5</string><key>i</key><integer>3</integer>"
                           "<key>r</key><real>2.75</real></dict></plist>");
    EXPECT_FLOAT_EQ(root["s"].asFloat(), 1.5f);
    EXPECT_DOUBLE_EQ(root["i"].asReal(), 3.0);
    // Converting to an integer cuts the fraction off: 2.75 gives 2, not 3.
    EXPECT_EQ(root["r"].asInteger(), 2);
    EXPECT_EQ(root["i"].asString(), "3");
}

TEST(PlistTest, MalformedDocumentsGiveNull) {
    const char* kBad[] = {
        "<plist><dict><key>a</key></dict>",                    // truncated
        "<notplist><dict/></notplist>",                        // wrong root
        "<plist><dict><string>x</string></dict></plist>",      // value without a key
        "<plist><integer>12x</integer></plist>",               // bad number
        "<plist><data>!!!</data></plist>",                     // bad base64
        "<plist><date>yesterday</date></plist>",               // bad date
        "<plist><dict/><dict/></plist>",                       // two roots
        "<plist><set/></plist>",                               // unknown element
    };
    for (const char* text : kBad) {
        SCOPED_TRACE(text);
        // Null is expected even where a valid part came before the fault, so callers never get
        // half a tree.
        EXPECT_TRUE(read(text).isNull());
    }
}

} // namespace
