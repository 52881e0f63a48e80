#pragma once

#include "engine/text/detail/Font.h"

namespace engine {
struct BMFontConfiguration;
}

namespace engine::detail {

/// A bitmap font: glyphs are the characters' rectangles on the pages; `ShapedGlyph::glyph` is the
/// character itself. Left to right only.
class BitmapFont final : public Font {
public:
    explicit BitmapFont(const BMFontConfiguration& config) : m_config(config) {}

    [[nodiscard]] float getLineHeight() const override;
    [[nodiscard]] float getAscender() const override;
    void shapeLine(const std::u32string& text, size_t begin, size_t end, std::vector<ShapedGlyph>& out) override;
    bool rasterise(uint16_t, uint32_t, int, GlyphBitmap&) override { return false; }

    [[nodiscard]] const BMFontConfiguration& getConfiguration() const { return m_config; }

private:
    const BMFontConfiguration& m_config;
};

} // namespace engine::detail
