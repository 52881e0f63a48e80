/*
 * Turns text attributes of the skin catalogue into strings, colours and numbers. Each reader works
 * alone, and missing or badly typed members give a default instead of an error.
 */
#include "economy/detail/SkinValues.h"

#include <cctype>
#include <climits>

namespace skin_detail {

std::string textOf(const nlohmann::json& object, const std::string& key) {
    if (!object.is_object()) {
        return {};
    }
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return {};
    }
    const std::string& raw = it->get_ref<const std::string&>();
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        // Needs a following character, so a lone backslash at the end is kept as it is. The extra
        // step over the n keeps it out of the result.
        if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += raw[i];
        }
    }
    return text;
}

namespace {

// Maps by character code: 'a' is 97 - 87 = 10, 'A' is 65 - 55 = 10 and '9' is 57 - 48 = 9.
uint8_t hexDigit(char c) {
    const int code = static_cast<unsigned char>(c);
    if (code > 96) {
        return static_cast<uint8_t>(code - 87);
    }
    if (code > 64) {
        return static_cast<uint8_t>(code - 55);
    }
    return static_cast<uint8_t>(code - 48);
}

uint8_t hexPair(const std::string& text, size_t at) {
    return static_cast<uint8_t>(hexDigit(text[at]) * 16 + hexDigit(text[at + 1]));
}

} // namespace

engine::Color4B toColor4B(const std::string& text) {
    if (text.size() < 4 || text[0] != '#') {
        return engine::Color4B::white();
    }
    switch (text.size()) {
    case 9:
        // Alpha comes first in the text but last in the colour: "#80FF0000" gives red 255, green
        // 0, blue 0, alpha 128.
        return {hexPair(text, 3), hexPair(text, 5), hexPair(text, 7), hexPair(text, 1)};
    case 7:
        return {hexPair(text, 1), hexPair(text, 3), hexPair(text, 5), 255};
    // Times 17 doubles the digit: F gives 255, and 8 gives 136, the same as 88 in hex.
    case 4:
        return {static_cast<uint8_t>(hexDigit(text[1]) * 17), static_cast<uint8_t>(hexDigit(text[2]) * 17),
                static_cast<uint8_t>(hexDigit(text[3]) * 17), 255};
    default:
        return engine::Color4B::white();
    }
}

int leadingInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at every digit keeps long numbers from overflowing. The cap is one above INT_MAX
        // so that "-2147483648" still reaches INT_MIN after the sign is applied.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

bool isImageFileName(const std::string& name) {
    auto endsWith = [&](const char* suffix) {
        const std::string s(suffix);
        // The length is compared first, as the subtraction would wrap for a shorter name. Case
        // matters: ".PNG" does not match.
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    return endsWith(".png") || endsWith(".jpg");
}

} // namespace skin_detail
