/*
 * Shapes text for a bitmap font by looking each character up in the configuration, one glyph per
 * character found, with no reordering or joining.
 */
#include "engine/text/detail/BitmapFont.h"

#include "engine/text/BMFontConfiguration.h"

namespace engine::detail {

float BitmapFont::getLineHeight() const { return m_config.lineHeight; }

float BitmapFont::getAscender() const { return m_config.base; }

void BitmapFont::shapeLine(const std::u32string& text, size_t begin, size_t end, std::vector<ShapedGlyph>& out) {
    out.clear();
    char32_t previousChar = 0;
    for (size_t i = begin; i < end; ++i) {
        auto it = m_config.chars.find(text[i]);
        if (it == m_config.chars.end()) {
            continue; // a character the font lacks takes no room
        }
        if (!out.empty()) {
            // Kerning widens or narrows the previous glyph's advance, which moves this one. The
            // pair skips characters the font lacks.
            out.back().advance += m_config.getKerning(previousChar, text[i]);
        }
        ShapedGlyph glyph;
        glyph.glyph = static_cast<uint32_t>(text[i]);
        glyph.advance = it->second.xAdvance;
        // The index counts from the start of the text, not from `begin`.
        glyph.cluster = static_cast<uint32_t>(i);
        out.push_back(glyph);
        previousChar = text[i];
    }
}

} // namespace engine::detail
