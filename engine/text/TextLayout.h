#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

namespace detail {
class Font;
}

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

/// Lines and glyph positions of a text in one font. Positions are pen points on the baseline, in points
/// from the top-left corner of the text block (x right, y up, so baselines are negative).
struct TextLayout {
    struct Glyph {
        uint32_t glyph = 0;
        uint16_t face = 0;
        Vec2 pen;
        uint32_t cluster = 0; // index of the character in the laid-out text
    };
    struct Line {
        size_t firstGlyph = 0, glyphCount = 0;
        size_t begin = 0, end = 0; // characters, trailing spaces of a wrapped line excluded
        float width = 0;
    };
    struct Options {
        /// Lines wrap at words within this width, and inside a word longer than a line; 0: no wrap.
        float wrapWidth = 0;
        /// Width the lines are aligned in; 0: the widest line.
        float boxWidth = 0;
        /// Distance between baselines; 0: the font's.
        float lineHeight = 0;
        TextHAlignment alignment = TextHAlignment::Left;
    };

    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    float lineHeight = 0;
    /// Widest line (or the box) by the number of lines times the line height.
    Size size;

    static TextLayout make(detail::Font& font, const std::u32string& text, const Options& options);
};

/// True where a line may break after text[i] (after spaces, around CJK ideographs and kana).
bool isLineBreakAfter(const std::u32string& text, size_t i);

} // namespace engine
