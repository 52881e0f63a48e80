#pragma once

#include "engine/text/detail/Font.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine::detail {

struct FaceSource {
    std::string path; // full path
    int index = 0;    // face index inside a collection
    /// Whether the face has the character, known without loading it; empty means unknown.
    std::function<bool(char32_t)> covers;
};

/// A scalable font at one size: a primary face and, for system families, fallback faces that are
/// loaded the first time a character needs one. Shaping runs through HarfBuzz with a bidi pass for
/// right-to-left text; rasterising through FreeType (stroker for outlines).
class TrueTypeFont final : public Font {
public:
    /// Null when the primary face cannot be loaded; logs why. `fallbacks` are tried in order.
    static std::unique_ptr<TrueTypeFont> create(const FaceSource& primary, std::vector<FaceSource> fallbacks,
                                                float size, bool bold, bool italic);
    ~TrueTypeFont() override;

    [[nodiscard]] float getLineHeight() const override { return m_lineHeight; }
    [[nodiscard]] float getAscender() const override { return m_ascender; }
    void shapeLine(const std::u32string& text, size_t begin, size_t end, std::vector<ShapedGlyph>& out) override;
    bool rasterise(uint16_t face, uint32_t glyph, int outline, GlyphBitmap& out) override;

    [[nodiscard]] size_t getLoadedFaceCount() const { return m_faces.size(); }

private:
    struct Face;
    TrueTypeFont() = default;
    [[nodiscard]] uint16_t faceFor(char32_t c);
    bool loadFace(const FaceSource& source);

    std::vector<std::unique_ptr<Face>> m_faces;
    std::vector<FaceSource> m_fallbacks;
    std::vector<bool> m_fallbackTried;
    std::unordered_set<char32_t> m_uncovered;
    float m_size = 0;
    bool m_bold = false;
    bool m_italic = false;
    float m_lineHeight = 0;
    float m_ascender = 0;
};

} // namespace engine::detail
