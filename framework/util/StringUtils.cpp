/*
 * Provides printf-style formatting into a string and in-place replacement of substrings.
 */
#include "framework/util/StringUtils.h"

#include <cstdarg>
#include <cstdio>

namespace tessera {

std::string to_string(const char* format, ...) {
    if (format == nullptr) {
        return {};
    }
    va_list args;
    va_start(args, format);
    // Measuring uses up a va_list, so it works on a copy and leaves args for the real write.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text;
    // A negative length reports a formatting error and yields an empty string.
    if (length > 0) {
        text.resize(static_cast<size_t>(length));
        // The string's own terminator slot takes vsnprintf's zero.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    return text;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) {
        return;
    }
    // The search resumes after the inserted text, so replacing "a" with "aa" ends; an empty
    // pattern would match forever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

} // namespace tessera
