#pragma once

#include "engine/io/DeviceInfo.h"

#include <map>
#include <string>

namespace tessera::detail {

/// File codes of the 34 languages that have string files.
const std::map<engine::LanguageType, std::string>& languageCodes();
/// Display names, each in its own script, of the same 34 languages.
const std::map<engine::LanguageType, std::string>& languageNames();
bool nunitoCovers(engine::LanguageType lang);

} // namespace tessera::detail
