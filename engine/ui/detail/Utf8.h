#pragma once

#include <cstddef>
#include <string>

namespace engine::ui::detail {

/// Byte length of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte).
inline size_t utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

/// Code points of `text`, in order (a truncated sequence at the end counts as one).
template <typename F>
void forEachCodePoint(const std::string& text, F&& f) {
    size_t i = 0;
    while (i < text.size()) {
        size_t n = std::min(utf8SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        char32_t c = n == 1 ? static_cast<unsigned char>(text[i])
                            : static_cast<char32_t>(static_cast<unsigned char>(text[i]) & (0x7F >> n));
        for (size_t k = 1; k < n; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        f(c, text.substr(i, n));
        i += n;
    }
}

inline size_t utf8Length(const std::string& text) {
    size_t count = 0;
    forEachCodePoint(text, [&count](char32_t, const std::string&) { ++count; });
    return count;
}

/// Drops the last code point.
inline void utf8PopBack(std::string& text) {
    while (!text.empty()) {
        auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80) {
            return;
        }
    }
}

} // namespace engine::ui::detail
