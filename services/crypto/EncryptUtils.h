#pragma once

#include "engine/base/Data.h"

#include <cstdint>

namespace tessera {

/// The ciphers of Xxtea.h and RC4.h returning engine byte buffers. Obfuscation for local data, not security.
class EncryptUtils {
public:
    /// Empty when the input is too large to encipher.
    [[nodiscard]] static engine::Data xxtea_Encrypt(const uint8_t* data, uint32_t len, const uint8_t* key,
                                                    uint32_t keyLen);
    /// Empty when the block does not check out (wrong key, damaged data).
    [[nodiscard]] static engine::Data xxtea_Decrypt(const uint8_t* data, uint32_t len, const uint8_t* key,
                                                    uint32_t keyLen);
    /// `len` bytes, each data byte exclusive-or the RC4 key stream; empty with an empty key.
    [[nodiscard]] static engine::Data RC4_Encrypt(const uint8_t* data, uint32_t len, const uint8_t* key,
                                                  uint32_t keyLen);
    /// RC4 is its own inverse: the same as RC4_Encrypt.
    [[nodiscard]] static engine::Data RC4_Decrypt(const uint8_t* data, uint32_t len, const uint8_t* key,
                                                  uint32_t keyLen);
};

} // namespace tessera
