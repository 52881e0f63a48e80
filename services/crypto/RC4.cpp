/*
 * Turns a key into a shuffled table of 256 byte values and draws stream bytes from it, swapping
 * two entries for each byte drawn.
 */
#include "services/crypto/RC4.h"

#include <cstddef>
#include <utility>

namespace tessera {

RC4::RC4(const uint8_t* key, uint32_t keyLen) {
    if (key == nullptr || keyLen == 0) {
        return;
    }
    m_key.assign(key, key + keyLen);
    for (size_t i = 0; i < 256; ++i) {
        m_s[i] = static_cast<uint8_t>(i);
        // Repeats the key across the table: with a 3-byte key, entry 4 takes key byte 1.
        m_t[i] = m_key[i % m_key.size()];
    }
    uint8_t j = 0;
    for (size_t i = 0; i < 256; ++i) {
        // The cast wraps j modulo 256, keeping it a valid index: 200 + 100 + 10 gives 54.
        j = static_cast<uint8_t>(j + m_s[i] + m_t[i]);
        std::swap(m_s[i], m_s[j]);
    }
}

void RC4::KeyStream(int n) {
    m_stream.clear();
    if (n <= 0 || m_key.empty()) {
        return;
    }
    m_stream.resize(static_cast<size_t>(n));
    uint8_t i = 0;
    uint8_t j = 0;
    for (uint8_t& out : m_stream) {
        i = static_cast<uint8_t>(i + 1);
        j = static_cast<uint8_t>(j + m_s[i]);
        std::swap(m_s[i], m_s[j]);
        out = m_s[static_cast<uint8_t>(m_s[i] + m_s[j])];
    }
}

} // namespace tessera
