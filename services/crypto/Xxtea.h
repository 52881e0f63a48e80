#pragma once

#include <cstdint>

// XXTEA (corrected block TEA) over bytes, with the data length stored in an extra word at the end of
// the enciphered block. This is obfuscation for local files, not security: the key ships with the app.
// The byte layout is a stored format (files on players' devices use it): little-endian words, the
// data's words followed by one length word, no header, no padding beyond the last word.

/// Enciphers `dataLen` bytes. Returns a malloc'ed block of 4 * (ceil(dataLen / 4) + 1) bytes followed by
/// one zero byte; the caller frees it with free(). `*outLen` is set to 0 first, then to the block's length.
/// Keys shorter than 16 bytes are zero-padded, longer ones cut to 16. Null (and *outLen 0) only when the
/// input is too large or memory runs out.
[[nodiscard]] uint8_t* xxtea_encrypt(const uint8_t* data, uint32_t dataLen, const uint8_t* key, uint32_t keyLen,
                                     uint32_t* outLen);

/// Deciphers a block made by xxtea_encrypt. Returns the malloc'ed data followed by one zero byte (caller
/// frees), or null with `*outLen` 0 when the stored length does not check out: a wrong key, a damaged or
/// truncated block, or an input shorter than 5 bytes.
[[nodiscard]] uint8_t* xxtea_decrypt(const uint8_t* data, uint32_t dataLen, const uint8_t* key, uint32_t keyLen,
                                     uint32_t* outLen);
