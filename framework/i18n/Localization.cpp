/*
 * Resolves the language in effect and answers text, image-name and language-code queries for it
 * from tables kept in one process-wide State. loadStrings() fills the English and current tables
 * through mergeLanguage() and mergeJson(); L_STR() then only reads them and loads nothing on
 * demand. setLang() ties this together: it caches and stores the choice, rebuilds the tables, then
 * calls the listeners and the tracker. Language queries go through effectiveLang(), so the
 * supported list filters the cached value anew on each call.
 */
#include "framework/i18n/Localization.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"

#include "framework/i18n/detail/LanguageTables.h"
#include "framework/i18n/detail/LocalizationTesting.h"
#include "framework/i18n/detail/SpriteFrames.h"
#include "framework/i18n/detail/StringLookup.h"
#include "framework/util/UserInfoTracker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace tessera {

namespace {

using Table = std::unordered_map<std::string, std::string>;

// The choice is stored as the enum's number, so renumbering LanguageType would change what a saved
// choice means.
constexpr const char* kLangKey = "lang";
// Marks both a language not read yet and a store without the key, so no LanguageType may have this
// value.
constexpr int kUndetermined = -1;

struct State {
    std::vector<LanguageType> supported = {
        LanguageType::English,
        LanguageType::Russian,
        LanguageType::Japanese,
        LanguageType::German,
        LanguageType::Romansh,
        LanguageType::French,
        LanguageType::Korean,
        LanguageType::Portuguese,
        LanguageType::Spanish,
        LanguageType::Italian,
        LanguageType::Dutch,
        LanguageType::Polish,
        LanguageType::ChineseTraditional,
        LanguageType::ChineseSimplified,
    };
    // The raw value (stored or device language), possibly outside the supported list.
    int cached = kUndetermined;
    // Loaded whichever language is in effect, as the fallback for keys the current table lacks.
    Table english;
    // Empty while English is in effect.
    Table current;
    // Consulted after the other two tables, so it can add keys but not override theirs.
    Table extra;
    std::string extraDir;
    std::vector<LanguageChangeListener*> listeners;
};

// The object is never deleted, so it stays usable while other static objects are destroyed at
// exit.
State& state() {
    static auto* s = new State();
    return *s;
}

// A language taken from the device is cached but not written to the store; setLang() does the
// writing.
int cachedLang() {
    State& s = state();
    if (s.cached == kUndetermined) {
        const int stored = engine::KeyValueStore::shared().getIntegerForKey(kLangKey, kUndetermined);
        s.cached = stored != kUndetermined ? stored : static_cast<int>(engine::device::getCurrentLanguage());
    }
    return s.cached;
}

// The cached value stays raw. Turkish is not in the default list, so English is in effect; once
// setSupportedLangs() adds Turkish, it takes effect without a new choice.
LanguageType effectiveLang() {
    const auto lang = static_cast<LanguageType>(cachedLang());
    const auto& supported = state().supported;
    return std::find(supported.begin(), supported.end(), lang) != supported.end() ? lang : LanguageType::English;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The search resumes after the inserted text, so a `to` that contains `from` does not loop. `from`
// must not be empty: an empty one would match without end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
}

// Missing files read as empty without the file utilities' missing-file notice.
std::string readResource(const std::string& path) {
    auto& files = engine::FileUtils::shared();
    const std::string fullPath = files.fullPathForFilename(path);
    return fullPath.empty() ? std::string() : files.getStringFromFile(fullPath);
}

// Assigns over existing keys, so the text merged last wins. Values that are empty or not strings
// are skipped and leave an earlier text in place: {"a":"x","b":"","c":3} sets only "a".
bool mergeJson(const std::string& text, Table& table, const std::string& origin) {
    if (text.empty()) {
        return false;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value instead of
    // throwing.
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        engine::logAt(engine::LogLevel::Warning, "i18n: %s is not a JSON object of texts; skipped", origin.c_str());
        return false;
    }
    for (const auto& [key, value] : parsed.items()) {
        if (value.is_string() && !value.get_ref<const std::string&>().empty()) {
            table[key] = value.get<std::string>();
        }
    }
    return true;
}

// Japanese files may be named "jp" instead of "ja".
void mergeFile(std::string path, Table& table) {
    std::string text = readResource(path);
    // "i18n/ja.json" is retried as "i18n/jp.json" when the first is missing or empty. `path` is
    // changed too, so a warning names the file that was really read.
    if (text.empty() && endsWith(path, "ja.json")) {
        replaceAll(path, "ja.json", "jp.json");
        text = readResource(path);
    }
    if (!text.empty()) {
        mergeJson(text, table, path);
    }
}

void mergeExtraFile(LanguageType lang, Table& table) {
    const std::string& dir = state().extraDir;
    if (!dir.empty()) {
        mergeFile(dir + "/" + getLanguageResFile(lang), table);
    }
}

// The order sets the priority: for a key in all three files, the extra directory's text replaces
// the app's, which has replaced the framework's.
void mergeLanguage(LanguageType lang, Table& table) {
    loadMapleStrings(lang, table);
    mergeFile(getLanguageResFile(lang), table);
    mergeExtraFile(lang, table);
}

// The pointer leads into the table: adding other keys keeps it valid, clearing the table does not.
const std::string* find(const Table& table, const std::string& key) {
    auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

} // namespace

void detail::resetLocalizationForTesting() {
    state() = State();
}

// The language in effect can change with the list while the tables still hold the former texts;
// loadStrings() brings them back in step.
void setSupportedLangs(const std::vector<LanguageType>& langs) {
    state().supported = langs;
}

const std::vector<LanguageType>& getSupportedLangs() {
    return state().supported;
}

LanguageType getLang() {
    return effectiveLang();
}

void setLang(LanguageType lang) {
    if (lang == effectiveLang()) {
        return;
    }
    // Must come before loadStrings(), which chooses the table to load through effectiveLang().
    state().cached = static_cast<int>(lang);
    auto& store = engine::KeyValueStore::shared();
    store.setIntegerForKey(kLangKey, static_cast<int32_t>(lang));
    store.flush();
    loadStrings();
    // Copy: a listener may remove itself or others while being told.
    const std::vector<LanguageChangeListener*> listeners = state().listeners;
    // The new tables are loaded by now, so L_STR() inside a callback already gives the new
    // language's texts.
    for (LanguageChangeListener* listener : listeners) {
        listener->onLanguageChanged();
    }
    UserInfoTracker::onUserInfoChanged();
}

std::string getLanguageCode() {
    const auto& codes = detail::languageCodes();
    auto it = codes.find(effectiveLang());
    return it == codes.end() ? "en" : it->second;
}

std::string getTALanguageCode() {
    switch (effectiveLang()) {
    case LanguageType::ChineseTraditional:
        return "zh-Hant";
    case LanguageType::ChineseSimplified:
        return "zh-Hans";
    default:
        return getLanguageCode();
    }
}

std::string getFeedbackLang() {
    switch (effectiveLang()) {
    // Without this case Traditional Chinese would give its file code, "zh_TW".
    case LanguageType::ChineseSimplified:
    case LanguageType::ChineseTraditional:
        return "zh";
    case LanguageType::Japanese:
        return "ja";
    default:
        return getLanguageCode();
    }
}

std::string getLangName(LanguageType lang) {
    return detail::languageNames().at(lang);
}

bool isSupportedByNunito(LanguageType lang) {
    return detail::nunitoCovers(lang);
}

// Traditional Chinese gives "i18n/zh_TW.json". The result is relative, so callers can put "maple/"
// or the extra directory in front.
std::string getLanguageResFile(LanguageType lang) {
    const auto& codes = detail::languageCodes();
    auto it = codes.find(lang);
    return "i18n/" + (it == codes.end() ? std::string("en") : it->second) + ".json";
}

void loadStrings() {
    State& s = state();
    // Merging only adds or replaces, so without clearing, keys that the new language lacks would
    // keep the former language's texts.
    s.current.clear();
    s.english.clear();
    mergeLanguage(LanguageType::English, s.english);
    const LanguageType lang = effectiveLang();
    if (lang != LanguageType::English) {
        mergeLanguage(lang, s.current);
    }
}

void reloadStrings() {
    loadStrings();
}

void loadMapleStrings(LanguageType lang, std::unordered_map<std::string, std::string>& table) {
    mergeFile("maple/" + getLanguageResFile(lang), table);
}

void setExtraStringTableDir(const std::string& dir) {
    State& s = state();
    if (dir == s.extraDir) {
        return;
    }
    // Set before merging, because mergeExtraFile() reads the directory from the state.
    s.extraDir = dir;
    if (dir.empty()) {
        return;
    }
    // Merged on top of the tables as they stand, so these texts win at once without a full
    // rebuild.
    mergeExtraFile(LanguageType::English, s.english);
    const LanguageType lang = effectiveLang();
    if (lang != LanguageType::English) {
        mergeExtraFile(lang, s.current);
    }
}

bool loadExtraStringTable(const std::string& jsonText) {
    return mergeJson(jsonText, state().extra, "extra table");
}

void clearExtraStringTable() {
    state().extra.clear();
}

// With English in effect the current table is empty, so this gives null and the callers go on to
// englishText().
const std::string* detail::currentLanguageText(const std::string& key) {
    const std::string* text = find(state().current, key);
    return text != nullptr && !text->empty() ? text : nullptr;
}

// Has no failure result: a key found in neither table comes back as its own text.
std::string detail::englishText(const std::string& key) {
    const State& s = state();
    if (const std::string* text = find(s.english, key)) {
        return *text;
    }
    if (const std::string* text = find(s.extra, key)) {
        return *text;
    }
    return key;
}

std::string L_STR(const std::string& key) {
    if (const std::string* text = detail::currentLanguageText(key)) {
        return *text;
    }
    return detail::englishText(key);
}

// With German in effect, "btn_play_en.png" becomes "btn_play_de.png" if that frame is loaded. With
// English, the candidate equals `name`, so the result is the same whether the frame is loaded or
// not.
std::string getLocalizedImage(const std::string& name) {
    static const std::string kSuffix = "_en.png";
    if (name.size() < kSuffix.size() || !endsWith(name, kSuffix)) {
        return name;
    }
    // Keep the underscore: "btn_play_en.png" -> "btn_play_" + code + ".png".
    const std::string stem = name.substr(0, name.size() - 6);
    const std::string code = getLanguageCode();
    if (std::string candidate = stem + code + ".png"; detail::hasSpriteFrame(candidate)) {
        return candidate;
    }
    if (code == "ja") {
        if (std::string candidate = stem + "jp.png"; detail::hasSpriteFrame(candidate)) {
            return candidate;
        }
    }
    return name;
}

// For Traditional Chinese the candidates are "zh_TW", "zh_tw" and "en". The first one present
// wins, even when its text is empty.
std::string getLocalizedString(const std::unordered_map<std::string, std::string>& textsByCode) {
    const std::string code = getLanguageCode();
    std::string lower = code;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::vector<std::string> candidates = {code, lower};
    if (lower == "ja") {
        candidates.emplace_back("jp");
    }
    candidates.emplace_back("en");
    for (const std::string& candidate : candidates) {
        if (auto it = textsByCode.find(candidate); it != textsByCode.end()) {
            return it->second;
        }
    }
    return {};
}

void registerLanguageChangeListener(LanguageChangeListener* listener) {
    state().listeners.push_back(listener);
}

void removeLanguageChangeListener(LanguageChangeListener* listener) {
    auto& listeners = state().listeners;
    if (auto it = std::find(listeners.begin(), listeners.end(), listener); it != listeners.end()) {
        listeners.erase(it);
    }
}

} // namespace tessera
