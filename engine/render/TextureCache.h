#pragma once

#include "engine/base/RefMap.h"
#include "engine/render/Texture.h"

#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Image;

/// Textures by key: the full path of their file, or a key the caller chose. Holds one reference on
/// each. Process-wide; main thread only (the asynchronous add decodes on the task pool's IO queue).
///
/// A texture of a file that is removed leaves its pixels behind (not its GPU copy), so that showing the
/// file again skips the decode: at most kKeptPixelBytes in all, the oldest dropped first, each used only
/// while its file keeps its size and modification time. removeAllTextures drops them too.
class TextureCache {
public:
    static TextureCache& shared();

    /// The cached texture of `path` (resolved through FileUtils), else loads it; null when the file is
    /// missing or not a readable image (logged).
    Texture* addImage(const std::string& path);
    /// Makes a texture of `image` under `key`, replacing nothing: an existing texture of the key wins.
    Texture* addImage(const Image* image, const std::string& key);
    /// addImage for several files at once, for a screen's worth of large pictures: the files not cached
    /// yet decode side by side on threads of their own, and everything is cached when this returns. The
    /// textures come in the order of `paths`, null where addImage would give null.
    std::vector<Texture*> addImages(const std::vector<std::string>& paths);
    /// Decodes on a worker; `callback` runs on the main thread with the texture, or null when the file
    /// does not load. A cached texture is still handed over on the next main-thread drain, never inline.
    void addImageAsync(const std::string& path, std::function<void(Texture*)> callback);
    /// By key (the full path, as `addImage` stored it; a relative path is resolved first). Null when absent.
    [[nodiscard]] Texture* getTextureForKey(const std::string& key) const;
    /// The key of a cached texture, or "".
    [[nodiscard]] std::string getTextureFilePath(const Texture* texture) const;
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    [[nodiscard]] size_t getTextureCount() const { return m_textures.size(); }
    static constexpr size_t kKeptPixelBytes = size_t(2) << 20;
    /// Bytes of pixels kept from removed file textures.
    [[nodiscard]] size_t getKeptPixelBytes() const { return m_keptBytes; }

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    TextureCache() = default;
    [[nodiscard]] std::string keyFor(const std::string& path) const;

    struct FileStamp {
        long long size = -1;
        long long mtimeNs = 0;
        unsigned long long inode = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Kept {
        std::string key;
        FileStamp stamp;
        Texture::Pixels pixels;
    };
    [[nodiscard]] static FileStamp stampOf(const std::string& path);
    void keepPixels(const std::string& key, const Texture* texture);
    /// A texture made from the kept pixels of `key`, or null.
    Texture* fromKept(const std::string& key);

    RefMap<Texture> m_textures;
    std::list<Kept> m_kept; // newest first
    size_t m_keptBytes = 0;
    // Requests for one file decode once; every callback hears the result.
    std::map<std::string, std::vector<std::function<void(Texture*)>>> m_pending;
};

} // namespace engine
