/*
 * Holds one row per language and serves the rows as two maps, language to file code and language
 * to display name, and as a flag lookup. column() builds each map on first use; after that the
 * callers share it by reference for the rest of the run. A language missing from a map is
 * meaningful: the localization functions then fall back to "en" for the code.
 */
#include "framework/i18n/detail/LanguageTables.h"

#include <algorithm>
#include <array>

namespace tessera::detail {

namespace {

using L = engine::LanguageType;

// A new language takes one new row, and the array size below must grow with it. Code and name are
// null in the same rows, so both maps have the same keys; a row with a code but no name would make
// getLangName() throw for that language.
struct Row {
    L type;
    const char* code; // null: no string files
    const char* name;
    bool nunito;
};

// The Russian name starts with a Latin capital P (U+0050) followed by Cyrillic letters: shown as stored.
constexpr std::array<Row, 37> kRows = {{
    {L::English, "en", "English", true},
    {L::ChineseSimplified, "zh", "简体中文", false},
    {L::French, "fr", "Français", true},
    {L::Italian, "it", "Italiano", true},
    {L::German, "de", "Deutsch", true},
    {L::Spanish, "es", "Español", true},
    {L::Dutch, "nl", "Nederlands", true},
    {L::Russian, "ru", "P\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9", true},
    {L::Korean, "ko", "한국어", false},
    {L::Japanese, "ja", "日本語", false},
    {L::Hungarian, nullptr, nullptr, true},
    {L::Portuguese, "pt", "Português", true},
    {L::Arabic, "ar", "العربية", false},
    {L::Norwegian, "nb", "Norsk", true},
    {L::Polish, "pl", "Polski", true},
    {L::Turkish, "tr", "Türkçe", true},
    {L::Ukrainian, "uk", "Українська", true},
    {L::Romanian, "ro", "Română", true},
    {L::Bulgarian, nullptr, nullptr, true},
    {L::Belarusian, nullptr, nullptr, true},
    {L::ChineseTraditional, "zh_TW", "繁體中文", false},
    {L::Hindi, "hi", "हिन्दी", false},
    {L::Vietnamese, "vi", "Tiếng Việt", false},
    {L::Thai, "th", "ภาษาไทย", false},
    {L::Malay, "ms", "Bahasa melayu", true},
    {L::Hebrew, "he", "עברית", false},
    {L::Indonesian, "id", "Bahasa Indonesia", false},
    {L::Finnish, "fi", "Suomi", true},
    {L::Danish, "da", "Dansk", true},
    {L::Greek, "el", "Ελληνικά", false},
    {L::Swedish, "sv", "Svenska", true},
    {L::Romansh, "rm", "Rumantsch", false},
    {L::Filipino, "fil", "Filipino", true},
    {L::Bengali, "bn", "বাংলা", false},
    {L::Kazakh, "kk", "Қазақ тілі", true},
    {L::Czech, "cs", "Čeština", true},
    {L::Persian, "fa", "فارسی", false},
}};

// The pointer to member selects the column, so one loop builds either map. A null cell yields no
// entry, which is why Hungarian is in neither map.
std::map<L, std::string> column(const char* Row::*field) {
    std::map<L, std::string> out;
    for (const Row& row : kRows) {
        if (row.*field != nullptr) {
            out.emplace(row.type, row.*field);
        }
    }
    return out;
}

} // namespace

const std::map<L, std::string>& languageCodes() {
    // Built once and never deleted, so the reference stays valid even during static destruction.
    static const auto* codes = new std::map<L, std::string>(column(&Row::code));
    return *codes;
}

const std::map<L, std::string>& languageNames() {
    static const auto* names = new std::map<L, std::string>(column(&Row::name));
    return *names;
}

// Reads the rows and not the maps, so Hungarian gives true although it has no code. A type without
// a row gives false.
bool nunitoCovers(L lang) {
    return std::any_of(kRows.begin(), kRows.end(), [lang](const Row& row) { return row.type == lang && row.nunito; });
}

} // namespace tessera::detail
