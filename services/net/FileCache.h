#pragma once

#include <string>

namespace tessera {

/// A folder under the writable directory that holds files named by their users' keys, kept within a byte
/// quota by deleting the entries with the oldest change time. Main thread.
class FileCache {
public:
    /// Creates the folder writable path + name when it is missing.
    FileCache(const std::string& name, long quota);

    /// "imgCache", 20 MiB: downloaded images under the MD5 of their URL. Created on first use, never freed.
    static FileCache* getImages();
    /// "lvCache", 2 MiB. Created on first use, never freed.
    static FileCache* getLevels();

    /// Writable path + name + "/" + key (the writable path as it is now).
    [[nodiscard]] std::string getFullName(const std::string& key) const;
    /// True when a regular file exists at getFullName(key).
    [[nodiscard]] bool isExists(const std::string& key) const;
    /// Writable path + name + "/".
    [[nodiscard]] std::string getFolder() const;
    /// Deletes the oldest entries until the folder's entries (its own "." and ".." counted) fit the quota; the
    /// newest entry always stays, so a trim may end above the quota. Reads the whole folder: see bench/.
    void checkQuota();

    [[nodiscard]] const std::string& getName() const { return m_name; }
    [[nodiscard]] long getQuota() const { return m_quota; }

private:
    std::string m_name;
    long m_quota;
};

} // namespace tessera
