#pragma once

#include <string>

namespace tangram_detail {
/// Two-letter code of the current language.
std::string languageCode();
/// kTangramAdminToken; empty turns the remote loaders off.
std::string adminToken();
} // namespace tangram_detail
