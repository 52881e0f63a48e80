/*
 * Reads the entries of one archive either directly on the calling thread or in two steps, a read
 * on the IO thread and a finish on the main thread. m_pending counts the two-step reads in flight;
 * the public synchronous reads refuse to touch m_zip while it is above zero, which keeps the
 * archive in the hands of one thread at a time. Text and image reads go straight through
 * readAsync. Textures are built on an image read, and sprite sheets chain a texture read and then
 * a text read.
 */
#include "framework/zip/ZipResLoader.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

#include "framework/util/StringUtils.h"

#include <array>
#include <memory>
#include <utility>

namespace tessera {

namespace {

constexpr long long kIoTargetNanos = 300000;
constexpr std::array<const char*, 4> kImageSuffixes = {"webp", "astc", "png", "jpg"};

// What one asynchronous step owns. Made and destroyed on the main thread; the IO thread writes only
// `result`, so no reference count or callback copy is ever touched there.
template <typename Result> struct PendingRead {
    // Keeps the loader alive until the finish has run, so the bare `this` captured by a read stays
    // valid on the IO thread.
    engine::RefPtr<ZipResLoader> loader;
    std::function<void(Result&)> finish;
    Result result{};
};

// An image decoded on the IO thread: the one reference is the operation's until the main thread.
struct Decoded {
    engine::Image* image = nullptr;
};

} // namespace

void runInIOThread(const std::function<void()>& task, long long /*targetNanos*/) {
    engine::TaskPool::shared().enqueue(engine::TaskPool::Queue::IO, task);
}

// m_path keeps the caller's spelling for log messages, while m_zip gets the resolved path.
ZipResLoader::ZipResLoader(const std::string& zipPath)
    : m_path(zipPath), m_zip(engine::FileUtils::shared().fullPathForFilename(zipPath)) {}

ZipResLoader::~ZipResLoader() = default;

// Gate for the public synchronous reads: true when nothing is in flight, otherwise it logs
// `operation` and the count and returns false. Call it before touching m_zip.
bool ZipResLoader::checkNoPendingReads(const char* operation) const {
    ENGINE_CHECK_RETURN(m_pending == 0, false,
                        "ZipResLoader('%s')::%s: refused while %d asynchronous reads are pending; read "
                        "synchronously only after their callbacks ran",
                        m_path.c_str(), operation, m_pending);
    return true;
}

// Compares the bare ending without asking for a dot: "a.png" passes, "a.PNG" does not.
bool ZipResLoader::hasImageSuffix(const std::string& name) {
    for (const char* suffix : kImageSuffixes) {
        if (name.ends_with(suffix)) {
            return true;
        }
    }
    return false;
}

bool ZipResLoader::isFileExist(const std::string& name) const {
    // The check has to stand on the left, so that a refusal skips the archive lookup. A refused
    // call returns false, the same as a missing entry.
    return checkNoPendingReads("isFileExist") && m_zip.fileExists(name);
}

std::vector<std::string> ZipResLoader::listImageFiles() const {
    std::vector<std::string> names;
    if (checkNoPendingReads("listImageFiles")) {
        for (std::string& name : m_zip.getEntryNames()) {
            if (hasImageSuffix(name)) {
                names.push_back(std::move(name));
            }
        }
    }
    return names;
}

std::vector<std::string> ZipResLoader::listImageFiles(const std::string& folder) const {
    std::vector<std::string> names;
    if (checkNoPendingReads("listImageFiles")) {
        for (std::string& name : m_zip.listFiles(folder)) {
            if (hasImageSuffix(name)) {
                names.push_back(std::move(name));
            }
        }
    }
    return names;
}

engine::Data ZipResLoader::loadData(const std::string& name) const {
    return checkNoPendingReads("loadData") ? m_zip.getFileData(name) : engine::Data();
}

std::string ZipResLoader::loadText(const std::string& name) const {
    return checkNoPendingReads("loadText") ? m_zip.getFileData(name).toString() : std::string();
}

nlohmann::json ZipResLoader::loadMsgPack(const std::string& name) const {
    if (!checkNoPendingReads("loadMsgPack")) {
        return nullptr;
    }
    const engine::Data bytes = m_zip.getFileData(name);
    if (bytes.isNull()) {
        return nullptr;
    }
    nlohmann::json value =
        nlohmann::json::from_msgpack(bytes.getBytes(), bytes.getBytes() + bytes.getSize(), true, false);
    // A discarded value is not the same as null, so it is swapped for a null one and callers have
    // a single failure value to test.
    return value.is_discarded() ? nlohmann::json() : value;
}

// Returns an image carrying the one reference made by `new`, which the caller must give up:
// loadImage hands it to autorelease, loadImageAsync releases it after its callback. There is no
// pending check here, because the asynchronous path calls this while its own read is still
// counted. Only undecodable data is logged; a missing entry gives a silent null.
engine::Image* ZipResLoader::decodeEntry(const std::string& name) const {
    const engine::Data bytes = m_zip.getFileData(name);
    if (bytes.isNull()) {
        return nullptr;
    }
    auto* image = new engine::Image();
    if (!image->initWithImageData(bytes.getBytes(), bytes.getSize())) {
        engine::logAt(engine::LogLevel::Error, "ZipResLoader('%s'): '%s' is not a picture", m_path.c_str(),
                      name.c_str());
        image->release();
        return nullptr;
    }
    return image;
}

engine::Image* ZipResLoader::loadImage(const std::string& name) const {
    if (!checkNoPendingReads("loadImage")) {
        return nullptr;
    }
    engine::Image* image = decodeEntry(name);
    if (image != nullptr) {
        image->autorelease();
    }
    return image;
}

// Shared path of the asynchronous reads. A std::function needs copyable captures, which a
// unique_ptr is not, so the record travels as a raw pointer until the main-thread step takes
// ownership of it.
template <typename Result, typename Read, typename Finish> void ZipResLoader::readAsync(Read read, Finish finish) {
    auto* pending = new PendingRead<Result>{engine::RefPtr<ZipResLoader>(this), std::move(finish), {}};
    // Counted before the task is queued, so a synchronous read made right after this call is
    // already refused.
    ++m_pending;
    // Looked up here so that the IO thread uses the pointer and does not call shared() itself.
    engine::Director* director = engine::Director::shared();
    // `read` captures the loader and names only: destroying it on the IO thread releases nothing.
    runInIOThread(
        [pending, director, read] {
            pending->result = read();
            director->runOnMainThread([pending] {
                // Frees the record when this step ends. Its members go in reverse order, so the
                // loader reference is dropped last, after the result and the callback.
                std::unique_ptr<PendingRead<Result>> owned(pending);
                // Lowered before the callback runs, so its own read does not block it. With two
                // reads queued, the first callback sees a count of 1 and is still refused
                // synchronous reads; the second sees 0.
                --owned->loader->m_pending;
                owned->finish(owned->result);
            });
        },
        kIoTargetNanos);
}

void ZipResLoader::loadTextAsync(const std::string& name, const std::function<void(const std::string&)>& done) {
    readAsync<std::string>([this, name] { return m_zip.getFileData(name).toString(); },
                           [done](std::string& text) {
                               if (done) {
                                   done(text);
                               }
                           });
}

void ZipResLoader::loadImageAsync(const std::string& name, const std::function<void(engine::Image*)>& done) {
    // Decoding a picture of no other thread's is safe off the main thread; its count is only
    // touched again on the main thread.
    readAsync<Decoded>([this, name] { return Decoded{decodeEntry(name)}; },
                       [done](Decoded& decoded) {
                           if (done) {
                               done(decoded.image);
                           }
                           if (decoded.image != nullptr) {
                               decoded.image->release();
                           }
                       });
}

void ZipResLoader::loadTextureAsync(const std::string& name, const std::function<void(engine::Texture*)>& done) {
    loadImageAsync(name, [done](engine::Image* image) {
        engine::RefPtr<engine::Texture> texture;
        if (image != nullptr) {
            auto* made = new engine::Texture();
            if (made->initWithImage(image)) {
                // The RefPtr adds its own reference, so the release below gives up only the one
                // from `new`. When initWithImage fails, that same release frees the texture.
                texture = made;
            }
            made->release();
        }
        if (done) {
            // The local RefPtr lets go once this returns, so a texture nobody retained ends here.
            done(texture.get());
        }
    });
}

void ZipResLoader::loadSpriteFramesAsync(const std::string& plistName, const std::string& textureSuffix,
                                         engine::SpriteFrameCache* cache,
                                         const std::function<void(engine::Texture*)>& done) {
    std::string textureName = plistName;
    // For example, "icons.plist" with the suffix ".png" asks for the picture "icons.png".
    replaceAll(textureName, ".plist", textureSuffix);
    const engine::RefPtr<ZipResLoader> self(this);
    // A failed picture ends the chain here, and the plist is not read. The callback holds the
    // loader itself because it starts the second trip.
    loadTextureAsync(textureName, [self, plistName, cache, done](engine::Texture* loaded) {
        if (loaded == nullptr) {
            if (done) {
                done(nullptr);
            }
            return;
        }
        // The texture lives in this step's capture until the plist step has run.
        engine::RefPtr<engine::Texture> texture(loaded);
        // Queued only now, behind whatever reads were queued since the first trip began.
        self->loadTextAsync(plistName, [texture, plistName, cache, done](const std::string& text) {
            bool added = false;
            // A null cache is noticed only after both reads have run; `done` then still gets its
            // call, with null.
            if (cache == nullptr) {
                engine::logAt(engine::LogLevel::Error,
                              "ZipResLoader: loadSpriteFramesAsync('%s') has no sprite-frame cache to fill",
                              plistName.c_str());
            } else if (text.empty()) {
                engine::logAt(engine::LogLevel::Error, "ZipResLoader: sprite sheet '%s' is missing", plistName.c_str());
            } else {
                added = cache->addSpriteFramesWithFileContent(text, texture.get(), plistName);
            }
            if (done) {
                done(added ? texture.get() : nullptr);
            }
        });
    });
}

} // namespace tessera
