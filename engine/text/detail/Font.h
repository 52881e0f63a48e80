#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::detail {

/// One positioned glyph of a shaped line. `face` indexes the font's faces (fallbacks of a system font);
/// `cluster` is the index of the first character of the input that made it.
struct ShapedGlyph {
    uint32_t glyph = 0;
    uint16_t face = 0;
    float advance = 0;
    Vec2 offset;
    uint32_t cluster = 0;
};

/// A rasterised glyph: 8-bit coverage, rows top to bottom; `bearing` is the top-left corner relative to
/// the pen on the baseline (y up), in points.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    Vec2 bearing;
    std::vector<uint8_t> pixels;
};

/// A font at one size. Main thread only.
class Font {
public:
    virtual ~Font() = default;

    /// Distance between baselines, in points.
    [[nodiscard]] virtual float getLineHeight() const = 0;
    /// Baseline below the top of a line, in points.
    [[nodiscard]] virtual float getAscender() const = 0;
    /// Glyphs of text[begin, end) in visual (left to right) order, kerning and joining applied.
    virtual void shapeLine(const std::u32string& text, size_t begin, size_t end, std::vector<ShapedGlyph>& out) = 0;
    /// Rasterises one glyph, stroked when `outline` > 0; false for a font without outlines (bitmap fonts).
    virtual bool rasterise(uint16_t face, uint32_t glyph, int outline, GlyphBitmap& out) = 0;
};

} // namespace engine::detail
