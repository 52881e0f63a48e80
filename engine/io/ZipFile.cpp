/*
 * Reads zip archives through libzip in two ways: a ZipFile keeps one open and inflates single
 * entries into memory, while extractZip opens its own handle and unpacks a whole archive to disk.
 * The constructor scans the archive's directory once into a list and a name map, and the name
 * queries answer from those without touching libzip. getFileData goes back to the shared handle
 * and therefore takes the mutex. A null state stands for an archive that did not open. extractZip
 * checks names and declared sizes in a first pass and writes in a second, so a refusal in the
 * first leaves the disk untouched.
 */
#include "engine/io/ZipFile.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <unordered_map>

namespace engine {

namespace {
// 1 MiB: caps the first allocation for an entry, whatever size its header declares.
constexpr size_t kFirstReadBytes = 1 << 20;
} // namespace

struct ZipFile::State {
    zip_t* archive = nullptr;
    // Name and libzip index of the entries that passed the filter, in archive order. Like `index`,
    // it is filled before the state is published and not changed afterwards, so it is read without
    // the mutex.
    std::vector<std::pair<std::string, zip_uint64_t>> entries;
    std::unordered_map<std::string, zip_uint64_t> index;
    // Guards `archive`: reading an entry moves state inside the libzip handle.
    mutable std::mutex mutex;

    // zip_discard closes the handle without trying to write anything back, which suits an archive
    // opened read-only.
    ~State() {
        if (archive != nullptr) {
            zip_discard(archive);
        }
    }
};

// Builds the state aside and assigns m_state last; the early return on a failed open leaves it
// null, which is what isOpen() tests.
ZipFile::ZipFile(const std::string& zipPath, const std::string& filter) {
    int error = 0;
    zip_t* archive = zip_open(zipPath.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) {
        // zip_open gives just a number; the zip_error_t turns it into text. It owns that text, so
        // the log call must come before zip_error_fini.
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        logAt(LogLevel::Warning, "ZipFile: cannot open '%s': %s", zipPath.c_str(), zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return;
    }
    auto state = std::make_unique<State>();
    state->archive = archive;
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // The archive's own index is stored, not the position in `entries`: the two drift apart as
        // soon as an entry is skipped.
        auto at = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(archive, at, 0);
        if (name == nullptr) {
            continue;
        }
        std::string entry(name);
        // A name shorter than the filter compares unequal and is skipped. Names that match are
        // kept whole, with the filter still in front.
        if (entry.compare(0, filter.size(), filter) != 0) {
            continue;
        }
        // This copies the name, so it must come before the move on the next line. With duplicate
        // names emplace keeps the first, while `entries` lists them all.
        state->index.emplace(entry, at);
        state->entries.emplace_back(std::move(entry), at);
    }
    m_state = std::move(state);
}

// Defaulted here, where State is complete, because unique_ptr needs that to destroy it. A
// moved-from reader has a null state and acts like one that is not open.
ZipFile::ZipFile(ZipFile&& other) noexcept = default;
ZipFile& ZipFile::operator=(ZipFile&& other) noexcept = default;
ZipFile::~ZipFile() = default;

bool ZipFile::fileExists(const std::string& name) const {
    return m_state != nullptr && m_state->index.count(name) > 0;
}

std::vector<std::string> ZipFile::getEntryNames() const {
    std::vector<std::string> names;
    if (m_state != nullptr) {
        names.reserve(m_state->entries.size());
        for (const auto& entry : m_state->entries) {
            names.push_back(entry.first);
        }
    }
    return names;
}

// Cuts each name after the prefix and again after the next slash. For "a" the prefix is "a/":
// "a/b.png" gives "b.png", and "a/c/d.png" has its next slash at 3, so substr(2, 2) gives "c/".
std::vector<std::string> ZipFile::listFiles(const std::string& folder) const {
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/') {
        prefix += '/';
    }
    // The set sorts the names and merges a folder that many entries share.
    std::set<std::string> names;
    if (m_state != nullptr) {
        for (const auto& entry : m_state->entries) {
            const std::string& name = entry.first;
            // `<=` also drops the folder's own entry "a/", which would otherwise add an empty
            // name.
            if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
                continue;
            }
            size_t slash = name.find('/', prefix.size());
            names.insert(slash == std::string::npos ? name.substr(prefix.size())
                                                    : name.substr(prefix.size(), slash + 1 - prefix.size()));
        }
    }
    return {names.begin(), names.end()};
}

