/*
 * Resolves resource names to paths and does the file work on them with POSIX calls. Reads go
 * through resolve(), which tries the search paths in order and then the writable directory;
 * writes, renames and removals take the path as given. The mutex guards the path lists and flags
 * and is not recursive, so methods copy what they need and release it before touching files. The
 * exception is getWritablePath(), which creates the folder under the lock.
 */
#include "engine/io/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/ZipFile.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Lets callers join a folder and a name by plain concatenation. An empty path stays empty, since
// adding "/" would turn a relative location into the root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

// An environment value counts only when it is absolute. HOME=/home/u gives
// "/home/u/.local/share/tessera/"; with neither variable usable, the user id keeps the folders of
// different users in /tmp apart.
std::string defaultWritablePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return withSlash(xdg) + "tessera/";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return withSlash(home) + ".local/share/tessera/";
    }
    return "/tmp/tessera-" + std::to_string(::getuid()) + "/";
}

// stat() follows symbolic links, so a link to a folder counts as a folder, and a dangling link as
// nothing.
bool statIs(const std::string& path, mode_t type) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

// Returns true for an empty file too, leaving `out` untouched; false means it could not be opened
// or read, or is not a regular file.
bool readWhole(const std::string& path, Data& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    // open() succeeds on a folder as well, so the type is checked here, on the open descriptor
    // rather than on the path.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // The size from stat is just a first guess; the end is known only when read() returns 0. A
    // 10-byte file fills its 10 bytes, the buffer doubles to 20, and the next read finds the end.
    size_t capacity = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 4096;
    auto* buffer = static_cast<uint8_t*>(std::malloc(capacity));
    size_t size = 0;
    bool ok = buffer != nullptr;
    while (ok) {
        if (size == capacity) {
            // The file grew while we read it (or stat gave no size): keep going.
            auto* bigger = static_cast<uint8_t*>(std::realloc(buffer, capacity * 2));
            // When realloc fails the old block stays valid, so `buffer` keeps it and it is freed
            // below.
            if (bigger == nullptr) {
                ok = false;
                break;
            }
            buffer = bigger;
            capacity *= 2;
        }
        ssize_t n = ::read(fd, buffer + size, capacity - size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        size += static_cast<size_t>(n);
    }
    ::close(fd);
    if (!ok || size == 0) {
        std::free(buffer);
        return ok;
    }
    // The malloc'ed block passes to `out` here and must not be freed afterwards.
    out.fastSet(buffer, size);
    return true;
}

// Deletes depth first, because rmdir() needs an empty folder. A path that is already gone counts
// as success.
bool removeTree(const std::string& path) {
    struct stat st {};
    // lstat() does not follow links, so a link to a folder is unlinked below and its target is
    // left alone.
    if (::lstat(path.c_str(), &st) != 0) {
        return errno == ENOENT;
    }
    if (!S_ISDIR(st.st_mode)) {
        return ::unlink(path.c_str()) == 0;
    }
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) {
        return false;
    }
    bool ok = true;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        // The call stands before `&& ok` so that the remaining entries are still removed after one
        // has failed.
        ok = removeTree(path + "/" + entry->d_name) && ok;
    }
    ::closedir(dir);
    return ::rmdir(path.c_str()) == 0 && ok;
}

} // namespace

FileUtils& FileUtils::shared() {
    static auto* instance = new FileUtils();
    return *instance;
}

FileUtils::FileUtils() : m_writablePath(defaultWritablePath()) {}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_writableReady) {
        // Set before the attempt: a failure is logged once and not retried until setWritablePath()
        // clears the flag.
        m_writableReady = true;
        std::string path = m_writablePath;
        // createDirectory takes no lock of ours.
        if (!createDirectory(path)) {
            logAt(LogLevel::Error, "FileUtils: cannot create the writable directory '%s'", path.c_str());
        }
    }
    return m_writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writablePath = path.empty() ? defaultWritablePath() : withSlash(path);
    // The new folder is created by the next getWritablePath(), not here.
    m_writableReady = false;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths.clear();
    for (const std::string& path : paths) {
        m_searchPaths.push_back(withSlash(path));
    }
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The slash is added before comparing, so "res" and "res/" count as the same entry. A
    // duplicate keeps its old position, even when `front` is true.
    std::string entry = withSlash(path);
    for (const std::string& existing : m_searchPaths) {
        if (existing == entry) {
            return;
        }
    }
    if (front) {
        m_searchPaths.insert(m_searchPaths.begin(), entry);
    } else {
        m_searchPaths.push_back(entry);
    }
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_searchPaths;
}

