#pragma once

#include <string>

namespace tangram_detail {
/// Two-letter code of the current language.
std::string languageCode();
/// Admin token of the content API; empty in our build, which turns the remote loaders off.
std::string adminToken();
} // namespace tangram_detail
