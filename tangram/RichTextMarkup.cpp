/*
 * Rewrites short localisation markers into rich-text tags by successive in-place replacements,
 * inserting the terms and privacy addresses through one link helper.
 */
#include "tangram/RichTextMarkup.h"

#include "framework/util/LegalLinks.h"
#include "framework/util/StringUtils.h"

namespace {

std::string openLink(const char* url) {
    return tessera::to_string("<u><a href='%s'>", url);
}

} // namespace

std::string formatRichText(std::string text) {
    tessera::replaceAll(text, "<B>", "<font color='#1A7BFF'>");
    tessera::replaceAll(text, "</B>", "</font>");
    tessera::replaceAll(text, "<A1>", openLink(tessera::kTermsUrl));
    // Closes in the reverse order of openLink: anchor first, then underline.
    tessera::replaceAll(text, "</A1>", "</a></u>");
    tessera::replaceAll(text, "<A2>", openLink(tessera::kPrivacyUrl));
    tessera::replaceAll(text, "</A2>", "</a></u>");
    return text;
}
