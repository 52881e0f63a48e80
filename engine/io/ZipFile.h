#pragma once

#include "engine/base/Data.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct zip;

namespace engine {

/// Read access to a zip archive. Safe to share between the main thread and the IO queue (calls are
/// serialised inside). Move-only; closes the archive when destroyed.
class ZipFile {
public:
    /// Opens `zipPath` (a file path, not resolved); only entries whose names start with `filter` are
    /// seen ("" = all). A missing or broken archive gives a reader that is not open and has no entries.
    explicit ZipFile(const std::string& zipPath, const std::string& filter = "");
    ZipFile(ZipFile&& other) noexcept;
    ZipFile& operator=(ZipFile&& other) noexcept;
    ZipFile(const ZipFile&) = delete;
    ZipFile& operator=(const ZipFile&) = delete;
    ~ZipFile();

    [[nodiscard]] bool isOpen() const { return m_state != nullptr; }
    /// Exact entry name ("a/b.png"; a folder entry only with its trailing "/").
    [[nodiscard]] bool fileExists(const std::string& name) const;
    /// Every entry name, in the archive's order.
    [[nodiscard]] std::vector<std::string> getEntryNames() const;
    /// Names directly under `folder` ("" = the top), relative to it, sorted, folders with a trailing "/";
    /// folders that only appear inside longer names count too.
    [[nodiscard]] std::vector<std::string> listFiles(const std::string& folder) const;
    /// The entry's uncompressed bytes; null when missing or unreadable.
    [[nodiscard]] Data getFileData(const std::string& name) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

/// Limits for unpacking archives that come from outside.
struct ZipExtractLimits {
    size_t maxEntries = 10000;
    uint64_t maxTotalBytes = 512ull * 1024 * 1024;
};

/// Unpacks every entry of the archive under `destDir` (created when missing). Refuses, before writing
/// anything, an archive with an entry name holding a ".." component, a leading "/" or "\", a drive letter
/// or a NUL, or one over the limits (the size limit is also enforced while inflating). Entries are written
/// as plain files and folders; false with a log line on any failure (files already written stay).
[[nodiscard]] bool extractZip(const std::string& zipPath, const std::string& destDir,
                              const ZipExtractLimits& limits = {});

/// True when `name` is safe to join to a destination folder (see extractZip).
[[nodiscard]] bool isSafeZipEntryName(const std::string& name);

} // namespace engine
