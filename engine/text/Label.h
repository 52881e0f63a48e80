#pragma once

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/TTFConfig.h"
#include "engine/text/TextLayout.h"

#include <string>

namespace engine {

enum class LabelType { TTF, BMFont, CharMap, SystemFont };
/// The effect a label draws with; outline wins over shadow, shadow over glow and underline.
enum class LabelEffect { Normal, Outline, Shadow, Glow, Underline, Strikethrough };

/// A text node. Its content size is the measured text: the widest line (or the dimensions' width when
/// set) by the number of lines times the line height (or the dimensions' height when set), grown by
/// the outline on every side and by the shadow's offset. Lines wrap at words within the dimensions'
/// width or the max line width, and inside a word longer than a line. Layout and glyph quads are
/// rebuilt only when the text or the style changes, at the next size query or draw. Main thread.
class Label : public Node {
public:
    /// Null when the font cannot be loaded (logged). `dimensions` (w, h): wrap width and box; h = 0 grows
    /// with the text.
    static Label* createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                                const Size& dimensions = Size::zero(), TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::Left, float maxLineWidth = 0);
    /// `fontName` is a platform family: "" the default, "sans-serif-medium" the bold one.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::zero(),
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);
    /// An AngelCode text-format ".fnt" with its page images beside it.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::Left, float maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::zero());
    /// An empty system-font label in the default family at 12 points.
    static Label* create();

    [[nodiscard]] LabelType getLabelType() const { return m_type; }

    /// UTF-8.
    virtual void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return m_text; }
    /// Characters of the string (code points).
    [[nodiscard]] size_t getStringLength() const { return m_chars.size(); }

    /// The text's own colour, multiplied by the node's colour and opacity when drawn.
    void setTextColor(const Color4B& color);
    [[nodiscard]] const Color4B& getTextColor() const { return m_textColor; }

    void setDimensions(float width, float height);
    [[nodiscard]] Size getDimensions() const { return m_dimensions; }
    void setWidth(float width) { setDimensions(width, m_dimensions.height); }
    void setHeight(float height) { setDimensions(m_dimensions.width, height); }
    /// One line cut to a width: turns wrapping off and drops code points from the end of the string until the
    /// text is at most `width` points wide (the string itself is shortened). 0 or less cuts everything.
    void cutToWidth(float width);
    /// Wrap width without a fixed box; 0 turns it off. The dimensions' width wins when set.
    void setMaxLineWidth(float width);
    [[nodiscard]] float getMaxLineWidth() const { return m_maxLineWidth; }

    void setAlignment(TextHAlignment hAlignment) { setHorizontalAlignment(hAlignment); }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment alignment);
    void setVerticalAlignment(TextVAlignment alignment);
    [[nodiscard]] TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
    [[nodiscard]] TextVAlignment getVerticalAlignment() const { return m_vAlignment; }

    /// Distance between baselines in points; 0 returns to the font's.
    void setLineHeight(float height);
    /// The line height in use.
    [[nodiscard]] float getLineHeight() const;

    /// `offset` in points (y up); blur is accepted for compatibility and drawn as 0.
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    /// Outline `size` in points around every glyph (TrueType and system fonts; ignored for bitmap fonts).
    void enableOutline(const Color4B& color, int size = -1);
    void enableGlow(const Color4B& color);
    /// A line under each line of text, `thickness` points (0: a twelfth of the font size, at least 1).
    void enableUnderline(float thickness = 0);
    void enableStrikethrough();
    /// Turns every effect off.
    void disableEffect();
    [[nodiscard]] LabelEffect getLabelEffectType() const;
    [[nodiscard]] bool isShadowEnabled() const { return m_shadow; }
    [[nodiscard]] Size getShadowOffset() const { return m_shadowOffset; }
    [[nodiscard]] const Color4B& getShadowColor() const { return m_shadowColor; }
    [[nodiscard]] int getOutlineSize() const { return m_outline; }
    [[nodiscard]] const Color4B& getEffectColor() const { return m_outlineColor; }

    /// TrueType labels only (others log and ignore it); a config that cannot be loaded keeps the old one.
    bool setTTFConfig(const TTFConfig& config);
    [[nodiscard]] const TTFConfig& getTTFConfig() const { return m_ttfConfig; }
    /// System-font labels only.
    void setSystemFontName(const std::string& name);
    [[nodiscard]] const std::string& getSystemFontName() const { return m_systemFontName; }
    void setSystemFontSize(float size);
    [[nodiscard]] float getSystemFontSize() const { return m_systemFontSize; }
    /// The size of a TrueType or system-font label; 0 for the other kinds.
    [[nodiscard]] float getFontSize() const;
    /// Sets the TrueType or system font size; other kinds ignore it.
    void setFontSize(float size);
    /// Bitmap-font labels: the font file.
    [[nodiscard]] const std::string& getBMFontFilePath() const { return m_bmfontFile; }

    /// The laid-out glyphs (updated first when the text or style changed).
    [[nodiscard]] const TextLayout& getLayout();
    [[nodiscard]] FontAtlas* getFontAtlas() const { return m_atlas.get(); }
    /// How many times the layout was rebuilt (a label redraws only when something changed).
    [[nodiscard]] uint64_t getLayoutCount() const { return m_layoutCount; }

    [[nodiscard]] const Size& getContentSize() const override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

    /// One textured quad of the label, in node space (points).
    struct Quad {
        Rect rect;
        Rect uv;  // pixels on the atlas page
        int page; // atlas page (bitmap fonts: page image)
        Color4B color;
    };
    /// Quads in drawing order: shadow, outline, text, then underline and strike-through bars (page -1).
    [[nodiscard]] const std::vector<Quad>& getQuads();

protected:
    Label();
    bool initWithAtlas(FontAtlas* atlas, LabelType type);
    void markDirty();
    void updateContent();

private:
    float outlineExtent() const;

    LabelType m_type = LabelType::SystemFont;
    RefPtr<FontAtlas> m_atlas;
    TTFConfig m_ttfConfig;
    std::string m_systemFontName;
    float m_systemFontSize = 12;
    std::string m_bmfontFile;
    Vec2 m_imageOffset;

    std::string m_text;
    std::u32string m_chars;
    Color4B m_textColor = Color4B::white();
    Size m_dimensions;
    float m_maxLineWidth = 0;
    TextHAlignment m_hAlignment = TextHAlignment::Left;
    TextVAlignment m_vAlignment = TextVAlignment::Top;
    float m_lineHeight = 0;

    bool m_shadow = false;
    Color4B m_shadowColor;
    Size m_shadowOffset;
    int m_outline = 0;
    Color4B m_outlineColor;
    bool m_glow = false;
    Color4B m_glowColor;
    float m_underline = -1; // thickness; below 0 when off
    bool m_strike = false;

    bool m_dirty = true;
    uint64_t m_layoutCount = 0;
    TextLayout m_layout;
    Vec2 m_textOrigin; // top-left corner of the text block in node space
    std::vector<Quad> m_quads;
    bool m_quadsDirty = true;
    uint64_t m_quadAtlasVersion = 0;
};

} // namespace engine
