#pragma once

#include <string>
#include <string_view>

namespace engine::detail {

/// UTF-8 to UTF-16; a byte that starts no valid sequence (overlong, surrogate, beyond U+10FFFF, cut short)
/// becomes one U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
/// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

} // namespace engine::detail
