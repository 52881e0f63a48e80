#include "tangram/detail/Language.h"

namespace tangram_detail {

// Localisation has not landed: every player reads the English names until it does.
std::string languageCode() {
    return "en";
}

std::string adminToken() {
    return TESSERA_TANGRAM_ADMIN_TOKEN;
}

} // namespace tangram_detail
