/*
 * Feeds language codes and locale texts to the device settings and checks the language that comes
 * out.
 */
#include "engine/io/DeviceInfo.h"

#include <gtest/gtest.h>

namespace {

using engine::LanguageType;

TEST(DeviceInfoTest, LanguageCodesMapToTheEnumeration) {
    struct Case {
        const char* code;
        const char* locale;
        LanguageType type;
    };
    // The code "zh" does not settle the script, so the locale does: "Hant" or "TW" gives
    // Traditional. "iw" and "in" are older codes for Hebrew and Indonesian. Unknown codes fall
    // back to English.
    const Case kCases[] = {
        {"en", "en-US", LanguageType::English},
        {"zh", "zh-Hans-CN", LanguageType::ChineseSimplified},
        {"zh", "zh-Hant-TW", LanguageType::ChineseTraditional},
        {"zh", "zh_TW", LanguageType::ChineseTraditional},
        {"zh", "zh-Hant-HK", LanguageType::ChineseTraditional},
        {"iw", "iw-IL", LanguageType::Hebrew},
        {"in", "in-ID", LanguageType::Indonesian},
        {"tl", "tl-PH", LanguageType::Filipino},
        {"hu", "hu-HU", LanguageType::Hungarian},
        {"DE", "DE", LanguageType::English}, // compared exactly
        {"xx", "xx", LanguageType::English},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.locale);
        engine::device::setLanguageCode(c.code);
        engine::device::setLocaleText(c.locale);
        EXPECT_EQ(engine::device::getCurrentLanguage(), c.type);
    }
    // The settings outlast the test, so it leaves English behind for whatever runs next.
    engine::device::setLanguageCode("en");
    engine::device::setLocaleText("en-US");
}

} // namespace
