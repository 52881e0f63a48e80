/*
 * Holds the language, locale, density and frame size behind one mutex, with defaults until a
 * setter or loadFromEnvironment() replaces them. Getters return copies, so nothing refers to the
 * shared record once the lock is released. getCurrentLanguage() takes a snapshot of code and
 * locale and passes it to languageForCode(), which uses no shared state besides a constant table.
 */
#include "engine/io/DeviceInfo.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace engine::device {

namespace {

struct Facts {
    std::mutex mutex;
    std::string languageCode = "en";
    std::string localeText = "en-US";
    int dpi = 160;
    Size frameSize{750, 1334};
};

// Allocated once and never freed, so threads still running during exit can keep using it.
Facts& facts() {
    static auto* f = new Facts();
    return *f;
}

} // namespace

std::string getLanguageCode() {
    std::lock_guard<std::mutex> lock(facts().mutex);
    return facts().languageCode;
}

void setLanguageCode(const std::string& code) {
    std::lock_guard<std::mutex> lock(facts().mutex);
    facts().languageCode = code;
}

std::string getLocaleText() {
    std::lock_guard<std::mutex> lock(facts().mutex);
    return facts().localeText;
}

void setLocaleText(const std::string& locale) {
    std::lock_guard<std::mutex> lock(facts().mutex);
    facts().localeText = locale;
}

// Some languages have two codes that lead to the same value, such as "he" and "iw" for Hebrew or
// "id" and "in" for Indonesian. The match is case-sensitive and takes the bare code: "fr" is
// found, "fr_FR" is not and gives English.
LanguageType languageForCode(const std::string& code, const std::string& localeText) {
    static const auto* table = new std::unordered_map<std::string, LanguageType>{
        {"fr", LanguageType::French},     {"it", LanguageType::Italian},     {"de", LanguageType::German},
        {"es", LanguageType::Spanish},    {"nl", LanguageType::Dutch},       {"ru", LanguageType::Russian},
        {"ko", LanguageType::Korean},     {"ja", LanguageType::Japanese},    {"hu", LanguageType::Hungarian},
        {"pt", LanguageType::Portuguese}, {"ar", LanguageType::Arabic},      {"nb", LanguageType::Norwegian},
        {"pl", LanguageType::Polish},     {"tr", LanguageType::Turkish},     {"uk", LanguageType::Ukrainian},
        {"ro", LanguageType::Romanian},   {"bg", LanguageType::Bulgarian},   {"be", LanguageType::Belarusian},
        {"hi", LanguageType::Hindi},      {"vi", LanguageType::Vietnamese},  {"th", LanguageType::Thai},
        {"ms", LanguageType::Malay},      {"he", LanguageType::Hebrew},      {"iw", LanguageType::Hebrew},
        {"id", LanguageType::Indonesian}, {"in", LanguageType::Indonesian},  {"fi", LanguageType::Finnish},
        {"da", LanguageType::Danish},     {"el", LanguageType::Greek},       {"sv", LanguageType::Swedish},
        {"rm", LanguageType::Romansh},    {"fil", LanguageType::Filipino},   {"tl", LanguageType::Filipino},
        {"bn", LanguageType::Bengali},    {"kk", LanguageType::Kazakh},      {"cs", LanguageType::Czech},
        {"fa", LanguageType::Persian},
    };
    // Chinese is not in the table because the code alone does not tell the script: "zh" with
    // "zh_TW" gives traditional, with "zh_CN" simplified.
    if (code == "zh") {
        bool traditional = localeText.find("TW") != std::string::npos || localeText.find("Hant") != std::string::npos;
        return traditional ? LanguageType::ChineseTraditional : LanguageType::ChineseSimplified;
    }
    auto it = table->find(code);
    // "en" has no table entry either; it reaches English through this fallback.
    return it == table->end() ? LanguageType::English : it->second;
}

LanguageType getCurrentLanguage() {
    std::string code;
    std::string locale;
    {
        // Both strings are read under one lock, so a concurrent loadFromEnvironment() cannot leave
        // a new code paired with an old locale.
        std::lock_guard<std::mutex> lock(facts().mutex);
        code = facts().languageCode;
        locale = facts().localeText;
    }
    return languageForCode(code, locale);
}

int getDPI() {
    std::lock_guard<std::mutex> lock(facts().mutex);
    return facts().dpi;
}

void setDPI(int dpi) {
    std::lock_guard<std::mutex> lock(facts().mutex);
    facts().dpi = dpi;
}

Size getFrameSize() {
    std::lock_guard<std::mutex> lock(facts().mutex);
    return facts().frameSize;
}

void setFrameSize(Size size) {
    std::lock_guard<std::mutex> lock(facts().mutex);
    facts().frameSize = size;
}

void loadFromEnvironment() {
    const char* value = nullptr;
    // The first variable that is set and not empty wins, in the precedence POSIX gives them:
    // LC_ALL, LC_MESSAGES, LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            break;
        }
    }
    // The loop may also end with no winner, value then being that of LANG, null or empty. The
    // current facts stay as they are.
    if (value == nullptr || value[0] == '\0') {
        return;
    }
    std::string locale(value);
    locale = locale.substr(0, locale.find_first_of(".@")); // "zh_TW.UTF-8" -> "zh_TW"
    // "C.UTF-8" has become "C" by now. These locales name no language, so the current facts are
    // kept.
    if (locale.empty() || locale == "C" || locale == "POSIX") {
        return;
    }
    // "pt_BR" and "pt-BR" both give "pt"; without a separator the whole text is the code.
    std::string code = locale.substr(0, locale.find_first_of("_-"));
    std::lock_guard<std::mutex> lock(facts().mutex);
    facts().languageCode = code;
    facts().localeText = locale;
}

} // namespace engine::device
