/*
 * Hands out one shared texture per image file, found under its resolved path. A request is
 * answered from the live textures, then from pixels kept after a removal, and only then by
 * decoding the file. The batch and asynchronous loaders decode on other threads, but textures are
 * created and the maps changed outside those workers. Removing a single texture moves a copy of
 * its pixels to m_kept, a list with the newest first and a byte limit, where m_keptBytes must
 * match the sum of the entries.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/Adopt.h"

#include <algorithm>
#include <future>
#include <memory>

#include <sys/stat.h>

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache* cache = new TextureCache();
    return *cache;
}

std::string TextureCache::keyFor(const std::string& path) const {
    if (path.empty()) {
        return {};
    }
    // A key in use is returned unchanged, so textures stored under a caller's own key are found
    // although no such file exists, and a hit needs no path lookup.
    if (m_textures.at(path) != nullptr) {
        return path;
    }
    return FileUtils::shared().fullPathForFilename(path);
}

Texture* TextureCache::addImage(const std::string& path) {
    std::string key = keyFor(path);
    if (key.empty()) {
        logAt(LogLevel::Error, "TextureCache: no image file '%s'", path.c_str());
        return nullptr;
    }
    if (Texture* cached = m_textures.at(key)) {
        return cached;
    }
    if (Texture* kept = fromKept(key)) {
        return kept;
    }
    RefPtr<Image> image = detail::adopt(new Image());
    if (!image->initWithImageFile(key)) {
        return nullptr;
    }
    return addImage(image.get(), key);
}

Texture* TextureCache::addImage(const Image* image, const std::string& key) {
    // The first texture under a key wins; `image` is then ignored.
    if (Texture* cached = m_textures.at(key)) {
        return cached;
    }
    RefPtr<Texture> texture = detail::adopt(new Texture());
    if (!texture->initWithImage(image)) {
        return nullptr;
    }
    m_textures.insert(key, texture.get());
    return texture.get();
}

std::vector<Texture*> TextureCache::addImages(const std::vector<std::string>& paths) {
    // At most this many decodes at a time; a skin or a screen has a handful of files.
    constexpr size_t kAtOnce = 8;
    std::vector<std::string> keys; // of the files to decode, once each
    for (const std::string& path : paths) {
        std::string key = keyFor(path);
        // The order matters: fromKept puts a restored texture into m_textures, so it may run only
        // when the key is not there yet. A path listed twice is decoded once.
        if (!key.empty() && m_textures.at(key) == nullptr && fromKept(key) == nullptr &&
            std::find(keys.begin(), keys.end(), key) == keys.end()) {
            keys.push_back(std::move(key));
        }
    }
    std::vector<std::string> failed;
    // With 20 files to decode, the rounds hold 8, 8 and 4; each round is finished before the next
    // starts.
    for (size_t first = 0; first < keys.size(); first += kAtOnce) {
        const size_t last = std::min(keys.size(), first + kAtOnce);
        std::vector<std::future<Texture::Pixels>> decodes;
        for (size_t i = first; i < last; ++i) {
            // The explicit async policy is needed: a deferred task would run only inside get(),
            // one after another.
            decodes.push_back(std::async(std::launch::async, [key = keys[i]] {
                Image image;
                return image.initWithImageFile(key) ? Texture::pixelsOf(image) : Texture::Pixels{};
            }));
        }
        for (size_t i = first; i < last; ++i) {
            Texture::Pixels pixels = decodes[i - first].get();
            RefPtr<Texture> texture = detail::adopt(new Texture());
            // An empty result is a decode that failed and logged why.
            if (!pixels.rgba.empty() && texture->initWithPixels(std::move(pixels))) {
                m_textures.insert(keys[i], texture.get());
            } else {
                failed.push_back(keys[i]);
            }
        }
    }
    std::vector<Texture*> textures;
    textures.reserve(paths.size());
    for (const std::string& path : paths) {
        const std::string key = keyFor(path);
        // Failed files are answered with null here, as addImage would decode them again. The
        // result has one entry per path, in the order given, duplicates included.
        const bool decodeFailed = std::find(failed.begin(), failed.end(), key) != failed.end();
        textures.push_back(decodeFailed ? nullptr : addImage(path));
    }
    return textures;
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(Texture*)> callback) {
    std::string key = keyFor(path);
    if (key.empty() || m_textures.at(key) != nullptr) {
        // Holding a reference keeps the texture alive until the posted callback runs, even if it
        // is removed from the cache meanwhile.
        RefPtr<Texture> cached = key.empty() ? nullptr : m_textures.at(key);
        if (key.empty()) {
            logAt(LogLevel::Error, "TextureCache: no image file '%s'", path.c_str());
        }
        mainthread::post([cached, callback = std::move(callback)] {
            if (callback) {
                callback(cached.get());
            }
        });
        return;
    }
    auto& waiting = m_pending[key];
    waiting.push_back(std::move(callback));
    // Only the first request for a key starts a decode. Three calls before it finishes give one
    // decode and three callbacks, in call order.
    if (waiting.size() > 1) {
        return;
    }
    // The image crosses threads once: made on the worker, handed to the main thread.
    auto decoded = std::make_shared<RefPtr<Image>>();
    TaskPool::shared().enqueue(
        TaskPool::Queue::IO,
        [key, decoded] {
            RefPtr<Image> image = detail::adopt(new Image());
            if (image->initWithImageFile(key)) {
                *decoded = image;
            }
        },
        [this, key, decoded] {
            // If the key was loaded by another call in the meantime, addImage returns that texture
            // and the new image is dropped.
            Texture* texture = *decoded ? addImage(decoded->get(), key) : nullptr;
            // A callback may remove the texture from the cache; this reference keeps it valid for
            // the remaining ones.
            RefPtr<Texture> keep = texture;
            decoded->reset();
            // Taken out of the map before any callback runs, so a callback may request the same
            // key again without disturbing this loop.
            auto node = m_pending.extract(key);
            if (node.empty()) {
                return;
            }
            for (auto& waiter : node.mapped()) {
                if (waiter) {
                    waiter(keep.get());
                }
            }
        });
}

// Looks up only and never loads: first the key as given, then its full path.
Texture* TextureCache::getTextureForKey(const std::string& key) const {
    if (Texture* texture = m_textures.at(key)) {
        return texture;
    }
    std::string full = key.empty() ? std::string() : FileUtils::shared().fullPathForFilename(key);
    return full.empty() ? nullptr : m_textures.at(full);
}

std::string TextureCache::getTextureFilePath(const Texture* texture) const {
    // A linear search by pointer. For a texture stored under a caller's key, the result is that
    // key rather than a path.
    for (const auto& [key, value] : m_textures) {
        if (value == texture) {
            return key;
        }
    }
    return {};
}

void TextureCache::removeTexture(Texture* texture) {
    if (texture == nullptr) {
        return;
    }
    std::string key = getTextureFilePath(texture);
    if (!key.empty()) {
        // Must precede the erase, which may drop the last reference to the texture.
        keepPixels(key, texture);
        m_textures.erase(key);
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    std::string found = m_textures.at(key) != nullptr ? key : FileUtils::shared().fullPathForFilename(key);
    if (Texture* texture = found.empty() ? nullptr : m_textures.at(found)) {
        keepPixels(found, texture);
        m_textures.erase(found);
    }
}

void TextureCache::removeAllTextures() {
    // Unlike the single removals, this keeps no pixels. Decodes already under way still add their
    // textures when they finish.
    m_textures.clear();
    m_kept.clear();
    m_keptBytes = 0;
}

TextureCache::FileStamp TextureCache::stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return {};
    }
    // Size, modification time in nanoseconds and inode together; 5 s and 7 ns become 5000000007.
    // The inode reveals a file replaced by another of equal size and time.
    return {static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
            static_cast<unsigned long long>(st.st_ino)};
}

void TextureCache::keepPixels(const std::string& key, const Texture* texture) {
    const size_t bytes = texture->getRgba().size();
    if (bytes == 0 || bytes > kKeptPixelBytes) {
        return;
    }
    // Only files: a texture made under a caller's key has nothing to be shown again from.
    const FileStamp stamp = stampOf(key);
    if (stamp.size < 0) {
        return;
    }
    // An older entry of this key goes first, so that its bytes are not counted against the limit
    // below.
    m_kept.remove_if([&](const Kept& k) {
        if (k.key != key) {
            return false;
        }
        m_keptBytes -= k.pixels.rgba.size();
        return true;
    });
    // Drops the oldest until the new entry fits. With a limit of 100 and entries of 30 (newer) and
    // 40 (older), adding 50 drops the 40 and leaves 80.
    while (!m_kept.empty() && m_keptBytes + bytes > kKeptPixelBytes) {
        m_keptBytes -= m_kept.back().pixels.rgba.size();
        m_kept.pop_back();
    }
    m_kept.push_front({key, stamp, texture->copyPixels()});
    m_keptBytes += bytes;
}

Texture* TextureCache::fromKept(const std::string& key) {
    auto it = std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& k) { return k.key == key; });
    if (it == m_kept.end()) {
        return nullptr;
    }
    Kept kept = std::move(*it);
    // Counted from `kept`, because the list entry has been moved from. The entry leaves the list
    // whether or not it proves usable.
    m_keptBytes -= kept.pixels.rgba.size();
    m_kept.erase(it);
    if (!(stampOf(key) == kept.stamp)) {
        return nullptr; // the file changed since: decode it again
    }
    RefPtr<Texture> texture = detail::adopt(new Texture());
    if (!texture->initWithPixels(std::move(kept.pixels))) {
        return nullptr;
    }
    m_textures.insert(key, texture.get());
    return texture.get();
}

} // namespace engine