// Returns the first existing match, or an empty string. Without wantDirectory a folder is accepted
// as well as a file.
std::string FileUtils::resolve(const std::string& name, bool wantDirectory) const {
    if (name.empty()) {
        return {};
    }
    auto exists = [&](const std::string& path) {
        return wantDirectory ? statIs(path, S_IFDIR) : (statIs(path, S_IFREG) || statIs(path, S_IFDIR));
    };
    if (isAbsolutePath(name)) {
        return exists(name) ? name : std::string();
    }
    std::vector<std::string> roots;
    {
        // Copies the roots so that the lock is not held during the disk checks. The writable path
        // is read directly, so a lookup does not create that folder.
        std::lock_guard<std::mutex> lock(m_mutex);
        roots = m_searchPaths;
        roots.push_back(m_writablePath);
    }
    for (const std::string& root : roots) {
        std::string candidate = root + name;
        if (exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const { return resolve(filename, false); }

// isPopupNotify() locks m_mutex, so callers must not hold it.
void FileUtils::noticeMissing(const std::string& filename) const {
    if (isPopupNotify()) {
        logAt(LogLevel::Warning, "FileUtils: file not found: '%s'", filename.c_str());
    }
}

Data FileUtils::getDataFromFile(const std::string& filename) const {
    Data data;
    std::string path = resolve(filename, false);
    // The notice also covers a file that exists but cannot be read; an empty file gives empty data
    // without one.
    if (path.empty() || !readWhole(path, data)) {
        noticeMissing(filename);
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    return getDataFromFile(filename).toString();
}

Data FileUtils::getFileDataFromZip(const std::string& zipFilePath, const std::string& entryName) const {
    std::string path = resolve(zipFilePath, false);
    if (path.empty()) {
        noticeMissing(zipFilePath);
        return {};
    }
    ZipFile zip(path);
    return zip.getFileData(entryName);
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) const {
    return writeFileAtomically(fullPath, data);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    return writeFileAtomically(fullPath, std::string_view(text));
}

bool FileUtils::isFileExist(const std::string& filename) const {
    std::string path = resolve(filename, false);
    // resolve() may return a folder, hence the second check.
    return !path.empty() && statIs(path, S_IFREG);
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const { return !resolve(dirPath, true).empty(); }

// Makes each prefix in turn: "a/b/c" tries "a", "a/b", then "a/b/c". For "/x" the first prefix is
// empty and is skipped.
bool FileUtils::createDirectory(const std::string& dirPath) const {
    if (dirPath.empty()) {
        return false;
    }
    std::string path;
    size_t start = 0;
    while (start <= dirPath.size()) {
        size_t slash = dirPath.find('/', start);
        size_t end = slash == std::string::npos ? dirPath.size() : slash;
        path = dirPath.substr(0, end);
        if (!path.empty() && ::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
            logAt(LogLevel::Error, "FileUtils: cannot create '%s': %s", path.c_str(), std::strerror(errno));
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    // EEXIST was accepted above, though a plain file may have caused it, so the final check
    // decides.
    return statIs(dirPath, S_IFDIR);
}

bool FileUtils::removeFile(const std::string& fullPath) const { return ::unlink(fullPath.c_str()) == 0; }

bool FileUtils::removeDirectory(const std::string& dirPath) const {
    std::string path = dirPath;
    // With a trailing slash lstat() would follow a link to a folder, and removeTree() would empty
    // the target instead of removing the link.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    if (path.empty() || !statIs(path, S_IFDIR)) {
        return false;
    }
    return removeTree(path);
}

bool FileUtils::renameFile(const std::string& oldFullPath, const std::string& newFullPath) const {
    if (::rename(oldFullPath.c_str(), newFullPath.c_str()) != 0) {
        logAt(LogLevel::Error, "FileUtils: cannot rename '%s' to '%s': %s", oldFullPath.c_str(), newFullPath.c_str(),
              std::strerror(errno));
        return false;
    }
    return true;
}

bool FileUtils::renameFile(const std::string& dirPath, const std::string& oldName, const std::string& newName) const {
    std::string dir = withSlash(dirPath);
    return renameFile(dir + oldName, dir + newName);
}

long FileUtils::getFileSize(const std::string& filepath) const {
    std::string path = resolve(filepath, false);
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return -1;
    }
    return static_cast<long>(st.st_size);
}

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> result;
    std::string dir = resolve(dirPath, true);
    if (dir.empty()) {
        return result;
    }
    dir = withSlash(dir);
    DIR* handle = ::opendir(dir.c_str());
    if (handle == nullptr) {
        return result;
    }
    while (dirent* entry = ::readdir(handle)) {
        std::string path = dir + entry->d_name;
        // Some file systems report no entry type, and then stat decides. A symbolic link has its
        // own type and gets no slash, even when it points to a folder.
        bool isDir = entry->d_type == DT_DIR || (entry->d_type == DT_UNKNOWN && statIs(path, S_IFDIR));
        if (isDir) {
            path += '/';
        }
        result.push_back(std::move(path));
    }
    ::closedir(handle);
    return result;
}

std::string FileUtils::getFileExtension(const std::string& filePath) const {
    size_t dot = filePath.find_last_of('.');
    if (dot == std::string::npos) {
        return {};
    }
    std::string ext = filePath.substr(dot);
    for (char& c : ext) {
        // tolower() is undefined for negative values, which a plain char above 127 may be, hence
        // the unsigned cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext;
}

void FileUtils::setPopupNotify(bool notify) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_popupNotify = notify;
}

bool FileUtils::isPopupNotify() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_popupNotify;
}

} // namespace engine
