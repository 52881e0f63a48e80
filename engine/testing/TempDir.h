#pragma once

#include <string>

namespace engine::testing {

/// A fresh folder under the system's temporary directory, removed with everything in it on destruction.
/// With `asWritablePath` it also becomes FileUtils' writable directory while alive (the previous one after).
class TempDir {
public:
    explicit TempDir(bool asWritablePath = true);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// Ends with "/".
    [[nodiscard]] const std::string& path() const { return m_path; }
    /// path() + name.
    [[nodiscard]] std::string file(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
    std::string m_previousWritable;
    bool m_asWritable;
};

} // namespace engine::testing
