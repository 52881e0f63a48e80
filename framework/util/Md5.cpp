/*
 * Computes MD5 incrementally. update() collects input in a 64-byte buffer and hands each full
 * block to transform(), which folds it into the four state words. finish() feeds the padding and
 * length through update() too, then writes the state out as bytes. The static helpers wrap that
 * sequence and encode the digest as text.
 */
#include "framework/util/Md5.h"

#include "framework/util/detail/Base64.h"

#include <algorithm>
#include <cstring>

namespace tessera {

namespace {

// Step i of transform() adds entry i, so the order matters as much as the values.
constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int kShifts[64] = {
    7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
    14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
    4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21,
};

// c must be 1 to 31, because a shift by 32 is undefined; the entries of kShifts run from 4 to 23.
uint32_t rotateLeft(uint32_t x, int c) {
    return (x << c) | (x >> (32 - c));
}

} // namespace

void Md5::transform(const uint8_t* block) {
    uint32_t m[16];
    for (size_t i = 0; i < 16; ++i) {
        // Words are built low byte first whatever the host's byte order: 01 02 03 04 gives
        // 0x04030201.
        m[i] = static_cast<uint32_t>(block[4 * i]) | static_cast<uint32_t>(block[4 * i + 1]) << 8 |
               static_cast<uint32_t>(block[4 * i + 2]) << 16 | static_cast<uint32_t>(block[4 * i + 3]) << 24;
    }
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (size_t i = 0; i < 64; ++i) {
        uint32_t f = 0;
        // g selects the message word for the step. Each group of 16 steps visits all 16 words in
        // its own order: step 16 takes (5 * 16 + 1) % 16 = 1, step 17 takes 6.
        size_t g = 0;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // d is saved before it is overwritten, and a takes it only after the sum for b has used
        // the old a.
        const uint32_t next = d;
        d = c;
        c = b;
        b = b + rotateLeft(a + f + kSines[i] + m[g], kShifts[i]);
        a = next;
    }
    // Added to the old state, not stored over it, so each block's result depends on all blocks
    // before it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void Md5::update(const void* bytes, size_t size) {
    const auto* in = static_cast<const uint8_t*>(bytes);
    m_length += size;
    while (size > 0) {
        // Fewer than 64 bytes are buffered between calls, so take is at least 1. With an empty
        // buffer, 100 bytes split into 64, transformed at once, and 36 kept.
        const size_t take = std::min(size, sizeof(m_buffer) - m_buffered);
        std::memcpy(m_buffer + m_buffered, in, take);
        m_buffered += take;
        in += take;
        size -= take;
        if (m_buffered == sizeof(m_buffer)) {
            transform(m_buffer);
            m_buffered = 0;
        }
    }
}

Md5::Digest Md5::finish() {
    // Read before padding, since update() counts the padding bytes in m_length as well.
    const uint64_t bits = m_length * 8;
    const uint8_t one = 0x80;
    update(&one, 1);
    const uint8_t zero = 0;
    // Leaves exactly 8 bytes of the block for the length. With 60 bytes buffered, the 0x80 makes
    // 61, three zeros complete that block, and 56 more fill the next one up to the length.
    while (m_buffered != 56) {
        update(&zero, 1);
    }
    uint8_t lengthBytes[8];
    for (size_t i = 0; i < 8; ++i) {
        lengthBytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    // Completes the block, which makes update() run the last transform before the state is read.
    update(lengthBytes, 8);
    Digest out{};
    for (size_t i = 0; i < 16; ++i) {
        // Low byte first again: out[5] is bits 8 to 15 of m_state[1].
        out[i] = static_cast<uint8_t>(m_state[i / 4] >> (8 * (i % 4)));
    }
    return out;
}

Md5::Digest Md5::of(std::string_view text) {
    Md5 md5;
    md5.update(text);
    return md5.finish();
}

std::string Md5::toHex(const Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (uint8_t byte : digest) {
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 15]);
    }
    return out;
}

std::string Md5::toBase64(const Digest& digest) {
    return detail::base64Encode(digest.data(), digest.size());
}

std::string computeMD5Hex(const std::string& text) {
    return Md5::toHex(Md5::of(text));
}

} // namespace tessera
