#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

namespace detail {
class Font;
}
struct BMFontConfiguration;

/// The glyphs of one font at one size, rasterised on first use into shared 8-bit pages (a bitmap font
/// uses its own page images instead). Made and shared by FontAtlasCache; labels retain it. Main thread.
class FontAtlas : public Ref {
public:
    static constexpr int kPageSize = 512;

    struct Glyph {
        int page = 0;
        Rect rect;    // pixels on the page, y down from its top
        Vec2 bearing; // top-left corner from the pen on the baseline, y up
    };

    ~FontAtlas() override;

    [[nodiscard]] detail::Font& getFont() const { return *m_font; }
    [[nodiscard]] const std::string& getKey() const { return m_key; }
    /// Null for scalable fonts.
    [[nodiscard]] const BMFontConfiguration* getBMFontConfiguration() const { return m_bmfont; }

    /// The glyph's place on a page, rasterised now when new; null for a glyph without pixels (a space).
    const Glyph* getGlyph(uint16_t face, uint32_t glyph, int outline);

    [[nodiscard]] size_t getPageCount() const { return m_pages.size(); }
    /// Coverage bytes of a page, kPageSize * kPageSize, rows from the top.
    [[nodiscard]] const std::vector<uint8_t>& getPagePixels(size_t page) const { return m_pages[page].pixels; }
    /// Bytes held by the pages (the same again on the GPU once drawn).
    [[nodiscard]] size_t getMemoryBytes() const;
    /// The page as a texture (white, the coverage as alpha), made again after glyphs were added to it;
    /// a bitmap font's page image. Null when the page cannot be loaded.
    Texture* getPageTexture(size_t page);
    /// Bumped whenever a glyph is added, so that drawers know to upload the pages again.
    [[nodiscard]] uint64_t getVersion() const { return m_version; }

private:
    friend class FontAtlasCache;
    FontAtlas(std::string key, std::unique_ptr<detail::Font> font, const BMFontConfiguration* bmfont);

    struct Page {
        std::vector<uint8_t> pixels;
        int shelfY = 0, shelfHeight = 0, cursorX = 0;
        bool dirty = true;
        RefPtr<Texture> texture;
    };
    bool place(int width, int height, int& page, int& x, int& y);

    std::string m_key;
    std::unique_ptr<detail::Font> m_font;
    const BMFontConfiguration* m_bmfont = nullptr;
    std::vector<Page> m_pages;
    std::unordered_map<uint64_t, Glyph> m_glyphs;
    std::unordered_map<uint64_t, bool> m_empty;
    std::vector<RefPtr<Texture>> m_bmfontPages;
    uint64_t m_version = 0;
};

} // namespace engine
