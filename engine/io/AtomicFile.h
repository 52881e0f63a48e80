#pragma once

#include "engine/base/Data.h"

#include <string>
#include <string_view>

namespace engine {

/// Replaces the file at `path` with `bytes`: writes a uniquely named temporary file in the same folder,
/// flushes and syncs it, then renames it over the target. A crash leaves the old file or the new one,
/// never a torn one, and a stale temporary from an earlier crash is never picked up. Any thread.
/// False (with a log line) when any step fails; the old content is then untouched.
[[nodiscard]] bool writeFileAtomically(const std::string& path, const Data& bytes);
[[nodiscard]] bool writeFileAtomically(const std::string& path, std::string_view text);
[[nodiscard]] bool writeFileAtomically(const std::string& path, const void* bytes, size_t size);
/// The same without the log line: the reason goes to `error` (for callers that log a failure once).
[[nodiscard]] bool writeFileAtomically(const std::string& path, const void* bytes, size_t size, std::string& error);

/// Renames what stands at `path` (a damaged file, or a folder in a file's place) to the first free
/// "<path>.corrupt", "<path>.corrupt.2", ..., so that the next save cannot destroy what a player may still
/// recover. Logs one line: `what` (the store and its damage), then where it went or why it could not move.
/// Returns the new path; empty when nothing stands there (no line then) or the rename failed. Any thread.
std::string keepFileAside(const std::string& path, const std::string& what);

} // namespace engine
