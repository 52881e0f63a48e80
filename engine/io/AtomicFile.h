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

} // namespace engine
