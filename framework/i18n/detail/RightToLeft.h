#pragma once

#include "engine/io/DeviceInfo.h"

namespace tessera::detail {

/// Arabic, Hebrew and Persian.
[[nodiscard]] constexpr bool isRightToLeft(engine::LanguageType lang) {
    return lang == engine::LanguageType::Arabic || lang == engine::LanguageType::Hebrew ||
           lang == engine::LanguageType::Persian;
}

/// Whether the language in effect (getLang) is written right to left.
[[nodiscard]] bool isRightToLeftLang();

} // namespace tessera::detail
