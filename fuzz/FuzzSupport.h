#pragma once

// Process set-up shared by the targets that reach the game's code: the main-thread mark, quiet logs, the
// packaged resources on the search path and a private writable folder, emptied before each input so that
// one input's files (and the ".corrupt" copies a store keeps aside) never reach the next.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/io/FileUtils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace fuzz {

[[noreturn]] inline void fail(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "%s %s\n", what, detail.c_str());
    std::abort();
}

/// The target's writable folder ("/tmp/tessera-fuzz-<pid>/"), made on first call and removed at exit.
inline const std::string& writableDir() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* dir = [] {
        auto* path = new std::string("/tmp/tessera-fuzz-" + std::to_string(::getpid()) + "/");
        std::filesystem::create_directories(*path);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(writableDir(), ec);
        });
        return path;
    }();
    return *dir;
}

inline void setUpProcess(bool withResources) {
    engine::mainthread::markMainThread();
    // Bad input is logged on every run; the lines would drown the fuzzer's own output.
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    engine::FileUtils::shared().setWritablePath(writableDir());
    if (withResources) {
        engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/"});
    }
}

/// Empties the writable folder (and gives back write permission a previous input may have taken).
inline void clearWritable() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(writableDir(), ec)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(entry.path(), ec);
    }
}

inline void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        fail("cannot write", path);
    }
}

inline void drainPool() {
    engine::AutoreleasePool::shared().drain();
}

} // namespace fuzz
