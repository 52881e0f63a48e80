/*
 * Exercises the localisation module with real files: a test writes small JSON tables into a
 * temporary resource folder, picks a language through the device, the stored choice or setLang,
 * and reads texts back with L_STR. The language state, the key-value store, the device language
 * and the file search paths are shared by the whole process, so the fixture resets or restores
 * them around a test. Tests that load tables write the files first and call loadStrings before the
 * first lookup. Others check the code mappings and language tables directly.
 */
#include "framework/i18n/Localization.h"

#include "engine/io/DeviceInfo.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include "framework/i18n/detail/LocalizationTesting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using tessera::L_STR;
using L = engine::LanguageType;

// Hindi and Korean are not in this list, and tests below rely on that to see English take over.
// Adding Korean, for example, would break UnsupportedChoiceIsStoredButEnglishIsInEffect.
const std::vector<L> kAppLangs = {
    L::English, L::Russian, L::Japanese,           L::German,           L::French, L::Portuguese,
    L::Spanish, L::Italian, L::ChineseTraditional, L::ChineseSimplified};

// A fresh writable folder (so a fresh key-value store), a resource folder of our own, the device language,
// and the localisation state as at library load.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old paths, code and locale are read before anything replaces them, because TearDown
        // puts these exact values back for whichever test runs next.
        m_oldSearchPaths = engine::FileUtils::shared().getSearchPaths();
        engine::FileUtils::shared().setSearchPaths({m_resources.path()});
        m_oldCode = engine::device::getLanguageCode();
        m_oldLocale = engine::device::getLocaleText();
        tessera::detail::resetLocalizationForTesting();
    }

    void TearDown() override {
        tessera::detail::resetLocalizationForTesting();
        engine::device::setLanguageCode(m_oldCode);
        engine::device::setLocaleText(m_oldLocale);
        engine::FileUtils::shared().setSearchPaths(m_oldSearchPaths);
    }

    // The name may contain folders: for "maple/i18n/de.json" the part before the last slash is
    // created first, since an ofstream does not create directories. A failed assertion leaves only
    // this helper, not the test that called it.
    void write(const std::string& name, const std::string& text) {
        const std::string path = m_resources.file(name);
        ASSERT_TRUE(engine::FileUtils::shared().createDirectory(path.substr(0, path.find_last_of('/'))));
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be loaded right after.
        std::ofstream(path) << text;
    }

    // Each file names itself under "from_<kind>", so a lookup shows which file was read.
    void writeLanguage(const std::string& code) {
        // The raw strings are split around the code. For "de" this file holds {"from_maple":"maple
        // de"} and the next one {"from_app":"app de","Play":"Play de"}.
        write("maple/i18n/" + code + ".json", R"({"from_maple":"maple )" + code + R"("})");
        write("i18n/" + code + ".json", R"({"from_app":"app )" + code + R"(","Play":"Play )" + code + R"("})");
    }

    // An empty locale means the code serves as both values, which is enough for languages where
    // the region or script plays no part.
    static void device(const std::string& code, const std::string& locale = "") {
        engine::device::setLanguageCode(code);
        engine::device::setLocaleText(locale.empty() ? code : locale);
    }

    engine::testing::TempDir m_writable;
    engine::testing::TempDir m_resources{false};

private:
    std::vector<std::string> m_oldSearchPaths;
    std::string m_oldCode;
    std::string m_oldLocale;
};

