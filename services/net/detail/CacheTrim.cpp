#include "services/net/detail/CacheTrim.h"

#include <algorithm>
#include <tuple>

namespace tessera::detail {

namespace {

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

} // namespace

std::vector<std::string> planTrim(std::vector<CacheEntry> entries, int64_t quota) {
    int64_t total = 0;
    for (const CacheEntry& entry : entries) {
        total += entry.size;
    }
    std::vector<std::string> doomed;
    if (total <= quota) {
        return doomed;
    }
    // Whole seconds would leave files written within one second unordered: compare the full time.
    std::sort(entries.begin(), entries.end(), [](const CacheEntry& a, const CacheEntry& b) {
        return std::tie(a.changeSeconds, a.changeNanoseconds, a.path) >
               std::tie(b.changeSeconds, b.changeNanoseconds, b.path);
    });
    while (total > quota && entries.size() >= 2) {
        const CacheEntry oldest = std::move(entries.back());
        entries.pop_back();
        if (oldest.size > 0 && !endsWith(oldest.path, "./")) {
            total -= oldest.size;
            doomed.push_back(oldest.path);
        }
    }
    return doomed;
}

bool isPlainRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (path.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace tessera::detail
