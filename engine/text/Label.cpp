/*
 * Builds text nodes on a cached font atlas and turns their string and style into coloured quads.
 * Setters record a change and set one of two flags: m_dirty for what moves glyphs or changes the
 * size, m_quadsDirty alone for colours and bars. The work waits for a query: getContentSize,
 * getLayout and getQuads run updateContent, which measures the text and places its origin, and
 * getQuads then rebuilds the list that draw sends to the renderer. All of this needs an atlas, so
 * the create functions drop a label whose atlas is null.
 */
#include "engine/text/Label.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/text/BMFontConfiguration.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/detail/Font.h"
#include "engine/text/detail/Utf8.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {
// Common end of the create functions that build a label: a failed one is deleted here, a good one
// goes to the autorelease pool, so the caller must retain it to keep it.
template <typename T> T* finish(T* label, bool ok) {
    if (!ok) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}
} // namespace

Label::Label() {
    setAnchorPoint(Vec2::anchorMiddle());
}

Label* Label::create() {
    return createWithSystemFont("", "", 12);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    TTFConfig config(fontFilePath, fontSize);
    Label* label = createWithTTF(config, text, hAlignment, 0);
    if (label != nullptr) {
        label->setDimensions(dimensions.width, dimensions.height);
        label->setVerticalAlignment(vAlignment);
    }
    return label;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            float maxLineWidth) {
    auto* label = new Label();
    FontAtlas* atlas = FontAtlasCache::shared().getFontAtlasTTF(config);
    // A null atlas makes initWithAtlas fail, so it needs no check of its own. On success the label
    // is already dirty, which is why the fields below can be written without their setters.
    bool ok = label->init() && label->initWithAtlas(atlas, LabelType::TTF);
    if (ok) {
        label->m_ttfConfig = config;
        label->m_outline = std::max(0, config.outlineSize);
        label->m_hAlignment = hAlignment;
        label->m_maxLineWidth = maxLineWidth;
        label->setString(text);
    }
    return finish(label, ok);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    FontAtlas* atlas = FontAtlasCache::shared().getFontAtlasSystem(fontName, fontSize);
    bool ok = label->init() && label->initWithAtlas(atlas, LabelType::SystemFont);
    if (ok) {
        label->m_systemFontName = fontName;
        label->m_systemFontSize = fontSize;
        label->m_dimensions = dimensions;
        label->m_hAlignment = hAlignment;
        label->m_vAlignment = vAlignment;
        label->setString(text);
    }
    return finish(label, ok);
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               float maxLineWidth, const Vec2& imageOffset) {
    auto* label = new Label();
    FontAtlas* atlas = FontAtlasCache::shared().getFontAtlasBMFont(fntFile);
    bool ok = label->init() && label->initWithAtlas(atlas, LabelType::BMFont);
    if (ok) {
        label->m_bmfontFile = fntFile;
        label->m_hAlignment = hAlignment;
        label->m_maxLineWidth = maxLineWidth;
        label->m_imageOffset = imageOffset;
        label->setString(text);
    }
    return finish(label, ok);
}

bool Label::initWithAtlas(FontAtlas* atlas, LabelType type) {
    if (atlas == nullptr) {
        return false;
    }
    m_atlas = atlas;
    m_type = type;
    markDirty();
    return true;
}

void Label::markDirty() {
    m_dirty = true;
    m_quadsDirty = true;
}

void Label::setString(const std::string& text) {
    if (text == m_text && !m_dirty) {
        return;
    }
    m_text = text;
    m_chars = detail::utf8ToUtf32(text);
    markDirty();
}