Data ZipFile::getFileData(const std::string& name) const {
    Data data;
    if (m_state == nullptr) {
        return data;
    }
    auto it = m_state->index.find(name);
    if (it == m_state->index.end()) {
        return data;
    }
    // Held until return, because the opened entry reads through the shared archive handle.
    std::lock_guard<std::mutex> lock(m_state->mutex);
    zip_stat_t st;
    zip_stat_init(&st);
    // Without a known size the read loop below has no end to aim for, so such an entry counts as
    // unreadable.
    if (zip_stat_index(m_state->archive, it->second, 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0) {
        return data;
    }
    zip_file_t* file = zip_fopen_index(m_state->archive, it->second, 0);
    if (file == nullptr) {
        logAt(LogLevel::Warning, "ZipFile: cannot open entry '%s'", name.c_str());
        return data;
    }
    // The declared size is the archive's word: the buffer grows with the bytes that really arrive, so a
    // damaged or hostile header cannot make us allocate gigabytes up front.
    const auto size = static_cast<size_t>(st.size);
    // At least 1 byte, since malloc(0) may return null and would look like a failure. An empty
    // entry then skips the loop and succeeds.
    size_t capacity = std::min<size_t>(size > 0 ? size : 1, kFirstReadBytes);
    auto* buffer = static_cast<uint8_t*>(std::malloc(capacity));
    size_t got = 0;
    bool failed = buffer == nullptr;
    while (!failed && got < size) {
        if (got == capacity) {
            // Doubles, but stops at the declared size: a 3 MiB entry goes through 1, 2 and 3 MiB.
            capacity = std::min(size, capacity * 2);
            // When realloc fails the old block is still allocated, so the result goes to a
            // separate pointer and `buffer` can be freed below.
            auto* grown = static_cast<uint8_t*>(std::realloc(buffer, capacity));
            if (grown == nullptr) {
                failed = true;
                break;
            }
            buffer = grown;
        }
        const zip_int64_t n = zip_fread(file, buffer + got, capacity - got);
        // Zero here means the data ended before the declared size, which is as much a failure as
        // an error code.
        if (n <= 0) {
            failed = true;
            break;
        }
        got += static_cast<size_t>(n);
    }
    zip_fclose(file);
    if (failed || got != size) {
        logAt(LogLevel::Warning, "ZipFile: cannot read entry '%s'", name.c_str());
        std::free(buffer);
        return data;
    }
    data.fastSet(buffer, size);
    return data;
}

// Splits at both kinds of slash and compares whole components: "a/../b" is refused, "a..b" passes.
bool isSafeZipEntryName(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos || name[0] == '/' || name[0] == '\\') {
        return false;
    }
    // Catches "C:x" as well as "C:/x". The cast is needed because isalpha is undefined for
    // negative char values.
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
        return false;
    }
    size_t start = 0;
    // `<=` lets the last, possibly empty, component through: after "a/" start equals the size,
    // which compare still accepts. The next start is size + 1 and ends the loop.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool extractZip(const std::string& zipPath, const std::string& destDir, const ZipExtractLimits& limits) {
    int error = 0;
    zip_t* archive = zip_open(zipPath.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) {
        logAt(LogLevel::Error, "extractZip: cannot open '%s' (libzip error %d)", zipPath.c_str(), error);
        return false;
    }
    // Closes the archive on each return path below.
    struct Closer {
        zip_t* a;
        ~Closer() { zip_discard(a); }
    } closer{archive};

    zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || static_cast<uint64_t>(count) > limits.maxEntries) {
        logAt(LogLevel::Error, "extractZip: '%s' has %lld entries (limit %zu)", zipPath.c_str(),
              static_cast<long long>(count), limits.maxEntries);
        return false;
    }
    // Check every name and the declared sizes before writing anything.
    uint64_t declared = 0;
    // Gets one name per entry or the function returns, so position i here is also the archive
    // index that the second pass opens.
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // ZIP_FL_ENC_RAW gives the name's stored bytes without conversion; the same bytes are
        // checked here and used for the path later.
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0 || st.name == nullptr) {
            logAt(LogLevel::Error, "extractZip: cannot read entry %lld of '%s'", static_cast<long long>(i),
                  zipPath.c_str());
            return false;
        }
        std::string name(st.name);
        if (!isSafeZipEntryName(name)) {
            logAt(LogLevel::Error, "extractZip: refusing unsafe entry name '%s' in '%s'", name.c_str(),
                  zipPath.c_str());
            return false;
        }
        // An entry without a declared size counts as 0 here; the count kept while inflating covers
        // it.
        declared += (st.valid & ZIP_STAT_SIZE) != 0 ? st.size : 0;
        if (declared > limits.maxTotalBytes) {
            logAt(LogLevel::Error, "extractZip: '%s' unpacks to more than %llu bytes", zipPath.c_str(),
                  static_cast<unsigned long long>(limits.maxTotalBytes));
            return false;
        }
        names.push_back(std::move(name));
    }

    FileUtils& files = FileUtils::shared();
    std::string root = destDir;
    if (root.empty() || root.back() != '/') {
        root += '/';
    }
    if (!files.createDirectory(root)) {
        return false;
    }
    // Runs across all entries, so the limit holds for the whole archive and not for each file.
    uint64_t written = 0;
    std::vector<uint8_t> chunk(8192);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        std::string target = root + name;
        // A folder entry: its trailing separator is cut off and there is no data to read.
        if (name.back() == '/' || name.back() == '\\') {
            if (!files.createDirectory(target.substr(0, target.size() - 1))) {
                return false;
            }
            continue;
        }
        // Always finds a slash, because root ends with one. The parent is created here since an
        // archive may hold "a/b.txt" without an entry for "a/".
        size_t slash = target.find_last_of("/\\");
        if (!files.createDirectory(target.substr(0, slash))) {
            return false;
        }
        zip_file_t* entry = zip_fopen_index(archive, i, 0);
        if (entry == nullptr) {
            logAt(LogLevel::Error, "extractZip: cannot open entry '%s'", name.c_str());
            return false;
        }
        std::FILE* out = std::fopen(target.c_str(), "wb");
        bool ok = out != nullptr;
        while (ok) {
            zip_int64_t n = zip_fread(entry, chunk.data(), chunk.size());
            if (n == 0) {
                break;
            }
            // A negative n is an error and must not reach the unsigned cast. The total is raised
            // before the write, so the chunk that crosses the limit is not written.
            written += n > 0 ? static_cast<uint64_t>(n) : 0;
            // The directory's sizes may lie; count what actually inflates.
            ok = n > 0 && written <= limits.maxTotalBytes &&
                 std::fwrite(chunk.data(), 1, static_cast<size_t>(n), out) == static_cast<size_t>(n);
        }
        zip_fclose(entry);
        if (out != nullptr) {
            // fclose flushes buffered bytes, so a full disk may show up just here. It stands left
            // of `&&` so that the file is closed even after a failure.
            ok = std::fclose(out) == 0 && ok;
        }
        if (!ok) {
            logAt(LogLevel::Error, "extractZip: cannot unpack '%s' to '%s'", name.c_str(), target.c_str());
            return false;
        }
    }
    return true;
}

} // namespace engine
