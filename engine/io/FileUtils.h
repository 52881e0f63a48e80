#pragma once

#include "engine/base/Data.h"

#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// Resource lookup and file access. Resource names resolve against the search paths in order (the packaged
/// resource root first), then against the writable directory; absolute paths are used as they are.
/// Thread-safe: the IO queue reads and writes through it too.
class FileUtils {
public:
    /// Created on first use, never freed.
    static FileUtils& shared();

    /// The per-user data folder; always ends with "/". Created on first use when missing.
    [[nodiscard]] std::string getWritablePath() const;
    /// Points the writable directory elsewhere (the runner's --data-dir, a fresh folder in tests).
    /// A separator is appended when missing; "" returns to the per-user default.
    void setWritablePath(const std::string& path);

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    [[nodiscard]] std::vector<std::string> getSearchPaths() const;

    /// The path a name resolves to; empty when no file or folder of that name exists.
    [[nodiscard]] std::string fullPathForFilename(const std::string& filename) const;
    [[nodiscard]] bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

    /// Whole file as text / bytes; empty when missing or empty (a missing file logs a notice unless
    /// notices are turned off with setPopupNotify(false)).
    [[nodiscard]] std::string getStringFromFile(const std::string& filename) const;
    [[nodiscard]] Data getDataFromFile(const std::string& filename) const;
    /// One entry of a zip archive (the archive resolved like any resource); null when either is missing.
    [[nodiscard]] Data getFileDataFromZip(const std::string& zipFilePath, const std::string& entryName) const;

    /// Replace the file atomically (see writeFileAtomically); false when it could not be written.
    [[nodiscard]] bool writeDataToFile(const Data& data, const std::string& fullPath) const;
    [[nodiscard]] bool writeStringToFile(const std::string& text, const std::string& fullPath) const;

    /// Names resolve like fullPathForFilename; only regular files / folders count.
    [[nodiscard]] bool isFileExist(const std::string& filename) const;
    [[nodiscard]] bool isDirectoryExist(const std::string& dirPath) const;
    /// Creates the folder and any missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& dirPath) const;
    bool removeFile(const std::string& fullPath) const;
    /// Removes the folder and everything in it (symbolic links are removed, never followed).
    bool removeDirectory(const std::string& dirPath) const;
    bool renameFile(const std::string& oldFullPath, const std::string& newFullPath) const;
    bool renameFile(const std::string& dirPath, const std::string& oldName, const std::string& newName) const;
    /// Size in bytes; -1 when the file cannot be read.
    [[nodiscard]] long getFileSize(const std::string& filepath) const;

    /// Full paths of every entry of the folder in directory order, the folder's own "." and ".." included;
    /// folders end with "/" ("dir/sub/", "dir/./", "dir/../"). Empty when the folder cannot be read.
    [[nodiscard]] std::vector<std::string> listFiles(const std::string& dirPath) const;

    /// Lower-cased text from the last "." of the whole path, dot included ("a/b.PNG" -> ".png");
    /// empty without a dot. The dot may lie in a folder name ("res.d/readme" -> ".d/readme").
    [[nodiscard]] std::string getFileExtension(const std::string& filePath) const;

    /// Turns the notice for missing files on or off (on by default).
    void setPopupNotify(bool notify);
    [[nodiscard]] bool isPopupNotify() const;

private:
    FileUtils();
    [[nodiscard]] std::string resolve(const std::string& name, bool wantDirectory) const;
    void noticeMissing(const std::string& filename) const;

    mutable std::mutex m_mutex;
    std::vector<std::string> m_searchPaths;
    mutable std::string m_writablePath;
    mutable bool m_writableReady = false;
    bool m_popupNotify = true;
};

} // namespace engine
