/*
 * Turns property-list sprite sheets into named frames. The loading calls differ only in where the
 * plist and the texture come from; they all end in addFrames, which reads the entries by sheet
 * format. Two maps must stay in step: m_frames finds a frame by name, and m_framesOfSheet
 * remembers which names a sheet brought, so that the sheet can be removed as a whole. Sheets read
 * from files are filed under their resolved full path, and the later lookups resolve their
 * argument the same way.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <cstdlib>
#include <vector>

namespace engine {

namespace {

/// The numbers of "{{x,y},{w,h}}" or "{x,y}", in order; missing ones are 0.
std::vector<float> numbersOf(const std::string& text, size_t count) {
    // Braces, commas and blanks are merely skipped, so nesting does not matter: "{{2,3},{40,50}}"
    // with count 4 gives 2, 3, 40, 50.
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p != '\0' && out.size() < count) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot is no number and strtof does not move; without this step the loop
            // would never end.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    // Callers index the result without a check, so it must have exactly `count` elements: "{5}"
    // with count 2 gives 5, 0.
    out.resize(count, 0.0f);
    return out;
}

Rect rectOf(const PlistValue& v) {
    std::vector<float> n = numbersOf(v.asString(), 4);
    return {n[0], n[1], n[2], n[3]};
}

Vec2 vecOf(const PlistValue& v) {
    std::vector<float> n = numbersOf(v.asString(), 2);
    return {n[0], n[1]};
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // The slash is kept so that a file name can be appended directly: "ui/menu.plist" gives "ui/".
    // Without a slash the result is empty and the name stays as it is.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    // Created on first use and never deleted, so no destructor runs at exit and the frames do not
    // depend on the order in which statics are destroyed.
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return *cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string full = FileUtils::shared().fullPathForFilename(plist);
    ENGINE_CHECK_RETURN(!full.empty(), false, "SpriteFrameCache: no sprite sheet '%s'", plist.c_str());
    PlistValue root = readPlistFile(full);
    ENGINE_CHECK_RETURN(root.getType() == PlistValue::Type::Dict, false,
                        "SpriteFrameCache: '%s' is not a sprite sheet", plist.c_str());
    const std::string texturePath = textureFileOf(root, full);
    Texture* texture = TextureCache::shared().addImage(texturePath);
    ENGINE_CHECK_RETURN(texture != nullptr, false, "SpriteFrameCache: the texture '%s' of '%s' does not load",
                        texturePath.c_str(), plist.c_str());
    // The full path is the sheet key; removal and the loaded test look it up in that form.
    return addFrames(root, texture, full);
}

std::string SpriteFrameCache::textureFileOf(const PlistValue& root, const std::string& fullPlistPath) {
    const PlistValue& metadata = root["metadata"];
    // "realTextureFileName" wins over "textureFileName"; only when both are empty is the name
    // derived from the plist's.
    std::string textureName = metadata["realTextureFileName"].asString();
    if (textureName.empty()) {
        textureName = metadata["textureFileName"].asString();
    }
    if (textureName.empty()) {
        const size_t dot = fullPlistPath.find_last_of('.');
        // For example "skins/menu.plist" gives "skins/menu.png".
        return (dot == std::string::npos ? fullPlistPath : fullPlistPath.substr(0, dot)) + ".png";
    }
    std::string beside = folderOf(fullPlistPath) + textureName;
    // For "skins/menu.plist" naming "menu.png", "skins/menu.png" is tried first. If it does not
    // exist the bare name is returned, and TextureCache::addImage resolves it like any other path.
    return FileUtils::shared().isFileExist(beside) ? beside : textureName;
}

// Reads the plist but loads no texture and files no frames. It shares textureFileOf with the
// loading call, so both must keep using that helper to agree on the path.
std::string SpriteFrameCache::textureFileOfSheet(const std::string& plist) {
    const std::string full = FileUtils::shared().fullPathForFilename(plist);
    if (full.empty()) {
        return {};
    }
    const PlistValue root = readPlistFile(full);
    return root.getType() == PlistValue::Type::Dict ? textureFileOf(root, full) : std::string();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // The texture is loaded before the plist is looked at, so it stays in the texture cache even
    // when the sheet then fails.
    Texture* texture = TextureCache::shared().addImage(textureFile);
    ENGINE_CHECK_RETURN(texture != nullptr, false, "SpriteFrameCache: the texture '%s' does not load",
                        textureFile.c_str());
    return addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
    ENGINE_CHECK_RETURN(texture != nullptr, false, "SpriteFrameCache: null texture for '%s'", plist.c_str());
    std::string full = FileUtils::shared().fullPathForFilename(plist);
    ENGINE_CHECK_RETURN(!full.empty(), false, "SpriteFrameCache: no sprite sheet '%s'", plist.c_str());
    PlistValue root = readPlistFile(full);
    ENGINE_CHECK_RETURN(root.getType() == PlistValue::Type::Dict, false,
                        "SpriteFrameCache: '%s' is not a sprite sheet", plist.c_str());
    return addFrames(root, texture, full);
}

bool SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistText, Texture* texture,
                                                      const std::string& sheetKey) {
    ENGINE_CHECK_RETURN(texture != nullptr, false, "SpriteFrameCache: null texture for sheet text");
    PlistValue root = readPlistData(plistText.data(), plistText.size());
    ENGINE_CHECK_RETURN(root.getType() == PlistValue::Type::Dict, false,
                        "SpriteFrameCache: the text is not a sprite sheet");
    return addFrames(root, texture, sheetKey);
}

bool SpriteFrameCache::addFrames(const PlistValue& root, Texture* texture, const std::string& sheetKey) {
    const PlistValue& frames = root["frames"];
    ENGINE_CHECK_RETURN(frames.getType() == PlistValue::Type::Dict, false,
                        "SpriteFrameCache: sheet '%s' has no \"frames\"", sheetKey.c_str());
    // -1 marks a sheet that does not state its format; each entry is then judged by its own keys.
    int64_t format = root["metadata"].has("format") ? root["metadata"]["format"].asInteger() : -1;
    // Loading a sheet again extends the same set. The reference stays valid during the loop
    // because inserting into a std::map does not move its elements.
    std::set<std::string>& names = m_framesOfSheet[sheetKey];
    for (const auto& [name, entry] : frames.asDict()) {
        int64_t f = format;
        if (f < 0) {
            // The most specific key decides: "textureRect" means 3, otherwise "frame" means 2,
            // otherwise 0. Guessing 2 rather than 1 lets a "rotated" flag count.
            f = entry.has("textureRect") ? 3 : entry.has("frame") ? 2 : 0;
        }
        Rect rect;
        Vec2 offset;
        Size original;
        bool rotated = false;
        std::vector<std::string> aliases;
        if (f == 0) {
            if (!entry.has("width") || !entry.has("height")) {
                logAt(LogLevel::Warning, "SpriteFrameCache: frame '%s' has no size; skipped", name.c_str());
                continue;
            }
            rect = {entry["x"].asFloat(), entry["y"].asFloat(), entry["width"].asFloat(), entry["height"].asFloat()};
            offset = {entry["offsetX"].asFloat(), entry["offsetY"].asFloat()};
            // Only the magnitude counts, so an original width of -64 is taken as 64.
            original = {std::abs(entry["originalWidth"].asFloat()), std::abs(entry["originalHeight"].asFloat())};
        } else if (f == 1 || f == 2) {
            if (!entry.has("frame")) {
                logAt(LogLevel::Warning, "SpriteFrameCache: frame '%s' has no \"frame\"; skipped", name.c_str());
                continue;
            }
            rect = rectOf(entry["frame"]);
            offset = vecOf(entry["offset"]);
            original = Size(vecOf(entry["sourceSize"]));
            // Format 1 shares the keys of format 2, but a "rotated" entry in it is ignored.
            rotated = f == 2 && entry["rotated"].asBool();
        } else if (f == 3) {
            if (!entry.has("textureRect")) {
                logAt(LogLevel::Warning, "SpriteFrameCache: frame '%s' has no \"textureRect\"; skipped", name.c_str());
                continue;
            }
            Rect r = rectOf(entry["textureRect"]);
            rect = r;
            offset = vecOf(entry["spriteOffset"]);
            original = Size(vecOf(entry["spriteSourceSize"]));
            rotated = entry["textureRotated"].asBool();
            for (const PlistValue& alias : entry["aliases"].asArray()) {
                aliases.push_back(alias.asString());
            }
        } else {
            logAt(LogLevel::Error, "SpriteFrameCache: sheet format %lld is not supported", static_cast<long long>(f));
            return false;
        }
        // Must come before the next test: once the rectangle is known to be positive, it can stand
        // in for a missing original size.
        if (rect.size.width <= 0 || rect.size.height <= 0) {
            logAt(LogLevel::Warning, "SpriteFrameCache: frame '%s' is empty; skipped", name.c_str());
            continue;
        }
        if (original.width <= 0 || original.height <= 0) {
            // One bad dimension replaces both, so 0x32 with a 20x30 rectangle becomes 20x30, not
            // 20x32.
            original = rect.size;
        }
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
        m_frames.insert(name, frame);
        names.insert(name);
        for (const std::string& alias : aliases) {
            // Aliases share one SpriteFrame object, so changing it through one name shows under
            // all of them. They are listed with the sheet too, or removing it would leave them
            // behind.
            m_frames.insert(alias, frame);
            names.insert(alias);
        }
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    ENGINE_CHECK_RETURN(frame != nullptr, , "SpriteFrameCache::addSpriteFrame: null frame for '%s'", name.c_str());
    // The name is not entered under a sheet, so removing a sheet leaves this frame alone unless
    // that sheet lists the same name.
    m_frames.insert(name, frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const { return m_frames.at(name); }

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string full = FileUtils::shared().fullPathForFilename(plist);
    // A key given to addSpriteFramesWithFileContent need not be a file; when it resolves to
    // nothing it is looked up as written.
    return m_framesOfSheet.count(full.empty() ? plist : full) != 0;
}

// The sheet's set keeps the name, so the sheet still counts as loaded.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { m_frames.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string full = FileUtils::shared().fullPathForFilename(plist);
    auto it = m_framesOfSheet.find(full.empty() ? plist : full);
    if (it == m_framesOfSheet.end()) {
        return;
    }
    for (const std::string& name : it->second) {
        m_frames.erase(name);
    }
    // Erased last, because the loop above reads the set that `it` points to.
    m_framesOfSheet.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    m_frames.clear();
    m_framesOfSheet.clear();
}

} // namespace engine