// Finds the cut by binary search on the number of code points, measuring the label at each try.
// The width compared is that of the whole content, so outline and shadow count towards it.
void Label::cutToWidth(float width) {
    setDimensions(0, 0);
    setMaxLineWidth(0);
    if (getContentSize().width <= width) {
        return;
    }
    // Byte offsets of the code point boundaries, so every prefix tried is valid UTF-8.
    const std::string full = m_text;
    std::vector<size_t> ends;
    for (size_t i = 1; i <= full.size(); ++i) {
        // A byte of the form 10xxxxxx continues a code point, so no boundary lies before it. For
        // "aé" (bytes 61 C3 A9) ends becomes {1, 3}.
        if (i == full.size() || (static_cast<unsigned char>(full[i]) & 0xC0) != 0x80) {
            ends.push_back(i);
        }
    }
    // The longest prefix that fits: widths grow with the prefix.
    size_t low = 0;
    size_t high = ends.size();
    while (low < high) {
        // Rounding up makes low = mid advance; rounding down would repeat forever at low 1, high 2
        // when one code point fits. With 5 code points of which 3 fit, mid is 3 (fits), then 4
        // (too wide), and low and high meet at 3.
        const size_t mid = (low + high + 1) / 2;
        setString(full.substr(0, ends[mid - 1]));
        if (getContentSize().width <= width) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    setString(low == 0 ? std::string() : full.substr(0, ends[low - 1]));
}

void Label::setTextColor(const Color4B& color) {
    if (color == m_textColor) {
        return;
    }
    m_textColor = color;
    // Colour sits in the quads and not in the layout, so no new measuring is needed.
    m_quadsDirty = true;
}

void Label::setDimensions(float width, float height) {
    const Size size(std::max(0.0f, width), std::max(0.0f, height));
    if (size == m_dimensions) {
        return;
    }
    m_dimensions = size;
    markDirty();
}

void Label::setMaxLineWidth(float width) {
    width = std::max(0.0f, width);
    if (width != m_maxLineWidth) {
        m_maxLineWidth = width;
        markDirty();
    }
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    setHorizontalAlignment(hAlignment);
    setVerticalAlignment(vAlignment);
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment != m_hAlignment) {
        m_hAlignment = alignment;
        markDirty();
    }
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment != m_vAlignment) {
        m_vAlignment = alignment;
        // updateContent works the vertical offset into m_textOrigin, so this needs a full update
        // and not just new quads.
        markDirty();
    }
}

void Label::setLineHeight(float height) {
    height = std::max(0.0f, height);
    if (height != m_lineHeight) {
        m_lineHeight = height;
        markDirty();
    }
}

float Label::getLineHeight() const {
    return m_lineHeight > 0 ? m_lineHeight : m_atlas->getFont().getLineHeight();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int /*blurRadius*/) {
    m_shadow = true;
    m_shadowColor = color;
    m_shadowOffset = offset;
    markDirty();
}

void Label::enableOutline(const Color4B& color, int size) {
    if (m_type == LabelType::BMFont || m_type == LabelType::CharMap) {
        logAt(LogLevel::Warning, "Label: outlines need a TrueType or system font; \"%s\" keeps none", m_text.c_str());
        return;
    }
    m_outlineColor = color;
    m_outline = std::max(size, 0);
    // Kept equal to m_outline: setFontSize copies this config into setTTFConfig, which reads the
    // outline back from it, so a stale value would change the outline along with the size.
    m_ttfConfig.outlineSize = m_outline;
    markDirty();
}

void Label::enableGlow(const Color4B& color) {
    m_glow = true;
    m_glowColor = color;
    m_quadsDirty = true;
}

void Label::enableUnderline(float thickness) {
    // Below 0 means off, so a negative argument is raised to 0, which is on with a thickness
    // derived in getQuads.
    m_underline = std::max(0.0f, thickness);
    m_quadsDirty = true;
}

void Label::enableStrikethrough() {
    m_strike = true;
    m_quadsDirty = true;
}

void Label::disableEffect() {
    m_shadow = false;
    m_outline = 0;
    m_ttfConfig.outlineSize = 0;
    m_glow = false;
    m_underline = -1;
    m_strike = false;
    markDirty();
}

