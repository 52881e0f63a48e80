#pragma once

#include <string>

/// The markup of localised texts turned into rich-text tags: "<B>"/"</B>" become a font element in
/// #1A7BFF, "<A1>"/"</A1>" an underlined link to tessera::kTermsUrl, "<A2>"/"</A2>" one to
/// tessera::kPrivacyUrl. Each marker is replaced wherever it stands, so unbalanced markup comes out
/// marker by marker and no tag is added.
[[nodiscard]] std::string formatRichText(std::string text);
