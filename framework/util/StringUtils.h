#pragma once

#include <string>
#include <type_traits>

namespace tessera {

/// printf-style formatting into a string of whatever length the output needs.
std::string to_string(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Replaces every occurrence of `from`, left to right; inserted text is not searched again. An empty
/// `from` changes nothing.
void replaceAll(std::string& text, const std::string& from, const std::string& to);

/// The elements' text (integers in decimal) with `separator` before each element once the result is not
/// empty: leading empty strings add no separator, later ones do.
template <typename Iterator> std::string join(Iterator first, Iterator last, std::string separator) {
    std::string result;
    for (; first != last; ++first) {
        if (!result.empty()) {
            result += separator;
        }
        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(*first)>>) {
            result += std::to_string(*first);
        } else {
            result += *first;
        }
    }
    return result;
}

} // namespace tessera
