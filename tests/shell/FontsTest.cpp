/*
 * Checks which font names the font functions give under seven languages, and that the system font
 * names stay the same under each of them. The one test walks a table and switches the global
 * current language through use() before it reads the names, so the order of these two steps
 * matters. The fixture resets the localization state before and after the test, because that state
 * is shared by the whole process.
 */
#include "shell/Fonts.h"

#include "engine/io/DeviceInfo.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include "framework/i18n/Localization.h"
#include "framework/i18n/detail/LocalizationTesting.h"

#include <gtest/gtest.h>

namespace {

using L = engine::LanguageType;

class FontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tessera::detail::resetLocalizationForTesting();
        tessera::setSupportedLangs(
            {L::English, L::German, L::Korean, L::Russian, L::Japanese, L::ChineseSimplified, L::ChineseTraditional});
    }
    void TearDown() override { tessera::detail::resetLocalizationForTesting(); }

    void use(L lang) {
        engine::testing::LogCapture quiet; // the string tables are not packaged here
        tessera::setLang(lang);
        // A fatal assertion leaves only use(), not the test, so after a failure here the
        // expectations of that row still run under whatever language is current.
        ASSERT_EQ(tessera::getLang(), lang);
    }

    engine::testing::TempDir m_dir;
};

} // namespace

TEST_F(FontsTest, FontFollowsTheCurrentLanguage) {
    struct Case {
        const char* name;
        L lang;
        bool ttf;
        const char* regular;
        const char* bold;
    };
    // The light font has no column because it is expected to equal the regular one. Rows without
    // font files expect an empty regular name but still a real name for bold.
    const Case kCases[] = {
        {"English", L::English, true, "fonts/Roboto-Regular.ttf", "fonts/Roboto-Bold.ttf"},
        {"German", L::German, true, "fonts/Roboto-Regular.ttf", "fonts/Roboto-Bold.ttf"},
        {"Korean uses the font files", L::Korean, true, "fonts/Roboto-Regular.ttf", "fonts/Roboto-Bold.ttf"},
        {"Japanese", L::Japanese, false, "", "sans-serif-medium"},
        {"Russian", L::Russian, false, "", "sans-serif-medium"},
        {"Simplified Chinese", L::ChineseSimplified, false, "", "sans-serif-medium"},
        {"Traditional Chinese", L::ChineseTraditional, false, "", "sans-serif-medium"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        use(c.lang);
        EXPECT_EQ(shouldUseTTF(), c.ttf);
        EXPECT_EQ(defaultFontName(), c.regular);
        EXPECT_EQ(defaultLightFontName(), c.regular);
        EXPECT_EQ(defaultBoldFontName(), c.bold);
        // The system names do not depend on the language.
        EXPECT_EQ(defaultSystemFont(), "");
        EXPECT_EQ(defaultSystemLightFont(), "");
        EXPECT_EQ(defaultSystemBoldFont(), "sans-serif-medium");
    }
}
