#pragma once

// The addresses of the legal pages, set by the build (TESSERA_TERMS_URL, TESSERA_PRIVACY_URL). They go into
// rich-text markup as attribute values, so the build refuses addresses with quotes or angle brackets.

namespace tessera {

extern const char* const kTermsUrl;
extern const char* const kPrivacyUrl;

} // namespace tessera
