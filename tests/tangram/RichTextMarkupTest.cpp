/*
 * Runs strings through formatRichText and compares the whole result: short markers become font and
 * link tags, and all other text stays as it is.
 */
#include "tangram/RichTextMarkup.h"

#include "framework/util/LegalLinks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RichTextMarkupTest, EveryMarkerIsReplacedWhereverItStands) {
    // Built from the same constants as the links themselves, so a changed address needs no change
    // here.
    const std::string terms = std::string("<u><a href='") + tessera::kTermsUrl + "'>";
    const std::string privacy = std::string("<u><a href='") + tessera::kPrivacyUrl + "'>";
    const std::string bold = "<font color='#1A7BFF'>";
    struct Case {
        const char* in;
        std::string out;
    };
    // Opening and closing markers are replaced independently, so unpaired ones give unpaired tags.
    // Case matters: <b> is left alone.
    const Case kCases[] = {
        {"no markup at all", "no markup at all"},
        {"", ""},
        {"<B>one</B>, <B>two</B>", bold + "one</font>, " + bold + "two</font>"},
        {"<A1>Terms</A1> and <A2>Privacy</A2>", terms + "Terms</a></u> and " + privacy + "Privacy</a></u>"},
        {"<A1>a</A1> <A1>b</A1>", terms + "a</a></u> " + terms + "b</a></u>"},
        {"open <A2>only", "open " + privacy + "only"},
        {"</A1></B> closers", "</a></u></font> closers"},
        {"<b>other tags</b> stay", "<b>other tags</b> stay"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(formatRichText(c.in), c.out);
    }
}

} // namespace