TEST_F(LocalizationTest, ChoosesLanguageFromStoredChoiceDeviceAndSupportedList) {
    struct Case {
        const char* name;
        // This is the number of the enum value, not a position in the supported list: 2 means
        // French, although index 2 of kAppLangs is Japanese.
        int stored; // -1: nothing stored
        const char* deviceCode;
        const char* locale;
        // An empty list means setSupportedLangs is not called, so the row runs with the list that
        // is in place after a reset.
        std::vector<L> supported;
        L lang;
        const char* code;
        const char* appText; // L_STR("from_app")
    };
    const std::vector<L> withHebrew = {L::English, L::Hebrew};
    const Case kCases[] = {
        {"device Hindi, not offered", -1, "hi", "hi-IN", kAppLangs, L::English, "en", "app en"},
        {"device German", -1, "de", "de-DE", kAppLangs, L::German, "de", "app de"},
        {"stored beats device", 2, "de", "de-DE", kAppLangs, L::French, "fr", "app fr"},
        {"stored but no longer offered", 4, "de", "de-DE", {L::English, L::Russian}, L::English, "en", "app en"},
        {"traditional Chinese by Hant", -1, "zh", "zh-Hant-TW", kAppLangs, L::ChineseTraditional, "zh_TW", "app zh_TW"},
        {"traditional Chinese by TW", -1, "zh", "zh_TW", kAppLangs, L::ChineseTraditional, "zh_TW", "app zh_TW"},
        {"simplified Chinese", -1, "zh", "zh_CN", kAppLangs, L::ChineseSimplified, "zh", "app zh"},
        {"old Hebrew code", -1, "iw", "iw-IL", withHebrew, L::Hebrew, "he", "app he"},
        {"codes are case-sensitive", -1, "DE", "DE", kAppLangs, L::English, "en", "app en"},
        {"default list offers Romansh", -1, "rm", "rm-CH", {}, L::Romansh, "rm", "app rm"},
    };
    // One pair of tables for each code expected below. There is none for "hi", and a row that
    // chose the wrong language would show another code in its text or fall back to the key.
    for (const char* code : {"en", "de", "fr", "zh_TW", "zh", "he", "rm"}) {
        writeLanguage(code);
    }
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        tessera::detail::resetLocalizationForTesting();
        // The store outlives a row because the writable folder is the same for the whole test.
        // Without this, the Hant row would still find the 4 stored by the row before it and not
        // consult the device language.
        engine::KeyValueStore::shared().removeAll();
        if (c.stored >= 0) {
            engine::KeyValueStore::shared().setIntegerForKey("lang", c.stored);
        }
        device(c.deviceCode, c.locale);
        if (!c.supported.empty()) {
            tessera::setSupportedLangs(c.supported);
        }
        // Everything that decides the language is in place by now: stored choice, device code,
        // locale and supported list.
        tessera::loadStrings();
        EXPECT_EQ(tessera::getLang(), c.lang);
        EXPECT_EQ(tessera::getLanguageCode(), c.code);
        EXPECT_EQ(L_STR("from_app"), c.appText);
        // The std::string is needed because two char pointers cannot be added. This second lookup
        // shows that the framework's table follows the same language as the app's.
        EXPECT_EQ(L_STR("from_maple"), std::string("maple ") + c.code);
    }
}

TEST_F(LocalizationTest, ServiceCodesForChineseAndJapanese) {
    struct Case {
        L lang;
        const char* ta;
        const char* feedback;
    };
    // The two services split Chinese differently: one code keeps the script apart, the other is
    // "zh" for both. No tables are written, as only the codes matter here.
    const Case kCases[] = {{L::ChineseTraditional, "zh-Hant", "zh"},
                           {L::ChineseSimplified, "zh-Hans", "zh"},
                           {L::Japanese, "ja", "ja"},
                           {L::German, "de", "de"}};
    tessera::setSupportedLangs(kAppLangs);
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.lang));
        tessera::setLang(c.lang);
        EXPECT_EQ(tessera::getTALanguageCode(), c.ta);
        EXPECT_EQ(tessera::getFeedbackLang(), c.feedback);
    }
}

TEST_F(LocalizationTest, JapaneseFallsBackToJpFiles) {
    // With English present, a failed fallback would show up as "app en" and not as a bare key. The
    // two lookups reach jp.json by different ways: the app has no ja.json at all, the framework
    // has an empty one.
    writeLanguage("en");
    write("i18n/jp.json", R"({"from_app":"app jp"})");
    write("maple/i18n/ja.json", "");
    write("maple/i18n/jp.json", R"({"from_maple":"maple jp"})");
    device("ja");
    tessera::setSupportedLangs(kAppLangs);
    tessera::loadStrings();
    EXPECT_EQ(L_STR("from_app"), "app jp");
    EXPECT_EQ(L_STR("from_maple"), "maple jp") << "an empty ja.json counts as missing";
}

