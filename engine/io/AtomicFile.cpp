/*
 * Replaces files whole and moves damaged ones out of the way. The three overloads that return only
 * a bool end in the one with an error string, which does the work: write a temporary, sync it,
 * rename it over the target. All state is local to a call except an atomic counter for temporary
 * names, so no lock is needed.
 */
#include "engine/io/AtomicFile.h"

#include "engine/base/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

// Folder part of a path, for the directory sync after the rename: "save.bin" gives ".",
// "/save.bin" gives "/", "/a/save.bin" gives "/a".
std::string parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// write() may take fewer bytes than asked, so the loop advances by what was taken: 10 bytes with 6
// written leaves 4 for the next round. An interrupted call is repeated; any other error ends the
// loop with errno still set for the caller.
bool writeAll(int fd, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool writeFileAtomically(const std::string& path, const void* bytes, size_t size) {
    std::string error;
    if (!writeFileAtomically(path, bytes, size, error)) {
        logAt(LogLevel::Error, "writeFileAtomically: %s", error.c_str());
        return false;
    }
    return true;
}

bool writeFileAtomically(const std::string& path, const void* bytes, size_t size, std::string& error) {
    ENGINE_CHECK_RETURN(!path.empty() && path.back() != '/', false, "writeFileAtomically: '%s' is not a file path",
                        path.c_str());
    static std::atomic<unsigned> counter{0};
    // Unique per process and call, so two writers never share a temporary and a leftover one is inert.
    std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Saved at once, because building the message below may change errno.
        const int openErrno = errno;
        error = "cannot create '" + temp + "': " + std::strerror(openErrno);
        return false;
    }
    // The sync has to come before the rename; otherwise the new name could reach the disk ahead of
    // its content.
    bool ok = writeAll(fd, static_cast<const uint8_t*>(bytes), size) && ::fsync(fd) == 0;
    int savedErrno = errno;
    // close() stands first so that the descriptor is released even when the write has failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        error = "cannot write '" + temp + "': " + std::strerror(savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    // The temporary sits beside the target because rename() cannot cross file systems. It swaps
    // the name in one step, so readers see either the old or the new content.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int renameErrno = errno;
        error = "cannot replace '" + path + "': " + std::strerror(renameErrno);
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; failure here is not fatal, the content is already in place.
    int dir = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool writeFileAtomically(const std::string& path, const Data& bytes) {
    return writeFileAtomically(path, bytes.getBytes(), bytes.getSize());
}

bool writeFileAtomically(const std::string& path, std::string_view text) {
    return writeFileAtomically(path, text.data(), text.size());
}

std::string keepFileAside(const std::string& path, const std::string& what) {
    namespace fs = std::filesystem;
    // With an error_code these calls report failure through it instead of throwing.
    std::error_code ec;
    // symlink_status: a dangling link is something in the way too.
    if (!fs::exists(fs::symlink_status(path, ec))) {
        return {};
    }
    std::string aside = path + ".corrupt";
    // Looks for a free name because rename would replace an existing file. With ".corrupt" and
    // ".corrupt.2" taken, the result is ".corrupt.3".
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        aside = path + ".corrupt." + std::to_string(n);
    }
    fs::rename(path, aside, ec);
    if (ec) {
        logAt(LogLevel::Error, "%s; could not keep it aside: %s", what.c_str(), ec.message().c_str());
        return {};
    }
    logAt(LogLevel::Error, "%s; kept as '%s'", what.c_str(), aside.c_str());
    return aside;
}

} // namespace engine
