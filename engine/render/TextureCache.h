#pragma once

#include "engine/base/RefMap.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Image;
class Texture;

/// Textures by key: the full path of their file, or a key the caller chose. Holds one reference on
/// each. Process-wide; main thread only (the asynchronous add decodes on the task pool's IO queue).
class TextureCache {
public:
    static TextureCache& shared();

    /// The cached texture of `path` (resolved through FileUtils), else loads it; null when the file is
    /// missing or not a readable image (logged).
    Texture* addImage(const std::string& path);
    /// Makes a texture of `image` under `key`, replacing nothing: an existing texture of the key wins.
    Texture* addImage(const Image* image, const std::string& key);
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

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    TextureCache() = default;
    [[nodiscard]] std::string keyFor(const std::string& path) const;

    RefMap<Texture> m_textures;
    // Requests for one file decode once; every callback hears the result.
    std::map<std::string, std::vector<std::function<void(Texture*)>>> m_pending;
};

} // namespace engine
