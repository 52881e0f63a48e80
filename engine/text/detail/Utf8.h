#pragma once

#include <string>
#include <string_view>

namespace engine::detail {

/// Malformed or truncated sequences become U+FFFD, one per bad byte.
std::u32string utf8ToUtf32(std::string_view text);
std::string utf32ToUtf8(std::u32string_view text);

} // namespace engine::detail
