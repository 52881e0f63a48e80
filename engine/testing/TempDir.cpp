/*
 * Gives a test its own uniquely named folder for the object's lifetime and can point the shared
 * FileUtils writable path at it meanwhile. Nested instances must end in reverse order, since each
 * puts back the path it found.
 */
#include "engine/testing/TempDir.h"

#include "engine/io/FileUtils.h"
#include "engine/io/WriteBehind.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace engine::testing {

TempDir::TempDir(bool asWritablePath) : m_asWritable(asWritablePath) {
    // An unset, empty or relative TMPDIR falls back to /tmp.
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/tessera-test-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("TempDir: mkdtemp failed for " + pattern);
    }
    m_path = std::string(buffer.data()) + "/";
    if (m_asWritable) {
        m_previousWritable = FileUtils::shared().getWritablePath();
        FileUtils::shared().setWritablePath(m_path);
    }
}

TempDir::~TempDir() {
    // A write still behind would land in the folder being removed.
    (void)WriteBehind::flushAll();
    if (m_asWritable) {
        FileUtils::shared().setWritablePath(m_previousWritable);
    }
    FileUtils::shared().removeDirectory(m_path);
}

} // namespace engine::testing