LabelEffect Label::getLabelEffectType() const {
    if (m_outline > 0) {
        return LabelEffect::Outline;
    }
    if (m_shadow) {
        return LabelEffect::Shadow;
    }
    if (m_glow) {
        return LabelEffect::Glow;
    }
    if (m_underline >= 0) {
        return LabelEffect::Underline;
    }
    return m_strike ? LabelEffect::Strikethrough : LabelEffect::Normal;
}

bool Label::setTTFConfig(const TTFConfig& config) {
    ENGINE_CHECK_RETURN(m_type == LabelType::TTF, false,
                        "Label::setTTFConfig: \"%s\" is not a TrueType label; make it with createWithTTF",
                        m_text.c_str());
    if (config == m_ttfConfig) {
        return true;
    }
    // The new atlas is fetched before any field changes, so a failure leaves the label as it was.
    FontAtlas* atlas = FontAtlasCache::shared().getFontAtlasTTF(config);
    if (atlas == nullptr) {
        return false;
    }
    m_atlas = atlas;
    m_ttfConfig = config;
    m_outline = std::max(0, config.outlineSize);
    markDirty();
    return true;
}

void Label::setSystemFontName(const std::string& name) {
    ENGINE_CHECK_RETURN(m_type == LabelType::SystemFont, ,
                        "Label::setSystemFontName: \"%s\" is not a system-font label", m_text.c_str());
    if (name == m_systemFontName) {
        return;
    }
    if (FontAtlas* atlas = FontAtlasCache::shared().getFontAtlasSystem(name, m_systemFontSize)) {
        m_atlas = atlas;
        m_systemFontName = name;
        markDirty();
    }
}

void Label::setSystemFontSize(float size) {
    ENGINE_CHECK_RETURN(m_type == LabelType::SystemFont, ,
                        "Label::setSystemFontSize: \"%s\" is not a system-font label", m_text.c_str());
    ENGINE_CHECK_RETURN(size > 0, , "Label::setSystemFontSize: size %g must be above 0", static_cast<double>(size));
    if (size == m_systemFontSize) {
        return;
    }
    if (FontAtlas* atlas = FontAtlasCache::shared().getFontAtlasSystem(m_systemFontName, size)) {
        m_atlas = atlas;
        m_systemFontSize = size;
        markDirty();
    }
}

float Label::getFontSize() const {
    switch (m_type) {
    case LabelType::TTF:
        return m_ttfConfig.fontSize;
    case LabelType::SystemFont:
        return m_systemFontSize;
    default:
        return 0;
    }
}

void Label::setFontSize(float size) {
    if (m_type == LabelType::TTF) {
        // Changes the size in a copy, so that the file, style and outline carry over and the
        // comparison in setTTFConfig still sees the old config.
        TTFConfig config = m_ttfConfig;
        config.fontSize = size;
        if (size > 0) {
            (void)setTTFConfig(config);
        }
    } else if (m_type == LabelType::SystemFont) {
        setSystemFontSize(size);
    }
}

// Shared by updateContent and getQuads, so that the room reserved around the text matches the
// stroke drawn.
float Label::outlineExtent() const {
    return (m_type == LabelType::TTF || m_type == LabelType::SystemFont) ? static_cast<float>(m_outline) : 0.0f;
}

