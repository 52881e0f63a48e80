#include "shell/Fonts.h"

#include "framework/i18n/Localization.h"

namespace {

constexpr const char* kRegularFontFile = "fonts/Roboto-Regular.ttf";
constexpr const char* kBoldFontFile = "fonts/Roboto-Bold.ttf";

bool usesSystemFont() {
    switch (tessera::getLang()) {
    case engine::LanguageType::ChineseSimplified:
    case engine::LanguageType::ChineseTraditional:
    case engine::LanguageType::Russian:
    case engine::LanguageType::Japanese:
        return true;
    default:
        return false;
    }
}

} // namespace

bool shouldUseTTF() {
    return !usesSystemFont();
}

std::string defaultFontName() {
    return usesSystemFont() ? kSystemFontName : kRegularFontFile;
}

std::string defaultLightFontName() {
    return usesSystemFont() ? kSystemFontName : kRegularFontFile;
}

std::string defaultBoldFontName() {
    return usesSystemFont() ? kSystemBoldFontName : kBoldFontFile;
}

std::string defaultSystemFont() {
    return kSystemFontName;
}

std::string defaultSystemBoldFont() {
    return kSystemBoldFontName;
}

std::string defaultSystemLightFont() {
    return kSystemFontName;
}
