#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace engine {

/// The engine's language enumeration; the values are fixed (stored settings hold them).
enum class LanguageType : int {
    English = 0,
    ChineseSimplified = 1,
    French = 2,
    Italian = 3,
    German = 4,
    Spanish = 5,
    Dutch = 6,
    Russian = 7,
    Korean = 8,
    Japanese = 9,
    Hungarian = 10,
    Portuguese = 11,
    Arabic = 12,
    Norwegian = 13,
    Polish = 14,
    Turkish = 15,
    Ukrainian = 16,
    Romanian = 17,
    Bulgarian = 18,
    Belarusian = 19,
    ChineseTraditional = 20,
    Hindi = 21,
    Vietnamese = 22,
    Thai = 23,
    Malay = 24,
    Hebrew = 25,
    Indonesian = 26,
    Finnish = 27,
    Danish = 28,
    Greek = 29,
    Swedish = 30,
    Romansh = 31,
    Filipino = 32,
    Bengali = 33,
    Kazakh = 34,
    Czech = 35,
    Persian = 36,
};

/// Facts about the device that the host reports: set by the runner (or the Java side on a phone, or a
/// test); read anywhere. Thread-safe.
namespace device {

/// The device language code ("en", "zh", "iw", ...); "en" until set.
[[nodiscard]] std::string getLanguageCode();
void setLanguageCode(const std::string& code);
/// The full locale text ("zh-Hant-TW", "zh_CN", ...); it tells the two Chinese scripts apart. "en-US" until set.
[[nodiscard]] std::string getLocaleText();
void setLocaleText(const std::string& locale);
/// The device language as the enumeration: codes are compared exactly; "zh" is traditional when the
/// locale text holds "TW" or "Hant", simplified otherwise; an unknown code is English.
[[nodiscard]] LanguageType getCurrentLanguage();
[[nodiscard]] LanguageType languageForCode(const std::string& code, const std::string& localeText);

/// Screen density in dots per inch; 160 until set.
[[nodiscard]] int getDPI();
void setDPI(int dpi);
/// The frame (window or screen) size in pixels; 750 x 1334 until set.
[[nodiscard]] Size getFrameSize();
void setFrameSize(Size size);

/// Takes the language and locale from the desktop's LANG / LC_ALL / LC_MESSAGES (the runner calls it).
void loadFromEnvironment();

} // namespace device

} // namespace engine
