/*
 * Enciphers bytes as a ring of 32-bit words, changing each word by an amount mixed from its two
 * neighbours, the key and a running sum. Encrypting packs the data into words, appends its byte
 * length as the last word, runs the rounds and unpacks the result. Decrypting runs the rounds
 * backwards, then uses the last word to check the block and to cut off the padding. The arithmetic
 * is unsigned and wraps, so subtraction undoes addition exactly.
 */
#include "services/crypto/Xxtea.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;

using Key = uint32_t[4];

void loadKey(const uint8_t* key, uint32_t keyLen, Key& k) {
    uint8_t bytes[16] = {};
    if (key != nullptr && keyLen > 0) {
        std::memcpy(bytes, key, keyLen < 16 ? keyLen : 16);
    }
    // Built by shifts, so the result does not depend on the machine's byte order: bytes 01 02 03
    // 04 give 0x04030201.
    for (size_t i = 0; i < 4; ++i) {
        k[i] = static_cast<uint32_t>(bytes[4 * i]) | static_cast<uint32_t>(bytes[4 * i + 1]) << 8 |
               static_cast<uint32_t>(bytes[4 * i + 2]) << 16 | static_cast<uint32_t>(bytes[4 * i + 3]) << 24;
    }
}

// Bytes to little-endian words; the tail of the last word is zero.
std::vector<uint32_t> toWords(const uint8_t* data, size_t len, size_t wordCount) {
    std::vector<uint32_t> words(wordCount, 0);
    for (size_t i = 0; i < len; ++i) {
        words[i / 4] |= static_cast<uint32_t>(data[i]) << (8 * (i % 4));
    }
    return words;
}

// The first `len` bytes of the words, then one zero byte, in a malloc'ed buffer.
uint8_t* toBytes(const std::vector<uint32_t>& words, size_t len) {
    auto* out = static_cast<uint8_t*>(std::malloc(len + 1));
    if (out == nullptr) {
        return nullptr;
    }
    for (size_t i = 0; i < len; ++i) {
        out[i] = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
    }
    out[len] = 0;
    return out;
}

// z is the word before position p and y the word after it, around the ring. The key word is picked
// by (p & 3) ^ e: p = 6 and e = 3 give 2 ^ 3 = 1.
uint32_t mix(uint32_t z, uint32_t y, uint32_t sum, size_t p, uint32_t e, const Key& k) {
    return ((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void encipher(std::vector<uint32_t>& v, const Key& k) {
    const size_t n = v.size();
    if (n < 2) {
        return;
    }
    // Short blocks get more rounds: 2 words take 32, 10 words take 11, and 53 or more take 6.
    uint32_t rounds = 6 + 52 / static_cast<uint32_t>(n);
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    while (rounds-- > 0) {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        for (size_t p = 0; p < n - 1; ++p) {
            const uint32_t y = v[p + 1];
            v[p] += mix(z, y, sum, p, e, k);
            z = v[p];
        }
        const uint32_t y = v[0];
        v[n - 1] += mix(z, y, sum, n - 1, e, k);
        z = v[n - 1];
    }
}

void decipher(std::vector<uint32_t>& v, const Key& k) {
    const size_t n = v.size();
    if (n < 2) {
        return;
    }
    const uint32_t rounds = 6 + 52 / static_cast<uint32_t>(n);
    // Starts at the sum encipher() ended with and counts down to zero, which gives the same number
    // of rounds.
    uint32_t sum = rounds * kDelta;
    uint32_t y = v[0];
    while (sum != 0) {
        const uint32_t e = (sum >> 2) & 3;
        // Goes from the end to the start so that each word is undone with the neighbours it was
        // enciphered with: the one after it already restored, the one before it not yet.
        for (size_t p = n - 1; p > 0; --p) {
            const uint32_t z = v[p - 1];
            v[p] -= mix(z, y, sum, p, e, k);
            y = v[p];
        }
        const uint32_t z = v[n - 1];
        v[0] -= mix(z, y, sum, 0, e, k);
        y = v[0];
        sum -= kDelta;
    }
}

} // namespace

uint8_t* xxtea_encrypt(const uint8_t* data, uint32_t dataLen, const uint8_t* key, uint32_t keyLen, uint32_t* outLen) {
    if (outLen != nullptr) {
        *outLen = 0;
    }
    // The block length must itself fit the 32-bit out-length.
    const size_t dataWords = (static_cast<size_t>(dataLen) + 3) / 4;
    const size_t blockLen = 4 * (dataWords + 1);
    if (blockLen > UINT32_MAX || (data == nullptr && dataLen > 0)) {
        return nullptr;
    }
    Key k;
    loadKey(key, keyLen, k);
    std::vector<uint32_t> v = toWords(data, dataLen, dataWords + 1);
    // Five data bytes fill two words, so the length 5 goes into the third and the block is 12
    // bytes long.
    v[dataWords] = dataLen;
    encipher(v, k);
    uint8_t* out = toBytes(v, blockLen);
    if (out != nullptr && outLen != nullptr) {
        *outLen = static_cast<uint32_t>(blockLen);
    }
    return out;
}

uint8_t* xxtea_decrypt(const uint8_t* data, uint32_t dataLen, const uint8_t* key, uint32_t keyLen, uint32_t* outLen) {
    if (outLen != nullptr) {
        *outLen = 0;
    }
    const size_t n = (static_cast<size_t>(dataLen) + 3) / 4;
    if (n < 2 || data == nullptr) {
        return nullptr;
    }
    Key k;
    loadKey(key, keyLen, k);
    std::vector<uint32_t> v = toWords(data, dataLen, n);
    decipher(v, k);
    const size_t m = v[n - 1];
    // Accepts just the lengths that need exactly n - 1 data words: for n = 3 that is 5 to 8. The
    // upper bound also keeps toBytes() inside the vector.
    if (m + 7 < 4 * n || m > 4 * n - 4) {
        return nullptr;
    }
    uint8_t* out = toBytes(v, m);
    if (out != nullptr && outLen != nullptr) {
        *outLen = static_cast<uint32_t>(m);
    }
    return out;
}
