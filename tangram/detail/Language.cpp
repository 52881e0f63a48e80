#include "tangram/detail/Language.h"

#include "framework/i18n/Localization.h"

namespace tangram_detail {

std::string languageCode() {
    return tessera::getLanguageCode();
}

std::string adminToken() {
    return TESSERA_TANGRAM_ADMIN_TOKEN;
}

} // namespace tangram_detail
