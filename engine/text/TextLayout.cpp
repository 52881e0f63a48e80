/*
 * Turns a text into positioned glyphs in two passes. The first splits it at newlines, shapes each
 * paragraph through the font and cuts those wider than the wrap width into pending lines; the
 * second aligns these lines and writes out pen positions. Alignment has to wait for the first
 * pass, because without a given box width the lines are aligned within the widest of them.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/detail/Font.h"

#include <algorithm>

namespace engine {
namespace {

// A no-break space (U+00A0) is not listed, so words joined by it stay together when wrapping.
bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Scripts written without spaces: a line may break between any two of their characters.
bool isBreakAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

float sumAdvances(const std::vector<detail::ShapedGlyph>& glyphs) {
    float width = 0;
    for (const auto& g : glyphs) {
        width += g.advance;
    }
    return width;
}

} // namespace

// Looks one character ahead so that a Latin word can also break just before an ideograph. The
// index must lie within the text.
bool isLineBreakAfter(const std::u32string& text, size_t i) {
    if (isSpace(text[i]) || text[i] == '-') {
        return true;
    }
    return isBreakAnywhere(text[i]) || (i + 1 < text.size() && isBreakAnywhere(text[i + 1]));
}

TextLayout TextLayout::make(detail::Font& font, const std::u32string& text, const Options& options) {
    TextLayout layout;
    const float fontLineHeight = font.getLineHeight();
    layout.lineHeight = options.lineHeight > 0 ? options.lineHeight : fontLineHeight;
    // A line height other than the font's keeps the glyphs centred in the line.
    const float baseline = font.getAscender() + (layout.lineHeight - fontLineHeight) / 2;

    struct PendingLine {
        size_t begin, end;
        std::vector<detail::ShapedGlyph> glyphs;
        float width;
    };
    std::vector<PendingLine> pending;
    std::vector<detail::ShapedGlyph> shaped;
    std::vector<float> widths;

    size_t paragraphStart = 0;
    // The `<=` gives an empty text one line and a text ending in a newline a last empty line.
    while (paragraphStart <= text.size()) {
        size_t paragraphEnd = text.find(U'\n', paragraphStart);
        if (paragraphEnd == std::u32string::npos) {
            paragraphEnd = text.size();
        }
        size_t contentEnd = paragraphEnd;
        if (contentEnd > paragraphStart && text[contentEnd - 1] == U'\r') {
            --contentEnd;
        }
        font.shapeLine(text, paragraphStart, contentEnd, shaped);
        const float total = sumAdvances(shaped);
        if (options.wrapWidth <= 0 || total <= options.wrapWidth) {
            pending.push_back({paragraphStart, contentEnd, shaped, total});
        } else {
            // Advances are summed per character, as several glyphs may share a cluster; a
            // character that no glyph names keeps width 0.
            widths.assign(contentEnd - paragraphStart, 0.0f);
            for (const auto& g : shaped) {
                widths[g.cluster - paragraphStart] += g.advance;
            }
            size_t start = paragraphStart;
            while (start < contentEnd) {
                float x = 0;
                size_t lastBreak = start;
                size_t i = start;
                for (; i < contentEnd; ++i) {
                    const float w = widths[i - paragraphStart];
                    // Spaces may run past the edge, since they are trimmed below. `i > start` puts
                    // at least one character on a line, however narrow the width, so the loop
                    // always advances.
                    if (x + w > options.wrapWidth && i > start && !isSpace(text[i])) {
                        break;
                    }
                    x += w;
                    if (isLineBreakAfter(text, i)) {
                        lastBreak = i + 1;
                    }
                }
                // With width 50 and 10 per character, "ab cdefg" overflows at 'e' (i = 5) and goes
                // back to lastBreak = 3, giving "ab" and "cdefg". A word with no break in it is
                // cut at i.
                size_t end = i == contentEnd ? contentEnd : (lastBreak > start ? lastBreak : i);
                size_t visibleEnd = end;
                while (visibleEnd > start && isSpace(text[visibleEnd - 1])) {
                    --visibleEnd;
                }
                PendingLine line{start, visibleEnd, {}, 0};
                // Shaped again because kerning or joined glyphs can differ at the cut, so the
                // paragraph's advances may not add up to this line's width.
                font.shapeLine(text, start, visibleEnd, line.glyphs);
                line.width = sumAdvances(line.glyphs);
                pending.push_back(std::move(line));
                start = end;
                while (start < contentEnd && isSpace(text[start])) {
                    ++start;
                }
            }
        }
        paragraphStart = paragraphEnd + 1;
    }

    float widest = 0;
    for (const auto& line : pending) {
        widest = std::max(widest, line.width);
    }
    const float box = options.boxWidth > 0 ? options.boxWidth : widest;
    // y points up: with baseline 20 and line height 30, the lines sit at -20, -50 and so on.
    float y = -baseline;
    for (const auto& line : pending) {
        // In a box of 100, a line of 60 starts at 20 when centred and at 40 when right-aligned; a
        // line wider than the box gets a negative start.
        float x = 0;
        if (options.alignment == TextHAlignment::Center) {
            x = (box - line.width) / 2;
        } else if (options.alignment == TextHAlignment::Right) {
            x = box - line.width;
        }
        Line out{layout.glyphs.size(), line.glyphs.size(), line.begin, line.end, line.width};
        for (const auto& g : line.glyphs) {
            layout.glyphs.push_back({g.glyph, g.face, {x + g.offset.x, y + g.offset.y}, g.cluster});
            x += g.advance;
        }
        layout.lines.push_back(out);
        y -= layout.lineHeight;
    }
    layout.size = {box, layout.lineHeight * static_cast<float>(pending.size())};
    return layout;
}

} // namespace engine
