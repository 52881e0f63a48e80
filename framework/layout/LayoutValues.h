#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <nlohmann/json.hpp>

#include <string>

// Typed readers of converted document attributes. All of them are lenient: a missing member, a member that
// is not a string, or text that does not parse gives the fallback, 0 or white; nothing throws.

namespace tessera {

/// The member's text with every backslash-n turned into a newline; empty when the member is missing or
/// not a string (or element is not an object).
std::string getString(const nlohmann::json& element, const std::string& key);
/// Leading decimal digits after optional blanks and sign (0 when none; clamped to the int range);
/// `fallback` only when the member is missing.
int getInt(const nlohmann::json& element, const std::string& key, int fallback);
/// Leading decimal or exponent number (0 when none); `fallback` only when the member is missing.
float getFloat(const nlohmann::json& element, const std::string& key, float fallback);
/// "true"/"True" and "false"/"False"; `fallback` for anything else, a missing member included.
bool getBool(const nlohmann::json& element, const std::string& key, bool fallback);
/// parseSize / parseVec2 of the member's text, starting from zero.
engine::Size getSize(const nlohmann::json& element, const std::string& key);
engine::Vec2 getVec2(const nlohmann::json& element, const std::string& key);
/// "x,y,width,height"; the zero rectangle unless there are exactly four numbers.
engine::Rect getRect(const nlohmann::json& element, const std::string& key);
/// toColor4B of the member's text.
engine::Color4B getColor(const nlohmann::json& element, const std::string& key);

/// "w,h" into out: a part holding "%" is that percentage of the visible width (first part) or height
/// (second part); a missing part leaves its coordinate as it was; parts after the second are ignored.
void parseSize(const std::string& text, engine::Size* out);
void parseVec2(const std::string& text, engine::Vec2* out);
/// "#AARRGGBB", "#RRGGBB" or "#RGB" (alpha first, either case); opaque white for any other form.
/// Other characters in place of hexadecimal digits are not rejected.
engine::Color4B toColor4B(const std::string& text);

namespace detail {
int parseIntPrefix(const std::string& text);
float parseFloatPrefix(const std::string& text);
} // namespace detail

/// Writes the pieces between separators, in order: a separator at the start gives an empty first piece,
/// one at the end no empty last piece, and the empty text nothing.
template <typename OutputIterator> void split(const std::string& text, char separator, OutputIterator out) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        *out++ = text.substr(start, end - start);
        start = end + 1;
    }
}

/// The pieces of split, each read as getInt reads its text (an empty piece gives 0).
template <typename OutputIterator> void parseInts(const std::string& text, char separator, OutputIterator out) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        *out++ = detail::parseIntPrefix(text.substr(start, end - start));
        start = end + 1;
    }
}

/// The comma-separated pieces, each read as getFloat reads its text.
template <typename OutputIterator> void parseFloats(const std::string& text, OutputIterator out) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        *out++ = detail::parseFloatPrefix(text.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace tessera
