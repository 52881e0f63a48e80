/*
 * Encodes a JSON value as MessagePack by walking it recursively and appending to one byte vector.
 * write picks the form by JSON type, and the helpers below it choose the shortest header that
 * holds a number or a length, then add the payload with the high byte first. Containers write
 * their element count before their elements, so nothing already written has to be patched.
 */
#include "classic/detail/MsgPack.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace classic_detail {

namespace {

// Takes the lowest `bytes` bytes of v, highest first: 300 in two bytes goes out as 01 2c.
void putBigEndian(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// Header of an array or map. A count below fixLimit is merged into the fix byte: an array of 3 is
// 0x90 | 3 = 0x93, while one of 20 needs dc 00 14.
void putLength(std::vector<uint8_t>& out, size_t n, uint8_t fix, uint8_t fixLimit, uint8_t m16, uint8_t m32) {
    if (n < fixLimit) {
        out.push_back(static_cast<uint8_t>(fix | n));
    } else if (n <= 0xffff) {
        out.push_back(m16);
        putBigEndian(out, n, 2);
    } else {
        out.push_back(m32);
        putBigEndian(out, n, 4);
    }
}

void writeUnsigned(std::vector<uint8_t>& out, uint64_t n) {
    if (n < 128) {
        out.push_back(static_cast<uint8_t>(n));
    } else if (n <= 0xff) {
        out.push_back(0xcc);
        putBigEndian(out, n, 1);
    } else if (n <= 0xffff) {
        out.push_back(0xcd);
        putBigEndian(out, n, 2);
    } else if (n <= 0xffffffff) {
        out.push_back(0xce);
        putBigEndian(out, n, 4);
    } else {
        out.push_back(0xcf);
        putBigEndian(out, n, 8);
    }
}

// Values from zero up share the unsigned forms, so 5 gives the same byte whether the JSON holds it
// as signed or unsigned.
void writeSigned(std::vector<uint8_t>& out, int64_t n) {
    if (n >= 0) {
        writeUnsigned(out, static_cast<uint64_t>(n));
        return;
    }
    // The conversion keeps the two's complement pattern, so cutting off the high bytes still
    // leaves the right value: -5 becomes the single byte fb, and -100 becomes d0 9c.
    const auto bits = static_cast<uint64_t>(n);
    if (n >= -32) {
        out.push_back(static_cast<uint8_t>(bits));
    } else if (n >= INT8_MIN) {
        out.push_back(0xd0);
        putBigEndian(out, bits, 1);
    } else if (n >= INT16_MIN) {
        out.push_back(0xd1);
        putBigEndian(out, bits, 2);
    } else if (n >= INT32_MIN) {
        out.push_back(0xd2);
        putBigEndian(out, bits, 4);
    } else {
        out.push_back(0xd3);
        putBigEndian(out, bits, 8);
    }
}

void writeString(std::vector<uint8_t>& out, const std::string& text) {
    // The length counts bytes, not characters, as the format requires; a text of 40 bytes starts
    // with d9 28.
    const size_t n = text.size();
    if (n < 32) {
        out.push_back(static_cast<uint8_t>(0xa0 | n));
    } else if (n <= 0xff) {
        out.push_back(0xd9);
        putBigEndian(out, n, 1);
    } else if (n <= 0xffff) {
        out.push_back(0xda);
        putBigEndian(out, n, 2);
    } else {
        out.push_back(0xdb);
        putBigEndian(out, n, 4);
    }
    out.insert(out.end(), text.begin(), text.end());
}

void write(std::vector<uint8_t>& out, const nlohmann::json& v) {
    switch (v.type()) {
    case nlohmann::json::value_t::number_float:
        out.push_back(0xcb);
        // The bits are copied, not converted, so the double survives exactly; the value always
        // takes nine bytes with its marker.
        putBigEndian(out, std::bit_cast<uint64_t>(v.get<double>()), 8);
        break;
    case nlohmann::json::value_t::number_unsigned:
        writeUnsigned(out, v.get<uint64_t>());
        break;
    case nlohmann::json::value_t::number_integer:
        writeSigned(out, v.get<int64_t>());
        break;
    case nlohmann::json::value_t::boolean:
        out.push_back(v.get<bool>() ? 0xc3 : 0xc2);
        break;
    case nlohmann::json::value_t::string:
        writeString(out, v.get_ref<const std::string&>());
        break;
    case nlohmann::json::value_t::array:
        putLength(out, v.size(), 0x90, 16, 0xdc, 0xdd);
        for (const nlohmann::json& e : v) {
            write(out, e);
        }
        break;
    case nlohmann::json::value_t::object:
        putLength(out, v.size(), 0x80, 16, 0xde, 0xdf);
        for (const auto& [key, e] : v.items()) {
            writeString(out, key);
            write(out, e);
        }
        break;
    default: {
        // Null and binary are rare here; the library's own form.
        const std::vector<uint8_t> other = nlohmann::json::to_msgpack(v);
        out.insert(out.end(), other.begin(), other.end());
        break;
    }
    }
}

} // namespace

std::vector<uint8_t> toMsgpackWide(const nlohmann::json& value) {
    std::vector<uint8_t> out;
    write(out, value);
    return out;
}

} // namespace classic_detail
