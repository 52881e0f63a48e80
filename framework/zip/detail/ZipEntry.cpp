/*
 * Loads the whole archive into memory, walks its central directory to the named entry, then
 * follows the recorded offset to the local header and unpacks the data behind it. Method, sizes
 * and checksum come from the central directory; the local header supplies only its signature and
 * the lengths needed to find the data. A failed check gives nullopt, without saying which one
 * failed.
 */
#include "framework/zip/detail/ZipEntry.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace tessera::zip_detail {
namespace {

// Entries larger than this are refused rather than allocated (packaged data is far smaller).
constexpr uint32_t kMaxEntrySize = 64u << 20;

// Assembles the number byte by byte, so neither alignment nor the host's byte order matters: 0x50,
// 0x4b gives 0x4b50. The caller makes sure the bytes exist.
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

std::optional<std::vector<uint8_t>> inflateRaw(const uint8_t* data, size_t size, uint32_t expected) {
    std::vector<uint8_t> out(expected);
    z_stream s{};
    // Negative window bits select raw deflate, since zip entries carry no zlib header or trailer.
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK) {
        return std::nullopt;
    }
    s.next_in = const_cast<Bytef*>(data);
    s.avail_in = static_cast<uInt>(size);
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    // One call must finish the stream: the buffer has exactly the declared size, so a stream that
    // would give more or fewer bytes is refused.
    const int ret = inflate(&s, Z_FINISH);
    const bool ok = ret == Z_STREAM_END && s.total_out == expected;
    inflateEnd(&s);
    if (!ok) {
        return std::nullopt;
    }
    return out;
}

} // namespace

std::optional<std::vector<uint8_t>> readZipEntry(const std::string& path, const std::string& entry) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 22) {
        return std::nullopt;
    }
    // End of central directory: the last signature within the final 64 KiB + 22 bytes.
    size_t eocd = file.size() - 22;
    // The record may be followed by a comment of up to 65535 bytes. In a file of 100000 bytes the
    // search runs from 99978 down to 34443; in a small file it stops at 0.
    const size_t floor = file.size() > 22 + 0xFFFF ? file.size() - 22 - 0xFFFF : 0;
    while (le32(&file[eocd]) != 0x06054b50) {
        if (eocd == floor) {
            return std::nullopt;
        }
        --eocd;
    }
    const uint16_t count = le16(&file[eocd + 10]);
    size_t at = le32(&file[eocd + 16]);
    for (uint16_t i = 0; i < count; ++i) {
        if (at + 46 > file.size() || le32(&file[at]) != 0x02014b50) {
            return std::nullopt;
        }
        const uint16_t method = le16(&file[at + 10]);
        const uint32_t crc = le32(&file[at + 16]);
        const uint32_t packed = le32(&file[at + 20]);
        const uint32_t plain = le32(&file[at + 24]);
        const uint16_t nameLen = le16(&file[at + 28]);
        const uint16_t extraLen = le16(&file[at + 30]);
        const uint16_t commentLen = le16(&file[at + 32]);
        const uint32_t local = le32(&file[at + 42]);
        if (at + 46 + nameLen > file.size()) {
            return std::nullopt;
        }
        const std::string name(reinterpret_cast<const char*>(&file[at + 46]), nameLen);
        // Moves on before the name test, so `continue` lands on the next record. The first
        // matching name decides the result, even when its data turns out bad.
        at += 46u + nameLen + extraLen + commentLen;
        if (name != entry) {
            continue;
        }
        if (local + 30u > file.size() || le32(&file[local]) != 0x04034b50 || plain > kMaxEntrySize) {
            return std::nullopt;
        }
        // The name and extra lengths are read again from the local header, because its extra field
        // may differ in length from the central one.
        const size_t start = local + 30u + le16(&file[local + 26]) + le16(&file[local + 28]);
        // The first test keeps the subtraction in the second from wrapping below zero.
        if (start > file.size() || packed > file.size() - start) {
            return std::nullopt;
        }
        std::optional<std::vector<uint8_t>> bytes;
        if (method == 0 && packed == plain) {
            bytes.emplace(file.begin() + static_cast<std::ptrdiff_t>(start),
                          file.begin() + static_cast<std::ptrdiff_t>(start + packed));
        } else if (method == 8) {
            bytes = inflateRaw(&file[start], packed, plain);
        }
        // The checksum covers the unpacked bytes. A method other than 0 or 8 leaves `bytes` empty
        // and is refused here too.
        if (!bytes || crc32(0, bytes->data(), static_cast<uInt>(bytes->size())) != crc) {
            return std::nullopt;
        }
        return bytes;
    }
    return std::nullopt;
}

} // namespace tessera::zip_detail
