#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Pure pieces of the file cache and the image loader, apart from the file system so that fuzz targets and
// benchmarks can drive them.
namespace tessera::detail {

/// One entry of a cache folder listing, as stat read it (size 0 and time 0 when it could not be read).
struct CacheEntry {
    std::string path;
    int64_t size = 0;
    int64_t changeSeconds = 0;
    int64_t changeNanoseconds = 0;
};

/// The paths to delete, oldest first, so that the entries fit `quota`: newest change time first (ties by path,
/// the greater path counting as newer), the oldest are taken off while the total is above the quota and at
/// least two entries remain. Entries of size 0 and the folder's own "./" and "../" are taken off without being
/// deleted or subtracted.
[[nodiscard]] std::vector<std::string> planTrim(std::vector<CacheEntry> entries, int64_t quota);

/// True for a non-empty relative path that stays inside its folder: no ".." segment, no leading "/", no "\"
/// and no NUL.
[[nodiscard]] bool isPlainRelativePath(std::string_view path);

} // namespace tessera::detail
