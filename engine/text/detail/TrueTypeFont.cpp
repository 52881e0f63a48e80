/*
 * Shapes lines of text into positioned glyphs and rasterises single glyphs, for one font size and
 * style. Creating a font loads the primary face as index 0; shaping then picks a face for each
 * character, loading fallbacks on demand, splits the line into runs, shapes them with HarfBuzz and
 * puts them in visual order. The face index stored in a shaped glyph is what rasterising expects
 * back, and it stays valid because faces are only appended. Bold and italic are synthesised, so
 * the bold strength must be applied alike in shaping and rasterising.
 */
#include "engine/text/detail/TrueTypeFont.h"

#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include FT_GLYPH_H
#include <fribidi.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace engine::detail {
namespace {

FT_Library freetype() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            logAt(LogLevel::Error, "text: FreeType did not initialise");
        }
        return lib;
    }();
    return library;
}

// Font files stay in memory for the whole run: faces of every size share the bytes.
std::shared_ptr<const Data> fileBytes(const std::string& path) {
    // Only files that were read are cached; a missing or empty one returns null and is looked for
    // again on the next call.
    static std::map<std::string, std::shared_ptr<const Data>> cache;
    auto it = cache.find(path);
    if (it != cache.end()) {
        return it->second;
    }
    auto data = std::make_shared<const Data>(FileUtils::shared().getDataFromFile(path));
    if (data->isNull()) {
        return nullptr;
    }
    cache.emplace(path, data);
    return data;
}

// FreeType and HarfBuzz give positions here in 1/64 of a pixel: 640 units are 10 pixels.
constexpr float kFrom26Dot6 = 1.0f / 64.0f;
// Synthetic styles for faces that have no bold or italic file of their own.
constexpr float kBoldStrength = 1.0f / 24.0f; // of the size, added to each advance
constexpr float kItalicShear = 0.2f;

// Arabic numbers (AN) do not count as right-to-left letters, yet they too need the bidi pass to be
// placed correctly.
bool isRightToLeft(char32_t c) {
    FriBidiCharType t = fribidi_get_bidi_type(static_cast<FriBidiChar>(c));
    return FRIBIDI_IS_RTL(t) || t == FRIBIDI_TYPE_AN;
}

// Characters that take the face of the text around them instead of choosing one.
bool isNeutral(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x00A0 || (c >= 0x0300 && c < 0x0370) || c == 0x200C || c == 0x200D;
}

} // namespace

// FreeType reads from the caller's memory without copying it, so bytes must outlive ft. The
// destructor body runs before the members are destroyed, which gives that order.
struct TrueTypeFont::Face {
    std::shared_ptr<const Data> bytes;
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;

    ~Face() {
        if (hb != nullptr) {
            hb_font_destroy(hb);
        }
        if (ft != nullptr) {
            FT_Done_Face(ft);
        }
    }
};

std::unique_ptr<TrueTypeFont> TrueTypeFont::create(const FaceSource& primary, std::vector<FaceSource> fallbacks,
                                                   float size, bool bold, bool italic) {
    ENGINE_CHECK_RETURN(size > 0, nullptr, "TrueTypeFont: size %g of %s must be above 0", static_cast<double>(size),
                        primary.path.c_str());
    std::unique_ptr<TrueTypeFont> font(new TrueTypeFont());
    // Must be set before loadFace, which scales the face to m_size.
    font->m_size = size;
    font->m_bold = bold;
    font->m_italic = italic;
    if (!font->loadFace(primary)) {
        return nullptr;
    }
    font->m_fallbacks = std::move(fallbacks);
    FT_Face ft = font->m_faces.front()->ft;
    // Design units to points: at size 20 with 1000 units per em the factor is 0.02, so an ascender
    // of 800 becomes 16. These metrics come from the primary face alone; fallbacks loaded later do
    // not change the line height.
    const float unitsToPoints = size / static_cast<float>(ft->units_per_EM);
    font->m_ascender = static_cast<float>(ft->ascender) * unitsToPoints;
    font->m_lineHeight = static_cast<float>(ft->height) * unitsToPoints;
    return font;
}

TrueTypeFont::~TrueTypeFont() = default;

