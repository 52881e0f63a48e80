#pragma once

#include <string>

namespace tessera::detail {

/// The current language's own non-empty text of `key`, or null (English in effect counts as a language).
/// Valid until the tables are next loaded.
[[nodiscard]] const std::string* currentLanguageText(const std::string& key);
/// What L_STR gives when the current language has no text: English, else the extra table's, else the key.
[[nodiscard]] std::string englishText(const std::string& key);

} // namespace tessera::detail
