#pragma once

#include "engine/base/RefMap.h"

#include <map>
#include <set>
#include <string>

namespace engine {

class PlistValue;
class SpriteFrame;
class Texture;

/// Sprite frames by name, loaded from property-list sprite sheets ("frames" and "metadata"; the
/// formats 0 to 3 of packed sheets). Process-wide; main thread only.
class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    /// Loads the sheet and its texture: the metadata's "textureFileName" (beside the plist), else the
    /// plist's name with ".png". False (logged) when the file or its texture does not load; frames
    /// already loaded from the same file are kept. Frames of a name already known are replaced.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    /// The texture file addSpriteFramesWithFile(plist) loads, by the same rule; "" when the sheet does not
    /// read. For decoding the pictures of several sheets side by side first (TextureCache::addImages).
    [[nodiscard]] static std::string textureFileOfSheet(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, Texture* texture);
    /// The sheet given as plist text, on `texture`; frames are filed under `sheetKey` for removal.
    bool addSpriteFramesWithFileContent(const std::string& plistText, Texture* texture,
                                        const std::string& sheetKey = "");
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    /// Null when no frame has that name (quietly: callers fall back to files).
    [[nodiscard]] SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    [[nodiscard]] bool hasSpriteFrame(const std::string& name) const { return m_frames.at(name) != nullptr; }
    /// Whether the frames of this sheet file are loaded.
    [[nodiscard]] bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void removeSpriteFrameByName(const std::string& name);
    /// Removes the frames that this sheet file added.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

private:
    SpriteFrameCache() = default;
    bool addFrames(const PlistValue& root, Texture* texture, const std::string& sheetKey);
    static std::string textureFileOf(const PlistValue& root, const std::string& fullPlistPath);

    RefMap<SpriteFrame> m_frames;
    std::map<std::string, std::set<std::string>> m_framesOfSheet;
};

} // namespace engine