bool TrueTypeFont::loadFace(const FaceSource& source) {
    auto bytes = fileBytes(source.path);
    if (!bytes) {
        logAt(LogLevel::Error, "text: font file %s is missing or empty", source.path.c_str());
        return false;
    }
    auto face = std::make_unique<Face>();
    face->bytes = bytes;
    if (FT_New_Memory_Face(freetype(), bytes->getBytes(), static_cast<FT_Long>(bytes->getSize()), source.index,
                           &face->ft) != 0) {
        logAt(LogLevel::Error, "text: %s (face %d) is not a font FreeType can read", source.path.c_str(),
              source.index);
        return false;
    }
    // One point is one pixel at the design resolution; the atlas is drawn at that scale.
    FT_Set_Char_Size(face->ft, 0, static_cast<FT_F26Dot6>(std::lround(m_size * 64)), 72, 72);
    // The HarfBuzz font takes its own reference to the FreeType face and its scale from it, so the
    // size has to be set first.
    face->hb = hb_ft_font_create_referenced(face->ft);
    // Unhinted metrics: the same measured sizes on every machine.
    hb_ft_font_set_load_flags(face->hb, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    m_faces.push_back(std::move(face));
    return true;
}

// Returns the index of a face that has the character, trying loaded faces first, in load order,
// then unloaded fallbacks. When none has it the result is 0, so the primary face draws its
// missing-glyph shape. The character is remembered in m_uncovered to spare the fallback search
// next time.
uint16_t TrueTypeFont::faceFor(char32_t c) {
    for (size_t i = 0; i < m_faces.size(); ++i) {
        if (FT_Get_Char_Index(m_faces[i]->ft, c) != 0) {
            return static_cast<uint16_t>(i);
        }
    }
    if (m_uncovered.count(c) != 0) {
        return 0;
    }
    // Fallbacks are in fontconfig's order; load the first one that covers the character.
    m_fallbackTried.resize(m_fallbacks.size(), false);
    for (size_t k = 0; k < m_fallbacks.size(); ++k) {
        // A fallback that reports no coverage is skipped without being marked as tried, so it can
        // still be loaded for another character.
        if (m_fallbackTried[k] || (m_fallbacks[k].covers && !m_fallbacks[k].covers(c))) {
            continue;
        }
        // Marked before loading, so a file that fails is not opened again. A face that loads but
        // lacks this character stays in m_faces and can serve later ones.
        m_fallbackTried[k] = true;
        if (loadFace(m_fallbacks[k]) && FT_Get_Char_Index(m_faces.back()->ft, c) != 0) {
            return static_cast<uint16_t>(m_faces.size() - 1);
        }
    }
    m_uncovered.insert(c);
    return 0;
}

void TrueTypeFont::shapeLine(const std::u32string& text, size_t begin, size_t end, std::vector<ShapedGlyph>& out) {
    out.clear();
    if (begin >= end) {
        return;
    }
    const size_t n = end - begin;
    std::vector<uint16_t> faces(n);
    bool anyRtl = false;
    uint16_t previous = 0;
    for (size_t i = 0; i < n; ++i) {
        char32_t c = text[begin + i];
        anyRtl = anyRtl || isRightToLeft(c);
        // A neutral character keeps the face before it, so spaces and combining marks do not split
        // a run. At the start of the line that is face 0.
        faces[i] = isNeutral(c) ? previous : faceFor(c);
        previous = faces[i];
    }

    // Level 0 throughout means plain left-to-right text, which skips the bidi work entirely.
    std::vector<FriBidiLevel> levels(n, 0);
    if (anyRtl) {
        std::vector<FriBidiCharType> types(n);
        std::vector<FriBidiBracketType> brackets(n);
        const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data() + begin);
        const auto count = static_cast<FriBidiStrIndex>(n);
        fribidi_get_bidi_types(chars, count, types.data());
        fribidi_get_bracket_types(chars, count, types.data(), brackets.data());
        // A neutral paragraph type lets the first strong character decide the base direction. If
        // the call fails (0), the line falls back to left to right.
        FriBidiParType direction = FRIBIDI_PAR_ON;
        if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), count, &direction, levels.data()) ==
            0) {
            std::fill(levels.begin(), levels.end(), 0);
        }
    }

    struct Run {
        size_t start, length;
        uint16_t face;
        FriBidiLevel level;
        std::vector<ShapedGlyph> glyphs;
    };
    std::vector<Run> runs;
    // A run is the longest stretch with one face and one level, since a HarfBuzz call takes a
    // single font and a single direction. Latin, Hebrew, Latin on one face gives three runs.
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && faces[j] == faces[i] && levels[j] == levels[i]) {
            ++j;
        }
        runs.push_back({i, j - i, faces[i], levels[i], {}});
        i = j;
    }

    hb_buffer_t* buffer = hb_buffer_create();
    const float boldExtra = m_bold ? m_size * kBoldStrength : 0.0f;
    for (Run& run : runs) {
        hb_buffer_clear_contents(buffer);
        // The whole line is passed with the run as a window, so letters can join according to
        // neighbours outside the run. Clusters then count from begin, which is added back below:
        // begin 10 and cluster 3 give 13.
        hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data() + begin), static_cast<int>(n),
                            static_cast<unsigned>(run.start), static_cast<int>(run.length));
        hb_buffer_guess_segment_properties(buffer);
        // Set after the guess, which fills in script and language, because the bidi level decides
        // the direction: odd is right to left.
        hb_buffer_set_direction(buffer, (run.level & 1) != 0 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_shape(m_faces[run.face]->hb, buffer, nullptr, 0);
        unsigned count = 0;
        hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        run.glyphs.reserve(count);
        for (unsigned g = 0; g < count; ++g) {
            ShapedGlyph glyph;
            glyph.glyph = infos[g].codepoint;
            glyph.face = run.face;
            glyph.advance = static_cast<float>(positions[g].x_advance) * kFrom26Dot6 + boldExtra;
            glyph.offset = {static_cast<float>(positions[g].x_offset) * kFrom26Dot6,
                            static_cast<float>(positions[g].y_offset) * kFrom26Dot6};
            glyph.cluster = static_cast<uint32_t>(begin + infos[g].cluster);
            run.glyphs.push_back(glyph);
        }
    }
    hb_buffer_destroy(buffer);

    // HarfBuzz already returns a right-to-left run's glyphs in visual order, so only whole runs
    // are moved here.
    if (anyRtl) {
        // Reverse every sequence of runs at or above each level, from the highest down to the lowest odd one.
        int highest = 0, lowestOdd = 127;
        for (const Run& run : runs) {
            highest = std::max(highest, static_cast<int>(run.level));
            if ((run.level & 1) != 0) {
                lowestOdd = std::min(lowestOdd, static_cast<int>(run.level));
            }
        }
        // Runs with levels 0, 1, 2, 1, named A B C D, stay put at level 2, where C is alone; level
        // 1 then reverses B C D, giving A D C B. With no odd level lowestOdd stays 127 and the
        // loop does not run.
        for (int level = highest; level >= lowestOdd && level > 0; --level) {
            for (size_t i = 0; i < runs.size();) {
                if (runs[i].level < level) {
                    ++i;
                    continue;
                }
                size_t j = i;
                while (j < runs.size() && runs[j].level >= level) {
                    ++j;
                }
                std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
                i = j;
            }
        }
    }
    for (Run& run : runs) {
        out.insert(out.end(), run.glyphs.begin(), run.glyphs.end());
    }
}

