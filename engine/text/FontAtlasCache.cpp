/*
 * Turns a font request into a shared FontAtlas: each lookup builds a string key, returns the
 * stored atlas on a hit and otherwise loads the font and stores a new one. A failed load stores
 * nothing, so the next request tries again. The map keeps the reference that comes with a new
 * atlas, and removeUnusedFontAtlases relies on that to tell which atlases have no other holder.
 */
#include "engine/text/FontAtlasCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/text/BMFontConfiguration.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/TTFConfig.h"
#include "engine/text/detail/BitmapFont.h"
#include "engine/text/detail/SystemFonts.h"
#include "engine/text/detail/TrueTypeFont.h"

#include <cstdio>

namespace engine {
namespace {
// Sizes that agree to three decimals share an atlas: 12 points in bold gives "|12.000|10". The
// outline size is not part of the key, as Label asks the atlas for strokes glyph by glyph.
std::string sizeKey(float size, bool bold, bool italic) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "|%.3f|%d%d", static_cast<double>(size), bold ? 1 : 0, italic ? 1 : 0);
    return buffer;
}
} // namespace

FontAtlasCache& FontAtlasCache::shared() {
    static auto* cache = new FontAtlasCache();
    return *cache;
}

FontAtlas* FontAtlasCache::getFontAtlasTTF(const TTFConfig& config) {
    const std::string fullPath = FileUtils::shared().fullPathForFilename(config.fontFilePath);
    const std::string key = "ttf|" + fullPath + sizeKey(config.fontSize, config.bold, config.italic);
    if (auto it = m_atlases.find(key); it != m_atlases.end()) {
        return it->second;
    }
    if (fullPath.empty()) {
        logAt(LogLevel::Error, "text: font file %s not found under the resource root",
              config.fontFilePath.c_str());
        return nullptr;
    }
    auto font = detail::TrueTypeFont::create({fullPath, 0, {}}, {}, config.fontSize, config.bold, config.italic);
    if (!font) {
        return nullptr;
    }
    return m_atlases[key] = new FontAtlas(key, std::move(font), nullptr);
}

FontAtlas* FontAtlasCache::getFontAtlasSystem(const std::string& family, float size, bool bold, bool italic) {
    const std::string key = "sys|" + family + sizeKey(size, bold, italic);
    if (auto it = m_atlases.find(key); it != m_atlases.end()) {
        return it->second;
    }
    std::vector<detail::FaceSource> faces = detail::resolveSystemFamily(family);
    if (faces.empty()) {
        return nullptr;
    }
    // Copied out before the erase, which moves the remaining faces down over the first.
    detail::FaceSource primary = faces.front();
    faces.erase(faces.begin());
    auto font = detail::TrueTypeFont::create(primary, std::move(faces), size, bold, italic);
    if (!font) {
        return nullptr;
    }
    return m_atlases[key] = new FontAtlas(key, std::move(font), nullptr);
}

FontAtlas* FontAtlasCache::getFontAtlasBMFont(const std::string& fntFile) {
    const BMFontConfiguration* config = BMFontConfiguration::load(fntFile);
    if (config == nullptr) {
        return nullptr;
    }
    const std::string key = "fnt|" + FileUtils::shared().fullPathForFilename(fntFile);
    if (auto it = m_atlases.find(key); it != m_atlases.end()) {
        return it->second;
    }
    // The non-null configuration is what Label::getQuads checks to recognise a bitmap font.
    return m_atlases[key] = new FontAtlas(key, std::make_unique<detail::BitmapFont>(*config), config);
}

void FontAtlasCache::removeUnusedFontAtlases() {
    for (auto it = m_atlases.begin(); it != m_atlases.end();) {
        // A count of 1 is the cache's own reference. The loop goes on from the iterator that erase
        // returns, since the erased one can't be advanced.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_atlases.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
