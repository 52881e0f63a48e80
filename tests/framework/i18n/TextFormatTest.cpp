/*
 * Checks the formatter that fills translated texts, first on its own and then through the string
 * tables. checkedFormat either returns the finished text or refuses the whole format, and reports
 * how many conversions it filled. formatLocalized looks a key up and formats it, moving from the
 * current language to English and then to an empty text when a format is refused. The second part
 * writes its own tables and logs are counted, so it depends on process-wide localisation state.
 */
#include "framework/i18n/TextFormat.h"
#include "tests/support/Relaunch.h"

#include "engine/io/DeviceInfo.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include "framework/i18n/Localization.h"
#include "framework/i18n/detail/LocalizationTesting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

using tessera::checkedFormat;
using tessera::FormatArg;

TEST(TextFormatTest, FillsOnlyTheConversionsItKnows) {
    const std::optional<std::string> refused;
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        std::optional<std::string> result;
        // The number of conversions filled, which is 0 for a refused format even if an earlier
        // conversion in it was fine, as in "%d %d" with one argument.
        int conversions;
    };
    // 998 spaces and the digit make 999 characters, the widest field accepted below; 1000 is
    // refused.
    const std::string longText(998, ' ');
    // Text arguments borrow their characters: the table's strings must outlive it.
    const std::string text = "text";
    // Some rows follow printf rules that are easy to miss. "%06.3d" with 7 gives "007" padded with
    // spaces, because a precision switches the zero flag off, and "%.0d" prints nothing for 0.
    // "%u" turns -1 into 4294967295, yet "%d" keeps all digits of 9000000000. Surplus arguments
    // are ignored, but numbered and plain conversions may not be mixed in either order.
    const Case kCases[] = {
        {"plain text", {}, "plain text", 0},
        {"100%%", {}, "100%", 0},
        {"%d", {42}, "42", 1},
        {"%i", {-7}, "-7", 1},
        {"%d", {9000000000LL}, "9000000000", 1},
        {"%u", {-1}, "4294967295", 1},
        {"%x %X", {255, 255}, "ff FF", 2},
        {"%#x", {255}, "0xff", 1},
        {"%#x", {0}, "0", 1},
        {"%s!", {"hi"}, "hi!", 1},
        {"%s", {text}, "text", 1},
        {"[%5d]", {42}, "[   42]", 1},
        {"[%-5d]", {42}, "[42   ]", 1},
        {"[%05d]", {-42}, "[-0042]", 1},
        {"[%+d] [% d]", {5, 5}, "[+5] [ 5]", 2},
        {"[%.3d]", {7}, "[007]", 1},
        {"[%06.3d]", {7}, "[   007]", 1},
        {"[%.0d]", {0}, "[]", 1},
        {"[%4s]", {"ab"}, "[  ab]", 1},
        {"%2$s %1$d", {3, "round"}, "round 3", 2},
        {"%1$d %1$d", {3}, "3 3", 2},
        {"%d", {1, 2, "unused"}, "1", 1},
        {"[%999d]", {1}, "[" + longText + "1]", 1},
        // Refused: other conversions, length modifiers, a star, a bare '%', a wrong or missing argument.
        {"%n", {1}, refused, 0},
        {"%f", {1}, refused, 0},
        {"%c", {65}, refused, 0},
        {"%p", {1}, refused, 0},
        {"%ld", {1}, refused, 0},
        {"%lld", {1}, refused, 0},
        {"%*d", {1, 2}, refused, 0},
        {"50%", {}, refused, 0},
        {"%d", {"text"}, refused, 0},
        {"%s", {1}, refused, 0},
        {"%d %d", {1}, refused, 0},
        {"%2$d", {1}, refused, 0},
        {"%1$d %d", {1, 2}, refused, 0},
        {"%d %1$d", {1, 2}, refused, 0},
        {"%0$d", {1}, refused, 0},
        {"%10$d", {1}, refused, 0},
        {"%1000d", {1}, refused, 0},
        {"%.1000d", {1}, refused, 0},
        {"%.2s", {"abc"}, refused, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.format);
        // Starts at a value that is never expected, so a refusal that left the count unwritten
        // would fail the comparison with 0.
        int conversions = -1;
        std::optional<std::string> result;
        // The arguments go in as a braced list, whose length is fixed when compiled, so a vector
        // cannot be passed on and each size is spelled out. A row with more than three arguments
        // would need its own case.
        switch (c.args.size()) {
        case 0:
            result = checkedFormat(c.format, {}, &conversions);
            break;
        case 1:
            result = checkedFormat(c.format, {c.args[0]}, &conversions);
            break;
        case 2:
            result = checkedFormat(c.format, {c.args[0], c.args[1]}, &conversions);
            break;
        default:
            result = checkedFormat(c.format, {c.args[0], c.args[1], c.args[2]}, &conversions);
            break;
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(conversions, c.conversions);
    }
}