void Label::updateContent() {
    if (!m_dirty) {
        return;
    }
    // Cleared before the work, so that a size query made during it does not start another pass.
    m_dirty = false;
    ++m_layoutCount;
    TextLayout::Options options;
    options.wrapWidth = m_dimensions.width > 0 ? m_dimensions.width : m_maxLineWidth;
    options.boxWidth = m_dimensions.width;
    options.lineHeight = m_lineHeight;
    options.alignment = m_hAlignment;
    if (m_chars.empty()) {
        // An empty string is not laid out. It keeps a line height but has no text height, so
        // without set dimensions its size is just the room for outline and shadow.
        m_layout = {};
        m_layout.lineHeight = getLineHeight();
        m_layout.size = {m_dimensions.width, 0};
    } else {
        m_layout = TextLayout::make(m_atlas->getFont(), m_chars, options);
    }
    const float outline = outlineExtent();
    const Size shadow = m_shadow ? Size(std::fabs(m_shadowOffset.width), std::fabs(m_shadowOffset.height)) : Size();
    const float boxHeight = m_dimensions.height > 0 ? m_dimensions.height : m_layout.size.height;
    float top = 0; // of the text block below the top of the box
    // In a box 100 high, text 40 high starts 30 below the top when centred and 60 below it when at
    // the bottom. Text taller than the box makes the value negative and starts above the box.
    if (m_vAlignment == TextVAlignment::Center) {
        top = (boxHeight - m_layout.size.height) / 2;
    } else if (m_vAlignment == TextVAlignment::Bottom) {
        top = boxHeight - m_layout.size.height;
    }
    // For text 100 by 20, outline 2 and shadow (2, -2) the content is 106 by 26 and the origin (2,
    // 24). The shadow needs room on one side per axis: a leftward one pushes the text right and an
    // upward one pushes it down, while other offsets use the room at the right and bottom.
    const Size content(m_layout.size.width + 2 * outline + shadow.width, boxHeight + 2 * outline + shadow.height);
    const float shadowLeft = m_shadow && m_shadowOffset.width < 0 ? -m_shadowOffset.width : 0.0f;
    const float shadowTop = m_shadow && m_shadowOffset.height > 0 ? m_shadowOffset.height : 0.0f;
    m_textOrigin = {outline + shadowLeft, content.height - outline - shadowTop - top};
    Node::setContentSize(content);
    m_quadsDirty = true;
}

const Size& Label::getContentSize() const {
    // Measuring is lazy: the first query after a change lays the text out.
    const_cast<Label*>(this)->updateContent();
    return Node::getContentSize();
}

const TextLayout& Label::getLayout() {
    updateContent();
    return m_layout;
}

