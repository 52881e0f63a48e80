/*
 * Reads and writes the small store files and converts the times and numbers kept in them. Ordinary
 * saves go through one background writer per path, found in a shared map; readStoreFile() flushes
 * that writer first, so a read sees the latest save. Damaged files are renamed rather than
 * overwritten. writeStoreFileNow() does not use the writers and finishes on the calling thread.
 */
#include "economy/detail/StoreFile.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/WriteBehind.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>

namespace economy::detail {

namespace {

// One writer per file, so that a newer save of a store replaces its older one still waiting. Never freed:
// a store may save from a static destructor.
engine::WriteBehind* writerFor(const std::string& path, const char* owner, bool create) {
    static auto* mutex = new std::mutex();
    static auto* writers = new std::map<std::string, std::unique_ptr<engine::WriteBehind>>();
    // Guards only the map. The returned pointer stays valid after unlocking because entries are
    // never erased and each writer has its own heap allocation.
    std::lock_guard<std::mutex> lock(*mutex);
    auto it = writers->find(path);
    if (it == writers->end()) {
        if (!create) {
            return nullptr;
        }
        // The writer keeps the owner name of the first save; a different name passed later for the
        // same path has no effect on it.
        it = writers->emplace(path, std::make_unique<engine::WriteBehind>(owner)).first;
    }
    return it->second.get();
}

} // namespace

std::optional<engine::Data> readStoreFile(const std::string& path, const char* owner) {
    // A reload reads what this process saved last, even while its write is still behind.
    if (engine::WriteBehind* writer = writerFor(path, owner, false)) {
        (void)writer->flushNow();
    }
    std::error_code ec;
    // Does not follow links, so a symbolic link counts as something other than a regular file and
    // is moved aside below.
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
    if (!std::filesystem::exists(status)) {
        return std::nullopt;
    }
    // No atomic save leaves either behind, so both are damage; a folder would also stop every save.
    if (!std::filesystem::is_regular_file(status) || std::filesystem::file_size(path, ec) == 0) {
        keepAside(path, owner);
        return std::nullopt;
    }
    return engine::FileUtils::shared().getDataFromFile(path);
}

bool keepAside(const std::string& path, const char* owner) {
    // An empty name from keepFileAside() means that the rename failed.
    return !engine::keepFileAside(path, std::string(owner) + ": unreadable '" + path + "'").empty();
}

bool writeStoreFile(const std::string& path, const uint8_t* bytes, size_t size, const char* owner) {
    engine::WriteBehind* writer = writerFor(path, owner, true);
    // The bytes are copied into the task because it may run after this function has returned, when
    // the caller's buffer may be gone.
    writer->schedule([path, snapshot = std::vector<uint8_t>(bytes, bytes + size)](std::string& error) {
        return engine::writeFileAtomically(path, snapshot.data(), snapshot.size(), error);
    });
    return writer->isWritten();
}

bool writeStoreFileNow(const std::string& path, const uint8_t* bytes, size_t size, const char* owner) {
    if (engine::writeFileAtomically(path, bytes, size)) {
        return true;
    }
    engine::logAt(engine::LogLevel::Error, "%s: could not write '%s'; the change stays in memory only", owner,
                  path.c_str());
    return false;
}

// Compares calendar dates, not elapsed time: 23:59 and 00:01 two minutes later are different days.
bool isSameLocalDay(std::time_t a, std::time_t b) {
    const std::tm la = engine::timezone::toLocal(a);
    const std::tm lb = engine::timezone::toLocal(b);
    return la.tm_year == lb.tm_year && la.tm_mon == lb.tm_mon && la.tm_mday == lb.tm_mday;
}

int32_t toStored32(std::time_t t) {
    // Keeps the low 32 bits: 2147483648 is stored as -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(t)));
}

std::time_t fromStored32(int32_t stored) {
    // Going through uint32_t prevents sign extension, so -2147483648 comes back as 2147483648.
    return static_cast<std::time_t>(static_cast<uint32_t>(stored));
}

int32_t toInt32(const nlohmann::json& value) {
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // Comes before the signed test, which is also true for unsigned values; a huge one read as
    // int64 would turn negative and clamp to the wrong end.
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        return v > static_cast<uint64_t>(kMax) ? static_cast<int32_t>(kMax) : static_cast<int32_t>(v);
    }
    if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        return static_cast<int32_t>(v < kMin ? kMin : (v > kMax ? kMax : v));
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // NaN fails both range comparisons below and would reach the cast, which is undefined for
        // it.
        if (std::isnan(v)) {
            return 0;
        }
        if (v <= static_cast<double>(kMin)) {
            return static_cast<int32_t>(kMin);
        }
        if (v >= static_cast<double>(kMax)) {
            return static_cast<int32_t>(kMax);
        }
        // In range by now, so the cast is defined; it cuts toward zero, turning 2.9 into 2 and
        // -2.9 into -2.
        return static_cast<int32_t>(v);
    }
    return 0;
}

} // namespace economy::detail
