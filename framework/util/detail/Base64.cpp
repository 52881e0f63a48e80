#include "framework/util/detail/Base64.h"

namespace tessera::detail {

std::string base64Encode(const uint8_t* bytes, size_t size) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        const size_t left = size - i;
        uint32_t chunk = static_cast<uint32_t>(bytes[i]) << 16;
        if (left > 1) {
            chunk |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        }
        if (left > 2) {
            chunk |= bytes[i + 2];
        }
        out.push_back(kAlphabet[(chunk >> 18) & 63]);
        out.push_back(kAlphabet[(chunk >> 12) & 63]);
        out.push_back(left > 1 ? kAlphabet[(chunk >> 6) & 63] : '=');
        out.push_back(left > 2 ? kAlphabet[chunk & 63] : '=');
    }
    return out;
}

} // namespace tessera::detail
