/*
 * Packs glyph coverage bitmaps into square pages on demand and turns those pages into textures for
 * drawing. For a scalable font, getGlyph rasterises a new glyph, asks place for room, copies the
 * pixels and marks the page dirty; getPageTexture later rebuilds the texture of a dirty page. A
 * placed glyph never moves, so positions handed out earlier stay right. With a bitmap font both
 * methods read from its configuration and no page is filled here.
 */
#include "engine/text/FontAtlas.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/text/BMFontConfiguration.h"
#include "engine/text/detail/Font.h"

#include <algorithm>

namespace engine {
namespace {
constexpr int kPadding = 1; // keeps bilinear sampling from bleeding between glyphs
}

// bmfont is not owned and must outlive the atlas. Without it getGlyph dereferences the font, which
// must then be set.
FontAtlas::FontAtlas(std::string key, std::unique_ptr<detail::Font> font, const BMFontConfiguration* bmfont)
    : m_key(std::move(key)), m_font(std::move(font)), m_bmfont(bmfont) {}

// Defined here because the header only forward-declares detail::Font, and unique_ptr needs the
// complete type to delete it.
FontAtlas::~FontAtlas() = default;

size_t FontAtlas::getMemoryBytes() const {
    return m_pages.size() * static_cast<size_t>(kPageSize) * static_cast<size_t>(kPageSize);
}

// Fills shelves left to right and top to bottom, on the last page only; earlier pages are not
// revisited. Padding goes to the right and below, so the largest glyph side that fits is 511.
bool FontAtlas::place(int width, int height, int& page, int& x, int& y) {
    const int w = width + kPadding, h = height + kPadding;
    if (w > kPageSize || h > kPageSize) {
        return false;
    }
    if (!m_pages.empty()) {
        Page& p = m_pages.back();
        // With cursorX 500, a glyph 20 wide needs 21 and would end at 521, so it starts a new
        // shelf below the tallest glyph of this one.
        if (p.cursorX + w > kPageSize) { // next shelf
            p.shelfY += p.shelfHeight;
            p.shelfHeight = 0;
            p.cursorX = 0;
        }
        if (p.shelfY + h <= kPageSize) {
            page = static_cast<int>(m_pages.size() - 1);
            x = p.cursorX;
            y = p.shelfY;
            p.cursorX += w;
            p.shelfHeight = std::max(p.shelfHeight, h);
            return true;
        }
    }
    Page fresh;
    fresh.pixels.assign(static_cast<size_t>(kPageSize) * kPageSize, 0);
    fresh.cursorX = w;
    fresh.shelfHeight = h;
    m_pages.push_back(std::move(fresh));
    page = static_cast<int>(m_pages.size() - 1);
    x = 0;
    y = 0;
    return true;
}

const FontAtlas::Glyph* FontAtlas::getGlyph(uint16_t face, uint32_t glyph, int outline) {
    // Face sits in bits 48 to 63, outline in 40 to 47, the glyph in the low 32: face 1, outline 2,
    // glyph 36 is 0x0001020000000024. The clamp keeps outline out of the face bits.
    const uint64_t key = static_cast<uint64_t>(face) << 48 | static_cast<uint64_t>(std::clamp(outline, 0, 255)) << 40 |
                         glyph;
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) {
        return &it->second;
    }
    if (m_bmfont != nullptr) {
        auto it = m_bmfont->chars.find(static_cast<char32_t>(glyph));
        if (it == m_bmfont->chars.end() || it->second.rect.size.width <= 0) {
            return nullptr;
        }
        Glyph g;
        g.page = it->second.page;
        g.rect = it->second.rect;
        // Turns an offset down from the line's top into a height above the baseline: base 26 and
        // yOffset 6 give 20.
        g.bearing = {it->second.xOffset, m_bmfont->base - it->second.yOffset};
        return &m_glyphs.emplace(key, g).first->second;
    }
    if (m_empty.count(key) != 0) {
        return nullptr;
    }
    detail::GlyphBitmap bitmap;
    int page = 0, x = 0, y = 0;
    // The order matters: place runs last, so a failed or empty bitmap takes no room. Failures are
    // remembered and not rasterised again.
    if (!m_font->rasterise(face, glyph, outline, bitmap) || bitmap.width == 0 || bitmap.height == 0 ||
        !place(bitmap.width, bitmap.height, page, x, y)) {
        m_empty[key] = true;
        return nullptr;
    }
    // Taken only after place, whose push_back may move the pages in memory.
    std::vector<uint8_t>& pixels = m_pages[static_cast<size_t>(page)].pixels;
    for (int row = 0; row < bitmap.height; ++row) {
        std::copy_n(bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width, bitmap.width,
                    pixels.begin() + static_cast<std::ptrdiff_t>(y + row) * kPageSize + x);
    }
    m_pages[static_cast<size_t>(page)].dirty = true;
    Glyph g;
    g.page = page;
    g.rect = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(bitmap.width),
              static_cast<float>(bitmap.height)};
    g.bearing = bitmap.bearing;
    ++m_version;
    return &m_glyphs.emplace(key, g).first->second;
}

Texture* FontAtlas::getPageTexture(size_t page) {
    if (m_bmfont != nullptr) {
        if (page >= m_bmfont->pages.size()) {
            return nullptr;
        }
        m_bmfontPages.resize(m_bmfont->pages.size());
        if (!m_bmfontPages[page]) {
            m_bmfontPages[page] = TextureCache::shared().addImage(m_bmfont->pages[page]);
        }
        return m_bmfontPages[page].get();
    }
    if (page >= m_pages.size()) {
        return nullptr;
    }
    Page& p = m_pages[page];
    // A texture that could not be made stays null, so the next call tries again even with dirty
    // cleared.
    if (p.dirty || !p.texture) {
        p.dirty = false;
        std::vector<uint8_t> rgba(p.pixels.size() * 4, 255);
        for (size_t i = 0; i < p.pixels.size(); ++i) {
            rgba[i * 4 + 3] = p.pixels[i];
        }
        auto* image = new Image();
        RefPtr<Texture> texture;
        if (image->initWithRawData(rgba.data(), rgba.size(), kPageSize, kPageSize, PixelFormat::RGBA8888)) {
            texture = new Texture();
            texture->release(); // held by the RefPtr alone
            if (!texture->initWithImage(image)) {
                texture = nullptr;
            }
        }
        image->release();
        // Draws queued earlier in this frame still point at the old page: it lives until the frame ends.
        if (p.texture) {
            p.texture->retain();
            p.texture->autorelease();
        }
        p.texture = texture;
    }
    return p.texture.get();
}

} // namespace engine