bool TrueTypeFont::rasterise(uint16_t faceIndex, uint32_t glyph, int outline, GlyphBitmap& out) {
    out = {};
    if (faceIndex >= m_faces.size()) {
        return false;
    }
    FT_Face face = m_faces[faceIndex]->ft;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        return false;
    }
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (m_bold) {
            // Uses the same fraction of the size as the advance in shapeLine: at size 24 both are
            // one pixel, here 64 units.
            FT_Outline_Embolden(&face->glyph->outline, std::lround(m_size * kBoldStrength * 64));
        }
        if (m_italic) {
            // Shifts x by 0.2 of the height, in 16.16 fixed point: a point 10 above the baseline
            // moves 2 to the right, and the baseline stays put.
            FT_Matrix shear{0x10000, static_cast<FT_Fixed>(kItalicShear * 0x10000), 0, 0x10000};
            FT_Outline_Transform(&face->glyph->outline, &shear);
        }
    }
    // The glyph slot is overwritten by the next load, so the work goes on with a separate copy
    // that has to be released.
    FT_Glyph image = nullptr;
    if (FT_Get_Glyph(face->glyph, &image) != 0) {
        return false;
    }
    if (outline > 0 && image->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Stroker stroker = nullptr;
        FT_Stroker_New(freetype(), &stroker);
        FT_Stroker_Set(stroker, outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        // Replaces the image with its outside border, freeing the old one. The radius is in 1/64
        // pixel, so an outline of 2 grows the shape by 2 pixels on each side.
        FT_Glyph_StrokeBorder(&image, stroker, 0, 1);
        FT_Stroker_Done(stroker);
    }
    // On success the outline is freed and image becomes the bitmap; on failure image is still the
    // outline, so it is released here.
    if (FT_Glyph_To_Bitmap(&image, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(image);
        return false;
    }
    auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(image);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.bearing = {static_cast<float>(bitmapGlyph->left), static_cast<float>(bitmapGlyph->top)};
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int row = 0; row < out.height; ++row) {
        // FreeType rows can be padded, so pitch may exceed width; the output rows are packed
        // without gaps.
        const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        std::copy_n(src, out.width, out.pixels.begin() + static_cast<ptrdiff_t>(row) * out.width);
    }
    FT_Done_Glyph(image);
    return true;
}

} // namespace engine::detail
