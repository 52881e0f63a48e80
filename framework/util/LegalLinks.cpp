/*
 * Turns the two build-supplied address macros into linkable constants, and stops compilation if
 * either is undefined.
 */
#include "framework/util/LegalLinks.h"

#if !defined(TESSERA_TERMS_URL) || !defined(TESSERA_PRIVACY_URL)
#error "the legal page addresses come from framework/util/CMakeLists.txt"
#endif

namespace tessera {

const char* const kTermsUrl = TESSERA_TERMS_URL;
const char* const kPrivacyUrl = TESSERA_PRIVACY_URL;

} // namespace tessera
