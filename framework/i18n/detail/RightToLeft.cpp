/*
 * Tests the language in effect, so Arabic outside the supported list gives false.
 */
#include "framework/i18n/detail/RightToLeft.h"

#include "framework/i18n/Localization.h"

namespace tessera::detail {

bool isRightToLeftLang() {
    return isRightToLeft(getLang());
}

} // namespace tessera::detail
