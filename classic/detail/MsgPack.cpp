#include "classic/detail/MsgPack.h"

#include <bit>
#include <cstring>

namespace classic_detail {

namespace {

void putBigEndian(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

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

void write(std::vector<uint8_t>& out, const nlohmann::json& v) {
    if (v.is_number_float()) {
        out.push_back(0xcb);
        putBigEndian(out, std::bit_cast<uint64_t>(v.get<double>()), 8);
    } else if (v.is_array()) {
        putLength(out, v.size(), 0x90, 16, 0xdc, 0xdd);
        for (const nlohmann::json& e : v) {
            write(out, e);
        }
    } else if (v.is_object()) {
        putLength(out, v.size(), 0x80, 16, 0xde, 0xdf);
        for (const auto& [key, e] : v.items()) {
            write(out, nlohmann::json(key));
            write(out, e);
        }
    } else {
        // Scalars encode on their own; the library picks the smallest integer form.
        const std::vector<uint8_t> scalar = nlohmann::json::to_msgpack(v);
        out.insert(out.end(), scalar.begin(), scalar.end());
    }
}

} // namespace

std::vector<uint8_t> toMsgpackWide(const nlohmann::json& value) {
    std::vector<uint8_t> out;
    write(out, value);
    return out;
}

} // namespace classic_detail