// A resource folder with an English and a German table, German in effect.
class FormatLocalizedTest : public ::testing::Test {
protected:
    // The tables must be on disk and the device set to German before loadStrings runs. "ROUND" is
    // unusable in German only, "BOTH_BAD" in both languages, and "SCORE" swaps its arguments by
    // number.
    void SetUp() override {
        m_oldSearchPaths = engine::FileUtils::shared().getSearchPaths();
        engine::FileUtils::shared().setSearchPaths({m_resources.path()});
        m_oldCode = engine::device::getLanguageCode();
        m_oldLocale = engine::device::getLocaleText();
        tessera::detail::resetLocalizationForTesting();
        ASSERT_TRUE(engine::FileUtils::shared().createDirectory(m_resources.file("i18n")));
        std::ofstream(m_resources.file("i18n/en.json"))
            << R"({"ROUND":"ROUND %d","BOTH_BAD":"%n","SCORE":"%1$s: %2$d"})";
        std::ofstream(m_resources.file("i18n/de.json"))
            << R"({"ROUND":"RUNDE %n","BOTH_BAD":"%f","SCORE":"%2$d :%1$s"})";
        engine::device::setLanguageCode("de");
        engine::device::setLocaleText("de");
        tessera::loadStrings();
    }
    void TearDown() override {
        tessera::detail::resetLocalizationForTesting();
        engine::device::setLanguageCode(m_oldCode);
        engine::device::setLocaleText(m_oldLocale);
        engine::FileUtils::shared().setSearchPaths(m_oldSearchPaths);
    }

    engine::testing::TempDir m_writable;
    engine::testing::TempDir m_resources{false};

private:
    std::vector<std::string> m_oldSearchPaths;
    std::string m_oldCode;
    std::string m_oldLocale;
};

TEST_F(FormatLocalizedTest, FallsBackToEnglishThenToNothingAndLogsOncePerKeyAndLanguage) {
    // A refused text is logged once per run.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    // Everything below expects German first, so a wrong language stops the test here.
    ASSERT_EQ(tessera::getLanguageCode(), "de");
    // The German text is "%2$d :%1$s", so the second argument, 12, is printed first.
    EXPECT_EQ(tessera::formatLocalized("SCORE", {"Punkte", 12}), "12 :Punkte");

    {
        // Each block has its own capture, so its counts do not include messages from the other
        // block.
        engine::testing::LogCapture log;
        EXPECT_EQ(tessera::formatLocalized("ROUND", {3}), "ROUND 3");
        EXPECT_EQ(tessera::formatLocalized("ROUND", {4}), "ROUND 4");
        EXPECT_EQ(log.count("formatLocalized"), 1u);
        EXPECT_EQ(log.count("de text of \"ROUND\""), 1u);
    }
    {
        engine::testing::LogCapture log;
        // With both texts refused the result is empty; neither the key nor the raw format is
        // shown.
        EXPECT_EQ(tessera::formatLocalized("BOTH_BAD", {3}), "");
        // The German refusal, then the English one.
        EXPECT_EQ(log.count("formatLocalized"), 2u);
        EXPECT_EQ(log.count("de text of \"BOTH_BAD\""), 1u);
        EXPECT_EQ(log.count("en text of \"BOTH_BAD\""), 1u);
    }
}

} // namespace
