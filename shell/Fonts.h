#pragma once

#include <string>

// The font of a label in the current language (tessera::getLang, read at every call, so a language change
// counts for every label made after it). In Chinese, Russian and Japanese labels use the platform's fonts;
// in every other language the app's font files.

/// The platform's default font.
inline constexpr const char* kSystemFontName = "";
/// The platform's medium-weight family.
inline constexpr const char* kSystemBoldFontName = "sans-serif-medium";

/// False in the system-font languages.
[[nodiscard]] bool shouldUseTTF();
/// "fonts/Roboto-Regular.ttf", or kSystemFontName in a system-font language.
[[nodiscard]] std::string defaultFontName();
/// The regular font: there is no light font file.
[[nodiscard]] std::string defaultLightFontName();
/// "fonts/Roboto-Bold.ttf", or kSystemBoldFontName in a system-font language.
[[nodiscard]] std::string defaultBoldFontName();
/// kSystemFontName in every language.
[[nodiscard]] std::string defaultSystemFont();
/// kSystemBoldFontName in every language.
[[nodiscard]] std::string defaultSystemBoldFont();
/// kSystemFontName in every language.
[[nodiscard]] std::string defaultSystemLightFont();
