/*
 * Passes on the language code and the admin token.
 */
#include "tangram/detail/Language.h"

#include "framework/i18n/Localization.h"

#include "tangram/AdminToken.h"

// Starts from the build-time macro; adminToken() returns a copy.
std::string kTangramAdminToken = TESSERA_TANGRAM_ADMIN_TOKEN;

namespace tangram_detail {

std::string languageCode() {
    return tessera::getLanguageCode();
}

std::string adminToken() {
    return kTangramAdminToken;
}

} // namespace tangram_detail
