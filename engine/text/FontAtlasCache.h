#pragma once

#include <map>
#include <string>

namespace engine {

class FontAtlas;
struct TTFConfig;

/// The shared atlases, one per font, size and style. Main thread; created on first use, never freed.
class FontAtlasCache {
public:
    static FontAtlasCache& shared();

    /// Borrowed (the cache keeps it); null when the font cannot be loaded (logged).
    FontAtlas* getFontAtlasTTF(const TTFConfig& config);
    /// A platform family ("" the default, "sans-serif-medium" the bold one) at `size` points.
    FontAtlas* getFontAtlasSystem(const std::string& family, float size, bool bold = false, bool italic = false);
    FontAtlas* getFontAtlasBMFont(const std::string& fntFile);
    /// Drops atlases that no label holds any more.
    void removeUnusedFontAtlases();

private:
    FontAtlasCache() = default;
    std::map<std::string, FontAtlas*> m_atlases;
};

} // namespace engine
