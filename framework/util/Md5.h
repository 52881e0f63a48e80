#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessera {

/// Incremental MD5 (RFC 1321) over raw bytes. Digests are not secure; use them for cache names and checks.
class Md5 {
public:
    using Digest = std::array<uint8_t, 16>;

    void update(const void* bytes, size_t size);
    void update(std::string_view text) { update(text.data(), text.size()); }
    /// Pads and returns the digest; the object must not be updated afterwards.
    [[nodiscard]] Digest finish();

    [[nodiscard]] static Digest of(std::string_view text);
    /// 32 lower-case hex digits.
    [[nodiscard]] static std::string toHex(const Digest& digest);
    /// Standard Base64 with padding: 24 characters.
    [[nodiscard]] static std::string toBase64(const Digest& digest);

private:
    void transform(const uint8_t* block);

    uint32_t m_state[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    uint64_t m_length = 0;
    uint8_t m_buffer[64] = {};
    size_t m_buffered = 0;
};

/// MD5 of the text's bytes in 32 lower-case hex digits.
[[nodiscard]] std::string computeMD5Hex(const std::string& text);

} // namespace tessera
