#pragma once

#include "engine/base/Data.h"
#include "engine/base/Ref.h"
#include "engine/io/ZipFile.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Image;
class SpriteFrameCache;
class Texture;
} // namespace engine

namespace tessera {

/// Queues `task` on the task pool's IO queue (one thread, first in first out) and returns at once.
/// `targetNanos` is a work-duration hint for platforms that tune the thread's speed; the host has no
/// such facility, so it is unused here.
void runInIOThread(const std::function<void()>& task, long long targetNanos);

/// Reads the entries of one zip archive: synchronously, or on the IO thread with the result handed to
/// the main thread. Reference counted: the creator holds the first reference; every asynchronous
/// operation retains the loader until its last main-thread step, so releasing it with reads pending is
/// safe. Main thread only (the reads themselves run on the IO thread).
///
/// A synchronous read while asynchronous ones are pending is a caller mistake: it is refused (logged,
/// with the empty result) until their callbacks have run. Inside a callback the loader's own read no
/// longer counts as pending.
class ZipResLoader : public engine::Ref {
public:
    /// A relative path is looked up among the resources. A missing or broken archive gives a loader
    /// whose entries are all missing.
    explicit ZipResLoader(const std::string& zipPath);
    ~ZipResLoader() override;

    /// Exact entry name.
    [[nodiscard]] bool isFileExist(const std::string& name) const;
    /// Entry names ending in "webp", "astc", "png" or "jpg" (case-sensitive), in the archive's order.
    [[nodiscard]] std::vector<std::string> listImageFiles() const;
    /// The same filter over the names directly under `folder`: relative to it, sorted.
    [[nodiscard]] std::vector<std::string> listImageFiles(const std::string& folder) const;
    /// Null bytes when the entry is missing.
    [[nodiscard]] engine::Data loadData(const std::string& name) const;
    /// Empty when the entry is missing.
    [[nodiscard]] std::string loadText(const std::string& name) const;
    /// The entry decoded as one MessagePack value; null when missing or not exactly one value. Never throws.
    [[nodiscard]] nlohmann::json loadMsgPack(const std::string& name) const;
    /// Autoreleased; null when the entry is missing or is not a picture the engine decodes.
    [[nodiscard]] engine::Image* loadImage(const std::string& name) const;

    // Each calls `done` exactly once on the main thread; the one-trip reads below call back in call
    // order. An empty `done` is skipped and the result still released. Objects handed to `done` are
    // borrowed for the call: retain what you keep.

    /// Empty text when the entry is missing.
    void loadTextAsync(const std::string& name, const std::function<void(const std::string&)>& done);
    /// Decoded on the IO thread; null when the entry is missing or does not decode.
    void loadImageAsync(const std::string& name, const std::function<void(engine::Image*)>& done);
    /// A new texture made on the main thread (not put in the texture cache); null on any failure.
    void loadTextureAsync(const std::string& name, const std::function<void(engine::Texture*)>& done);
    /// A sprite sheet: the picture named `plistName` with ".plist" replaced by `textureSuffix` (".png") is
    /// decoded first, then the plist is read and its frames are added to `cache` on that texture, filed
    /// under `plistName`. `done` gets the texture, or null (and no frame is added) when the picture or
    /// the plist does not load. Other reads may finish between the two trips.
    void loadSpriteFramesAsync(const std::string& plistName, const std::string& textureSuffix,
                               engine::SpriteFrameCache* cache, const std::function<void(engine::Texture*)>& done);

    ZipResLoader(const ZipResLoader&) = delete;
    ZipResLoader& operator=(const ZipResLoader&) = delete;

private:
    template <typename Result, typename Read, typename Finish> void readAsync(Read read, Finish finish);
    [[nodiscard]] bool checkNoPendingReads(const char* operation) const;
    [[nodiscard]] static bool hasImageSuffix(const std::string& name);
    [[nodiscard]] engine::Image* decodeEntry(const std::string& name) const;

    std::string m_path;
    engine::ZipFile m_zip;
    // Operations started and not yet finished; main thread only.
    int m_pending = 0;
};

} // namespace tessera
