#pragma once

#include "engine/io/DeviceInfo.h"

#include "framework/i18n/LanguageChangeListener.h"

#include <string>
#include <unordered_map>
#include <vector>

// The player's language and the localised string tables. Main thread only.
//
// The language is the stored choice ("lang" in the key-value store), else the device language, cached on
// first use; it counts only when it is in the supported list, otherwise English is in effect.
// Texts come from three files per language, merged in order: "maple/i18n/<code>.json" (the framework's),
// "i18n/<code>.json" (the app's), and the extra directory's file when one is set.

namespace tessera {

using engine::LanguageType;

/// Replaces the offered languages (in chooser order); reloads nothing.
void setSupportedLangs(const std::vector<LanguageType>& langs);
[[nodiscard]] const std::vector<LanguageType>& getSupportedLangs();

/// The language in effect: the cached choice when supported, else English.
[[nodiscard]] LanguageType getLang();
/// Stores the choice (even an unsupported one), reloads the tables, tells the listeners and the user-info
/// tracker. Nothing happens when `lang` is already in effect.
void setLang(LanguageType lang);

/// The file code of the language in effect; "en" for a language without one.
[[nodiscard]] std::string getLanguageCode();
/// The code for the analytics SDK's user properties ("zh-Hant", "zh-Hans", else getLanguageCode()).
[[nodiscard]] std::string getTALanguageCode();
/// The code for the feedback service ("zh" for both Chinese scripts, "ja", else getLanguageCode()).
[[nodiscard]] std::string getFeedbackLang();

/// The language's own name ("Deutsch"). Throws std::out_of_range for a type without a name
/// (Hungarian, Bulgarian, Belarusian): pass only offered languages.
[[nodiscard]] std::string getLangName(LanguageType lang);
[[nodiscard]] bool isSupportedByNunito(LanguageType lang);
/// "i18n/<code>.json"; "i18n/en.json" for a language without a code.
[[nodiscard]] std::string getLanguageResFile(LanguageType lang);

/// Rebuilds the English and current-language tables from the files (the extra table stays).
void loadStrings();
void reloadStrings();
/// Merges "maple/" + getLanguageResFile(lang) into `table`.
void loadMapleStrings(LanguageType lang, std::unordered_map<std::string, std::string>& table);

/// Sets a folder whose i18n files are merged after the app's; entries of an earlier folder stay until the
/// next loadStrings().
void setExtraStringTableDir(const std::string& dir);
/// Merges a JSON object text (not a file name) into the extra table; false when it is empty or not JSON.
[[nodiscard]] bool loadExtraStringTable(const std::string& jsonText);
void clearExtraStringTable();

/// The text of `key`: the current language's, else English, else the extra table's, else the key itself.
[[nodiscard]] std::string L_STR(const std::string& key);

/// "name_en.png" becomes the current language's "name_<code>.png" (or "_jp" for Japanese) when that
/// sprite frame is loaded; any other name is returned as it is.
[[nodiscard]] std::string getLocalizedImage(const std::string& name);
/// Picks the current language's entry of a text that carries its own translations (code, lower-case code,
/// "jp" for "ja", then "en"); empty when none is there.
[[nodiscard]] std::string getLocalizedString(const std::unordered_map<std::string, std::string>& textsByCode);

/// Listeners are not owned; one registered twice is told twice.
void registerLanguageChangeListener(LanguageChangeListener* listener);
/// Removes the first registration of `listener`, if any.
void removeLanguageChangeListener(LanguageChangeListener* listener);

} // namespace tessera
