/*
 * Puts two ciphers behind calls that return an engine::Data instead of a raw malloc'ed block. The
 * XXTEA pair passes its arguments straight on and hands the resulting block to adopt(). The RC4
 * pair shares one helper, which builds a cipher, draws as many stream bytes as there are data
 * bytes and combines the two. A null block or a rejected input comes back as an empty Data.
 */
#include "services/crypto/EncryptUtils.h"

#include "engine/base/Log.h"

#include "services/crypto/RC4.h"
#include "services/crypto/Xxtea.h"

#include <cstdint>
#include <cstdlib>

namespace tessera {

namespace {

engine::Data adopt(uint8_t* bytes, uint32_t len) {
    engine::Data out;
    if (bytes != nullptr && len > 0) {
        out.fastSet(bytes, len);
    } else {
        // A non-null block of length zero still has to be released; free() ignores null, so both
        // cases can share this call.
        std::free(bytes);
    }
    return out;
}

engine::Data rc4(const uint8_t* data, uint32_t len, const uint8_t* key, uint32_t keyLen) {
    ENGINE_CHECK_RETURN(key != nullptr && keyLen > 0, engine::Data(),
                        "EncryptUtils: RC4 needs a key of at least one byte; returning no bytes");
    if (data == nullptr || len == 0) {
        return {};
    }
    // KeyStream counts in int; a stream split across calls would restart its counters.
    ENGINE_CHECK_RETURN(len <= static_cast<uint32_t>(INT32_MAX), engine::Data(),
                        "EncryptUtils: RC4 input of %u bytes is too large; returning no bytes", len);
    // A new cipher for each call: drawing a stream changes the permutation, so a reused object
    // would give other bytes and decrypting would not match.
    RC4 cipher(key, keyLen);
    cipher.KeyStream(static_cast<int>(len));
    const auto& stream = cipher.getKeyStream();
    auto* out = static_cast<uint8_t*>(std::malloc(len));
    if (out == nullptr) {
        return {};
    }
    for (uint32_t k = 0; k < len; ++k) {
        // Applying the same stream byte twice restores the data: 0x41 ^ 0x0F is 0x4E, and 0x4E ^
        // 0x0F is 0x41.
        out[k] = static_cast<uint8_t>(data[k] ^ stream[k]);
    }
    return adopt(out, len);
}

} // namespace

engine::Data EncryptUtils::xxtea_Encrypt(const uint8_t* data, uint32_t len, const uint8_t* key, uint32_t keyLen) {
    uint32_t outLen = 0;
    uint8_t* out = xxtea_encrypt(data, len, key, keyLen, &outLen);
    return adopt(out, outLen);
}

engine::Data EncryptUtils::xxtea_Decrypt(const uint8_t* data, uint32_t len, const uint8_t* key, uint32_t keyLen) {
    uint32_t outLen = 0;
    uint8_t* out = xxtea_decrypt(data, len, key, keyLen, &outLen);
    return adopt(out, outLen);
}

engine::Data EncryptUtils::RC4_Encrypt(const uint8_t* data, uint32_t len, const uint8_t* key, uint32_t keyLen) {
    return rc4(data, len, key, keyLen);
}

engine::Data EncryptUtils::RC4_Decrypt(const uint8_t* data, uint32_t len, const uint8_t* key, uint32_t keyLen) {
    return rc4(data, len, key, keyLen);
}

} // namespace tessera