const std::vector<Label::Quad>& Label::getQuads() {
    updateContent();
    if (!m_quadsDirty) {
        return m_quads;
    }
    m_quadsDirty = false;
    m_quads.clear();
    const bool bitmap = m_atlas->getBMFontConfiguration() != nullptr;
    const int outline = static_cast<int>(outlineExtent());
    // Appends one copy of the text's glyphs, stroked by `stroke` and moved by `shift`. Quads are
    // drawn in list order, so the calls below go from the back to the front.
    auto addGlyphs = [&](int stroke, const Color4B& color, Vec2 shift) {
        for (const TextLayout::Glyph& g : m_layout.glyphs) {
            const FontAtlas::Glyph* atlasGlyph = m_atlas->getGlyph(g.face, g.glyph, stroke);
            if (atlasGlyph == nullptr) {
                continue;
            }
            Vec2 offset = bitmap ? m_imageOffset : Vec2();
            const float x = m_textOrigin.x + g.pen.x + atlasGlyph->bearing.x + shift.x + offset.x;
            const float top = m_textOrigin.y + g.pen.y + atlasGlyph->bearing.y + shift.y + offset.y;
            const Size size = atlasGlyph->rect.size;
            m_quads.push_back(
                {{x, top - size.height, size.width, size.height}, atlasGlyph->rect, atlasGlyph->page, color});
        }
    };
    if (m_shadow) {
        // The outline's stroke is used here too, so the shadow has the outlined shape.
        addGlyphs(outline, m_shadowColor, Vec2(m_shadowOffset.width, m_shadowOffset.height));
    }
    if (outline > 0) {
        addGlyphs(outline, m_outlineColor, {});
    } else if (m_glow) {
        // Glow is a stroke of 2 beneath the text, drawn only without an outline. It is not counted
        // in the content size, so it may reach past the label's bounds.
        addGlyphs(2, m_glowColor, {});
    }
    addGlyphs(0, m_textColor, {});
    if (m_underline >= 0 || m_strike) {
        // Bitmap labels report a font size of 0 and fall back on the line height. At 24 points
        // with a line height of 28 the candidates are 24 and 22.4, so an automatic bar is 24 / 12
        // = 2 thick. Strike-through uses the same thickness, including one set for the underline.
        const float size = std::max(getFontSize(), m_layout.lineHeight * 0.8f);
        const float thickness = m_underline > 0 ? m_underline : std::max(1.0f, std::round(size / 12));
        const float ascender = m_atlas->getFont().getAscender();
        for (size_t i = 0; i < m_layout.lines.size(); ++i) {
            const TextLayout::Line& line = m_layout.lines[i];
            if (line.glyphCount == 0) {
                continue;
            }
            const float left = m_textOrigin.x + m_layout.glyphs[line.firstGlyph].pen.x;
            // Extra line height is split evenly above and below the font's own. With ascender 16,
            // font line height 20 and line height 30, the first baseline is 16 + 5 = 21 below the
            // origin and the next one 30 lower.
            const float baseline = m_textOrigin.y - ascender - static_cast<float>(i) * m_layout.lineHeight -
                                   (m_layout.lineHeight - m_atlas->getFont().getLineHeight()) / 2;
            if (m_underline >= 0) {
                // Leaves half a thickness between the baseline and the bar's upper edge. Page -1
                // tells draw to use no texture.
                m_quads.push_back({{left, baseline - thickness * 1.5f, line.width, thickness}, {}, -1, m_textColor});
            }
            if (m_strike) {
                m_quads.push_back({{left, baseline + ascender * 0.3f, line.width, thickness}, {}, -1, m_textColor});
            }
        }
    }
    m_quadAtlasVersion = m_atlas->getVersion();
    return m_quads;
}

void Label::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    const std::vector<Quad>& quads = getQuads();
    if (renderer == nullptr) {
        return;
    }
    const Color3B tint = getDisplayedColor();
    auto scale = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); };
    for (const Quad& q : quads) {
        Texture* texture = q.page >= 0 ? m_atlas->getPageTexture(static_cast<size_t>(q.page)) : nullptr;
        // Bars have a null texture as a matter of course, but a glyph whose page has none can't be
        // drawn.
        if (q.page >= 0 && texture == nullptr) {
            continue;
        }
        const Color4B color(scale(q.color.r, tint.r), scale(q.color.g, tint.g), scale(q.color.b, tint.b),
                            scale(q.color.a, displayedOpacity));
        // The 1 by 1 size spares bars a division by zero; their empty uv stays at 0.
        const Size pageSize = texture != nullptr ? texture->getContentSize() : Size(1, 1);
        const float u0 = q.uv.getMinX() / pageSize.width, u1 = q.uv.getMaxX() / pageSize.width;
        const float v0 = q.uv.getMinY() / pageSize.height, v1 = q.uv.getMaxY() / pageSize.height;
        // The order is bottom left, bottom right, top left, top right. Rows of a page count from
        // the top, so the lower corners take v1, the larger value.
        const Vertex corners[4] = {
            {nodeToWorld.apply({q.rect.getMinX(), q.rect.getMinY()}), color, {u0, v1}},
            {nodeToWorld.apply({q.rect.getMaxX(), q.rect.getMinY()}), color, {u1, v1}},
            {nodeToWorld.apply({q.rect.getMinX(), q.rect.getMaxY()}), color, {u0, v0}},
            {nodeToWorld.apply({q.rect.getMaxX(), q.rect.getMaxY()}), color, {u1, v0}},
        };
        renderer->drawQuad(texture, BlendFunc::alphaNonPremultiplied(), corners);
    }
}

} // namespace engine
