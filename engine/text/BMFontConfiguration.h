#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// A bitmap font in the AngelCode text format: glyph rectangles on page images, advances and kerning
/// pairs, all in pixels of the pages (one pixel is one point).
struct BMFontConfiguration {
    struct Char {
        Rect rect; // on its page, y down from the page's top
        float xOffset = 0;
        float yOffset = 0; // from the top of the line
        float xAdvance = 0;
        int page = 0;
    };

    float fontSize = 0;
    float lineHeight = 0;
    float base = 0; // baseline below the top of a line
    std::vector<std::string> pages; // full paths of the page images, by page id
    std::unordered_map<char32_t, Char> chars;
    std::unordered_map<uint64_t, float> kerning; // (first << 32 | second) -> amount

    /// Null when the text has no "common" line or no characters; logs why with `name`. Page files are
    /// resolved against the folder of `fullPath`.
    static std::unique_ptr<BMFontConfiguration> parse(const std::string& text, const std::string& fullPath);
    /// Parses the file once and keeps it for the run; null when it is missing or malformed.
    static const BMFontConfiguration* load(const std::string& fntFile);

    [[nodiscard]] float getKerning(char32_t first, char32_t second) const;
};

} // namespace engine