TEST_F(LocalizationTest, LookupFallsBackToEnglishThenExtraThenKey) {
    // Each key sits in a different mix of tables. "Play" is in German, English and the extra table
    // and must come out German; "Extra" is in the extra table alone.
    write("i18n/en.json", R"({"Play":"Play","Only English":"English text","Dup":"app"})");
    write("maple/i18n/en.json", R"({"Dup":"maple","Framework":"maple text"})");
    write("i18n/de.json", R"({"Play":"Spielen","Only English":"","Number":7})");
    device("de");
    tessera::setSupportedLangs(kAppLangs);
    tessera::loadStrings();
    // Stops the test here on failure, because the "Extra" row below depends on this table.
    ASSERT_TRUE(tessera::loadExtraStringTable(R"({"Extra":"from extra","Play":"extra play"})"));

    const struct {
        const char* key;
        const char* text;
    } kCases[] = {
        {"Play", "Spielen"},
        {"Only English", "English text"}, // an empty translation overrides nothing
        {"Number", "Number"},             // not a string: skipped
        {"Dup", "app"},                   // the app's file is read after the framework's
        {"Framework", "maple text"},
        {"Extra", "from extra"},
        {"Missing key", "Missing key"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(L_STR(c.key), c.text);
    }

    // With the extra table gone, no table holds the key, so the lookup returns the key itself.
    tessera::clearExtraStringTable();
    EXPECT_EQ(L_STR("Extra"), "Extra");
}

TEST_F(LocalizationTest, BrokenTablesAddNothing) {
    // The capture has to exist before the load, since that is when the message checked at the end
    // is logged.
    engine::testing::LogCapture log;
    write("i18n/en.json", R"({"Play":"Play")");
    // This is valid JSON, but its top level is an array, so it has no keys to look up.
    write("maple/i18n/en.json", R"(["Play","Spielen"])");
    tessera::loadStrings();
    EXPECT_EQ(L_STR("Play"), "Play");
    EXPECT_EQ(L_STR("0"), "0") << "an array is not a table";
    // Empty text and text cut off in the middle both make the load report false and leave the key
    // untranslated.
    EXPECT_FALSE(tessera::loadExtraStringTable(""));
    EXPECT_FALSE(tessera::loadExtraStringTable(R"({"Extra":)"));
    EXPECT_EQ(L_STR("Extra"), "Extra");
    EXPECT_TRUE(log.contains("i18n/en.json"));
}

TEST_F(LocalizationTest, ExtraDirectoryMergesWithoutClearing) {
    writeLanguage("en");
    writeLanguage("de");
    // The directories are laid out like the resource folder, with i18n/<code>.json inside. "dl2"
    // has no German file, which is what makes the steps below differ.
    write("dl1/i18n/en.json", R"({"Event":"Event one","Only one":"one"})");
    write("dl1/i18n/de.json", R"({"Event":"Ereignis eins"})");
    write("dl2/i18n/en.json", R"({"Event":"Event two"})");
    device("de");
    tessera::setSupportedLangs(kAppLangs);
    tessera::loadStrings();

    // Takes effect without a loadStrings call: the directory's tables are merged into those
    // already loaded.
    tessera::setExtraStringTableDir(m_resources.file("dl1"));
    EXPECT_EQ(L_STR("Event"), "Ereignis eins");
    tessera::setExtraStringTableDir(m_resources.file("dl2"));
    EXPECT_EQ(L_STR("Event"), "Ereignis eins") << "the earlier directory stays until the next load";
    // A full load starts the tables afresh and reads only the directory set last. German then has
    // no "Event", so the English "Event two" from dl2 is used, and "Only one" from dl1 is gone.
    tessera::loadStrings();
    EXPECT_EQ(L_STR("Event"), "Event two");
    EXPECT_EQ(L_STR("Only one"), "Only one");
}

// Counts its notifications and can unregister itself from inside the callback, which changes the
// list of listeners while they are being notified.
class CountingListener final : public tessera::LanguageChangeListener {
public:
    void onLanguageChanged() override {
        ++calls;
        if (removeOnCall) {
            tessera::removeLanguageChangeListener(this);
        }
    }
    int calls = 0;
    bool removeOnCall = false;
};

TEST_F(LocalizationTest, SetLangStoresReloadsAndNotifies) {
    writeLanguage("en");
    writeLanguage("fr");
    tessera::setSupportedLangs(kAppLangs);
    tessera::loadStrings();
    CountingListener twice;
    CountingListener once;
    once.removeOnCall = true;
    tessera::registerLanguageChangeListener(&twice);
    // Registrations are not merged: the same pointer registered twice is called twice per change,
    // hence the 2 below.
    tessera::registerLanguageChangeListener(&twice);
    tessera::registerLanguageChangeListener(&once);

    tessera::setLang(L::French);
    EXPECT_EQ(L_STR("from_app"), "app fr");
    EXPECT_EQ(twice.calls, 2);
    EXPECT_EQ(once.calls, 1);
    EXPECT_TRUE(engine::KeyValueStore::shared().getBoolForKey("userInfoDirty", false));
    // A second store opened on the same file sees what is on disk, not what the shared store holds
    // in memory, so it shows that setLang has already written the choice out.
    engine::KeyValueStore reopened(engine::KeyValueStore::shared().getFilePath());
    EXPECT_EQ(reopened.getIntegerForKey("lang", -1), static_cast<int>(L::French)) << "flushed at once";

    tessera::setLang(L::French);
    EXPECT_EQ(twice.calls, 2) << "the language in effect changes nothing";
    EXPECT_EQ(once.calls, 1);

    tessera::removeLanguageChangeListener(&twice);
    // The count goes from 2 to 3: removing a listener takes away one registration, and the other
    // still fires.
    tessera::setLang(L::English);
    EXPECT_EQ(twice.calls, 3) << "one of two registrations is left";
}

TEST_F(LocalizationTest, UnsupportedChoiceIsStoredButEnglishIsInEffect) {
    writeLanguage("en");
    // Korean has its own table here, so "app ko" would appear if the unsupported choice were used
    // for lookups.
    writeLanguage("ko");
    tessera::setSupportedLangs(kAppLangs);
    tessera::setLang(L::Korean);
    EXPECT_EQ(engine::KeyValueStore::shared().getIntegerForKey("lang", -1), static_cast<int>(L::Korean));
    EXPECT_EQ(tessera::getLang(), L::English);
    EXPECT_EQ(L_STR("from_app"), "app en");
}

TEST_F(LocalizationTest, LanguageTables) {
    EXPECT_EQ(tessera::getLangName(L::Russian), "P\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9");
    EXPECT_EQ(tessera::getLangName(L::ChineseTraditional), "繁體中文");
    // A language without a display name throws rather than returning an empty text. The cast only
    // discards the result.
    EXPECT_THROW((void)tessera::getLangName(L::Hungarian), std::out_of_range);
    // Filipino has a file of its own, while Bulgarian is given the English one.
    EXPECT_EQ(tessera::getLanguageResFile(L::Filipino), "i18n/fil.json");
    EXPECT_EQ(tessera::getLanguageResFile(L::Bulgarian), "i18n/en.json");

    int nunito = 0;
    // Casts the values 0 to 36, so 37 languages are tried and 23 must be supported. A language
    // with a higher value would not be counted until this bound is raised.
    for (int v = 0; v <= 36; ++v) {
        nunito += tessera::isSupportedByNunito(static_cast<L>(v)) ? 1 : 0;
    }
    EXPECT_EQ(nunito, 23);
    EXPECT_TRUE(tessera::isSupportedByNunito(L::Belarusian));
    EXPECT_FALSE(tessera::isSupportedByNunito(L::Vietnamese));
}

TEST_F(LocalizationTest, LocalizedStringPicksByCode) {
    struct Case {
        L lang;
        std::map<std::string, std::string> texts;
        const char* expected;
    };
    // The keys are not the codes used for files: Japanese is matched by "jp" and traditional
    // Chinese by lower-case "zh_tw". A language without its own text takes "en", and without that
    // the result is empty.
    const Case kCases[] = {
        {L::Japanese, {{"en", "Hello"}, {"jp", "konnichiwa"}}, "konnichiwa"},
        {L::ChineseTraditional, {{"en", "Hello"}, {"zh_tw", "ni hao"}}, "ni hao"},
        {L::German, {{"en", "Hello"}, {"fr", "Bonjour"}}, "Hello"},
        {L::German, {{"fr", "Bonjour"}}, ""},
    };
    tessera::setSupportedLangs(kAppLangs);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.expected);
        tessera::setLang(c.lang);
        EXPECT_EQ(tessera::getLocalizedString({c.texts.begin(), c.texts.end()}), c.expected);
    }
}

TEST_F(LocalizationTest, LocalizedImageNeedsALoadedFrame) {
    device("de");
    tessera::setSupportedLangs(kAppLangs);
    // No image frames are loaded in this test, so each name comes back unchanged, whether its
    // "_en" ending is in lower case, in upper case or lacks the underscore.
    EXPECT_EQ(tessera::getLocalizedImage("a_en.png"), "a_en.png") << "no such frame loaded";
    EXPECT_EQ(tessera::getLocalizedImage("x_EN.png"), "x_EN.png");
    EXPECT_EQ(tessera::getLocalizedImage("en.png"), "en.png");
}

} // namespace
