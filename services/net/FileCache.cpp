/*
 * Hands out paths in named folders under the writable path and trims such a folder to its quota.
 * Nothing here writes an entry: other code stores files at the path getFullName gives. The quota
 * is not enforced by itself, so a folder can grow past it until checkQuota lists it, stats each
 * file and deletes what planTrim picks.
 */
#include "services/net/FileCache.h"

#include "engine/io/FileUtils.h"

#include "services/net/detail/CacheTrim.h"

#include <sys/stat.h>

namespace tessera {

namespace {

constexpr long kImageQuota = 20L * 1024 * 1024;
constexpr long kLevelQuota = 2L * 1024 * 1024;

// When stat fails, say because the file vanished after the listing, the entry keeps its default
// size and times and still goes into the plan.
detail::CacheEntry statEntry(const std::string& path) {
    detail::CacheEntry entry;
    entry.path = path;
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        entry.size = static_cast<int64_t>(status.st_size);
        // The change time moves on a write, rename or chmod but not on a read, so being used often
        // does not keep an entry.
        entry.changeSeconds = static_cast<int64_t>(status.st_ctim.tv_sec);
        entry.changeNanoseconds = static_cast<int64_t>(status.st_ctim.tv_nsec);
    }
    return entry;
}

} // namespace

FileCache::FileCache(const std::string& name, long quota) : m_name(name), m_quota(quota) {
    const std::string folder = engine::FileUtils::shared().getWritablePath() + m_name;
    if (!engine::FileUtils::shared().isDirectoryExist(folder)) {
        engine::FileUtils::shared().createDirectory(folder);
    }
}

FileCache* FileCache::getImages() {
    static FileCache* cache = new FileCache("imgCache", kImageQuota);
    return cache;
}

FileCache* FileCache::getLevels() {
    static FileCache* cache = new FileCache("lvCache", kLevelQuota);
    return cache;
}

std::string FileCache::getFolder() const {
    return engine::FileUtils::shared().getWritablePath() + m_name + "/";
}

std::string FileCache::getFullName(const std::string& key) const {
    return getFolder() + key;
}

bool FileCache::isExists(const std::string& key) const {
    return engine::FileUtils::shared().isFileExist(getFullName(key));
}

void FileCache::checkQuota() {
    engine::FileUtils& files = engine::FileUtils::shared();
    const std::vector<std::string> listing = files.listFiles(engine::FileUtils::shared().getWritablePath() + m_name);
    std::vector<detail::CacheEntry> entries;
    entries.reserve(listing.size());
    for (const std::string& path : listing) {
        entries.push_back(statEntry(path));
    }
    // A file that cannot be deleted still counts as gone: one stuck file must not stop the trim.
    for (const std::string& path : detail::planTrim(std::move(entries), m_quota)) {
        files.removeFile(path);
    }
}

} // namespace tessera
