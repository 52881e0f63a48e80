#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tessera::detail {

/// Standard Base64 (RFC 4648 alphabet) with padding.
[[nodiscard]] std::string base64Encode(const uint8_t* bytes, size_t size);

} // namespace tessera::detail
